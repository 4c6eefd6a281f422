/*
 * Tests the MkSoft XML export: mksoftFaktury writes invoices and mksoftAdresar writes a company
 * directory, both as windows-1250 bytes. Each invoice test copies the parsed sample document,
 * changes a few fields, decodes the output and looks for exact fragments, including their tabs and
 * line ends. slotySadzieb, which picks the three numbered VAT rate columns, is also checked on its
 * own.
 */
#include <gtest/gtest.h>

#include "export/mksoft.h"
#include "intake/dekodovanie.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "reader/xml.h"

using namespace kvadrel;

namespace {
// Dereferences the first record's document, so the sample input must parse into at least one
// record that has one.
Doklad ukazka() {
  Nacitavac n;
  return *n.citajVsetky({ukazkovyVstup()})[0].doklad;
}
// Decoding lets the searches below use UTF-8 literals such as "Česká".
std::string text(const std::string& bajty) { return dekoduj(bajty).text; }
bool ma(const std::string& s, std::string_view co) { return s.find(co) != std::string::npos; }
}  // namespace

TEST(MkSoft, Faktury) {
  auto a = ukazka();
  a.cislo = "FV-2024/015";
  a.sumy.zaokruhlenie = 0.004;
  // A zero-rate breakdown row with base 12.5 and no tax, expected to come out as bezdph0.
  a.rozpisDph.push_back({12.5, std::nullopt, std::nullopt, 0.0, std::nullopt, std::nullopt});
  auto cz = ukazka();
  cz.mena = "CZK";
  cz.kurz = 25.2;
  cz.odberatel.adresa->krajina = "CZ";
  cz.odberatel.nazov = "Česká & spol. <s.r.o.>";
  // The delivery party is expected as a prevadzka block under the customer.
  cz.dodanie = Dodanie{Strana{}};
  cz.dodanie->strana->nazov = "Sklad Brno";
  auto dl = ukazka();
  dl.druh = "dodaci";
  const auto bajty = mksoftFaktury({&a, &cz, &dl});
  // The declaration and the closing tags end in CRLF, while lines inside each faktura end in a
  // bare LF.
  EXPECT_TRUE(bajty.starts_with("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<data verzia=\"2\">\n\t<faktura>\n\t\t<pz>P</pz><typ>FV</typ>"));
  EXPECT_TRUE(bajty.ends_with("\n\t</faktura>\r\n</data>\r\n"));
  const auto t = text(bajty);
  // Well-formed, two invoices (the delivery note is left out).
  auto strom = parsujXml(t.substr(t.find('\n') + 1));
  // The declaration line is cut off before parsing; parsujXml returns a variant that holds the
  // tree only on success.
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<XmlStrom>>(strom));
  EXPECT_EQ(std::get<std::shared_ptr<XmlStrom>>(strom)->koren().deti("faktura").size(), 2u);
  // The digits of "FV-2024/015" become cislo, and the full text is kept in cislodf.
  EXPECT_TRUE(ma(t, "<cislo>2024015</cislo><cislodf>FV-2024/015</cislodf>"));
  EXPECT_TRUE(ma(t, "<datum>15.10.2026</datum><datumdodania>15.10.2026</datumdodania><datumsplatnosti>29.10.2026</datumsplatnosti>"));
  EXPECT_TRUE(ma(t, "\n\t\t\t<ico>87654326</ico><dic>2120987654</dic><icdph>SK2120987654</icdph>"));
  EXPECT_TRUE(ma(t, "\n\t\t<pdph1>23</pdph1><pdph2>5</pdph2>\n"));
  EXPECT_TRUE(ma(t, "<rekapitulaciadph><bezdph1>1350</bezdph1><dph1>310.5</dph1><bezdph2>39.8</bezdph2><dph2>1.99</dph2><bezdph0>12.5</bezdph0>"
                     "<zaokruhlenie>0</zaokruhlenie></rekapitulaciadph>"));  // non-zero, written by the amount rule
  // Czech customer and currency
  EXPECT_TRUE(ma(t, "<cislo>2026045</cislo>\n"));  // no cislodf when the number is all digits
  EXPECT_TRUE(ma(t, "<mena>CZK</mena><kurz>25.2</kurz>"));
  EXPECT_TRUE(ma(t, "<text>Česká &amp; spol. &lt;s.r.o.&gt;</text>"));
  EXPECT_TRUE(ma(t, "\n\t\t\t<regcislozahr>87654326</regcislozahr><icdph>SK2120987654</icdph>"));
  EXPECT_TRUE(ma(t, "<stat>Česká republika</stat><kodstatu>CZ</kodstatu>"));
  EXPECT_TRUE(ma(t, "\n\t\t\t<prevadzka><nazov1>Sklad Brno</nazov1></prevadzka>"));
  // One occurrence of kurz means only the CZK invoice carries a rate.
  EXPECT_EQ(t.find("<kurz>"), t.rfind("<kurz>"));  // the EUR invoice has none
}

