#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "../pomocky.h"
#include "intake/ukazka.h"
#include "reader/doklad.h"
#include "zaklad/ulozeny_text.h"

using namespace kvadrel;

// Around the inline limit (14 bytes inline, 15 and more on the heap), empty and absent stay apart,
// and copies, moves and conversions keep the value.
TEST(KratkyText, HodnotyOkoloHranice) {
  for (const std::string& s : std::vector<std::string>{"", "S", std::string(14, 'a'), std::string(15, 'b'), std::string(16, 'c'),
                              std::string("Kancelársky papier A4"), std::string(1000, 'x')}) {
    KratkyText t(s);
    ASSERT_TRUE(t) << s.size();
    EXPECT_EQ(*t, s);
    EXPECT_EQ(t->size(), s.size());
    KratkyText kopia = t;
    EXPECT_EQ(kopia, t);
    KratkyText presunuty = std::move(kopia);
    EXPECT_EQ(*presunuty, s);
    kopia = presunuty;  // assignment into a moved-from value
    EXPECT_EQ(*kopia, s);
    presunuty = KratkyText(std::string(40, 'z'));
    EXPECT_EQ(*presunuty, std::string(40, 'z'));
    EXPECT_EQ(Text(t), Text(s));
  }
  const KratkyText nic, prazdny("");
  EXPECT_FALSE(nic);
  EXPECT_TRUE(prazdny);
  EXPECT_FALSE(nic == prazdny);
  EXPECT_EQ(Text(nic), std::nullopt);
  EXPECT_EQ(nic.value_or("-"), "-");
  EXPECT_EQ(KratkyText(Text("H87")), "H87");
  EXPECT_EQ(KratkyText(Text()), std::nullopt);
}

// Every double is a value (zero, negatives, infinities, a computed NaN); only the default is absent.
TEST(KratkeCislo, KazdeCisloJeHodnota) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double d : {0.0, -0.0, 1.5, -1234.56, 1e300, std::numeric_limits<double>::infinity(), nan, 0.0 / 0.0 * 0}) {
    const KratkeCislo c(d);
    ASSERT_TRUE(c) << d;
    if (std::isnan(d)) EXPECT_TRUE(std::isnan(*c));
    else EXPECT_EQ(*c, d);
    EXPECT_EQ(Cislo(c).has_value(), true);
  }
  EXPECT_FALSE(KratkeCislo());
  EXPECT_FALSE(KratkeCislo(Cislo()));
  EXPECT_EQ(KratkeCislo().value_or(7), 7);
  EXPECT_EQ(KratkeCislo(Cislo(2.5)), KratkeCislo(2.5));
}

// The stored text reads back exactly; large texts are compressed, and the stored frame is one that
// the zstd tool decodes to the same bytes; equal texts are stored as equal bytes.
TEST(UlozenyText, CitaSaSpatAkoBol) {
  std::string velky;
  for (int i = 0; i < 2000; ++i) velky += "<cac:InvoiceLine><cbc:ID>" + std::to_string(i) + "</cbc:ID></cac:InvoiceLine>\n";
  for (const std::string& s : std::vector<std::string>{"", "<a/>", std::string(255, 'q'), velky}) {
    const UlozenyText t(s);
    EXPECT_TRUE(t);
    EXPECT_EQ(t.size(), s.size());
    EXPECT_EQ(t.empty(), s.empty());
    EXPECT_EQ(t.text(), s);
    EXPECT_EQ(t, UlozenyText(s));
    EXPECT_EQ(t.ulozene(), UlozenyText(s).ulozene());
  }
  const UlozenyText t(velky);
  EXPECT_LT(t.ulozene().size(), velky.size() / 10);
  EXPECT_FALSE(t == UlozenyText(velky + " "));
  EXPECT_FALSE(UlozenyText());
  EXPECT_TRUE(UlozenyText().empty());
  // Small kept texts are much smaller for the built-in sample as a dictionary.
  const std::string malaFaktura(ukazkaXml().substr(0, 4000));
  EXPECT_LT(UlozenyText(malaFaktura).ulozene().size(), 400u);
  // zstd reads our frames with the same dictionary.
  if (!test::maNastroj("zstd")) GTEST_SKIP() << "zstd not installed";
  const auto slovnik = test::docasnySubor(ukazkaXml());
  EXPECT_EQ(test::spusti("zstd -dc -D " + slovnik, t.ulozene()), velky);
  EXPECT_EQ(test::spusti("zstd -dc -D " + slovnik, UlozenyText(malaFaktura).ulozene()), malaFaktura);
  std::remove(slovnik.c_str());
}
