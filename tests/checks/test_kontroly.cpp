/*
 * Tests the document checker skontrolujDoklad and the helpers it rests on: IBAN and IČO validity,
 * rounding, summing and amount matching. Nearly every test copies the consistent document from
 * zaklad, changes a few fields, and compares the finding keys returned. The order of findings is
 * compared too, so it is part of what these tests fix. kontroluj always passes 2026-01-20 as
 * today, which keeps the due-date findings deterministic. The last test runs the loader on the
 * bundled sample and expects it to come through without a single finding.
 */
#include <gtest/gtest.h>

#include "checks/kontroly.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"

using namespace kvadrel;

namespace {
// A consistent EN document with one line of 3 × 10 in category S 20 %.
Doklad zaklad() {
  // Every amount is chosen to agree with the others: the line is 3 × 10 = 30, the VAT is 20 % of
  // 30 = 6, and the gross total is 30 + 6 = 36. A test that changes one amount has to adjust the
  // dependent ones, or extra findings appear.
  Doklad d;
  d.format = "ubl";
  d.syntax = "UBL 2.1 Invoice";
  d.profil = "urn:cen.eu:en16931:2017";
  d.typKod = "380";
  d.cislo = "F1";
  d.datumVystavenia = "2026-01-10";
  d.datumSplatnosti = "2026-01-24";
  d.dodavatel.nazov = "Dodávateľ";
  // Both parties get a full address. HlavickaVPoradi shows that an empty Adresa instead brings the
  // country and address findings.
  d.dodavatel.adresa = Adresa{{"Ulica 1"}, "Mesto", "81101", std::nullopt, "SK"};
  // A Slovak VAT id in the plain form that the Slovak identifier checks accept.
  // KategorieAIdentifikatoryDph removes it to provoke the missing-VAT-id findings.
  d.dodavatel.icDph = "SK2020123456";
  d.odberatel.nazov = "Odberateľ";
  d.odberatel.adresa = Adresa{{"Ulica 2"}, "Mesto", "81101", std::nullopt, "SK"};
  Polozka l;
  l.cislo = "1";
  l.nazov = "Tovar";
  l.mnozstvo = 3;
  l.jednotka = "H87";
  l.jednCena = 10;
  l.suma = 30;
  l.dphKategoria = "S";
  l.dphSadzba = 20;
  d.polozky.push_back(l);
  // One breakdown row matching the single line: base 30, tax 6, category S at 20 %. The two
  // trailing optionals stay empty; ZakladPodlaKategorie fills them with an exemption text and an
  // exemption code.
  d.rozpisDph.push_back({30, 6, "S", 20, std::nullopt, std::nullopt});
  // The line total, net total, VAT, gross total and amount due are all present and consistent.
  // Leaving any of them unset gives the chybaSuma findings seen in HlavickaVPoradi.
  d.sumy.riadky = 30;
  d.sumy.bezDph = 30;
  d.sumy.dph = 6;
  d.sumy.sDph = 36;
  d.sumy.naUhradu = 36;
  return d;
}

// Turns each finding into "key/code", or into the bare key when the code is empty. For example,
// "chybaCislo/BR-02" or "ibanNeplatny". This lets whole result lists be compared as plain strings.
std::vector<std::string> kluce(const std::vector<Upozornenie>& u) {
  std::vector<std::string> r;
  for (const auto& x : u) r.push_back(x.kluc + (x.kod.empty() ? "" : "/" + x.kod));
  return r;
}

// With today fixed at 2026-01-20, the base document's due date of 2026-01-24 is not yet past, so
// poSplatnosti stays quiet unless a test moves the due date.
std::vector<std::string> kontroluj(const Doklad& d) { return kluce(skontrolujDoklad(d, "2026-01-20")); }
using V = std::vector<std::string>;
}  // namespace

// The base document must produce no findings at all; every other expectation is measured against
// this clean baseline.
TEST(Kontroly, KonzistentnyDokladNemaNalezy) { EXPECT_EQ(kontroluj(zaklad()), V{}); }

// Marking the document incomplete overrides the other checks. The number is emptied, which would
// otherwise give chybaCislo, yet the only result is a single error "neuplny" with no rule code.
TEST(Kontroly, Neuplny) {
  auto d = zaklad();
  d.neuplny = true;
  d.cislo = "";
  const auto u = skontrolujDoklad(d, "2026-01-20");
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].uroven, Uroven::chyba);
  EXPECT_EQ(u[0].kluc, "neuplny");
  EXPECT_EQ(u[0].kod, "");
}

