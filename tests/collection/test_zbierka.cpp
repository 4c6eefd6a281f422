/*
 * Tests the collection functions: text and field filters (filtruj), sorting and column clicks
 * (zoradPolozky, klikNaStlpec, porovnajSk), totals, groups and filter choices, the address book
 * with its export rows, and text normalisation. The local Zbierka helper owns the Zaznam values,
 * and every function under test takes pointers into its vector. Those pointers are therefore taken
 * only after the last pridaj, because a later push_back may reallocate. The final tests check
 * OdvodenyPohlad, a kept view, against a full filter-and-sort pass. They also check that sort keys
 * stored while loading and keys built on demand give the same orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "app/nacitanie.h"
#include "collection/adresar.h"
#include "collection/zbierka.h"
#include "export/tabulky.h"
#include "present/slovnik.h"
#include "subory/vstupy.h"

using namespace kvadrel;

// The language of the texts a test expects, unless the test names another.
constexpr auto jazyk = Jazyk::sk;

namespace {
// Owns the entries by value, so the addresses given out by ptr and the reference returned by
// pridaj stay valid only until the next pridaj.
struct Zbierka {
  std::vector<Zaznam> zaznamy;
  // Addresses in insertion order, the form filtruj, zoradPolozky, zoskup and spocitajSucty take.
  std::vector<const Zaznam*> ptr() const {
    std::vector<const Zaznam*> r;
    for (const auto& z : zaznamy) r.push_back(&z);
    return r;
  }
  // Builds one invoice entry with a source file "f<index>.xml" and a 1-based id. An empty date
  // leaves the issue date unset. The amount without VAT is derived as sDph / 1.2 (120 gives 100)
  // only when sDph is present; the default 0.0 counts as present and gives 0. Returns the stored
  // document so a test can adjust it in place.
  Doklad& pridaj(std::string cislo, std::string datum, Cislo sDph = 0.0, std::string odberatel = "Firma",
                 std::string mena = "EUR") {
    Zaznam z;
    auto zdroj = std::make_shared<Zdroj>();
    zdroj->nazov = "f" + std::to_string(zaznamy.size()) + ".xml";
    z.zdroj = zdroj;
    z.id = zaznamy.size() + 1;
    Doklad d;
    d.format = "ubl";
    d.cislo = std::move(cislo);
    if (!datum.empty()) d.datumVystavenia = datum;
    d.sumy.sDph = sDph;
    // Tests presence, not value: an sDph of 0.0 still yields a bezDph of 0.
    d.sumy.bezDph = sDph ? Cislo(*sDph / 1.2) : std::nullopt;
    d.odberatel.nazov = odberatel;
    d.mena = mena;
    z.doklad = std::move(d);
    zaznamy.push_back(std::move(z));
    return *zaznamy.back().doklad;
  }
};

// An entry without a document is named by its source file, so expectations can list error entries
// next to invoice numbers.
std::vector<std::string> cisla(const std::vector<const Zaznam*>& z) {
  std::vector<std::string> r;
  for (const auto* x : z) r.push_back(x->doklad ? x->doklad->cislo : x->zdroj->nazov);
  return r;
}
using V = std::vector<std::string>;
}  // namespace

// Search ignores case and diacritics, splits the text on whitespace and requires every word to
// match somewhere. It looks in the number, the customer name, the item names and, for an entry
// without a document, the file name.
TEST(Zbierka, Hladanie) {
  Zbierka z;
  auto& d = z.pridaj("f 2024/7", "2024-01-01");
  d.odberatel.nazov = "Kôň a Žltý s.r.o.";
  Polozka l;
  l.nazov = "Konzultácia";
  d.polozky.push_back(l);
  z.pridaj("X", "2024-01-01");
  Zaznam bez;
  auto zdroj = std::make_shared<Zdroj>();
  zdroj->nazov = "poskodeny-kon.xml";
  bez.zdroj = zdroj;
  bez.chyba = "xml:...";
  z.zaznamy.push_back(std::move(bez));
  const auto p = z.ptr();
  auto hladaj = [&](std::string t) {
    Filter f;
    f.text = std::move(t);
    // The date argument is the "today" the filters measure against; text search does not depend on
    // it.
    return cisla(filtruj(p, f, "2026-01-01"));
  };
  EXPECT_EQ(hladaj("F 2024/7"), V{"f 2024/7"});
  // "kon" hits the customer "Kôň" once its diacritics are folded, and the broken file through its
  // name.
  EXPECT_EQ(hladaj("kon"), (V{"f 2024/7", "poskodeny-kon.xml"}));
  EXPECT_EQ(hladaj("  zlty   konzultacia "), V{"f 2024/7"});
  // One unmatched word ("qq") drops the entry even though "zlty" matches.
  EXPECT_EQ(hladaj("zlty qq"), V{});
  // Empty text keeps every entry, in collection order.
  EXPECT_EQ(hladaj(""), (V{"f 2024/7", "X", "poskodeny-kon.xml"}));
  EXPECT_EQ(normalizuj("Žltý KÔŇ"), "zlty kon");
  // The entry without a document is expected to have an empty counterparty key.
  EXPECT_EQ(klucOdberatela(*p[2]), "");
}

// Each filter field is tried alone on three entries. A is a credit note with a backup, B has an
// error and an IČO with spaces, and C has neither date nor amount. C therefore drops out of every
// date and amount filter.
TEST(Zbierka, Filtre) {
  Zbierka z;
  auto& a = z.pridaj("A", "2024-03-05", 100.0);
  a.datumSplatnosti = "2026-01-10";
  a.druh = "dobropis";
  auto& b = z.pridaj("B", "2025-01-01", 50.0);
  b.datumSplatnosti = "2026-01-09";
  b.odberatel.ico = "12 345 679";
  b.format = "isdoc";
  z.zaznamy[1].upozornenia.push_back({Uroven::chyba, "x", "", {}});
  z.zaznamy[0].zaloha = ZalohaDokladu{"prijate", std::nullopt, std::nullopt, "ok", ZalohaDokladu::Pdf{"a.pdf", "zmena"}};
  z.pridaj("C", "", std::nullopt);
  const auto p = z.ptr();
  auto f = [&](auto nastav) {
    Filter x;
    nastav(x);
    // "Today" here is 2026-01-10, A's due date.
    return cisla(filtruj(p, x, "2026-01-10"));
  };
  // The lower date bound is inclusive: A, issued exactly on 2024-03-05, passes.
  EXPECT_EQ(f([](Filter& x) { x.od = "2024-03-05"; }), (V{"A", "B"}));
  EXPECT_EQ(f([](Filter& x) { x.do_ = "2024-12-31"; }), V{"A"});
  EXPECT_EQ(f([](Filter& x) { x.rok = "2025"; }), V{"B"});
  EXPECT_EQ(f([](Filter& x) { x.mesiac = "2024-03"; }), V{"A"});
  EXPECT_EQ(f([](Filter& x) { x.druh = "dobropis"; }), V{"A"});
  EXPECT_EQ(f([](Filter& x) { x.format = "isdoc"; }), V{"B"});
  // The key compares IČO digits only, so "12 345 679" on B matches "ico:12345679".
  EXPECT_EQ(f([](Filter& x) { x.firma = "ico:12345679"; }), V{"B"});
  EXPECT_EQ(f([](Filter& x) { x.splatnost = "buduca"; }), V{"A"});  // due today is not past
  // B fell due 2026-01-09, a day before today; C has no due date and is in neither group.
  EXPECT_EQ(f([](Filter& x) { x.splatnost = "uplynula"; }), V{"B"});
  // sumaOd and sumaDo compare sDph inclusively; C, with no amount, fails both.
  EXPECT_EQ(f([](Filter& x) { x.sumaOd = 60; }), V{"A"});
  EXPECT_EQ(f([](Filter& x) { x.sumaDo = 50; }), V{"B"});
  EXPECT_EQ(f([](Filter& x) { x.smer = "prijate"; }), V{"A"});
  // A's backup carries a PDF marked "zmena", which this filter expects to count as a problem.
  EXPECT_EQ(f([](Filter& x) { x.integrita = "problem"; }), V{"A"});
  // B is in "chyby" through its error-level warning; "ok" then keeps A and C.
  EXPECT_EQ(f([](Filter& x) { x.stav = "chyby"; }), V{"B"});
  EXPECT_EQ(f([](Filter& x) { x.stav = "ok"; }), (V{"A", "C"}));
  // A received document's counterparty is the supplier.
  z.zaznamy[0].doklad->dodavatel.nazov = "Dodávateľ, s.r.o.";
  // The name is folded like search text: diacritics off, lower case, punctuation to spaces, runs
  // of spaces joined.
  EXPECT_EQ(klucOdberatela(z.zaznamy[0]), "n:dodavatel s r o");
  // With one received document among issued ones, the column label is expected to be the generic
  // counterparty key.
  EXPECT_EQ(popisProtistrany(p), "st.protistrana");
}

// Numbers sort by Slovak collation with digit runs compared as numbers, and dates break ties by
// number.
TEST(Zbierka, Zoradenie) {
  Zbierka z;
  z.pridaj("F10", "2024-01-02", std::nullopt);
  z.pridaj("F2", "2024-01-02", 5.0);
  z.pridaj("F1", "2024-01-01", std::nullopt);
  z.pridaj("Č3", "2024-01-03", 7.0);
  const auto p = z.ptr();
  // Č sorts after C but before F, and F2 comes before F10 because 2 < 10 as numbers.
  EXPECT_EQ(cisla(zoradPolozky(p, {"cislo", false})), (V{"Č3", "F1", "F2", "F10"}));
  // F2 and F10 share a date, so the number decides: F2 first.
  EXPECT_EQ(cisla(zoradPolozky(p, {"datum", false})), (V{"F1", "F2", "F10", "Č3"}));
  EXPECT_EQ(cisla(zoradPolozky(p, {"datum", true})), (V{"Č3", "F10", "F2", "F1"}));  // descending reverses the tie-break
  // F10 and F1 have no amount and come first, ordered between themselves by number (F1, F10), then
  // 5 and 7.
  EXPECT_EQ(cisla(zoradPolozky(p, {"sDph", false})), (V{"F1", "F10", "F2", "Č3"}));  // missing amounts first, by number
  Zoradenie zor;
  // Whatever the default column, the test expects an ascending date sort after this click.
  zor = klikNaStlpec(zor, "datum");
  EXPECT_FALSE(zor.zostupne);
  // Moving to another column starts it ascending again.
  zor = klikNaStlpec(zor, "cislo");
  EXPECT_EQ(zor.stlpec, "cislo");
  EXPECT_FALSE(zor.zostupne);
  // The amount column is expected to start descending on its first click.
  EXPECT_TRUE(klikNaStlpec(zor, "sDph").zostupne);
  EXPECT_LT(porovnajSk("F2", "F10"), 0);
  EXPECT_LT(porovnajSk("cena", "čaj"), 0);  // Slovak: c before č
  EXPECT_LT(porovnajSk("hora", "chata"), 0);  // Slovak: ch after h
}

// Entry 4 is in CZK and undated. Entry 5 is incomplete, and entries 2 and 3 are credit notes, one
// positive and one already negative.
TEST(Zbierka, SuctyASkupiny) {
  Zbierka z;
  z.pridaj("1", "2024-05-01", 120.0, "Stará Firma");
  z.zaznamy[0].doklad->odberatel.ico = "12345679";
  auto& d = z.pridaj("2", "2024-06-01", 123.0, "Nová Firma");
  d.druh = "dobropis";
  d.sumy.bezDph = 100;
  d.sumy.dph = 23;
  d.odberatel.ico = "12345679";
  auto& e = z.pridaj("3", "2025-01-01", -10.0, "Iná");
  e.druh = "dobropis";
  z.pridaj("4", "", 50.0, "Česká", "CZK");
  z.pridaj("5", "2024-01-01", 1.0, "X").neuplny = true;
  const auto p = z.ptr();
  // Totals are per currency, with EUR first. Entry 5 is left out as incomplete, so EUR counts 3. A
  // credit note always subtracts its absolute value: 123 becomes -123 while -10 stays -10, giving
  // 120 - 123 - 10 = -13.
  const auto s = spocitajSucty(p);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].first, "EUR");
  EXPECT_EQ(s[0].second.pocet, 3u);
  EXPECT_DOUBLE_EQ(s[0].second.sDph, 120 - 123 - 10);
  EXPECT_EQ(s[1].first, "CZK");
  // Year groups come newest first; the undated entry goes to "—", last.
  const auto roky = zoskup(p, "rok");
  V kluce;
  for (const auto& g : roky) kluce.push_back(g.kluc);
  EXPECT_EQ(kluce, (V{"2025", "2024", "—"}));
  // Entries 1 and 2 share an IČO, so they form one group under its digits, whatever names they
  // carry.
  const auto firmy = zoskup(p, "firma");
  const auto it = std::find_if(firmy.begin(), firmy.end(), [](const Skupina& g) { return g.kluc == "ico:12345679"; });
  ASSERT_NE(it, firmy.end());
  EXPECT_EQ(it->nazov, "Nová Firma");  // the newest document's name
  EXPECT_EQ(it->prva, "2024-05-01");
  EXPECT_EQ(it->posledna, "2024-06-01");
  // A month key becomes a localised month name; a key of a year alone is returned as it stands.
  EXPECT_EQ(nazovMesiaca(jazyk, "2024-03"), "marec 2024");
  EXPECT_EQ(nazovMesiaca(Jazyk::en, "2024-03"), "March 2024");
  EXPECT_EQ(nazovMesiaca(jazyk, "2024"), "2024");

  Filter rok;
  rok.rok = "2024";
  // The year list ignores the active year filter, while the months are only those of 2024,
  // ascending, incomplete entry 5 included.
  const auto volby = volbyFiltra(p, rok, false);
  EXPECT_EQ(volby.roky, (V{"2025", "2024"}));
  EXPECT_EQ(volby.mesiace, (V{"2024-01", "2024-05", "2024-06"}));
  EXPECT_EQ(volby.druhy, (V{"faktura", "dobropis"}));
  // Choices for format and backup are hidden when they cannot narrow anything: one format present,
  // no backups.
  EXPECT_TRUE(volby.formaty.empty());  // one format only
  EXPECT_FALSE(volby.zalohy);

  OdvodenyPohlad pohlad;
  // An empty filter keeps all five entries, incomplete and undated ones included.
  const auto& a = pohlad.zobrazene(p, Filter{}, Zoradenie{}, "2026-01-01");
  EXPECT_EQ(a.size(), 5u);
  // Identical inputs give back the very same kept vector, not a new one.
  EXPECT_EQ(&pohlad.zobrazene(p, Filter{}, Zoradenie{}, "2026-01-01"), &a);
}

// Groups by counterparty follow its key whatever way it is written: IČO digits, else the normalised
// name; an absent name, an empty one and an entry without a document each stay apart.
TEST(Zbierka, SkupinyPodlaFirmy) {
  // The IČO is written with and without spaces across entries 1 to 3; entry 3 is undated.
  Zbierka z;
  z.pridaj("1", "2024-03-01", 10.0, "Nové meno").odberatel.ico = "12 345 679";
  z.pridaj("2", "2024-01-01", 20.0, "Staré meno").odberatel.ico = "12345679";
  z.pridaj("3", "", 5.0, "Bez dátumu").odberatel.ico = "12345679";
  z.pridaj("4", "2024-02-01", 1.0, "Žltá, a.s.");
  z.pridaj("5", "2024-04-01", 2.0, "ZLTA a s");
  // Entry 6 has no name at all and entry 7 an empty one.
  z.pridaj("6", "2024-05-01", 3.0).odberatel.nazov.reset();
  z.pridaj("7", "2024-06-01", 4.0, "");
  // Has neither source nor document, so it is only grouped, never passed to cisla.
  z.zaznamy.emplace_back().id = 99;  // a file without a document
  const auto firmy = zoskup(z.ptr(), "firma");
  std::map<std::string, std::tuple<std::string, std::size_t, std::optional<std::string>, std::optional<std::string>>> r;
  for (const auto& g : firmy) r[g.kluc] = {g.nazov, g.polozky.size(), g.prva, g.posledna};
  using T = decltype(r)::mapped_type;
  // Four groups: the IČO, the folded name "zlta a s", the absent or empty name under "n:", and the
  // entry without a document under "—".
  EXPECT_EQ(r.size(), 4u);
  // The name comes from the newest dated entry (2024-03-01). The undated entry is counted, but it
  // affects neither the name nor the first and last dates.
  EXPECT_EQ(r["ico:12345679"], (T{"Nové meno", 3, "2024-01-01", "2024-03-01"}));
  // "Žltá, a.s." and "ZLTA a s" fold to the same key; the later one (2024-04-01) gives the shown
  // name.
  EXPECT_EQ(r["n:zlta a s"], (T{"ZLTA a s", 2, "2024-02-01", "2024-04-01"}));
  EXPECT_EQ(r["n:"], (T{"—", 2, "2024-05-01", "2024-06-01"}));  // the first had no name at all
  EXPECT_EQ(r["—"], (T{"—", 1, std::nullopt, std::nullopt}));
  const auto mesiace = zoskup(z.ptr(), "mesiac");
  V kluce;
  for (const auto& g : mesiace) kluce.push_back(g.kluc + "=" + g.nazov);
  // Month groups run newest first and are named by their key here, not by a month name; undated
  // entries and the entry without a document share "—", last.
  EXPECT_EQ(kluce, (V{"2024-06=2024-06", "2024-05=2024-05", "2024-04=2024-04", "2024-03=2024-03", "2024-02=2024-02",
                      "2024-01=2024-01", "—=—"}));
}

// The address book merges parties across documents by identifier. A Slovak IČO is padded to eight
// digits ("123456" and "00123456" meet), and an IČ DPH loses its spaces. The last dated document
// gives the name, and undated ones are merged first.
TEST(Adresar, ZlucovanieARiadky) {
  std::vector<Doklad> d(6);
  d[0].datumVystavenia = "2024-01-01";
  d[0].odberatel.nazov = "Stará s.r.o.";
  d[0].odberatel.ico = "123456";
  d[1].datumVystavenia = "2024-02-01";
  d[1].odberatel.nazov = "Nová s.r.o.";
  d[1].odberatel.ico = "00123456";
  d[1].odberatel.kontakt = Kontakt{std::nullopt, std::string("+421 905 123 456"), std::nullopt, std::nullopt};
  d[1].sumy.naUhradu = 10.005;
  // The delivery party is expected to be kept as a branch of its customer, because the roles
  // include "prijemca".
  d[1].dodanie = Dodanie{Strana{}};
  d[1].dodanie->strana->nazov = "Sklad Nitra";
  d[2].odberatel.nazov = "Nedatovaná";  // undated: processed first, never overrides
  d[2].odberatel.ico = "123456";
  d[3].datumVystavenia = "2024-03-01";
  d[3].odberatel.nazov = "Hu Kft";
  d[3].odberatel.icDph = "HU 12345678";
  d[4].datumVystavenia = "2024-03-02";
  d[4].odberatel.nazov = "Hu Kft.";
  d[4].odberatel.icDph = "HU12345678";
  d[5].datumVystavenia = "2024-03-03";
  d[5].odberatel.nazov = "Česká s.r.o.";
  d[5].odberatel.ico = "27074358";
  d[5].odberatel.adresa = Adresa{{"Václavské nám. 1"}, "Praha", "110 00", std::nullopt, "CZ"};
  d[5].dodavatel.nazov = "Dodávateľ";
  d[5].dodavatel.ico = "12345679";
  std::vector<const Doklad*> p;
  for (const auto& x : d) p.push_back(&x);
  // Only the customer and recipient roles are read, so d[5]'s supplier is not listed here.
  const auto firmy = zostavAdresar(p, {"odberatel", "prijemca"});
  ASSERT_EQ(firmy.size(), 3u);  // sorted by name: Česká, Hu Kft., Nová
  EXPECT_EQ(firmy[0].nazov, "Česká s.r.o.");
  EXPECT_EQ(firmy[1].kluc, "icdph:HU12345678");
  EXPECT_EQ(firmy[1].zmeny, 1u);
  const auto& nova = firmy[2];
  EXPECT_EQ(nova.kluc, "ico:00123456");
  EXPECT_EQ(nova.nazov, "Nová s.r.o.");
  EXPECT_EQ(nova.ico, "00123456");
  EXPECT_EQ(nova.pocet, 3u);
  // Names are applied in the order Nedatovaná, Stará, Nová, which makes two changes. Three
  // documents carry this IČO.
  EXPECT_EQ(nova.zmeny, 2u);
  ASSERT_EQ(nova.prevadzky.size(), 1u);
  EXPECT_EQ(nova.prevadzky[0].nazov, "Sklad Nitra");
  // Reading the supplier role too adds d[5]'s supplier as a fourth firm.
  EXPECT_EQ(zostavAdresar(p, {"odberatel", "dodavatel"}).size(), 4u);

  const auto riadky = riadkyAdresara(firmy);
  // One header row and one row per firm, each with 25 cells.
  ASSERT_EQ(riadky.size(), 4u);
  ASSERT_EQ(riadky[0].size(), 25u);
  // Reads a text cell, or an empty string when the cell holds a number.
  auto bunka = [&](std::size_t r, std::size_t k) {
    const auto* s = std::get_if<std::string>(&riadky[r][k]);
    return s ? *s : std::string();
  };
  EXPECT_EQ(bunka(1, 0), "");           // foreign: no Ico
  EXPECT_EQ(bunka(1, 3), "27074358");   // RegCisloZahr
  // The country code CZ of a Czech firm becomes the country name, and its postal code loses the
  // space ("110 00" gives "11000").
  EXPECT_EQ(bunka(1, 11), "Česká republika");
  EXPECT_EQ(bunka(1, 13), "A");
  EXPECT_EQ(bunka(1, 9), "11000");
  EXPECT_EQ(bunka(2, 12), "HU");        // country from the IČ DPH
  EXPECT_EQ(bunka(3, 12), "SK");
  EXPECT_EQ(bunka(3, 14), "");          // mobile number goes to Mobil
  EXPECT_EQ(bunka(3, 16), "+421 905 123 456");
  // The amount is a numeric cell rounded to cents: 10.005 gives 10.01.
  EXPECT_EQ(std::get<double>(riadky[3][24]), 10.01);
  // Five digits are rejected, while seven are padded with a leading zero.
  EXPECT_EQ(normalizujIco("12 345"), std::nullopt);
  EXPECT_EQ(normalizujIco("1234567"), "01234567");
  // Folds to upper case without diacritics, with punctuation turned to spaces and runs of spaces
  // joined.
  EXPECT_EQ(normalizujNazov(Text{"Žltý  kôň, s.r.o."}), "ZLTY KON S R O");
}

// The loading threads keep each entry's search text and sort keys; entries without them (made
// elsewhere) get them built on demand. Both must give the same searches and orders, also for
// received backup documents (the counterparty is then the supplier) and for dates that do not
// have the "YYYY-MM-DD" shape.
TEST(Zbierka, KluceZNacitaniaAjNaPoziadanie) {
  // Loads the corpus as of 2024-06-01. With fewer than 20 entries, the test is skipped rather than
  // failing.
  Nacitavac n("2024-06-01");
  auto nacitane = app::pridajVstupy(n, subory::vstupyZCiest({KVADREL_CORPUS})).polozky;
  if (nacitane.size() < 20) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  // Every third entry becomes a received backup, so its counterparty is read from the supplier.
  for (std::size_t i = 0; i < nacitane.size(); i += 3) {
    nacitane[i].zaloha = ZalohaDokladu{};
    nacitane[i].zaloha->smer = "prijate";
  }
  // An empty date sorts before "0000-00-00", as their texts do.
  std::vector<std::string> okrajoveDatumy = {"0000-00-00", "", "0000-00-00"};
  // Gives the first three entries that have documents the dates "0000-00-00", "" and "0000-00-00",
  // taken from the back of the list.
  for (auto& z : nacitane)
    if (z.doklad && !okrajoveDatumy.empty()) {
      z.doklad->datumVystavenia = okrajoveDatumy.back();
      okrajoveDatumy.pop_back();
    }
  // The copy shares the stored keys; resetting them on the copy alone leaves the loaded ones in
  // place.
  auto naPoziadanie = nacitane;
  for (auto& z : naPoziadanie) {
    ASSERT_TRUE(z.kluce);
    // Before the keys are dropped, the stored search text must equal the one built on demand.
    EXPECT_EQ(z.kluce->hladanie(), textNaHladanie(z));
    z.kluce.reset();
  }
  auto ukazovatele = [](const std::vector<Zaznam>& v) {
    std::vector<const Zaznam*> r;
    for (const auto& z : v) r.push_back(&z);
    return r;
  };
  auto idcka = [](const std::vector<const Zaznam*>& v) {
    std::vector<std::uint64_t> r;
    for (const auto* z : v) r.push_back(z->id);
    return r;
  };
  // Every column in both directions, and several searches, must give the same id order from stored
  // keys as from keys built on demand.
  const auto a = ukazovatele(nacitane), b = ukazovatele(naPoziadanie);
  for (const char* stlpec : {"cislo", "datum", "odberatel", "sDph", "naUhradu", "bezDph", "splatnost", "subor"})
    for (const bool zostupne : {false, true})
      EXPECT_EQ(idcka(zoradPolozky(a, {stlpec, zostupne})), idcka(zoradPolozky(b, {stlpec, zostupne})))
          << stlpec << " " << zostupne;
  for (const char* hladane : {"s.r.o", "faktura 2", "zilina", "ö", "nic-take-nie-je"}) {
    Filter f;
    f.text = hladane;
    EXPECT_EQ(idcka(filtruj(a, f, "2024-06-01")), idcka(filtruj(b, f, "2024-06-01"))) << hladane;
  }

  // Dates compared as bytes order as the collation does; a date of another shape switches the whole
  // sort to collation keys.
  auto podlaKolacie = [&](std::vector<const Zaznam*> v) {
    // stable_sort keeps collection order among equal keys. The key is the collation key of the
    // issue date (empty when absent), then that of the number.
    std::stable_sort(v.begin(), v.end(), [](const Zaznam* x, const Zaznam* y) {
      auto kluc = [](const Zaznam* z) {
        const auto* d = z->doklad ? &*z->doklad : nullptr;
        return std::pair(klucTriedenia(d ? d->datumVystavenia.value_or("") : ""), klucTriedenia(d ? d->cislo : ""));
      };
      return kluc(x) < kluc(y);
    });
    return idcka(v);
  };
  EXPECT_EQ(idcka(zoradPolozky(a, {"datum", false})), podlaKolacie(a));
  auto podlaProtistrany = [&](std::vector<const Zaznam*> v) {
    std::stable_sort(v.begin(), v.end(), [](const Zaznam* x, const Zaznam* y) {
      auto kluc = [](const Zaznam* z) {
        // The counterparty's folded name is the key, empty when there is no counterparty, then the
        // number.
        const auto* p = protistrana(*z);
        return std::pair(klucTriedenia(p ? normalizuj(p->nazov.value_or("")) : ""),
                         klucTriedenia(z->doklad ? z->doklad->cislo : ""));
      };
      return kluc(x) < kluc(y);
    });
    return idcka(v);
  };
  EXPECT_EQ(idcka(zoradPolozky(a, {"odberatel", false})), podlaProtistrany(a));
  // Only in the copy, entries whose id is divisible by 4 get a "D.M.YYYY" date: id 8 gives
  // "1.9.2024". This forces the collation path for the whole sort.
  for (auto& z : naPoziadanie)
    if (z.doklad && z.id % 4 == 0) z.doklad->datumVystavenia = "1." + std::to_string(z.id % 12 + 1) + ".2024";
  EXPECT_EQ(idcka(zoradPolozky(b, {"datum", false})), podlaKolacie(b));
}

// Latin text is normalised through a table of single characters; a CJK character sends the whole text
// through ICU, so both routes meet on every character the table holds, next to ASCII.
TEST(Zbierka, NormalizaciaLatinkyAkoIcu) {
  // Writes every code point from 0x80 to 0x24F as its two-byte UTF-8 sequence: 0xE9 gives lead
  // byte 0xC3 and tail 0xA9. "Zx " is added after each seventh one, so ASCII case folding is
  // compared as well.
  std::string latinka = "Ab ";
  for (char32_t c = 0x80; c < 0x250; ++c) {
    latinka += static_cast<char>(0xC0 | (c >> 6));
    latinka += static_cast<char>(0x80 | (c & 0x3F));
    if (c % 7 == 0) latinka += "Zx ";
  }
  // U+4E00 sends the whole text through ICU; the result must equal the table path with the same
  // character appended unchanged.
  EXPECT_EQ(normalizuj(latinka + "\u4E00"), normalizuj(latinka) + "\u4E00");
  // Letters without a base letter are lowercased but not decomposed: Æ gives æ and Ǆ gives ǆ.
  EXPECT_EQ(normalizuj("Žltý KÔŇ Ærø Ǆ"), "zlty kon ærø ǆ");
}

// The kept view answers each edit from what changed (a narrower text from the last result, an
// earlier text from memory, a new order from its presorted walk, totals once per list); after every
// edit of the table it gives the same rows and the same sums as a full pass.
TEST(Zbierka, OdvodenyPohladAkoPlnyPrechod) {
  // Customer names chosen so that searches overlap and differ in case and diacritics.
  const char* mena[] = {"Alfa s.r.o.", "Beta a.s.", "Žilinská Beta", "alfa beta 12", "Gama 1", "Delta"};
  // A deque keeps the addresses of earlier entries valid when pridaj appends more.
  std::deque<Zaznam> polozky;
  std::vector<const Zaznam*> zbierka;
  // Builds varied entries from their index. About one in 29 has only an error and one in 13 has no
  // date. Some dates have another shape, about one in 19 lacks an amount, and some are in CZK,
  // credit notes or incomplete.
  auto pridaj = [&](std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
      const auto i = polozky.size();
      Zaznam z;
      z.id = i + 1;
      auto zdroj = std::make_shared<Zdroj>();
      zdroj->nazov = "f" + std::to_string(i % 37) + ".xml";
      z.zdroj = zdroj;
      if (i % 29 == 5) {
        z.chyba = "xml:zle";  // no document
      } else {
        Doklad d;
        d.format = i % 11 ? "ubl" : "cii";
        d.cislo = "FA " + std::to_string(i % 50) + "/" + std::to_string(i % 7);
        // For example, index 1 gives the date "2021-02-11".
        if (i % 13) d.datumVystavenia = "202" + std::to_string(i % 4) + "-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10);
        if (i % 31 == 3) d.datumVystavenia = "15.1.2023";  // not "YYYY-MM-DD"
        d.datumSplatnosti = "2024-0" + std::to_string(1 + i % 9) + "-01";
        d.odberatel.nazov = std::string(mena[i % 6]) + " " + std::to_string(i % 17);
        if (i % 5) d.odberatel.ico = std::to_string(10000000 + i % 23);
        d.druh = i % 9 == 4 ? "dobropis" : "faktura";
        d.mena = i % 8 == 1 ? "CZK" : "EUR";
        // Index 1 gives 7919 % 100000 / 1000 = 7.919; with thousandths, totals summed in another
        // order could differ in the last bits.
        if (i % 19) d.sumy.sDph = static_cast<double>((i * 7919) % 100000) / 1000.0;  // thousandths: rounding order matters
        d.sumy.bezDph = d.sumy.sDph ? Cislo(*d.sumy.sDph / 1.2) : std::nullopt;
        d.sumy.dph = d.sumy.sDph ? Cislo(*d.sumy.sDph - *d.sumy.bezDph) : std::nullopt;
        d.sumy.naUhradu = d.sumy.sDph;
        if (i % 41 == 7) d.neuplny = true;
        z.doklad = std::move(d);
      }
      // Nine entries in ten get stored keys; the tenth builds them on demand.
      if (i % 10) z.kluce = std::make_shared<const KluceZaznamu>(kluceZaznamu(z));  // the rest built on demand
      polozky.push_back(std::move(z));
      zbierka.push_back(&polozky.back());
    }
  };
  pridaj(400);

  struct Uprava {
    const char* co;  // "text", "zorad", a filter field, or "pridaj" (entries loaded meanwhile)
    const char* hodnota;
  };
  // The edits type and delete letter by letter, paste text, change filters between keystrokes and
  // click columns, some twice in a row. They also append entries in the middle of the session.
  const Uprava upravy[] = {
      {"text", "a"}, {"text", "al"}, {"text", "alf"}, {"text", "alfa"}, {"text", "alfa "}, {"text", "alfa b"},
      {"text", "alfa be"}, {"text", "alfa b"}, {"text", "alfa "}, {"text", "alf"}, {"text", "a"}, {"text", ""},
      {"text", "beta 1"},                                        // pasted
      {"text", "beta 12"}, {"text", "zil"}, {"text", "ŽIL beta"}, {"text", "bet"},
      {"rok", "2022"},                                           // a filter changed mid-word
      {"text", "beta"}, {"zorad", "odberatel"}, {"text", "beta 1"}, {"zorad", "sDph"}, {"zorad", "sDph"},
      {"pridaj", "150"}, {"text", "beta 12"}, {"text", "beta 1"}, {"rok", ""}, {"text", "beta"},
      {"zorad", "datum"}, {"stav", "chyby"}, {"text", "f1"}, {"stav", ""}, {"druh", "dobropis"}, {"text", ""},
      {"zorad", "cislo"}, {"zorad", "cislo"}, {"zorad", "odberatel"}, {"zorad", "odberatel"}, {"zorad", "cislo"},
      {"pridaj", "60"}, {"druh", ""}, {"zorad", "splatnost"}, {"text", "gama 1"}, {"text", "gama 16"},
      {"zorad", "subor"}, {"text", "nic take"}, {"text", "a"}, {"sumaOd", "50"}, {"zorad", "naUhradu"}, {"text", "12"},
  };
  OdvodenyPohlad pohlad;
  Filter f;
  Zoradenie zor;
  // After each edit, the kept view must equal the full pass exactly, with both rows and
  // per-currency sums compared as exact doubles.
  for (const auto& u : upravy) {
    const std::string co = u.co, hodnota = u.hodnota;
    if (co == "text") f.text = hodnota;
    else if (co == "zorad") zor = klikNaStlpec(zor, hodnota);
    else if (co == "pridaj") pridaj(std::stoul(hodnota));
    else if (co == "rok") f.rok = hodnota.empty() ? std::nullopt : std::optional(hodnota);
    else if (co == "stav") f.stav = hodnota.empty() ? std::nullopt : std::optional(hodnota);
    else if (co == "druh") f.druh = hodnota.empty() ? std::nullopt : std::optional(hodnota);
    else if (co == "sumaOd") f.sumaOd = std::stod(hodnota);
    // The full pass is filtruj followed by zoradPolozky, with the same "today" as the kept view.
    const auto plny = zoradPolozky(filtruj(zbierka, f, "2024-05-01"), zor);
    const auto& kept = pohlad.zobrazene(zbierka, f, zor, "2024-05-01");
    // Names the edit and the resulting state, for the failure message.
    const std::string krok = co + "=" + hodnota + " (text \"" + f.text + "\", " + zor.stlpec + ")";
    ASSERT_EQ(kept, plny) << krok;
    const auto sucty = spocitajSucty(plny);
    const auto& kepteSucty = pohlad.sucty();
    ASSERT_EQ(kepteSucty.size(), sucty.size()) << krok;
    for (std::size_t i = 0; i < sucty.size(); ++i) {
      EXPECT_EQ(kepteSucty[i].first, sucty[i].first) << krok;
      EXPECT_EQ(kepteSucty[i].second.pocet, sucty[i].second.pocet) << krok;
      EXPECT_EQ(kepteSucty[i].second.bezDph, sucty[i].second.bezDph) << krok;
      EXPECT_EQ(kepteSucty[i].second.dph, sucty[i].second.dph) << krok;
      EXPECT_EQ(kepteSucty[i].second.sDph, sucty[i].second.sDph) << krok;
    }
  }
  // Emptied and loaded again (the session's "clear"): nothing of the old collection is kept.
  pohlad.resetuj();
  polozky.clear();
  zbierka.clear();
  // The new entries reuse ids 1 to 30 and the file names of the old ones, so any result kept from
  // before the reset would show up as a mismatch.
  pridaj(30);
  f = Filter{};
  f.text = "alfa";
  EXPECT_EQ(pohlad.zobrazene(zbierka, f, zor, "2024-05-01"), zoradPolozky(filtruj(zbierka, f, "2024-05-01"), zor));
}