TEST(MkSoft, SlotySadzieb) {
  auto sloty = [](std::vector<double> sadzby) {
    Doklad d;
    for (double s : sadzby) d.rozpisDph.push_back({100.0, 1.0, "S", s, std::nullopt, std::nullopt});
    return slotySadzieb(d);
  };
  // Expected rule: 23 and 5 come first when present, other rates follow highest first, unused
  // slots are 0 and rates beyond three get no slot; for example {5, 19, 23} gives {23, 5, 19}.
  EXPECT_EQ(sloty({23, 5}), (std::array<double, 3>{23, 5, 0}));
  EXPECT_EQ(sloty({5, 19, 23}), (std::array<double, 3>{23, 5, 19}));
  EXPECT_EQ(sloty({20, 10}), (std::array<double, 3>{20, 10, 0}));
  EXPECT_EQ(sloty({19}), (std::array<double, 3>{19, 0, 0}));
  EXPECT_EQ(sloty({23, 21, 15, 12}), (std::array<double, 3>{23, 21, 15}));
  Doklad d;
  for (double s : {23.0, 21.0, 15.0, 12.0}) d.rozpisDph.push_back({100.0, 1.0, "S", s, std::nullopt, std::nullopt});
  const auto t = text(mksoftFaktury({&d}));
  // Rate 12 got no slot, so its base of 100 and tax of 1 land in the zero-rate columns.
  EXPECT_TRUE(ma(t, "<bezdph0>100</bezdph0><dph0>1</dph0></rekapitulaciadph>"));  // the lowest rate got no slot
}

TEST(MkSoft, Adresar) {
  std::vector<Firma> f(5);
  for (std::size_t i = 0; i < 5; ++i) {
    f[i].nazov = "Firma " + std::to_string(i + 1);
    f[i].ico = "1234567" + std::to_string(i);
  }
  f[4].ico.clear();
  f[1].krajina = "CZ";
  // Branches are written with a three-digit kod from their position, and the space in "811 01" is
  // dropped.
  f[0].prevadzky = {{"", "P1", "", "", "", ""}, {"", "P2", "", "", "", ""}, {"", "P3", "", "Ulica 3", "Mesto", "811 01"}};
  const auto t = text(mksoftAdresar(f));
  EXPECT_TRUE(t.starts_with("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<data>\r\n\t<firmy>\n\t\t<firma>\n\t\t\t<ico>12345670</ico>"));
  EXPECT_TRUE(t.ends_with("\n\t\t</firma>\r\n\t</firmy>\r\n</data>\r\n"));
  // The fifth firm has no ico, so it is written with id 5.
  EXPECT_TRUE(ma(t, "\n\t\t\t<id>5</id>\n\t\t\t<nazov1>Firma 5</nazov1>"));
  EXPECT_EQ(t.find("<id>"), t.rfind("<id>"));  // only the record without identifiers
  // For a CZ firm, the ico goes to regcislozahr.
  EXPECT_TRUE(ma(t, "<regcislozahr>12345671</regcislozahr>"));
  EXPECT_TRUE(ma(t, "<kodstatu>SK</kodstatu><eu>A</eu>"));
  EXPECT_TRUE(ma(t, "\n\t\t\t<prevadzka><kod>003</kod><nazov1>P3</nazov1><ulica>Ulica 3</ulica><psc>81101</psc><obec>Mesto</obec></prevadzka>"));
  EXPECT_TRUE(ma(t, "\n\t\t\t<prevadzky>\n\t\t\t<prevadzka><kod>001</kod>"));
}