// Starts from an empty Doklad, so the header findings come out in rule order. The currency is set
// empty explicitly. The supplier gets an empty address (BR-09), while the buyer has none (BR-10).
// The amount due is set to 0, and a present zero counts as given: only the other three totals
// report chybaSuma, and no BR-15 appears.
TEST(Kontroly, HlavickaVPoradi) {
  Doklad d;
  d.format = "ubl";
  d.mena = "";
  d.dodavatel.adresa = Adresa{};
  d.sumy.naUhradu = 0;
  EXPECT_EQ(kontroluj(d), (V{"chybaProfil/BR-01", "chybaCislo/BR-02", "chybaDatum/BR-03", "chybaTyp/BR-04",
                             "chybaMena/BR-05", "chybaNazovDod/BR-06", "chybaNazovOdb/BR-07", "chybaKrajinaDod/BR-09",
                             "chybaAdresaOdb/BR-10", "chybaSuma/BR-12", "chybaSuma/BR-13", "chybaSuma/BR-14",
                             "ziadnePolozky/BR-16", "chybaRozpis/BR-CO-18"}));
}

// Each row gives a format, profile, document kind and the expected ziadnePolozky findings. UBL
// reports it with BR-16. ISDOC reports only the key, at warning level. The two CII profiles,
// written in different letter case, need no lines. A delivery note in the nusk format needs none
// either.
TEST(Kontroly, ChybajucePolozky) {
  struct P { std::string format; Text profil; std::string druh; V ocak; };
  const std::vector<P> pripady{
      {"ubl", "x", "faktura", {"ziadnePolozky/BR-16"}},
      {"isdoc", "x", "faktura", {"ziadnePolozky"}},
      {"cii", "urn:factur-x.eu:1p0:MINIMUM", "faktura", {}},
      {"cii", "urn:factur-x.eu:1p0:basicwl", "faktura", {}},
      {"nusk", "x", "dodaci", {}},
  };
  for (const auto& p : pripady) {
    auto d = zaklad();
    d.format = p.format;
    d.profil = p.profil;
    d.druh = p.druh;
    // Removes lines, line total, breakdown and VAT together. The gross total and amount due are
    // set to the net 30 so the totals stay consistent and only the missing-lines finding varies
    // between rows.
    d.polozky.clear();
    d.sumy.riadky.reset();
    d.rozpisDph.clear();
    d.sumy.dph.reset();
    d.sumy.sDph = 30;
    d.sumy.naUhradu = 30;
    auto u = skontrolujDoklad(d, "2026-01-20");
    V k;
    // Only ziadnePolozky findings are kept, so other findings from the emptied document do not
    // disturb the comparison.
    for (const auto& x : u)
      if (x.kluc == "ziadnePolozky") k.push_back(x.kluc + (x.kod.empty() ? "" : "/" + x.kod));
    EXPECT_EQ(k, p.ocak) << p.format << " " << p.profil.value_or("");
    // For ISDOC the missing-lines finding is expected first in the full list and at warning level,
    // not error.
    if (p.format == "isdoc") {
      EXPECT_EQ(u[0].uroven, Uroven::varovanie);
    }
  }
}

