#include <gtest/gtest.h>

#include <cmath>
#include <map>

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

namespace {
// One word as poppler places it: its box from the font's own advance widths, in points from the top.
struct Slovo {
  int strana;
  double x0, y0, x1, y1;
  std::string text;
};
std::vector<Slovo> slova(const std::string& cesta) {
  std::vector<Slovo> r;
  const auto html = spusti("pdftotext -bbox " + cesta + " -", "").value_or("");
  int strana = 0;
  auto atribut = [](std::string_view s, std::string_view meno) {
    const auto i = s.find(std::string(meno) + "=\"");
    return std::stod(std::string(s.substr(i + meno.size() + 2)));
  };
  for (std::size_t i = 0; (i = html.find('<', i)) != std::string::npos; ++i) {
    if (html.compare(i, 6, "<page ") == 0) ++strana;
    if (html.compare(i, 6, "<word ") != 0) continue;
    const auto koniec = html.find('>', i), zaver = html.find("</word>", i);
    const std::string_view z(html.data() + i, koniec - i);
    std::string t = html.substr(koniec + 1, zaver - koniec - 1);
    for (std::size_t a = 0; (a = t.find("&amp;", a)) != std::string::npos; ++a) t.replace(a, 5, "&");
    r.push_back({strana, atribut(z, "xMin"), atribut(z, "yMin"), atribut(z, "xMax"), atribut(z, "yMax"), t});
  }
  return r;
}
}  // namespace

TEST(Pdf, TextSaNeprekryvaAZarovnanieSedi) {
  if (!maNastroj("pdftotext")) GTEST_SKIP();
  const auto jazyk = Jazyk::en;
  auto z = ukazka();
  auto& d = *z.doklad;
  d.polozky[0].cislo = "X100000101";
  d.polozky[1].cislo = "X1000001020000000000000000000000000000000000000000000000000";  // cannot fit any column
  d.polozky[1].nazov = "Short";
  Ucet ucet;
  ucet.cislo = "1117780287";
  ucet.kodBanky = "0300";
  d.platba.ucty.push_back(ucet);
  ZlavaPrirazka zlava;
  zlava.suma = 8.21;
  zlava.dovod = "Loyalty discount";
  d.zlavyPrirazky.push_back(zlava);
  d.sumy.riadky = 457.20;
  d.sumy.zlavy = 8.21;
  std::string poznamka;
  for (int i = 0; i < 54; ++i) poznamka += "faktúra ";
  d.poznamky = {poznamka, std::string(300, 'W')};
  const PdfSubor f(dokladNaPdf(jazyk, d, *z.zdroj));
  const auto w = slova(f.cesta);
  ASSERT_FALSE(w.empty());

  // No two words overlap anywhere.
  for (std::size_t a = 0; a < w.size(); ++a)
    for (std::size_t b = a + 1; b < w.size(); ++b) {
      const auto &p = w[a], &q = w[b];
      const bool prekryv = p.strana == q.strana && std::min(p.x1, q.x1) - std::max(p.x0, q.x0) > 0.3 &&
                           std::min(p.y1, q.y1) - std::max(p.y0, q.y0) > 0.3;
      EXPECT_FALSE(prekryv) << "\"" << p.text << "\" overlaps \"" << q.text << "\"";
    }
  auto najdi = [&](std::string_view t) {
    for (const auto& x : w)
      if (x.text == t) return &x;
    return static_cast<const Slovo*>(nullptr);
  };
  // The identifier column widens to a long identifier; one too long for any column is cut.
  EXPECT_TRUE(najdi("X100000101"));
  bool orezany = false;
  for (const auto& x : w) orezany = orezany || (x.text.starts_with("X10000010200") && x.text.size() < 60);
  EXPECT_TRUE(orezany);
  // What the document page shows and a payer needs: the bank code, the document's allowance and the
  // totals rows that lead from the sum of lines to the net total.
  auto obsahuje = [&](std::string_view t) {
    for (const auto& x : w)
      if (x.text.find(t) != std::string::npos) return true;
    return false;
  };
  for (const char* t : {"1117780287/0300", "Loyalty", "457.20", "8.21", "lines"}) EXPECT_TRUE(obsahuje(t)) << t;

  // Right-aligned texts end exactly at their edge: the lines' amount column (header included) at
  // 551.28; the allowances and the totals at 555.28. Compared: the last word of each printed row.
  const auto *hlavicka = najdi("amount"), *zlavy = najdi("ALLOWANCES"), *kUhrade = najdi("DUE");
  ASSERT_TRUE(hlavicka && zlavy && kUhrade);
  std::map<long, const Slovo*> posledne;  // baseline in hundredths of a point -> last word
  for (const auto& x : w) {
    if (x.strana != 1 || x.x1 < 500) continue;
    auto& p = posledne[std::lround(x.y1 * 100)];
    if (!p || x.x1 > p->x1) p = &x;
  }
  std::size_t vStlpci = 0, vSuctoch = 0;
  for (const auto& [y, x] : posledne) {
    if (x->y0 >= hlavicka->y0 - 0.5 && x->y0 < zlavy->y0 - 0.5) {
      EXPECT_NEAR(x->x1, 551.28, 0.05) << x->text;
      ++vStlpci;
    } else if (x->y0 >= zlavy->y0 - 0.5 && x->y0 < kUhrade->y0 - 3) {
      EXPECT_NEAR(x->x1, 555.28, 0.05) << x->text;
      ++vSuctoch;
    }
  }
  EXPECT_EQ(vStlpci, 1u + d.polozky.size());
  EXPECT_GE(vSuctoch, 7u);

  // The note fills each line with as many words as fit the 515.28 pt content width.
  std::vector<std::vector<const Slovo*>> riadky;
  for (const auto& x : w)
    if (x.text == "faktúra") {
      if (riadky.empty() || std::abs(riadky.back()[0]->y0 - x.y0) > 0.5 || riadky.back()[0]->strana != x.strana) riadky.emplace_back();
      riadky.back().push_back(&x);
    }
  ASSERT_GE(riadky.size(), 2u);
  const double slovo = riadky[0][0]->x1 - riadky[0][0]->x0, medzera = riadky[0][1]->x0 - riadky[0][0]->x1;
  std::size_t spolu = 0;
  for (std::size_t i = 0; i < riadky.size(); ++i) {
    const auto& r = riadky[i];
    spolu += r.size();
    EXPECT_NEAR(r[0]->x0, 40, 0.01);
    EXPECT_LE(r.back()->x1, 555.28 + 0.01);
    if (i + 1 < riadky.size()) {
      EXPECT_GT(r.back()->x1 + medzera + slovo, 555.28) << "line " << i << " has room for one more";
    }
  }
  EXPECT_EQ(spolu, 54u);
  // An over-long word is cut into the longest pieces that fit.
  std::vector<const Slovo*> kusy;
  for (const auto& x : w)
    if (x.text.find_first_not_of('W') == std::string::npos) kusy.push_back(&x);
  ASSERT_GE(kusy.size(), 2u);
  std::size_t znaky = 0;
  for (std::size_t i = 0; i < kusy.size(); ++i) {
    znaky += kusy[i]->text.size();
    const double jeden = (kusy[i]->x1 - kusy[i]->x0) / static_cast<double>(kusy[i]->text.size());
    EXPECT_LE(kusy[i]->x1, 555.28 + 0.01);
    if (i + 1 < kusy.size()) {
      EXPECT_GT(kusy[i]->x1 + jeden, 555.28);
    }
  }
  EXPECT_EQ(znaky, 300u);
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
