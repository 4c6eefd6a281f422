// Any bytes as a relative path or a name from outside: the path cleaner and the safe-name builder
// never yield "..", a separator, NUL, a control character or an invisible direction mark in a part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/triedenie.h"
#include "subory/zapis.h"

namespace {
// A part that can be created as one file or folder name anywhere.
bool bezpecnaCast(std::string_view c) {
  if (c.empty() || c == "." || c == ".." || c.size() > 255) return false;
  for (unsigned char ch : c)
    if (ch < 0x20 || ch == 0x7F || ch == '/' || ch == '\\') return false;
  // U+200B..U+200F, U+202A..U+202E, U+2066..U+2069 (E2 80 8B-8F, E2 80 AA-AE, E2 81 A6-A9), U+FEFF.
  for (std::size_t i = 0; i + 2 < c.size(); ++i) {
    const auto a = static_cast<unsigned char>(c[i]), b = static_cast<unsigned char>(c[i + 1]),
               d = static_cast<unsigned char>(c[i + 2]);
    if (a == 0xE2 && b == 0x80 && ((d >= 0x8B && d <= 0x8F) || (d >= 0xAA && d <= 0xAE))) return false;
    if (a == 0xE2 && b == 0x81 && d >= 0xA6 && d <= 0xA9) return false;
    if (a == 0xEF && b == 0xBB && d == 0xBF) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view t(reinterpret_cast<const char*>(data), size);
  const auto p = kvadrel::subory::bezpecnaRelativna(t);
  if (const auto* casti = std::get_if<0>(&p)) {
    if (casti->empty()) __builtin_trap();
    for (const auto& c : *casti) {
      if (c.empty() || c == "." || c == "..") __builtin_trap();
      for (unsigned char ch : c)
        if (ch < 0x20 || ch == '/' || ch == '\\') __builtin_trap();
    }
  }
  for (std::size_t maximum : {std::size_t{1}, std::size_t{60}, std::size_t{90}, std::size_t{1000}}) {
    const auto n = kvadrel::bezpecnyNazov(t, maximum);
    if (!bezpecnaCast(n) || n.ends_with(" ") || n.ends_with(".")) __builtin_trap();
    const auto s = kvadrel::bezpecnyNazov(t, maximum, 4) + ".pdf";
    if (!bezpecnaCast(s) || s.ends_with(" .pdf") || s.size() > 255) __builtin_trap();
  }
  return 0;
}