// A 10 % discount on 3 × 10 makes the expected line amount 27.00. A stated 27.02 is tolerated,
// while 27.03 is reported as an info-level "riadokVypocet" finding. Its parameters carry the
// expected 27, the actual 27.03 and the line number "1".
TEST(Kontroly, VypocetRiadku) {
  for (const auto& [suma, nalez] : std::vector<std::pair<double, bool>>{{27.00, false}, {27.02, false}, {27.03, true}}) {
    auto d = zaklad();
    d.format = "isdoc";
    d.polozky[0].zlavaPercento = 10;
    d.polozky[0].suma = suma;
    // The totals follow the changed line so the totals checks agree. Only riadokVypocet is looked
    // for; any other finding is ignored here.
    d.sumy.riadky = suma;
    d.sumy.bezDph = suma;
    const auto u = skontrolujDoklad(d, "2026-01-20");
    const auto it = std::find_if(u.begin(), u.end(), [](const auto& x) { return x.kluc == "riadokVypocet"; });
    EXPECT_EQ(it != u.end(), nalez) << suma;
    if (it != u.end()) {
      EXPECT_EQ(it->uroven, Uroven::info);
      EXPECT_EQ(std::get<double>(it->param.at("ocak")), 27.0);
      EXPECT_EQ(std::get<double>(it->param.at("je")), 27.03);
      EXPECT_EQ(std::get<std::string>(it->param.at("r")), "1");
    }
  }
  // Price base and line allowances: 4 × 25 / 2 − 5 = 45
  auto d = zaklad();
  auto& l = d.polozky[0];
  l.mnozstvo = 4;
  l.jednCena = 25;
  // A price base quantity of 2 means the unit price covers two units: 4 × 25 / 2 = 50, and the
  // allowance of 5 then gives the stated 45.
  l.zakladMnozstva = 2;
  ZlavaPrirazka zlava;
  zlava.suma = 5;
  l.zlavyPrirazky.push_back(zlava);
  l.suma = 45;
  d.sumy.riadky = d.sumy.bezDph = 45;
  // The breakdown, VAT and gross totals are recomputed for the 45 base: 20 % gives 9 and the total
  // is 54, so the whole document must come out clean.
  d.rozpisDph[0] = {45, 9, "S", 20, std::nullopt, std::nullopt};
  d.sumy.dph = 9;
  d.sumy.sDph = d.sumy.naUhradu = 54;
  EXPECT_EQ(kontroluj(d), V{});
}

// A cent of difference is tolerated: 36.01 against the computed 36 passes for both the gross total
// and the amount due.
TEST(Kontroly, ToleranciaSum) {
  auto d = zaklad();
  d.sumy.sDph = 36.01;
  d.sumy.naUhradu = 36.01;
  EXPECT_EQ(kontroluj(d), V{});
  d.sumy.sDph = 36.02;
  // The amount due, still 36.01, is within a cent of both 36 and 36.02, so only the gross total is
  // reported.
  EXPECT_EQ(kontroluj(d), V{"nesediSDph/BR-CO-15"});
  d.sumy.naUhradu = 36.05;
  // The amount due 36.05 is at least three cents off, so BR-CO-16 joins BR-CO-15. The order of the
  // two findings is fixed.
  EXPECT_EQ(kontroluj(d), (V{"nesediSDph/BR-CO-15", "nesediNaUhradu/BR-CO-16"}));
}

// 27 % of 1000 is 270, and the breakdown states 269.5. With the currency HUF the half unit is
// tolerated. With EUR it is reported as BR-CO-17, carrying the category, the rate and the expected
// 270 as parameters.
TEST(Kontroly, DanZaSadzbuAMeny) {
  auto d = zaklad();
  d.polozky[0].suma = 1000;
  d.polozky[0].mnozstvo = 1;
  d.polozky[0].jednCena = 1000;
  d.polozky[0].dphSadzba = 27;
  d.rozpisDph[0] = {1000, 269.5, "S", 27, std::nullopt, std::nullopt};
  d.sumy.riadky = d.sumy.bezDph = 1000;
  d.sumy.dph = 269.5;
  d.sumy.sDph = d.sumy.naUhradu = 1269.5;
  d.mena = "HUF";
  EXPECT_EQ(kontroluj(d), V{});
  d.mena = "EUR";
  const auto u = skontrolujDoklad(d, "2026-01-20");
  ASSERT_EQ(kluce(u), V{"nesediDanSadzby/BR-CO-17"});
  EXPECT_EQ(std::get<std::string>(u[0].param.at("kat")), "S");
  EXPECT_EQ(std::get<double>(u[0].param.at("sadzba")), 27.0);
  EXPECT_EQ(std::get<double>(u[0].param.at("ocak")), 270.0);
}

