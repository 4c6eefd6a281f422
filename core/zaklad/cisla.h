// Doubles to their shortest round-trip decimal text and back, the same on every standard library.
// Where the standard library has no floating-point to_chars / from_chars (emscripten's libc++ of
// 2022), the forms come from printf / strtod, which are correctly rounded; tests compare those forms
// with the native library's on many values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvadrel::cisla {

enum class Zapis {
  pevny,     // fixed notation, never an exponent (std::chars_format::fixed)
  najkratsi  // the shorter of fixed and scientific (std::to_chars without a format)
};

// The shortest text that reads back as `x` (to_chars); for finite `x`.
std::string naText(double x, Zapis zapis);
// The whole text as from_chars reads a double (general format); none when it is not a number,
// is out of range or does not end with the number.
std::optional<double> zTextu(std::string_view text);

// The printf / strtod forms, used where the library has none; public for the tests that compare them.
std::string naTextNahrada(double x, Zapis zapis);
std::optional<double> zTextuNahrada(std::string_view text);

}  // namespace kvadrel::cisla
