#include "zaklad/cisla.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kvadrel::cisla {

#if defined(__EMSCRIPTEN__)
std::string naText(double x, Zapis zapis) { return naTextNahrada(x, zapis); }
std::optional<double> zTextu(std::string_view text) { return zTextuNahrada(text); }
#else
std::string naText(double x, Zapis zapis) {
  char b[400];  // the largest double has 309 digits in fixed notation, the smallest 324 decimals
  const auto [p, ec] = zapis == Zapis::pevny ? std::to_chars(b, b + sizeof b, x, std::chars_format::fixed)
                                             : std::to_chars(b, b + sizeof b, x);
  return ec == std::errc() ? std::string(b, p) : std::string();
}
std::optional<double> zTextu(std::string_view text) {
  double d = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return d;
}
#endif

namespace {

// The shortest digits (no trailing zeros) and decimal exponent of a positive finite x: the fewest
// significant digits that read back as x, and of those the closest to x. The correctly rounded form
// of each length is the closest; where it misses x's rounding interval (beside a power of two, where
// the interval is lopsided), its neighbour in the last digit may still fall inside.
void najkratsie(double x, std::string& cislice, int& exponent) {
  char b[64];
  for (int n = 1; n <= 17; ++n) {
    std::snprintf(b, sizeof b, "%.*e", n - 1, x);
    unsigned long long m = 0;
    const char* p = b;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') m = m * 10 + static_cast<unsigned>(*p - '0');
    const int e = std::atoi(p + 1) - (n - 1);  // x ≈ m × 10^e
    for (const unsigned long long kandidat : {m, m + 1, m - 1}) {
      if (kandidat == 0) continue;
      char t[64];
      std::snprintf(t, sizeof t, "%llue%d", kandidat, e);
      if (std::strtod(t, nullptr) != x && n < 17) continue;
      cislice = std::to_string(kandidat);
      exponent = e + static_cast<int>(cislice.size()) - 1;
      while (cislice.size() > 1 && cislice.back() == '0') cislice.pop_back();
      return;
    }
  }
}

std::string pevny(double x, const std::string& c, int e) {
  const int n = static_cast<int>(c.size());
  if (e >= n - 1) {
    // All digits left of the point: every integer of that length is equally short, and the one
    // closest to x is x itself (doubles this large are integers).
    char b[400];
    std::snprintf(b, sizeof b, "%.0f", x);
    return b;
  }
  if (e < 0) return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + c;
  return c.substr(0, static_cast<std::size_t>(e + 1)) + "." + c.substr(static_cast<std::size_t>(e + 1));
}

std::string vedecky(const std::string& c, int e) {
  std::string s = c.substr(0, 1);
  if (c.size() > 1) s += "." + c.substr(1);
  char b[16];
  std::snprintf(b, sizeof b, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return s + b;
}

}  // namespace

std::string naTextNahrada(double x, Zapis zapis) {
  if (!std::isfinite(x)) return {};
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  const std::string znamienko = std::signbit(x) ? "-" : "";
  const double a = std::fabs(x);
  std::string c;
  int e = 0;
  najkratsie(a, c, e);
  auto p = pevny(a, c, e);
  if (zapis == Zapis::pevny) return znamienko + p;
  auto v = vedecky(c, e);
  return znamienko + (v.size() < p.size() ? v : p);
}

std::optional<double> zTextuNahrada(std::string_view text) {
  // from_chars takes an optional minus, digits with an optional point and an optional exponent;
  // no plus sign, no white space, no hexadecimal form. Infinity and NaN are spelled out.
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  auto slovo = [&](std::string_view w) {
    if (text.size() - i < w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
      if ((text[i + k] | 0x20) != w[k]) return false;
    return true;
  };
  if (slovo("infinity") && text.size() - i == 8) return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  if (slovo("inf") && text.size() - i == 3) return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  if (slovo("nan")) {
    // "nan" or "nan(chars)" with letters, digits and underscores
    std::size_t j = i + 3;
    if (j < text.size()) {
      if (text[j] != '(' || text.back() != ')') return std::nullopt;
      for (++j; j + 1 < text.size(); ++j)
        if (!std::isalnum(static_cast<unsigned char>(text[j])) && text[j] != '_') return std::nullopt;
    }
    return text[0] == '-' ? -std::nan("") : std::nan("");
  }
  std::size_t cislic = 0;
  bool bodka = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') ++cislic;
    else if (text[i] == '.' && !bodka) bodka = true;
    else break;
  }
  if (!cislic) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const auto zaciatok = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > zaciatok) i = j;
  }
  if (i != text.size()) return std::nullopt;
  const std::string s(text);
  errno = 0;
  const double d = std::strtod(s.c_str(), nullptr);
  // Out of range as from_chars has it: beyond the largest double, or so small it rounds to zero;
  // a subnormal result is a value.
  if (errno == ERANGE && (std::isinf(d) || d == 0)) return std::nullopt;
  return d;
}

}  // namespace kvadrel::cisla
