// HTML that is safe to put into a page. Only escaping, compile-time literals, numbers, escaped
// attributes and the joining of such pieces make it, so a raw text cannot reach the page unescaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvadrel {

class Html {
 public:
  // Markup written in the source: accepted only as a constant expression (a string literal).
  struct Literal {
    template <std::size_t N>
#if defined(__cpp_consteval)
    consteval
#else
    constexpr  // the PDF code builds as C++17 under clang 14 (the fuzz build); the C++20 builds check
#endif
    Literal(const char (&s)[N]) : text(s, N - 1) {}  // NOLINT: implicit on purpose
    std::string_view text;
  };

  Html() = default;
  Html(Literal l) : s_(l.text) {}  // NOLINT: literals join Html implicitly

  static Html escapuj(std::string_view text);
  static Html escapuj(const char* text) { return escapuj(std::string_view(text)); }
  static Html escapuj(const std::string& text) { return escapuj(std::string_view(text)); }
  // An absent text gives empty Html.
  static Html escapuj(const std::optional<std::string>& text) { return text ? escapuj(std::string_view(*text)) : Html(); }
  // Escaped, with line breaks (LF or CR LF) as <br>.
  static Html escapujSRiadkami(std::string_view text);
  static Html escapujSRiadkami(const char* text) { return escapujSRiadkami(std::string_view(text)); }
  static Html escapujSRiadkami(const std::string& text) { return escapujSRiadkami(std::string_view(text)); }
  static Html escapujSRiadkami(const std::optional<std::string>& text) {
    return text ? escapujSRiadkami(std::string_view(*text)) : Html();
  }
  static Html doveryhodne(Literal l) { return Html(l); }
  static Html cislo(std::int64_t n);
  // ` meno="hodnota"` with the value escaped.
  static Html atribut(Literal meno, std::string_view hodnota);

  Html& operator+=(const Html& d) {
    s_ += d.s_;
    return *this;
  }
  friend Html operator+(Html a, const Html& b) {
    a.s_ += b.s_;
    return a;
  }
  Html& operator+=(Literal l) {
    s_ += l.text;
    return *this;
  }
  friend Html operator+(Html a, Literal b) {
    a.s_ += b.text;
    return a;
  }
  friend Html operator+(Literal a, const Html& b) { return Html(a) + b; }
  bool operator==(const Html&) const = default;

  // Appends `text` escaped (for builders that go through long texts piece by piece).
  Html& pridajText(std::string_view text);
  void rezervuj(std::size_t n) { s_.reserve(n); }

  const std::string& text() const { return s_; }
  std::string&& uvolni() && { return std::move(s_); }
  bool empty() const { return s_.empty(); }

 private:
  std::string s_;
};

}  // namespace kvadrel
