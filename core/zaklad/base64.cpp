/*
 * Encodes bytes as standard Base64 with '=' padding and decodes such text back, using one constant
 * alphabet and a reverse lookup table derived from it at compile time. Decoding skips white space,
 * gathers characters into 24-bit blocks, and emits one to three bytes each time four symbols
 * (padding included) have been read.
 */
#include "zaklad/base64.h"

#include <array>
#include <cstdint>

namespace kvadrel {

namespace {
constexpr char kAbeceda[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> hodnoty() {
  std::array<std::int8_t, 256> h{};
  h.fill(-1);
  // Every byte outside the 64-letter alphabet keeps -1, which the decoder treats as an invalid
  // character; '=' is one of them and is handled separately.
  for (int i = 0; i < 64; ++i) h[static_cast<unsigned char>(kAbeceda[i])] = static_cast<std::int8_t>(i);
  return h;
}
constexpr auto kHodnoty = hodnoty();
}  // namespace

std::string kodujBase64(std::string_view b) {
  std::string r;
  // The exact output length: every started group of three bytes yields four characters.
  r.reserve((b.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const auto v = (std::uint32_t(std::uint8_t(b[i])) << 16) | (std::uint32_t(std::uint8_t(b[i + 1])) << 8) |
                   std::uint8_t(b[i + 2]);
    r += kAbeceda[v >> 18];
    r += kAbeceda[(v >> 12) & 63];
    r += kAbeceda[(v >> 6) & 63];
    r += kAbeceda[v & 63];
  }
  // One leftover byte pads with "==" and two with "=". For "Ma" v is 0x4D6100, which gives 'T',
  // 'W', 'E' and then '='.
  if (const auto zvysok = b.size() - i; zvysok > 0) {
    auto v = std::uint32_t(std::uint8_t(b[i])) << 16;
    if (zvysok == 2) v |= std::uint32_t(std::uint8_t(b[i + 1])) << 8;
    r += kAbeceda[v >> 18];
    r += kAbeceda[(v >> 12) & 63];
    r += zvysok == 2 ? kAbeceda[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// Both alternatives are std::string, so callers must tell them apart by index: 0 holds the bytes,
// 1 a message.
std::variant<std::string, std::string> dekodujBase64(std::string_view text) {
  using V = std::variant<std::string, std::string>;
  std::string r;
  r.reserve(text.size() / 4 * 3);
  std::uint32_t blok = 0;
  int vBloku = 0, vyplne = 0;
  std::size_t pozicia = 0;
  for (const char c : text) {
    // Counted before white space is skipped, so a reported position is 1-based over the raw text.
    ++pozicia;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    if (c == '=') {
      // '=' is accepted only as the third or fourth symbol of a block, so "A===" and any '='
      // opening a new block fail.
      if (vBloku < 2 || (vBloku == 0 && vyplne > 0)) return V(std::in_place_index<1>, "nečakaná výplň „=“ na pozícii " + std::to_string(pozicia));
      ++vyplne;
      ++vBloku;
    } else {
      const auto h = kHodnoty[static_cast<unsigned char>(c)];
      if (h < 0 || vyplne > 0)
        return V(std::in_place_index<1>, "neplatný znak na pozícii " + std::to_string(pozicia));
      blok = (blok << 6) | static_cast<std::uint32_t>(h);
      ++vBloku;
    }
    if (vBloku == 4) {
      // Shifts in the zero bits the padding stands for. "TWE=" holds 18 bits after three symbols;
      // shifted by 6 it yields 'M' and 'a', and the third byte is dropped.
      blok <<= 6 * vyplne;
      r += static_cast<char>(blok >> 16);
      if (vyplne < 2) r += static_cast<char>((blok >> 8) & 0xFF);
      if (vyplne < 1) r += static_cast<char>(blok & 0xFF);
      vBloku = 0;  // after padding, `vyplne` stays set and refuses any further character
      blok = 0;
    }
  }
  if (vBloku > 0) return V(std::in_place_index<1>, "neúplný posledný blok");
  return V(std::in_place_index<0>, std::move(r));
}

}  // namespace kvadrel
