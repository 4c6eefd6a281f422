/*
 * Table tests for the reader's shared helper operations, each called directly with small literal
 * inputs. Every row pairs an input with the expected result, and the input is streamed into the
 * failure message so the failing row can be found. The rows pin down separator, prefix and option
 * rules that the UBL, ISDOC, POHODA and FORM readers all depend on. Rows where a result must stay
 * absent matter as much as rows that produce values.
 */
#include <gtest/gtest.h>

#include "reader/operacie.h"
#include "reader/text.h"

using namespace kvadrel;

TEST(ParsujCislo, Tabulka) {
  // A comma before digits with a space or dot grouping is the decimal separator. A lone comma is
  // also decimal, so "1,234" reads as 1.234, while comma grouping with a dot decimal is rejected.
  // Exponents parse, but a bare "1e" and the overflowing "1e999" do not. Hex, blank and empty
  // input give no number, and multi-byte spaces count as group separators.
  const std::vector<std::pair<const char*, Cislo>> pripady{
      {"1 234,56", 1234.56}, {"1.234,56", 1234.56}, {"12,5", 12.5},   {"1,234", 1.234},
      {"1,234.56", std::nullopt}, {"-0.50", -0.5}, {"1e3", 1000.0},   {"   ", std::nullopt},
      {"abc", std::nullopt},  {"\xC2\xA0" "12\xC2\xA0" "000.5", 12000.5}, {"+7", 7.0}, {"5.", 5.0},
      {"1e", std::nullopt},   {"1e999", std::nullopt}, {"", std::nullopt}, {"0x10", std::nullopt}};
  for (const auto& [vstup, ocakavane] : pripady) EXPECT_EQ(parsujCislo(std::string_view(vstup)), ocakavane) << vstup;
  // An absent Text gives no number, just like an empty string does.
  EXPECT_EQ(parsujCislo(Text{}), std::nullopt);
}

TEST(ParsujDatum, Tabulka) {
  // A time and offset after the date are dropped. Eight compact digits, and day.month.year with or
  // without spaces, become a zero-padded ISO date. Outer spaces are trimmed but month and day are
  // not range-checked, so "2024-13-45" passes. Slashes, unpadded ISO dates, nine digits and
  // two-digit years give nothing.
  const std::vector<std::pair<const char*, Text>> pripady{
      {"2024-01-15T10:00:00+01:00", "2024-01-15"}, {"20240115", "2024-01-15"}, {"5.1.2024", "2024-01-05"},
      {"5. 1. 2024", "2024-01-05"}, {" 2024-13-45 ", "2024-13-45"}, {"2024/01/15", std::nullopt},
      {"2024-1-5", std::nullopt}, {"202401151", std::nullopt}, {"15.10.24", std::nullopt}};
  for (const auto& [vstup, ocakavane] : pripady) EXPECT_EQ(parsujDatum(Text{vstup}), ocakavane) << vstup;
  EXPECT_EQ(parsujDatum(Text{}), std::nullopt);
}

// Scheme 0245 strips the SK prefix into the DIČ. Scheme 9950 with a country prefix fills IČ DPH. A
// 9950 value that starts with digits becomes a further identifier instead, and an identical second
// call does not add it again.
TEST(PriradIdentifikator, SchemyAMoznosti) {
  Strana s;
  priradIdentifikator(s, "0245", "SK2020123456");
  EXPECT_EQ(s.dic, "2020123456");
  priradIdentifikator(s, "9950", "SK2020123456");
  EXPECT_EQ(s.icDph, "SK2020123456");
  priradIdentifikator(s, "9950", "2020123456");  // starts with digits: a further identifier
  priradIdentifikator(s, "9950", "2020123456");  // not appended twice
  ASSERT_EQ(s.identifikatory.size(), 1u);
  EXPECT_EQ(s.identifikatory[0].schema, "9950");

  Strana t;
  // With no scheme and holeCisloJeIco set, the spaces are removed and the eight digits become the
  // IČO.
  priradIdentifikator(t, std::nullopt, "12 345 679", {.holeCisloJeIco = true});
  EXPECT_EQ(t.ico, "12345679");
  priradIdentifikator(t, "0158", "99999999");  // an earlier assignment wins
  EXPECT_EQ(t.ico, "12345679");
  // Nine digits do not make an IČO even with the option set. A blank scheme is stored as no
  // scheme.
  priradIdentifikator(t, " ", "123456789", {.holeCisloJeIco = true});  // 9 digits, blank scheme
  ASSERT_EQ(t.identifikatory.size(), 1u);
  EXPECT_EQ(t.identifikatory[0].schema, std::nullopt);

  Strana e;
  // With the endpoint option, neither the 0088 value nor the blank 0245 value lands in the
  // identifiers or the DIČ.
  priradIdentifikator(e, "0088", "5790000435975", {.endpoint = true});
  priradIdentifikator(e, "0245", "   ", {.endpoint = true});
  EXPECT_TRUE(e.identifikatory.empty());
  EXPECT_FALSE(e.dic);
}