// Two S lines of 30 each, at 20 % and 10 %, need one breakdown row per rate. The totals are 60
// net, 9 VAT and 69 gross.
TEST(Kontroly, ZakladPodlaKategorie) {
  auto d = zaklad();
  auto l2 = d.polozky[0];
  l2.cislo = "2";
  l2.dphSadzba = 10;
  l2.suma = 30;
  d.polozky.push_back(l2);
  d.rozpisDph = {{30, 6, "S", 20, {}, {}}, {30, 3, "S", 10, {}, {}}};
  d.sumy.riadky = d.sumy.bezDph = 60;
  d.sumy.dph = 9;
  d.sumy.sDph = d.sumy.naUhradu = 69;
  EXPECT_EQ(kontroluj(d), V{});
  // The 10 % row's base becomes 31, with tax 3.1 and totals raised to match. Only the
  // base-per-category finding BR-S-08 remains, because the lines of that rate still add up to 30.
  d.rozpisDph[1].zaklad = 31;
  d.rozpisDph[1].dan = 3.1;
  d.sumy.dph = 9.1;
  d.sumy.sDph = d.sumy.naUhradu = 69.1;
  EXPECT_EQ(kontroluj(d), V{"nesediZakladKategorie/BR-S-08"});

  // Two E rows are not compared with the lines; each needs a reason.
  auto e = zaklad();
  // The line is switched to category E at rate 0. The breakdown then has two E rows with bases 10
  // and 5, neither equal to the line's 30, and still passes. One row gives its exemption as a text
  // and the other as a code.
  e.polozky[0].dphKategoria = "E";
  e.polozky[0].dphSadzba = 0;
  e.rozpisDph = {{10, 0, "E", 0, "Oslobodené", {}}, {5, 0, "E", 0, {}, "VATEX-EU-132"}};
  // VAT drops to 0, so the gross total and the amount due equal the net 30.
  e.sumy.dph = 0;
  e.sumy.sDph = e.sumy.naUhradu = 30;
  EXPECT_EQ(kontroluj(e), V{});
}

// Category K with the supplier's VAT id removed, and the buyer never having one, gives three
// findings. One is the missing exemption reason, BR-IC-10. The other two are the missing VAT id,
// BR-IC-02, once for each party.
TEST(Kontroly, KategorieAIdentifikatoryDph) {
  auto d = zaklad();
  d.dodavatel.icDph.reset();
  d.polozky[0].dphKategoria = "K";
  d.polozky[0].dphSadzba = 0;
  d.rozpisDph = {{30, 0, "K", 0, {}, {}}};
  d.sumy.dph = 0;
  d.sumy.sDph = d.sumy.naUhradu = 30;
  EXPECT_EQ(kontroluj(d), (V{"chybaDovod/BR-IC-10", "chybaIcDphDod/BR-IC-02", "chybaIcDphOdb/BR-IC-02"}));
  // Adding an empty S row in front adds the supplier's missing VAT id under the S rule, BR-S-02.
  // Only its presence is checked, not the full list.
  d.rozpisDph.insert(d.rozpisDph.begin(), RiadokDph{0, 0, "S", 20, {}, {}});
  const auto k = kontroluj(d);
  EXPECT_NE(std::find(k.begin(), k.end(), "chybaIcDphDod/BR-S-02"), k.end());

  // No breakdown at all: both BR-CO-18 findings, the line one only once.
  auto r = zaklad();
  // Two identical S lines and no breakdown at all. The gross total 66 keeps the base VAT of 6, and
  // with no breakdown rows no VAT-per-rate finding appears. The line-level finding comes once,
  // even though two lines share the category.
  r.polozky.push_back(r.polozky[0]);
  r.polozky[1].cislo = "2";
  r.rozpisDph.clear();
  r.sumy.riadky = r.sumy.bezDph = 60;
  r.sumy.sDph = r.sumy.naUhradu = 66;
  EXPECT_EQ(kontroluj(r), (V{"chybaRozpis/BR-CO-18", "kategoriaBezRozpisu/BR-CO-18"}));

  // An O line alongside an empty S row gives two findings. BR-O-02 fires because the supplier
  // still has a VAT id with category O. BR-O-11 fires because O is mixed with another category.
  auto o = zaklad();
  o.polozky[0].dphKategoria = "O";
  o.rozpisDph = {{30, 0, "O", 0, "Mimo", {}}, {0, 0, "S", 20, {}, {}}};
  o.sumy.dph = 0;
  o.sumy.sDph = o.sumy.naUhradu = 30;
  EXPECT_EQ(kontroluj(o), (V{"oSIcDph/BR-O-02", "oZmiesane/BR-O-11"}));
}

