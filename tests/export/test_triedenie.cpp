/*
 * Tests how records are sorted into relative folder paths and how names are made fit for a file
 * system. The schemes order year, year-month, company and document type. zaznam builds a record
 * whose source has the given file name and whose document may be absent. The cases cover credit
 * notes, unreadable records, received documents, and missing or overlong company names.
 */
#include <gtest/gtest.h>

#include "export/triedenie.h"

using namespace kvadrel;

namespace {
Zaznam zaznam(std::optional<Doklad> d, std::string nazov = "f.xml") {
  Zaznam z;
  auto zdroj = std::make_shared<Zdroj>();
  zdroj->nazov = std::move(nazov);
  z.zdroj = zdroj;
  z.doklad = std::move(d);
  return z;
}
}  // namespace

TEST(Triedenie, Cesty) {
  Doklad d;
  d.datumVystavenia = "2024-03-15";
  d.odberatel.nazov = "ACME s.r.o.";
  const auto z = zaznam(d);
  // The year and year-month levels come from datumVystavenia; the source's file name always ends
  // the path.
  EXPECT_EQ(roztriedenaCesta(z, "rokMesiac"), "2024/2024-03/f.xml");
  // The company level is the buyer's name passed through bezpecnyNazov, which drops the trailing
  // dot of "s.r.o.".
  EXPECT_EQ(roztriedenaCesta(z, "rokMesiacFirma"), "2024/2024-03/ACME s.r.o/f.xml");
  EXPECT_EQ(roztriedenaCesta(z, "rokFirma"), "2024/ACME s.r.o/f.xml");
  EXPECT_EQ(roztriedenaCesta(z, "firmaRok"), "ACME s.r.o/2024/f.xml");
  auto dobropis = d;
  dobropis.druh = "dobropis";
  EXPECT_EQ(roztriedenaCesta(zaznam(dobropis), "typRokMesiac"), "dobropisy/2024/2024-03/f.xml");
  // A record without a document goes under "nerozpoznane", with "bez-datumu" in place of both date
  // levels.
  EXPECT_EQ(roztriedenaCesta(zaznam(std::nullopt, "zly.xml"), "typRokMesiac"), "nerozpoznane/bez-datumu/bez-datumu/zly.xml");
  auto prijata = zaznam(d);
  prijata.doklad->dodavatel.nazov = "Dodávateľ";
  // A backup marked "prijate" makes the company level use the supplier instead of the buyer.
  prijata.zaloha = ZalohaDokladu{"prijate", std::nullopt, std::nullopt, "ok", std::nullopt};
  EXPECT_EQ(roztriedenaCesta(prijata, "firmaRok"), "Dodávateľ/2024/f.xml");
  auto bez = d;
  bez.odberatel.nazov.reset();
  EXPECT_EQ(roztriedenaCesta(zaznam(bez), "rokFirma"), "2024/bez-odberatela/f.xml");
  auto dlhy = d;
  dlhy.odberatel.nazov = std::string(70, 'x');
  // A 70-character company name is cut to 60 for its folder.
  EXPECT_EQ(roztriedenaCesta(zaznam(dlhy), "firmaRok"), std::string(60, 'x') + "/2024/f.xml");
}

TEST(Triedenie, BezpecnyNazov) {
  // Each reserved character and the control byte becomes "_".
  EXPECT_EQ(bezpecnyNazov("a/b\\c:d*e?\"f\"<g>|h\x01"), "a_b_c_d_e__f__g__h_");
  // Runs of spaces shrink to one, and trailing dots and spaces are dropped.
  EXPECT_EQ(bezpecnyNazov("  Firma   s.r.o. . "), "Firma s.r.o");
  // A name left empty after trimming becomes "_".
  EXPECT_EQ(bezpecnyNazov("..."), "_");
  EXPECT_EQ(bezpecnyNazov("Z\xCC\x8Clty"), "Žlty");  // NFC
  // The limit counts characters, not bytes: three two-byte letters fit a limit of 3.
  EXPECT_EQ(bezpecnyNazov("čšžťď", 3), "čšž");
}

// Names from documents that would spoof, break or overflow a file name.
TEST(Triedenie, BezpecnyNazovNevhodneZnaky) {
  const std::string cjk90 = [] {
    std::string s;
    for (int i = 0; i < 90; ++i) s += "\xE5\x8F\xB8";  // 司, three bytes
    return s;
  }();
  struct Pripad {
    std::string vstup;
    std::size_t maximum, rezerva;
    std::string ocak;
  } pripady[] = {
      {"Firma\ns.r.o.\tBratislava", 80, 0, "Firma s.r.o. Bratislava"},  // line feed, tab: spaces
      {"a\x01" "b\x7F" "c", 80, 0, "a_b_c"},
      {"Faktúry\xE2\x80\xAE" "fdp.exe", 80, 0, "Faktúryfdp.exe"},            // right-to-left override
      {"A\xE2\x80\x8B" "B\xE2\x81\xA6" "C\xEF\xBB\xBF", 80, 0, "ABC"},     // zero width, isolate, BOM
      {"\xE2\x80\x8B\xE2\x80\x8F", 80, 0, "_"},
      {cjk90, 90, 4, cjk90.substr(0, 3 * 83)},                           // 249 + ".pdf" fits 255 bytes
      {std::string(250, 'a') + " b", 300, 4, std::string(250, 'a')},     // no space before the extension
  };
  for (const auto& p : pripady) EXPECT_EQ(bezpecnyNazov(p.vstup, p.maximum, p.rezerva), p.ocak) << p.vstup;
}
