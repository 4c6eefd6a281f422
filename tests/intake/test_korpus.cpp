// Every public sample invoice is read: a document of the expected format, never a reader failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "intake/nacitanie.h"
#include "pomocky.h"
#include "present/formatovanie.h"
#include "present/slovnik.h"
#include "present/stranka.h"
#include "reader/operacie.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {
// Collects, recursively, the regular files under koren whose file name jeSuborFaktury accepts. A
// missing root gives an empty list, which the corpus tests turn into a skip instead of a failure.
std::vector<fs::path> subory(const fs::path& koren) {
  std::vector<fs::path> r;
  // recursive_directory_iterator throws on a path that does not exist, so this check has to come
  // first.
  if (!fs::exists(koren)) return r;
  for (const auto& e : fs::recursive_directory_iterator(koren))
    if (e.is_regular_file() && jeSuborFaktury(e.path().filename().string())) r.push_back(e.path());
  // The iterator's order is unspecified, so sorting makes the reading order and the failure output
  // the same on every run.
  std::sort(r.begin(), r.end());
  return r;
}

using kvadrel::test::obsah;
}  // namespace

// Reads each UBL sample and checks that the first entry holds a document of format ubl with no
// error. It checks the label for files in the XRechnung and Peppol folders, and allows error-level
// findings in one named file only.
TEST(Korpus, UblVzorky) {
  const auto cesty = subory(fs::path(KVADREL_CORPUS) / "ubl");
  // An absent corpus skips the test rather than failing it.
  if (cesty.empty()) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  Nacitavac n("2020-01-01");
  int dokladov = 0;
  for (const auto& c : cesty) {
    const auto bajty = obsah(c);
    const auto zaznamy = n.citajSubor(bajty, Vstup::zBajtov(c.filename().string(), bajty));
    // This assertion is fatal, so an empty result ends the test before zaznamy[0] is read.
    ASSERT_FALSE(zaznamy.empty());
    const auto& z = zaznamy[0];
    SCOPED_TRACE(c.string());
    // Reader failures carry the prefix parsovanie:, which separates a broken reader from a file
    // that only yields a partial document. This check runs before the document assertion, so a
    // failure names its cause.
    EXPECT_FALSE(z.chyba && z.chyba->starts_with("parsovanie:"));
    ASSERT_TRUE(z.doklad) << z.chyba.value_or("");
    // The streamed *z.chyba is evaluated only when the expectation fails, that is, only when chyba
    // holds a value.
    EXPECT_FALSE(z.chyba) << *z.chyba;
    EXPECT_EQ(z.doklad->format, "ubl");
    const auto stitok = nazovFormatu(*z.doklad);
    if (c.string().find("xrechnung") != std::string::npos) {
      // rfind with position 0 returns 0 only for a prefix match, so this is a starts-with test;
      // the UBL version after the prefix is not pinned.
      EXPECT_EQ(stitok.rfind("XRechnung (UBL ", 0), 0u) << stitok;
    }
    if (c.string().find("peppol-bis3/examples") != std::string::npos) {
      EXPECT_EQ(stitok.rfind("Peppol BIS Billing 3.0 (UBL ", 0), 0u) << stitok;
    }
    // Valid examples give no error finding, except where the file really breaks a rule:
    // 05.01a states PayableAmount 366.86 against TaxInclusiveAmount 336.9 with nothing prepaid.
    std::vector<std::string> chyby;
    // Each error finding becomes key/code, for example nesediNaUhradu/BR-CO-16, so one comparison
    // checks both parts.
    for (const auto& u : z.upozornenia)
      if (u.uroven == Uroven::chyba) chyby.push_back(u.kluc + "/" + u.kod);
    if (c.filename() == "05.01a-INVOICE_ubl.xml") {
      EXPECT_EQ(chyby, std::vector<std::string>{"nesediNaUhradu/BR-CO-16"});
    } else {
      // The message chyby[0] is built only when the expectation fails, and then the vector is
      // non-empty.
      EXPECT_TRUE(chyby.empty()) << chyby[0];
    }
    ++dokladov;
  }
  // Fails when 80 or fewer documents were read, so a corpus that lost most of its files does not
  // pass on a handful.
  EXPECT_GT(dokladov, 80);
}