// Payment means code 30 with no account gives BR-61.
TEST(Kontroly, PlatbaASplatnost) {
  auto d = zaklad();
  d.platba.sposobKod = "30";
  EXPECT_EQ(kontroluj(d), V{"prevodBezUctu/BR-61"});
  // The first IBAN is valid despite lower case and spaces, so only the other two are reported. The
  // second differs from a valid one in its last digit; the third is too short.
  for (const char* iban : {"sk31 1200 0000 1987 4263 7541", "SK3112000000198742637542", "SK31120000001"}) {
    Ucet u;
    u.iban = iban;
    d.platba.ucty.push_back(u);
  }
  EXPECT_EQ(kontroluj(d), (V{"ibanNeplatny", "ibanNeplatny"}));
  // Keeping only the first, valid account clears the IBAN findings. Removing the due date then
  // leaves BR-CO-25, which a credit note does not need.
  d.platba.ucty.resize(1);
  d.datumSplatnosti.reset();
  EXPECT_EQ(kontroluj(d), V{"chybaSplatnost/BR-CO-25"});
  d.druh = "dobropis";
  EXPECT_EQ(kontroluj(d), V{});
  d.druh = "faktura";
  // A due date before the issue date gives splatnostPredVystavenim. Since 2026-01-09 is also
  // before today, it gives poSplatnosti as well, in that order.
  d.datumSplatnosti = "2026-01-09";
  EXPECT_EQ(kontroluj(d), (V{"splatnostPredVystavenim", "poSplatnosti"}));
}

// A due date equal to today is not overdue; one day earlier is. Credit notes and the pohoda format
// are never reported as overdue, while ISDOC is.
TEST(Kontroly, PoSplatnosti) {
  auto d = zaklad();
  d.datumSplatnosti = "2026-01-20";
  EXPECT_EQ(kontroluj(d), V{});  // due today
  d.datumSplatnosti = "2026-01-19";
  EXPECT_EQ(kontroluj(d), V{"poSplatnosti"});
  d.druh = "dobropis";
  EXPECT_EQ(kontroluj(d), V{});
  d.druh = "faktura";
  d.format = "pohoda";
  EXPECT_EQ(kontroluj(d), V{});
  d.format = "isdoc";
  EXPECT_EQ(kontroluj(d), V{"poSplatnosti"});
}

// The Peppol billing profile adds four Peppol findings in a fixed order. They are the buyer
// reference, two electronic addresses, and the process.
TEST(Kontroly, Peppol) {
  auto d = zaklad();
  d.profil = "urn:fdc:peppol.eu:2017:poacc:billing:3.0";
  EXPECT_EQ(kontroluj(d), (V{"chybaReferencia/PEPPOL-EN16931-R003", "chybaEndpoint/PEPPOL-EN16931-R020",
                             "chybaEndpoint/PEPPOL-EN16931-R010", "chybaProces/PEPPOL-EN16931-R001"}));
  d.profil = "urn:fdc:PEPPOL.eu:2017";  // the test is case-sensitive
  EXPECT_EQ(kontroluj(d), V{});
}

// All of these identifiers pass. The VAT id is accepted with spaces, the DIČ with its SK prefix,
// and the IČO 12345679 by its check digit. The Czech buyer's VAT id is not judged by the Slovak
// rules.
TEST(Kontroly, SlovenskeIdentifikatory) {
  auto d = zaklad();
  d.dodavatel.icDph = "SK 2020 1234 56";
  d.dodavatel.dic = "SK2020123456";
  d.dodavatel.ico = "12345679";
  d.odberatel.icDph = "CZ12345678";
  EXPECT_EQ(kontroluj(d), V{});
  // Breaking each identifier gives one finding per identifier. The VAT id is a digit short, the
  // IČO fails its check digit, the DIČ has nine digits, and a 0245 endpoint holds a value with the
  // SK prefix. The endpoint finding comes first.
  d.dodavatel.icDph = "SK202012345";
  d.dodavatel.ico = "12345678";
  d.dodavatel.dic = "202012345";
  d.dodavatel.endpoint = Identifikator{"0245", "SK2020123456"};
  const auto u = skontrolujDoklad(d, "2026-01-20");
  EXPECT_EQ(kluce(u), (V{"endpointDic/SK-0245", "icDphFormat", "icoNeplatne", "dicFormat"}));
  // The VAT-id format finding names the party ("dod") and carries the value exactly as stated.
  EXPECT_EQ(std::get<std::string>(u[1].param.at("kto")), "dod");
  EXPECT_EQ(std::get<std::string>(u[1].param.at("v")), "SK202012345");
  // A Czech party gets only the electronic-address test.
  d.dodavatel.adresa->krajina = "CZ";
  EXPECT_EQ(kontroluj(d), V{"endpointDic/SK-0245"});
}

