// Compact optional values for parts a document holds by the hundred (its lines): they read like
// `Text` and `Cislo` but take 16 and 8 bytes instead of 40 and 16.
//
// `KratkyText` keeps up to 15 bytes inline and longer texts in one heap block; `operator*` gives a
// std::string_view valid while the value is unchanged. `KratkeCislo` marks absence by one NaN bit
// pattern that no arithmetic produces, so every double (a computed NaN too) stays representable.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace kvadrel {

class KratkyText {
 public:
  KratkyText() { b_[kTag] = kNic; }
  KratkyText(std::nullopt_t) : KratkyText() {}
  KratkyText(std::string_view s) { nastav(s); }
  KratkyText(const std::string& s) : KratkyText(std::string_view(s)) {}
  KratkyText(const char* s) : KratkyText(std::string_view(s)) {}
  KratkyText(const std::optional<std::string>& t) : KratkyText() {
    if (t) nastav(*t);
  }
  KratkyText(const KratkyText& o) : KratkyText() {
    if (o) nastav(*o);
  }
  KratkyText(KratkyText&& o) noexcept {
    std::memcpy(b_, o.b_, sizeof b_);
    o.b_[kTag] = kNic;
  }
  KratkyText& operator=(const KratkyText& o) {
    if (this != &o) *this = KratkyText(o);
    return *this;
  }
  KratkyText& operator=(KratkyText&& o) noexcept {
    if (this != &o) {
      uvolni();
      std::memcpy(b_, o.b_, sizeof b_);
      o.b_[kTag] = kNic;
    }
    return *this;
  }
  ~KratkyText() { uvolni(); }

  bool has_value() const { return b_[kTag] != kNic; }
  explicit operator bool() const { return has_value(); }
  void reset() {
    uvolni();
    b_[kTag] = kNic;
  }

  std::string_view operator*() const {
    if (b_[kTag] == kHalda) {
      const char* p;
      std::memcpy(&p, b_, sizeof p);
      std::size_t n;
      std::memcpy(&n, p, sizeof n);
      return {p + sizeof n, n};
    }
    return {reinterpret_cast<const char*>(b_), b_[kTag]};
  }
  std::string_view value() const { return **this; }
  std::string value_or(std::string_view inak) const { return std::string(has_value() ? **this : inak); }

  // For `t->empty()` and the like.
  struct Ukazovatel {
    std::string_view v;
    const std::string_view* operator->() const { return &v; }
  };
  Ukazovatel operator->() const { return {**this}; }

  // Reads as the plain optional text where one is expected.
  operator std::optional<std::string>() const {
    if (!has_value()) return std::nullopt;
    return std::string(**this);
  }

  friend bool operator==(const KratkyText& a, const KratkyText& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
  }
  friend bool operator==(const KratkyText& a, std::string_view b) { return a.has_value() && *a == b; }
  friend bool operator==(const KratkyText& a, const char* b) { return a == std::string_view(b); }
  friend bool operator==(const KratkyText& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const KratkyText& a, const std::optional<std::string>& b) {
    return b ? a == std::string_view(*b) : !a.has_value();
  }
  friend bool operator==(const KratkyText& a, std::nullopt_t) { return !a.has_value(); }

 private:
  static constexpr int kTag = 15;
  static constexpr unsigned char kHalda = 0xFE, kNic = 0xFF;  // else the inline length 0..15

  void nastav(std::string_view s) {
    if (s.size() < kTag) {
      std::memcpy(b_, s.data(), s.size());
      b_[kTag] = static_cast<unsigned char>(s.size());
      return;
    }
    // One block: the length, then the bytes.
    const std::size_t n = s.size();
    char* p = new char[sizeof n + n];
    std::memcpy(p, &n, sizeof n);
    std::memcpy(p + sizeof n, s.data(), n);
    std::memcpy(b_, &p, sizeof p);
    b_[kTag] = kHalda;
  }
  void uvolni() {
    if (b_[kTag] != kHalda) return;
    char* p;
    std::memcpy(&p, b_, sizeof p);
    delete[] p;
  }

  alignas(8) unsigned char b_[16];
};

class KratkeCislo {
 public:
  KratkeCislo() = default;
  KratkeCislo(std::nullopt_t) {}
  KratkeCislo(double d) { std::memcpy(&b_, &d, sizeof d); }
  KratkeCislo(const std::optional<double>& c) {
    if (c) *this = KratkeCislo(*c);
  }

  bool has_value() const { return b_ != kNic; }
  explicit operator bool() const { return has_value(); }
  void reset() { b_ = kNic; }
  double operator*() const {
    double d;
    std::memcpy(&d, &b_, sizeof d);
    return d;
  }
  double value() const { return **this; }
  double value_or(double inak) const { return has_value() ? **this : inak; }

  // Reads as the plain optional number where one is expected.
  operator std::optional<double>() const {
    if (!has_value()) return std::nullopt;
    return **this;
  }

  friend bool operator==(const KratkeCislo& a, const KratkeCislo& b) {
    return std::optional<double>(a) == std::optional<double>(b);
  }

 private:
  // A quiet NaN with a payload that arithmetic never yields (it gives the canonical 0x7FF8…).
  static constexpr std::uint64_t kNic = 0x7FF80000DEADBEEFull;
  std::uint64_t b_ = kNic;
};

}  // namespace kvadrel