// Runs the same checks for the CII samples, with three differences. Each file must give exactly
// one entry, the full label is compared by profile folder, and MINIMUM files must give exactly
// four fixed error findings.
TEST(Korpus, CiiVzorky) {
  const auto cesty = subory(fs::path(KVADREL_CORPUS) / "cii");
  if (cesty.empty()) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  // Maps a profile folder name to the full label expected for files under it. The name is matched
  // between slashes, so 2. BASIC does not match inside 1. BASIC WL.
  const std::vector<std::pair<std::string, std::string>> profily{
      {"0. MINIMUM", "Factur-X / ZUGFeRD MINIMUM"}, {"1. BASIC WL", "Factur-X / ZUGFeRD BASIC WL"},
      {"2. BASIC", "Factur-X / ZUGFeRD BASIC"},     {"3. EN16931", "EN 16931 (Factur-X / ZUGFeRD COMFORT)"},
      {"4. EXTENDED", "Factur-X / ZUGFeRD EXTENDED"}, {"5. XRECHNUNG", "XRechnung (CII)"}};
  Nacitavac n("2020-01-01");
  for (const auto& c : cesty) {
    // ZUGFeRD 1.0 files are left to ZugferdAExportyPohody, which checks their labels and totals
    // against a hand-read table.
    if (c.string().find("/zugferd-1.0/") != std::string::npos) continue;  // ZugferdAExportyPohody
    SCOPED_TRACE(c.string());
    const auto bajty = obsah(c);
    const auto z = n.citajSubor(bajty, Vstup::zBajtov(c.filename().string(), bajty));
    ASSERT_EQ(z.size(), 1u);
    ASSERT_TRUE(z[0].doklad) << z[0].chyba.value_or("");
    EXPECT_FALSE(z[0].chyba);
    EXPECT_EQ(z[0].doklad->format, "cii");
    for (const auto& [priecinok, stitok] : profily) {
      // Files outside the listed folders get no label check, only the format check above.
      if (c.string().find("/" + priecinok + "/") != std::string::npos) {
        EXPECT_EQ(nazovFormatu(*z[0].doklad), stitok);
      }
    }
    std::vector<std::string> chyby;
    for (const auto& u : z[0].upozornenia)
      if (u.uroven == Uroven::chyba) chyby.push_back(u.kluc + "/" + u.kod);
    // MINIMUM carries no buyer address, line total, VAT breakdown or due date by design of the profile.
    if (c.string().find("MINIMUM") != std::string::npos) {
      // The four findings must come in exactly this order. The MINIMUM test is a plain substring
      // search over the whole path.
      EXPECT_EQ(chyby, (std::vector<std::string>{"chybaAdresaOdb/BR-10", "chybaSuma/BR-12", "chybaRozpis/BR-CO-18",
                                                 "chybaSplatnost/BR-CO-25"}));
    } else {
      EXPECT_TRUE(chyby.empty()) << chyby[0];
    }
  }
}

// Reads four examples that exist in both syntaxes. The UBL and CII readings must agree on header
// fields, partner names and IDs, totals, the VAT breakdown and the number of lines.
TEST(Korpus, UblACiiDvojicky) {
  const fs::path koren = KVADREL_CORPUS;
  if (!fs::exists(koren / "cii")) GTEST_SKIP();
  Nacitavac n;
  // The lambda's return type is deduced as a value, so it returns a copy of the first entry's
  // document.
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
    // This assertion is fatal, so the indexed loop below never reads past the shorter breakdown.
    // Rows are matched by position, so both readers must emit them in the same order.
    ASSERT_EQ(u.rozpisDph.size(), c.rozpisDph.size());
    for (std::size_t k = 0; k < u.rozpisDph.size(); ++k) {
      EXPECT_EQ(u.rozpisDph[k].kategoria, c.rozpisDph[k].kategoria);
      EXPECT_EQ(u.rozpisDph[k].sadzba, c.rozpisDph[k].sadzba);
      EXPECT_EQ(u.rozpisDph[k].zaklad, c.rozpisDph[k].zaklad);
      EXPECT_EQ(u.rozpisDph[k].dan, c.rozpisDph[k].dan);
    }
    // Only the line count is compared, not the contents of the lines.
    EXPECT_EQ(u.polozky.size(), c.polozky.size());
  }
}

