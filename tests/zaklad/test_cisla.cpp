// The printf / strtod forms that the WebAssembly build uses must equal the native library's
// to_chars / from_chars on every kind of value the documents and exports meet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "zaklad/cisla.h"

using namespace kvadrel::cisla;

namespace {

double zBitov(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

void porovnaj(double x) {
  if (!std::isfinite(x)) return;
  for (auto z : {Zapis::pevny, Zapis::najkratsi}) {
    const auto t = naText(x, z);
    ASSERT_EQ(naTextNahrada(x, z), t) << "bits " << std::hexfloat << x << (z == Zapis::pevny ? " fixed" : " shortest");
    ASSERT_EQ(zTextuNahrada(t), zTextu(t)) << t;
  }
}

}  // namespace

TEST(Cisla, NahradaPisePrezTextAkoKniznica) {
  std::mt19937_64 g(20260101);
  // Any bit pattern: every exponent, subnormals, the largest values.
  for (int i = 0; i < 5000; ++i) {
    const double x = zBitov(g());
    if (std::isfinite(x)) porovnaj(x);
  }
  // Amounts and quantities as invoices hold them, and their sums.
  std::uniform_int_distribution<std::int64_t> suma(-100000000000, 100000000000);
  for (int i = 0; i < 5000; ++i) {
    porovnaj(static_cast<double>(suma(g)) / 100);
    porovnaj(static_cast<double>(suma(g)) / 10000 * 3.0 / 7.0);
  }
  // Around the edges of the shortest form's notation switch, powers of ten and two, large integers.
  for (int e = -330; e <= 310; ++e)
    for (double m : {1.0, 1.5, 9.999999999999999, 1.2345678901234567, 7.0})
      porovnaj(m * std::pow(10.0, e));
  for (int e = -1074; e <= 1023; ++e) porovnaj(std::ldexp(1.0, e));
  for (double x : {0.0, -0.0, 0.1, 0.3, 1e21, 1e-6, 9.999999999999999e20, 1.2345678901234567e21, 123456789012345678.0,
                   4503599627370497.0, 9007199254740993.0, 5e-324, 1.7976931348623157e308})
    porovnaj(x);
}

TEST(Cisla, NahradaCitaAkoKniznica) {
  const char* pripady[] = {"0", "-0", "12.5", "0.1", "1e5", "1E-5", "1.5e+3", ".5", "5.", "-.5", "+1", " 1", "1 ", "",
                           "-", ".", "1e", "1e+", "0x10", "1e400", "-1e400", "1e-400", "4.9e-324",
                           "2.4703282292062328e-324", "2.4703282292062327e-324", "1.7976931348623158e308",
                           "1.7976931348623159e308", "00012", "1..2", "1.2.3", "123456789012345678901234567890",
                           "0.30000000000000004441", "9007199254740993", "1,5", "inf", "-Infinity", "infinit"};
  for (const char* p : pripady) EXPECT_EQ(zTextuNahrada(p), zTextu(p)) << '"' << p << '"';
  for (const char* p : {"nan", "-NaN", "nan(1_a)"}) EXPECT_TRUE(zTextuNahrada(p) && std::isnan(*zTextuNahrada(p))) << p;
  for (const char* p : {"nan(", "nan(-)", "nanx"}) EXPECT_EQ(zTextuNahrada(p).has_value(), zTextu(p).has_value()) << p;
  std::mt19937_64 g(7);
  std::uniform_int_distribution<int> cislica(0, 9), dlzka(1, 25), exp(-340, 330);
  for (int i = 0; i < 5000; ++i) {
    std::string s;
    const int n = dlzka(g), bodka = dlzka(g);
    for (int k = 0; k < n; ++k) {
      if (k == bodka) s += '.';
      s += static_cast<char>('0' + cislica(g));
    }
    if (i % 3 == 0) s += "e" + std::to_string(exp(g));
    ASSERT_EQ(zTextuNahrada(s), zTextu(s)) << s;
  }
}