TEST(PlatobneSymboly, Tabulka) {
  // predVs presets the variable symbol before extraction. When it is set, only vs and ks are
  // checked.
  struct P { const char* ref; Text vs, ks, ss; Text predVs = std::nullopt; };
  // Labelled symbols are found in any order, and a bare run of digits is taken as the VS. Text
  // with no digits gives nothing. After a "vs" label an 11-digit run yields its first ten digits,
  // but 11 bare digits give no VS.
  const std::vector<P> pripady{
      {"VS: 2026045, KS 0308", "2026045", "0308", std::nullopt},
      {"2026045", "2026045", std::nullopt, std::nullopt},
      {"Faktura ABC", std::nullopt, std::nullopt, std::nullopt},
      {"vs12345678901", "1234567890", std::nullopt, std::nullopt},
      {"12345678901", std::nullopt, std::nullopt, std::nullopt},
      {"SS 77 vs:1", "1", std::nullopt, "77"},
      {"KS 0308", std::nullopt, "0308", std::nullopt, "11"},  // vs already present: nothing
  };
  for (const auto& p : pripady) {
    Platba pl;
    pl.referencia = p.ref;
    pl.vs = p.predVs;
    platobneSymboly(pl);
    // When a VS is already present, nothing is extracted. The VS stays as it was, and the KS stays
    // absent even though the reference contains one.
    if (p.predVs) {
      EXPECT_EQ(pl.vs, p.predVs);
      EXPECT_EQ(pl.ks, std::nullopt) << p.ref;
      continue;
    }
    EXPECT_EQ(pl.vs, p.vs) << p.ref;
    EXPECT_EQ(pl.ks, p.ks) << p.ref;
    EXPECT_EQ(pl.ss, p.ss) << p.ref;
  }
}

// The second argument marks a credit document, so 380 with true still gives dobropis. An absent
// code, or one not in the table such as 999, gives faktura.
TEST(DruhZTypu, Tabulka) {
  EXPECT_EQ(druhZTypu(std::nullopt, false), "faktura");
  EXPECT_EQ(druhZTypu("458", false), "dobropis");
  EXPECT_EQ(druhZTypu("380", true), "dobropis");
  EXPECT_EQ(druhZTypu("383", false), "vrubopis");
  EXPECT_EQ(druhZTypu("384", false), "opravna");
  EXPECT_EQ(druhZTypu("325", false), "zalohova");
  EXPECT_EQ(druhZTypu("389", false), "samozdanenie");
  EXPECT_EQ(druhZTypu("999", false), "faktura");
}

TEST(NazovFormatu, Tabulka) {
  // Builds a Doklad with only format, syntax, profile and kind set, so the name depends on those
  // four alone.
  auto s = [](std::string format, std::string syntax, Text profil, std::string druh = "faktura") {
    Doklad d;
    d.format = format;
    d.syntax = syntax;
    d.profil = profil;
    d.druh = druh;
    return nazovFormatu(d);
  };
  // The Peppol id following the EN 16931 prefix gives the Peppol name. When EN 16931 follows a
  // Peppol id written in other letter case, the name is EN 16931 instead. Without a profile, UBL
  // falls back to its syntax and CII to "UN/CEFACT CII". "basicwl" is told apart from "basic".
  EXPECT_EQ(s("ubl", "UBL 2.1 Invoice", "urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"),
            "Peppol BIS Billing 3.0 (UBL Invoice)");
  EXPECT_EQ(s("ubl", "UBL 2.1 CreditNote", "urn:fdc:PEPPOL.eu:2017:poacc:billing:3.0#en16931"),
            "EN 16931 (UBL CreditNote)");
  EXPECT_EQ(s("ubl", "UBL 2.1 Invoice", "urn:xeinkauf.de:kosit:XRechnung_3.0"), "XRechnung (UBL Invoice)");
  EXPECT_EQ(s("ubl", "UBL 2.1 Invoice", std::nullopt), "UBL 2.1 Invoice");
  EXPECT_EQ(s("cii", "", "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"), "XRechnung (CII)");
  EXPECT_EQ(s("cii", "", "urn:factur-x.eu:1p0:basicwl"), "Factur-X / ZUGFeRD BASIC WL");
  EXPECT_EQ(s("cii", "", "urn:factur-x.eu:1p0:basic"), "Factur-X / ZUGFeRD BASIC");
  EXPECT_EQ(s("cii", "", std::nullopt), "UN/CEFACT CII");
  // For nusk the kind picks the name, here dodací list.
  EXPECT_EQ(s("nusk", "FORM nusk_dl", std::nullopt, "dodaci"), "FORM studio – dodací list (nusk)");
  EXPECT_EQ(s("nazov-suboru", "názov súboru", std::nullopt), "Len názov súboru");
  EXPECT_EQ(s("isdoc", "ISDOC 6.0.1", std::nullopt), "ISDOC 6.0.1");
}

TEST(Prevod, Kody) {
  // Codes 30, 31, 42 and 58 count as transfers. Code 49 and an absent code do not.
  for (const char* k : {"30", "31", "42", "58"}) EXPECT_TRUE(jePrevod(Text{k}));
  EXPECT_FALSE(jePrevod(Text{"49"}));
  EXPECT_FALSE(jePrevod(std::nullopt));
}

// White space of every kind goes, wherever it falls relative to the eight-byte runs that are copied
// whole; other bytes, multi-byte letters and stray continuation bytes stay.
TEST(BezMedzier, Tabulka) {
  // A 32-byte string with no white space, exactly four eight-byte runs.
  const std::string b64 = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY";
  // Each kind of space is inserted at every offset from 0 to 32 and also appended at the end. This
  // covers both run boundaries and positions inside a run.
  for (const std::string medzera : {" ", "\n", "\r\n", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE3\x80\x80"})
    for (std::size_t i = 0; i <= b64.size(); ++i)
      EXPECT_EQ(text::bezMedzier(b64.substr(0, i) + medzera + b64.substr(i) + medzera), b64) << i;
  // Stray high bytes, DEL and multi-byte letters survive. Only the spaces between them go.
  EXPECT_EQ(text::bezMedzier("  Žltý kôň\x80\xC1 \x7F a\xC2\xA9" "b  "), "Žltýkôň\x80\xC1\x7F" "a\xC2\xA9" "b");
  EXPECT_EQ(text::bezMedzier(""), "");
  EXPECT_EQ(text::bezMedzier(" \n\t "), "");
}
