/*
 * Computes the reflected CRC-32 byte by byte from a 256-entry table that is built lazily on the
 * first call and kept in a function-local static.
 */
#include "zaklad/crc32.h"

#include <array>

namespace kvadrel {

namespace {
const std::array<std::uint32_t, 256>& tabulka() {
  static const auto t = [] {
    std::array<std::uint32_t, 256> r{};
    for (std::uint32_t k = 0; k < 256; ++k) {
      std::uint32_t c = k;
      for (int i = 0; i < 8; ++i) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      r[k] = c;
    }
    return r;
  }();
  return t;
}
}  // namespace

std::uint32_t crc32(std::string_view bajty, std::uint32_t predosly) {
  const auto& t = tabulka();
  // Undoing the final inversion of `predosly` lets a checksum continue across pieces, so crc32(b,
  // crc32(a)) equals crc32 of a followed by b.
  std::uint32_t c = predosly ^ 0xFFFFFFFFu;
  for (unsigned char b : bajty) c = t[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace kvadrel