// Reads every ISDOC and POHODA file, where one file may give several entries, and requires that
// none fails to parse. It counts the documents and limits which error findings each file may
// produce.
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
      // Entries without a document are allowed here but are not counted.
      if (!z.doklad) continue;
      ++dokladov;
      // The totals agree wherever the file itself is consistent. Known inconsistent files: the ISDOC
      // samples state VAT rows that are not base × rate, and the encoder snapshot states a VAT total
      // of 0 with a gross total of 371 and an amount due of 0.
      const auto meno = c.filename().string();
      for (const auto& u : z.upozornenia) {
        if (u.uroven != Uroven::chyba) continue;
        // Keys starting with nesedi are the totals mismatches. In ordinary files only these are
        // forbidden, and other error findings pass.
        const bool sucty = u.kluc.starts_with("nesedi");
        if (meno == "sample.isdoc" || meno == "no-vat-applicable.isdoc") {
          // In these two ISDOC files every error finding, not only totals, must be the VAT-row
          // mismatch.
          EXPECT_EQ(u.kluc, "nesediDanSadzby");
        } else if (meno == "encoder-sample.xml") {
          // Besides its two stated-total mismatches, the encoder snapshot may also report a
          // missing buyer name.
          EXPECT_TRUE(u.kluc == "nesediSDph" || u.kluc == "nesediNaUhradu" || u.kluc == "chybaNazovOdb") << u.kluc;
        } else {
          EXPECT_FALSE(sucty) << u.kluc;
        }
      }
    }
  }
  // Fails on a corpus that gave 100 or fewer documents, as in the UBL test.
  EXPECT_GT(dokladov, 100u);
}

