// Every public sample invoice is read: a document of the expected format, never a reader failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "intake/nacitanie.h"
#include "pomocky.h"
#include "reader/operacie.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {
std::vector<fs::path> subory(const fs::path& koren) {
  std::vector<fs::path> r;
  if (!fs::exists(koren)) return r;
  for (const auto& e : fs::recursive_directory_iterator(koren))
    if (e.is_regular_file() && jeSuborFaktury(e.path().filename().string())) r.push_back(e.path());
  std::sort(r.begin(), r.end());
  return r;
}

using kvadrel::test::obsah;
}  // namespace

TEST(Korpus, UblVzorky) {
  const auto cesty = subory(fs::path(KVADREL_CORPUS) / "ubl");
  if (cesty.empty()) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  Nacitavac n("2020-01-01");
  int dokladov = 0;
  for (const auto& c : cesty) {
    const auto bajty = obsah(c);
    const auto zaznamy = n.citajSubor(bajty, Vstup::zBajtov(c.filename().string(), bajty));
    ASSERT_FALSE(zaznamy.empty());
    const auto& z = zaznamy[0];
    SCOPED_TRACE(c.string());
    EXPECT_FALSE(z.chyba && z.chyba->starts_with("parsovanie:"));
    ASSERT_TRUE(z.doklad) << z.chyba.value_or("");
    EXPECT_FALSE(z.chyba) << *z.chyba;
    EXPECT_EQ(z.doklad->format, "ubl");
    const auto stitok = nazovFormatu(*z.doklad);
    if (c.string().find("xrechnung") != std::string::npos) {
      EXPECT_EQ(stitok.rfind("XRechnung (UBL ", 0), 0u) << stitok;
    }
    if (c.string().find("peppol-bis3/examples") != std::string::npos) {
      EXPECT_EQ(stitok.rfind("Peppol BIS Billing 3.0 (UBL ", 0), 0u) << stitok;
    }
    // Valid examples give no error finding, except where the file really breaks a rule:
    // 05.01a states PayableAmount 366.86 against TaxInclusiveAmount 336.9 with nothing prepaid.
    std::vector<std::string> chyby;
    for (const auto& u : z.upozornenia)
      if (u.uroven == Uroven::chyba) chyby.push_back(u.kluc + "/" + u.kod);
    if (c.filename() == "05.01a-INVOICE_ubl.xml") {
      EXPECT_EQ(chyby, std::vector<std::string>{"nesediNaUhradu/BR-CO-16"});
    } else {
      EXPECT_TRUE(chyby.empty()) << chyby[0];
    }
    ++dokladov;
  }
  EXPECT_GT(dokladov, 80);
}

TEST(Korpus, CiiVzorky) {
  const auto cesty = subory(fs::path(KVADREL_CORPUS) / "cii");
  if (cesty.empty()) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  const std::vector<std::pair<std::string, std::string>> profily{
      {"0. MINIMUM", "Factur-X / ZUGFeRD MINIMUM"}, {"1. BASIC WL", "Factur-X / ZUGFeRD BASIC WL"},
      {"2. BASIC", "Factur-X / ZUGFeRD BASIC"},     {"3. EN16931", "EN 16931 (Factur-X / ZUGFeRD COMFORT)"},
      {"4. EXTENDED", "Factur-X / ZUGFeRD EXTENDED"}, {"5. XRECHNUNG", "XRechnung (CII)"}};
  Nacitavac n("2020-01-01");
  for (const auto& c : cesty) {
    SCOPED_TRACE(c.string());
    const auto bajty = obsah(c);
    const auto z = n.citajSubor(bajty, Vstup::zBajtov(c.filename().string(), bajty));
    ASSERT_EQ(z.size(), 1u);
    ASSERT_TRUE(z[0].doklad) << z[0].chyba.value_or("");
    EXPECT_FALSE(z[0].chyba);
    EXPECT_EQ(z[0].doklad->format, "cii");
    for (const auto& [priecinok, stitok] : profily) {
      if (c.string().find("/" + priecinok + "/") != std::string::npos) {
        EXPECT_EQ(nazovFormatu(*z[0].doklad), stitok);
      }
    }
    std::vector<std::string> chyby;
    for (const auto& u : z[0].upozornenia)
      if (u.uroven == Uroven::chyba) chyby.push_back(u.kluc + "/" + u.kod);
    // MINIMUM carries no buyer address, line total, VAT breakdown or due date by design of the profile.
    if (c.string().find("MINIMUM") != std::string::npos) {
      EXPECT_EQ(chyby, (std::vector<std::string>{"chybaAdresaOdb/BR-10", "chybaSuma/BR-12", "chybaRozpis/BR-CO-18",
                                                 "chybaSplatnost/BR-CO-25"}));
    } else {
      EXPECT_TRUE(chyby.empty()) << chyby[0];
    }
  }
}

