#include <gtest/gtest.h>

#include "export/triedenie.h"
#include "pdf/pdf.h"
#include "intake/ukazka.h"
#include "pomocky.h"

using namespace kvadrel;

// The language of the texts a test expects, unless the test names another.
constexpr auto jazyk = Jazyk::sk;
using test::maNastroj;
using test::spusti;

namespace {
Zaznam ukazka() {
  Nacitavac n("2026-01-01");
  return n.citajVsetky({ukazkovyVstup()})[0];
}

struct PdfSubor {
  std::string cesta;
  explicit PdfSubor(const std::string& bajty) : cesta(test::docasnySubor(bajty, ".pdf")) {}
  ~PdfSubor() { std::remove(cesta.c_str()); }
};
}  // namespace

TEST(Pdf, UkazkaCitanaNezavislymiNastrojmi) {
  if (!maNastroj("pdftotext") || !maNastroj("pdffonts") || !maNastroj("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  const auto jazyk = Jazyk::sk;
  const auto z = ukazka();
  const PdfSubor f(dokladNaPdf(jazyk, *z.doklad, *z.zdroj));
  EXPECT_TRUE(spusti("qpdf --check " + f.cesta, ""));
  const auto info = spusti("pdfinfo " + f.cesta, "").value_or("");
  EXPECT_NE(info.find("Title:           Faktúra 2026045"), std::string::npos) << info;
  EXPECT_NE(info.find("Subject:         Peppol BIS Billing 3.0 (UBL Invoice)"), std::string::npos);
  EXPECT_NE(info.find("Producer:        Kvadrel"), std::string::npos);
  EXPECT_NE(info.find("Pages:           1"), std::string::npos);
  EXPECT_NE(info.find("595.28 x 841.89"), std::string::npos);
  const auto pisma = spusti("pdffonts " + f.cesta, "").value_or("");
  EXPECT_NE(pisma.find("LiberationSans-Bold"), std::string::npos);
  for (std::size_t i = pisma.find("Liberation"); i != std::string::npos; i = pisma.find("Liberation", i + 1)) {
    const auto riadok = pisma.substr(i, pisma.find('\n', i) - i);
    EXPECT_NE(riadok.find("yes yes"), std::string::npos) << riadok;  // embedded as a subset
  }
  // pdftotext decides spacing from glyph gaps, so compare without any spaces.
  auto bezMedzier = [](std::string s) {
    for (const char* m : {"\xC2\xA0", " "})
      for (std::size_t i = 0; (i = s.find(m, i)) != std::string::npos;) s.erase(i, std::string_view(m).size());
    return s;
  };
  const auto text = bezMedzier(spusti("pdftotext -layout " + f.cesta + " -", "").value_or(""));
  for (const char* t : {"FAKTÚRA", "2026045", "Vzorový dodávateľ s.r.o.", "1 702,29 €", "K ÚHRADE",
                        "SK31 1200 0000 1987 4263 7541", "PAY by square", "Ďakujeme za objednávku.", "1 / 1"})
    EXPECT_NE(text.find(bezMedzier(t)), std::string::npos) << t;
  if (maNastroj("pdftoppm") && maNastroj("zbarimg")) {
    const auto png = f.cesta + "-qr";
    ASSERT_TRUE(spusti("pdftoppm -png -r 200 -singlefile " + f.cesta + " " + png, ""));
    const auto kod = spusti("zbarimg -q --raw " + png + ".png", "").value_or("");
    std::remove((png + ".png").c_str());
    EXPECT_TRUE(kod.starts_with("0005G0006IK0T2UG92RS")) << kod;  // the sample's PAY by square payload
  }
}

TEST(Pdf, StranyZlamanieASpajanie) {
  if (!maNastroj("pdftotext") || !maNastroj("pdfinfo")) GTEST_SKIP();
  const auto jazyk = Jazyk::en;
  auto z = ukazka();
  auto& d = *z.doklad;
  for (int i = 0; i < 120; ++i) {
    Polozka l = d.polozky[1];
    l.cislo = std::to_string(i + 4);
    l.nazov = i == 0 ? std::string("Slovo") + std::string(200, 'x') + " a veľmi dlhý názov položky, ktorý sa zalomí do viac riadkov 中"
                     : "Položka " + std::to_string(i);
    d.polozky.push_back(l);
  }
  const PdfSubor f(dokladNaPdf(jazyk, d, *z.zdroj));
  const auto info = spusti("pdfinfo " + f.cesta, "").value_or("");
  const auto pos = info.find("Pages:");
  ASSERT_NE(pos, std::string::npos);
  const int strany = std::stoi(info.substr(pos + 6));
  EXPECT_GE(strany, 3);
  const auto text = spusti("pdftotext " + f.cesta + " -", "").value_or("");
  std::size_t hlavicky = 0;
  for (std::size_t i = text.find("Item / description"); i != std::string::npos; i = text.find("Item / description", i + 1)) ++hlavicky;
  // The table header repeats on every page the lines reach (the last page may hold only the totals).
  EXPECT_GE(hlavicky, static_cast<std::size_t>(strany - 1));
  EXPECT_LE(hlavicky, static_cast<std::size_t>(strany));
  EXPECT_NE(text.find(std::to_string(strany) + "/" + std::to_string(strany)), std::string::npos);
  EXPECT_NE(text.find("zalomí do viac riadkov ?"), std::string::npos);  // a character the font lacks prints as "?"
  const auto spojene = spojPdf({dokladNaPdf(jazyk, *ukazka().doklad, *z.zdroj), dokladNaPdf(jazyk, d, *z.zdroj)});
  ASSERT_TRUE(spojene);
  const PdfSubor g(*spojene);
  EXPECT_NE(spusti("pdfinfo " + g.cesta, "").value_or("").find("Pages:           " + std::to_string(strany + 1)), std::string::npos);
  EXPECT_FALSE(spojPdf({"nie je pdf"}));
}

TEST(Pdf, NazovSuboru) {
  auto z = ukazka();
  EXPECT_EQ(nazovPdf(z), "2026045 Testovací odberateľ a.s.pdf");
  z.doklad->cislo = "FA/2026:1";
  z.doklad->odberatel.nazov.reset();
  EXPECT_EQ(nazovPdf(z), "FA_2026_1.pdf");
  z.doklad->cislo.clear();
  EXPECT_EQ(nazovPdf(z), "ukazka-peppol-bis3.pdf");
}
