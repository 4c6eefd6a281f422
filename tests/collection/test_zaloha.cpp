/*
 * Tests backup intake: a backup is an index plus the files it lists, given as loose inputs under a
 * folder or packed in a ZIP, and `app::pridajVstupy` turns it into entries and a backup summary.
 * The tests check the summary counts and lists, each entry's integrity verdict ("ok", "zmena",
 * "chyba", "mimo") and the banner texts. They also cover invalid indexes, upper-case hashes, and
 * backslash path aliases beside a tampered file. A lower-level test calls `zozbierajVstupy` then
 * `overZalohu` to show that a file listed many times is read once. One test covers the shared view
 * helpers for filters, sort columns and export formats.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "app/nacitanie.h"
#include "app/pohlad.h"
#include "intake/zaloha.h"
#include "present/slovnik.h"
#include "../intake/zip_pomoc.h"

using namespace kvadrel;

// The language of the texts a test expects, unless the test names another.
constexpr auto jazyk = Jazyk::sk;

namespace {
// Two minimal UBL invoices that differ only in their ID, so their SHA-256 digests differ.
const std::string kXmlA =
    R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"><cbc:ID>A</cbc:ID></Invoice>)";
const std::string kXmlB =
    R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"><cbc:ID>B</cbc:ID></Invoice>)";

// The index has two documents: a sent, confirmed one listing a.xml and a.pdf, and a received one
// listing b.xml. The three hashes are inserted as given, so a test can pass wrong, upper-case or
// empty ones.
std::string index(const std::string& format, const std::string& shaA, const std::string& shaB, const std::string& shaPdf) {
  return "\xEF\xBB\xBF{\"format\":\"" + format + "\",\"firma\":\"Firma s.r.o.\",\"od\":\"2026-01-01\",\"do\":\"2026-03-31\","
         "\"vytvorene\":\"2026-04-01T10:00:00Z\",\"doklady\":["
         "{\"smer\":\"odoslane\",\"stav\":\"potvrdena\",\"subory\":[{\"cesta\":\"2026/a.xml\",\"sha256\":\"" + shaA +
         "\",\"typ\":\"xml\"},{\"cesta\":\"2026/a.pdf\",\"sha256\":\"" + shaPdf + "\",\"typ\":\"pdf\"}]},"
         "{\"smer\":\"prijate\",\"subory\":[{\"cesta\":\"2026/b.xml\",\"sha256\":\"" + shaB + "\",\"typ\":\"xml\"}]}]}";
}

// A backup as inputs of one opening, under `prefix` ("" at the top).
std::vector<Vstup> zaloha(const std::string& prefix, const std::string& idx, bool sPdf, const std::string& xmlB = kXmlB) {
  std::vector<Vstup> v;
  // Each input is named after the last path segment. With no '/', rfind gives npos and npos + 1
  // wraps to 0, so the whole path becomes the name.
  auto pridaj = [&](const std::string& rel, const std::string& data) {
    auto x = Vstup::zBajtov(rel.substr(rel.rfind('/') + 1), data);
    x.relativna = prefix + rel;
    v.push_back(std::move(x));
  };
  pridaj("index.json", idx);
  pridaj("2026/a.xml", kXmlA);
  pridaj("2026/b.xml", xmlB);
  // Same bytes as a.xml but not listed in the index, so it is counted as outside the index.
  pridaj("2026/c.xml", kXmlA);  // outside the index
  // The PDF is added only when `sPdf` is set; without it the index lists a file that is absent.
  if (sPdf) pridaj("2026/a.pdf", "%PDF-1.4");
  return v;
}
}  // namespace

TEST(Zaloha, PriecinokOverenyAPriradeny) {
  const auto idx = index("tesmer-efaktura-zaloha/1", sha256Hex(kXmlA), sha256Hex(kXmlB), sha256Hex("%PDF-1.4"));
  Nacitavac n;
  const auto r = app::pridajVstupy(n, zaloha("Zaloha/", idx, true));
  // Expected counts: two documents; three listed files (a.xml, a.pdf, b.xml), all matching; one
  // XML outside the index.
  ASSERT_EQ(r.zalohy.size(), 1u);
  const auto& s = r.zalohy[0];
  EXPECT_EQ(s.firma, "Firma s.r.o.");
  EXPECT_EQ(s.dokladov, 2u);
  EXPECT_EQ(s.suborov, 3u);
  EXPECT_EQ(s.ok, 3u);
  EXPECT_EQ(s.mimoIndexu, 1u);
  // Three entries, in order a, b, c: the index is not an entry, and the PDF has no entry of its
  // own but is reported under a.xml as `pdf`.
  ASSERT_EQ(r.polozky.size(), 3u);
  EXPECT_EQ(r.polozky[0].zaloha->integrita, "ok");
  EXPECT_EQ(r.polozky[0].zaloha->smer, "odoslane");
  EXPECT_EQ(r.polozky[0].zaloha->stav, "potvrdena");
  EXPECT_EQ(r.polozky[0].zaloha->pdf->integrita, "ok");
  EXPECT_EQ(r.polozky[1].zaloha->smer, "prijate");
  EXPECT_EQ(r.polozky[2].zaloha->integrita, "mimo");
  // The unlisted c.xml gets a backup record but no direction.
  EXPECT_FALSE(r.polozky[2].zaloha->smer);
  const auto baner = app::banerZalohy(jazyk, s);
  EXPECT_EQ(baner[0], "Záloha archívu eFaktúr — Firma s.r.o. · 1. 1. 2026 – 31. 3. 2026 · dokladov: 2 · vytvorená 1. 4. 2026");
  EXPECT_EQ(baner[1], "Neporušenosť overená: všetkých 3 súborov sedí s kontrolnými súčtami SHA-256. · XML mimo indexu zálohy: 1");
}

TEST(Zaloha, VZipeSoZmenouAChybajucimPdf) {
  const auto idx = index("tesmer-efaktura-zaloha/1", sha256Hex(kXmlA), sha256Hex(kXmlB), sha256Hex("%PDF-1.4"));
  std::vector<test::ZipPolozka> polozky;
  // b.xml gets a trailing space so its digest no longer matches, and the PDF is left out.
  for (const auto& v : zaloha("", idx, false, kXmlB + " ")) polozky.push_back({*v.relativna, *v.nacitaj().bajty});
  Nacitavac n;
  const auto r = app::pridajVstupy(n, {Vstup::zBajtov("zaloha.zip", test::vytvorZip(polozky))});
  ASSERT_EQ(r.zalohy.size(), 1u);
  const auto& s = r.zalohy[0];
  EXPECT_EQ(s.zmenene, std::vector<std::string>{"2026/b.xml"});
  EXPECT_EQ(s.chybajuce, std::vector<std::string>{"2026/a.pdf"});
  ASSERT_EQ(r.polozky.size(), 3u);
  // Inside a ZIP the archive name without its ending becomes the path prefix, here "zaloha/".
  EXPECT_EQ(*r.polozky[0].zdroj->relativna, "zaloha/2026/a.xml");
  EXPECT_EQ(r.polozky[0].zaloha->integrita, "ok");
  EXPECT_EQ(r.polozky[0].zaloha->pdf->integrita, "chyba");
  EXPECT_EQ(r.polozky[1].zaloha->integrita, "zmena");
  const auto baner = app::banerZalohy(Jazyk::en, s);
  // The warning counts changed and missing files together: b.xml changed plus a.pdf missing gives
  // 2 of 3.
  EXPECT_EQ(baner[1], "Warning: 2 of 3 files do not match their SHA-256 checksums (changed or missing). · "
                      "XML outside the backup index: 1");
  EXPECT_EQ(baner[3], "  2026/b.xml — Content changed");
  EXPECT_EQ(baner[4], "  2026/a.pdf — Missing in backup");
}

TEST(Zaloha, NeplatneIndexyAVelkePismena) {
  Nacitavac n;
  // Three rejected indexes: an unknown format, malformed JSON, and `doklady` as an object instead
  // of an array.
  for (const std::string& idx : {index("ina/1", "", "", ""), std::string("{not json"),
                                std::string("{\"format\":\"tesmer-efaktura-zaloha/1\",\"doklady\":{}}")}) {
    const auto r = app::pridajVstupy(n, zaloha("", idx, true));
    EXPECT_TRUE(r.zalohy.empty()) << idx;
    // The index never becomes an entry; without a valid index the PDF stand-in is read, and is broken.
    ASSERT_EQ(r.polozky.size(), 4u);
    EXPECT_TRUE(r.polozky[3].chyba->starts_with("pdf:poskodeny"));
    EXPECT_FALSE(r.polozky[0].zaloha);
  }
  // The index holds the correct digest of a.xml in upper case. The entry is still reported as
  // changed, so digests are compared exactly as text.
  std::string velke = sha256Hex(kXmlA);
  for (auto& c : velke) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto r = app::pridajVstupy(n, zaloha("", index("tesmer-efaktura-zaloha/1", velke, sha256Hex(kXmlB), ""), true));
  EXPECT_EQ(r.polozky[0].zaloha->integrita, "zmena");
  // Pins `sha256Hex` to the lower-case hex SHA-256 digest of "abc".
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The view rules front ends share: filter fields by name, sort columns, export formats by ending.
TEST(Pohlad, FilterZoradenieAFormat) {
  // Fields are matched by name. An unknown name or an amount that does not parse yields no filter
  // at all, rather than a partial one.
  const auto f = app::filterZPoli({{"rok", "2024"}, {"sumaOd", "10.5"}, {"do", "2024-12-31"}, {"stav", "chyby"}});
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rok, "2024");
  EXPECT_EQ(f->do_, "2024-12-31");
  EXPECT_EQ(f->stav, "chyby");
  EXPECT_EQ(f->sumaOd, 10.5);
  EXPECT_FALSE(app::filterZPoli({{"neznamy", "x"}}));
  EXPECT_FALSE(app::filterZPoli({{"sumaDo", "veľa"}}));

  // With no column there is the default sort. sDph defaults to the flag set and cislo to it
  // cleared, an explicit flag wins, and an unknown column gives nothing.
  EXPECT_EQ(app::zoradenieZ(std::nullopt, std::nullopt), Zoradenie{});
  EXPECT_EQ(app::zoradenieZ("sDph", std::nullopt), (Zoradenie{"sDph", true}));
  EXPECT_EQ(app::zoradenieZ("cislo", std::nullopt), (Zoradenie{"cislo", false}));
  EXPECT_EQ(app::zoradenieZ("cislo", true), (Zoradenie{"cislo", true}));
  EXPECT_FALSE(app::zoradenieZ("nic", std::nullopt));

  // The format is chosen by the file ending, and .xml maps to the mksoft export. A bare ".csv"
  // with no base name is rejected, as is any other ending.
  EXPECT_EQ(app::formatExportu("a.csv"), app::FormatExportu::csv);
  EXPECT_EQ(app::formatExportu("a.xlsx"), app::FormatExportu::xlsx);
  EXPECT_EQ(app::formatExportu("a.xml"), app::FormatExportu::mksoft);
  EXPECT_FALSE(app::formatExportu(".csv"));
  EXPECT_FALSE(app::formatExportu("a.pdf"));
}

// A good copy under a backslash alias ("2026\a.xml") beside a tampered "2026/a.xml" must not lend
// its "ok" to the tampered file: both inputs are verified, the path is reported as changed with
// both names, and every entry of that path carries the verdict. The same inside a ZIP.
TEST(Zaloha, AliasSpatnouLomkouNevydaVerdiktOk) {
  const auto idx = index("tesmer-efaktura-zaloha/1", sha256Hex(kXmlA), sha256Hex(kXmlB), sha256Hex("%PDF-1.4"));
  // The tampered copy of a.xml has the same content with a comment appended, so only its digest
  // gives it away.
  const std::string podvrh = kXmlA + "<!-- zmenené -->";
  struct Pripad {
    const char* popis;
    std::vector<std::pair<std::string, std::string>> subory;  // relative path, bytes, in input order
    std::string integrita;
  } pripady[] = {
      {"tampered first", {{"2026/a.xml", podvrh}, {"2026\\a.xml", kXmlA}}, "zmena"},
      {"tampered last", {{"2026\\a.xml", kXmlA}, {"2026/a.xml", podvrh}}, "zmena"},
      {"both good", {{"2026/a.xml", kXmlA}, {"2026\\a.xml", kXmlA}}, "ok"},
  };
  for (const bool vZipe : {false, true}) {
    for (const auto& p : pripady) {
      // The files shared by every case come first, then the two a.xml variants in the order the
      // case gives.
      std::vector<std::pair<std::string, std::string>> vsetky{{"index.json", idx}, {"2026/b.xml", kXmlB}, {"2026/a.pdf", "%PDF-1.4"}};
      vsetky.insert(vsetky.end(), p.subory.begin(), p.subory.end());
      std::vector<Vstup> vstupy;
      if (vZipe) {
        std::vector<test::ZipPolozka> polozky;
        for (const auto& [rel, data] : vsetky) polozky.push_back({rel, data});
        vstupy.push_back(Vstup::zBajtov("z.zip", test::vytvorZip(polozky)));
      } else {
        for (const auto& [rel, data] : vsetky) {
          // For the backslash path there is no '/', so the input name is the whole "2026\a.xml".
          // It still ends with "a.xml", which the count below relies on.
          auto x = Vstup::zBajtov(rel.substr(rel.rfind('/') + 1), data);
          x.relativna = rel;
          vstupy.push_back(std::move(x));
        }
      }
      Nacitavac n;
      const auto r = app::pridajVstupy(n, std::move(vstupy));
      ASSERT_EQ(r.zalohy.size(), 1u) << p.popis;
      const auto& s = r.zalohy[0];
      const std::string prefix = vZipe ? "z/" : "";
      // When the content is tampered, one changed line is expected: the canonical path followed by
      // both input names, in input order and with the ZIP prefix.
      const auto zmenene = p.integrita == "ok" ? std::vector<std::string>{}
                                               : std::vector<std::string>{"2026/a.xml (" + prefix + p.subory[0].first + ", " +
                                                                          prefix + p.subory[1].first + ")"};
      EXPECT_EQ(s.zmenene, zmenene) << p.popis << (vZipe ? " in a ZIP" : "");
      std::size_t sVerdiktom = 0;
      for (const auto& z : r.polozky)
        if (z.zdroj->nazov.ends_with("a.xml")) {
          ASSERT_TRUE(z.zaloha) << p.popis;
          EXPECT_EQ(z.zaloha->integrita, p.integrita) << p.popis << (vZipe ? " in a ZIP" : "");
          ++sVerdiktom;
        }
      EXPECT_EQ(sVerdiktom, 2u) << p.popis;
    }
  }
}

// An index that lists one file thousands of times: the file is read and hashed once, and every
// listing gets the same verdict.
TEST(Zaloha, SuborUvedenyMnohokratSaHashujeRaz) {
  const std::string zaznam = R"({"cesta":"2026/a.xml","sha256":")" + sha256Hex(kXmlA) + R"(","typ":"xml"})";
  std::string subory;
  // The same record is repeated 5000 times, separated by commas, inside one document.
  for (int i = 0; i < 5000; ++i) subory += (i ? "," : "") + zaznam;
  const std::string idx = R"({"format":"tesmer-efaktura-zaloha/1","doklady":[{"smer":"prijate","subory":[)" + subory + "]}]}";
  auto citani = std::make_shared<std::atomic<int>>(0);
  auto a = Vstup::zBajtov("a.xml", kXmlA);
  a.relativna = "2026/a.xml";
  // The loader is replaced by one that counts its calls and returns the same shared bytes each
  // time.
  a.nacitaj = [citani, data = std::make_shared<const std::string>(kXmlA)] {
    ++*citani;
    return Precitane{data, {}};
  };
  auto i = Vstup::zBajtov("index.json", idx);
  i.relativna = "index.json";
  const auto zozbierane = zozbierajVstupy({i, a});
  ASSERT_EQ(zozbierane.zalohy.size(), 1u);
  const auto overena = overZalohu(zozbierane.zalohy[0]);
  // One read despite 5000 listings, and every listing still counts as a verified, matching file.
  EXPECT_EQ(*citani, 1);
  EXPECT_EQ(overena.suhrn.suborov, 5000u);
  EXPECT_EQ(overena.suhrn.ok, 5000u);
}