TEST(Korpus, UblACiiDvojicky) {
  const fs::path koren = KVADREL_CORPUS;
  if (!fs::exists(koren / "cii")) GTEST_SKIP();
  Nacitavac n;
  auto citaj = [&](const fs::path& p) {
    const auto b = obsah(p);
    return *n.citajSubor(b, Vstup::zBajtov(p.filename().string(), b))[0].doklad;
  };
  for (const char* i : {"1", "2", "4", "5"}) {
    SCOPED_TRACE(i);
    const auto u = citaj(koren / "ubl/en16931/examples" / (std::string("ubl-tc434-example") + i + ".xml"));
    const auto c = citaj(koren / "cii/en16931/examples" / (std::string("CII_example") + i + ".xml"));
    EXPECT_EQ(u.cislo, c.cislo);
    EXPECT_EQ(u.datumVystavenia, c.datumVystavenia);
    EXPECT_EQ(u.datumSplatnosti, c.datumSplatnosti);
    EXPECT_EQ(u.mena, c.mena);
    EXPECT_EQ(u.dodavatel.nazov, c.dodavatel.nazov);
    EXPECT_EQ(u.odberatel.nazov, c.odberatel.nazov);
    EXPECT_EQ(u.dodavatel.icDph, c.dodavatel.icDph);
    EXPECT_EQ(u.dodavatel.ico, c.dodavatel.ico);
    EXPECT_EQ(u.sumy.bezDph, c.sumy.bezDph);
    EXPECT_EQ(u.sumy.dph, c.sumy.dph);
    EXPECT_EQ(u.sumy.sDph, c.sumy.sDph);
    EXPECT_EQ(u.sumy.naUhradu, c.sumy.naUhradu);
    ASSERT_EQ(u.rozpisDph.size(), c.rozpisDph.size());
    for (std::size_t k = 0; k < u.rozpisDph.size(); ++k) {
      EXPECT_EQ(u.rozpisDph[k].kategoria, c.rozpisDph[k].kategoria);
      EXPECT_EQ(u.rozpisDph[k].sadzba, c.rozpisDph[k].sadzba);
      EXPECT_EQ(u.rozpisDph[k].zaklad, c.rozpisDph[k].zaklad);
      EXPECT_EQ(u.rozpisDph[k].dan, c.rozpisDph[k].dan);
    }
    EXPECT_EQ(u.polozky.size(), c.polozky.size());
  }
}

TEST(Korpus, IsdocAPohoda) {
  std::vector<fs::path> cesty;
  for (const char* p : {"isdoc", "pohoda"})
    for (auto& c : subory(fs::path(KVADREL_CORPUS) / p)) cesty.push_back(c);
  if (cesty.empty()) GTEST_SKIP();
  Nacitavac n("2020-01-01");
  std::size_t dokladov = 0;
  for (const auto& c : cesty) {
    SCOPED_TRACE(c.string());
    const auto bajty = obsah(c);
    for (const auto& z : n.citajSubor(bajty, Vstup::zBajtov(c.filename().string(), bajty))) {
      EXPECT_FALSE(z.chyba && z.chyba->starts_with("parsovanie:")) << *z.chyba;
      if (!z.doklad) continue;
      ++dokladov;
      // The totals agree wherever the file itself is consistent. Known inconsistent files: the ISDOC
      // samples state VAT rows that are not base × rate, and the encoder snapshot states a VAT total
      // of 0 with a gross total of 371 and an amount due of 0.
      const auto meno = c.filename().string();
      for (const auto& u : z.upozornenia) {
        if (u.uroven != Uroven::chyba) continue;
        const bool sucty = u.kluc.starts_with("nesedi");
        if (meno == "sample.isdoc" || meno == "no-vat-applicable.isdoc") {
          EXPECT_EQ(u.kluc, "nesediDanSadzby");
        } else if (meno == "encoder-sample.xml") {
          EXPECT_TRUE(u.kluc == "nesediSDph" || u.kluc == "nesediNaUhradu" || u.kluc == "chybaNazovOdb") << u.kluc;
        } else {
          EXPECT_FALSE(sucty) << u.kluc;
        }
      }
    }
  }
  EXPECT_GT(dokladov, 100u);
}