// ZUGFeRD 1.0 and POHODA exports (response packs): the public samples and the fixtures written after
// the public format descriptions. No file is an unknown format, and the totals the page shows are
// the totals each file states (read off the files by hand, not by our reader).
TEST(Korpus, ZugferdAExportyPohody) {
  // Only the corpus folder decides the skip; the fixture files are read without a check.
  const fs::path korpus = KVADREL_CORPUS, fixtures = KVADREL_FIXTURES;
  if (!fs::exists(korpus / "cii/zugferd-1.0")) GTEST_SKIP() << "no corpus at " << korpus;
  // Holds the expected values for one document: its number, its totals and the currency used for
  // formatting. An empty naUhradu means the amount-due row is not looked for.
  struct Sumy {
    const char* cislo;
    double bezDph, dph, sDph;
    std::optional<double> naUhradu;
    const char* mena;
  };
  // Describes one file: its label, its documents in file order or, when chyba is set, the single
  // entry's exact error.
  struct Pripad {
    fs::path subor;
    const char* stitok;  // the format label, "" for POHODA
    std::vector<Sumy> doklady;
    const char* chyba = nullptr;  // the one entry's error when the file holds no document
  };
  const std::vector<Pripad> pripady{
      {korpus / "cii/zugferd-1.0/ZUGFeRD-invoice.xml", "ZUGFeRD 1.0 (BASIC)", {{"471102", 198, 37.62, 235.62, {}, "EUR"}}},
      {fixtures / "zugferd1/comfort.xml", "ZUGFeRD 1.0 (COMFORT)", {{"RE-2017-0815", 250, 41.5, 291.5, 241.5, "EUR"}}},
      {fixtures / "zugferd1/extended-dobropis.xml", "ZUGFeRD 1.0 (EXTENDED)", {{"GS-2018-12", 120, 0, 120, 120, "EUR"}}},
      // States no currency and no Czech partner DIČ or own country: home currency EUR.
      {korpus / "pohoda/samples/spec/fixtures/response_pack.xml", "",
       {{"4721703283", 8115.7, 1704.3, 9820, 9820, "EUR"}, {"4721703284", 8115.7, 1704.3, 9820, 9820, "EUR"}}},
      {fixtures / "pohoda-export/odpoved-2-faktury-cp1250.xml", "",
       {{"FA2026001", 100, 23, 123, 123, "EUR"}, {"DB2026001", -1000, -210, -1210, -1210, "CZK"}}},
      {korpus / "pohoda/samples/spec/fixtures/empty_response_pack.xml", "", {}, "pohoda:bezFaktur"},
      {fixtures / "pohoda-export/odpoved-odmietnuta.xml", "", {},
       "pohoda:odmietnuta:error: Chybná licencia: export nie je povolený."},
      {fixtures / "pohoda-export/odpoved-sklad.xml", "", {}, "neznamy:responsePack"},
  };
  Nacitavac n("2020-01-01");
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.subor.string());
    const auto bajty = obsah(p.subor);
    const auto zaznamy = n.citajSubor(bajty, Vstup::zBajtov(p.subor.filename().string(), bajty));
    // A file with an expected error must give one entry with that error and no document.
    if (p.chyba) {
      ASSERT_EQ(zaznamy.size(), 1u);
      EXPECT_EQ(zaznamy[0].chyba, p.chyba);
      EXPECT_FALSE(zaznamy[0].doklad);
      continue;
    }
    // Entry i is compared with expected document i, so the reader must keep the file's order.
    ASSERT_EQ(zaznamy.size(), p.doklady.size());
    for (std::size_t i = 0; i < zaznamy.size(); ++i) {
      const auto& z = zaznamy[i];
      const auto& ocak = p.doklady[i];
      ASSERT_TRUE(z.doklad) << z.chyba.value_or("");
      EXPECT_FALSE(z.chyba) << *z.chyba;
      EXPECT_EQ(z.doklad->cislo, ocak.cislo);
      // A non-empty label marks a ZUGFeRD case; the empty label sends POHODA cases to the format
      // check.
      if (*p.stitok) {
        EXPECT_EQ(nazovFormatu(*z.doklad), p.stitok);
        // Consistent ZUGFeRD 1.0 files give no error: the EN 16931 mandatory elements do not apply.
        for (const auto& u : z.upozornenia) EXPECT_NE(u.uroven, Uroven::chyba) << u.kluc;
      } else {
        EXPECT_EQ(z.doklad->format, "pohoda");
      }
      // In a file of several documents, the last extra entry numbers each one; for example, the
      // second of two reads 2 / 2.
      if (zaznamy.size() > 1) {
        ASSERT_FALSE(z.doklad->extra.empty());
        EXPECT_EQ(z.doklad->extra.back().hodnota, std::to_string(i + 1) + " / " + std::to_string(zaznamy.size()));
      }
      // The totals block of the page, row by row.
      const auto html = dokladNaHtml(Jazyk::sk, *z.doklad, *z.zdroj, z.upozornenia).text();
      const auto od = html.find("<div class=\"sumy\">");
      ASSERT_NE(od, std::string::npos);
      const auto sumy = html.substr(od, html.find("</section>", od) - od);
      // Builds the exact label/value span pair with the same translation and amount formatting the
      // page uses, so no number format is hard-coded. An absent value skips its row.
      auto riadok = [&](const char* kluc, std::optional<double> x) {
        if (!x) return;
        const auto ocakavany = "<span>" + preklad(Jazyk::sk, kluc) + "</span><span>" + formatujSumu(Jazyk::sk, *x, ocak.mena) + "</span>";
        EXPECT_NE(sumy.find(ocakavany), std::string::npos) << kluc << ": " << ocakavany << " not in " << sumy;
      };
      riadok("sum.bezDph", ocak.bezDph);
      riadok("sum.dph", ocak.dph);
      riadok("sum.sDph", ocak.sDph);
      riadok("sum.naUhradu", ocak.naUhradu);
    }
  }
}