TEST(Kontroly, PoznamkyAKodyInychFormatov) {
  auto d = zaklad();
  d.dodavatel.ico = "12345679";
  d.odberatel.ico = "12345679";
  // Two parties with the same IČO give the note rovnakeIco, which has no rule code.
  EXPECT_EQ(kontroluj(d), V{"rovnakeIco"});
  d.odberatel.ico = "123 456 79";
  EXPECT_EQ(kontroluj(d), V{});  // the texts differ: no note (the check digit test ignores the spaces)

  auto p = zaklad();
  // In the pohoda format the findings carry no EN rule codes. The empty number gives a bare
  // chybaCislo. The 0245 endpoint "123" fails, and a line without a VAT category gives
  // bezKategorie.
  p.format = "pohoda";
  p.cislo = "";
  p.polozky[0].dphKategoria.reset();
  p.polozky[0].dphSadzba = 0;
  p.dodavatel.endpoint = Identifikator{"0245", "123"};
  EXPECT_EQ(kontroluj(p), (V{"chybaCislo", "endpointDic/SK-0245", "bezKategorie"}));
}

TEST(Kontroly, IbanAIco) {
  // platnyIban ignores spaces and letter case. A valid string with its last digit changed fails
  // the checksum, and the empty string is rejected.
  EXPECT_TRUE(platnyIban("SK31 1200 0000 1987 4263 7541"));
  EXPECT_TRUE(platnyIban("de89370400440532013000"));
  EXPECT_FALSE(platnyIban("SK3112000000198742637540"));
  EXPECT_FALSE(platnyIban("SK311200000019"));  // wrong digits; 14 characters is the minimum length
  EXPECT_FALSE(platnyIban("SK31120000001"));
  EXPECT_FALSE(platnyIban(""));
  // platneIco ignores spaces but requires eight digits; a seven-digit string is rejected.
  EXPECT_TRUE(platneIco("12345679"));
  EXPECT_TRUE(platneIco("123 456 79"));
  EXPECT_FALSE(platneIco("12345678"));
  EXPECT_FALSE(platneIco("1234567"));
  EXPECT_TRUE(platneIco("00000001"));  // r = 0 gives check digit 1
}

TEST(Kontroly, Aritmetika) {
  // zaokruhli rounds to two decimals, and positive halves go up even where the binary value lies
  // just below, as with 2.675 → 2.68. The negative -1.005 comes out as -1.0.
  EXPECT_EQ(zaokruhli(1.005), 1.01);  // the 2^-52 term lifts the binary value below the half
  EXPECT_EQ(zaokruhli(2.675), 2.68);
  EXPECT_EQ(zaokruhli(-1.005), -1.0);
  // sucet skips missing values and rounds the result. That is why 0.1 + 0.2 compares equal to 0.3
  // exactly, even though the plain double sum is slightly above 0.3.
  EXPECT_EQ(sucet({0.1, 0.2, std::nullopt}), 0.3);
  // sedi treats a missing value as matching anything and tolerates a difference of one cent but
  // not two.
  EXPECT_TRUE(sedi(std::nullopt, 5.0));
  EXPECT_TRUE(sedi(1.0, 1.01));
  EXPECT_FALSE(sedi(1.0, 1.02));
  // hodnotaSpravy turns a missing value into a dash string and rounds a present value to two
  // decimals.
  EXPECT_EQ(std::get<std::string>(hodnotaSpravy(std::nullopt)), "—");
  EXPECT_EQ(std::get<double>(hodnotaSpravy(2.675)), 2.68);
}

TEST(Kontroly, UkazkaPrechadza) {
  // The loader is given a date as its today. The sample input must yield exactly one document with
  // no findings; the first finding's key is printed otherwise.
  Nacitavac n("2026-10-20");
  const auto z = n.citajVsetky({ukazkovyVstup()});
  ASSERT_EQ(z.size(), 1u);
  EXPECT_TRUE(z[0].upozornenia.empty()) << z[0].upozornenia[0].kluc;
}
