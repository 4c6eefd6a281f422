// The shell's state rules and the list's cells, on entries read from small invoices.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/akcie.h"
#include "app/faktury.h"
#include "app/html_pomoc.h"
#include "app/pohlady/pohlady.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace kvadrel;
using namespace kvadrel::app;

struct Zbierka {
  Nacitavac nacitavac{"2026-11-01"};
  Stav stav;
  NastaveniaRelacie nastavenia;
  Zbierka() { stav.dnes = "2026-11-01"; }

  std::vector<Zaznam> citaj(const std::string& nazov, const std::string& bajty) {
    return nacitavac.citajSubor(bajty, Vstup::zBajtov(nazov, bajty));
  }
  // Loads files the way a load does: all at once, then the view is chosen.
  void nacitaj(const std::vector<std::pair<std::string, std::string>>& subory) {
    Nacitane n;
    for (const auto& [nazov, bajty] : subory)
      for (auto& z : citaj(nazov, bajty)) n.polozky.push_back(std::move(z));
    pripojNacitane(stav, std::move(n));
  }
  Odpoved prikaz(std::string_view meno, const Json& a = Json::object()) {
    Kontext k{stav, nastavenia, {}, {}, {}};
    return vykonajPrikaz(k, meno, a);
  }
  Odpoved akcia(const std::string& meno, const Json& hodnota = nullptr) {
    Json a = {{"akcia", meno}};
    if (!hodnota.is_null()) a["hodnota"] = hodnota;
    return prikaz("akcia", a);
  }
  std::uint64_t id(std::size_t i) const { return stav.zbierka.at(i)->id; }
};

TEST(Stav, PohladPoNacitani) {
  // One entry opens its detail (a document on its page, an empty file on the tree).
  for (const auto& [bajty, tab] : {std::pair{test::faktura(), "doklad"}, std::pair{std::string(), "strom"}}) {
    Zbierka z;
    z.nacitaj({{"a.xml", bajty}});
    EXPECT_EQ(z.stav.pohlad, "detail");
    EXPECT_EQ(z.stav.detailTab, tab);
    EXPECT_EQ(z.stav.detailId, z.id(0));
  }
  // One new entry while the detail shows replaces the detail's entry and keeps the tab.
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura()}});
  z.stav.detailTab = "surove";
  z.nacitaj({{"b.xml", test::faktura({.cislo = "B2"})}});
  EXPECT_EQ(z.stav.pohlad, "detail");
  EXPECT_EQ(z.stav.detailId, z.id(1));
  EXPECT_EQ(z.stav.detailTab, "surove");
  // Two new entries show the list; a load that adds nothing changes nothing.
  z.nacitaj({{"c.xml", test::faktura({.cislo = "C3"})}, {"d.xml", test::faktura({.cislo = "D4"})}});
  EXPECT_EQ(z.stav.pohlad, "zoznam");
  z.stav.pohlad = "prehlad";
  z.nacitaj({});
  EXPECT_EQ(z.stav.pohlad, "prehlad");
}

TEST(Stav, KrokovanieNaKoncochASkrytyZaznam) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura({.cislo = "A1", .datum = "2026-10-03"})},
             {"b.xml", ""},
             {"c.xml", test::faktura({.cislo = "C3", .datum = "2026-10-01"})}});
  // Sorted by issue date descending: A1, C3, then the empty file (no date).
  const auto& zobr = z.stav.zobrazene();
  ASSERT_EQ(zobr.size(), 3u);
  z.akcia("detail", std::to_string(zobr[0]->id));
  EXPECT_EQ(z.stav.predosly, "zoznam");
  z.prikaz("kluc", {{"kluc", "ArrowLeft"}});  // the first has no previous
  EXPECT_EQ(z.stav.detailId, zobr[0]->id);
  z.akcia("dalsi", "1");
  z.akcia("dalsi", 1);
  // Stepping onto an entry without a document while on the document tab shows its tree.
  EXPECT_EQ(z.stav.detailId, zobr[2]->id);
  EXPECT_EQ(z.stav.detailTab, "strom");
  z.prikaz("kluc", {{"kluc", "ArrowRight"}});  // past the end: nothing
  EXPECT_EQ(z.stav.detailId, zobr[2]->id);

  // A filter hiding the shown entry: no position, both steps disabled, the keys do nothing.
  const auto skryty = z.stav.detailId;
  z.prikaz("filter", {{"pole", "text"}, {"hodnota", "C3"}});
  z.prikaz("kluc", {{"kluc", "ArrowLeft"}});
  EXPECT_EQ(z.stav.detailId, skryty);
  test::HtmlDok h(detail(z.stav).text());
  EXPECT_EQ(h.pocet("//button[@data-akcia='dalsi'][@disabled]"), 2u);
  EXPECT_EQ(h.pocet("//*[contains(@class,'pozicia')]"), 0u);
}

TEST(Stav, SpatAEscape) {
  Zbierka jeden;
  jeden.nacitaj({{"a.xml", test::faktura()}});
  jeden.prikaz("kluc", {{"kluc", "Escape"}});  // one entry: Escape stays in the detail
  EXPECT_EQ(jeden.stav.pohlad, "detail");
  test::HtmlDok h(celaStranka(jeden.stav, jeden.nastavenia).text());
  EXPECT_EQ(h.pocet("//header//nav"), 0u);  // no view tabs with one entry

  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura()}, {"b.xml", test::faktura({.cislo = "B2"})}});
  z.akcia("pohlad", "prehlad");
  z.akcia("detail", std::to_string(z.id(1)));
  EXPECT_EQ(z.stav.predosly, "prehlad");
  z.akcia("spat");
  EXPECT_EQ(z.stav.pohlad, "prehlad");
  z.akcia("detail", std::to_string(z.id(1)));
  // An open dialog takes Escape first.
  z.akcia("o-programe");
  const auto zavri = z.prikaz("kluc", {{"kluc", "Escape"}});
  ASSERT_EQ(zavri.efekty.size(), 1u);
  EXPECT_EQ(zavri.efekty[0]["typ"], "zavriDialog");
  EXPECT_EQ(z.stav.pohlad, "detail");
  z.prikaz("kluc", {{"kluc", "Escape"}});
  EXPECT_EQ(z.stav.pohlad, "zoznam");
}

TEST(Stav, VyberAleboZobrazenePoradie) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura({.cislo = "A1", .datum = "2026-10-01"})},
             {"b.xml", test::faktura({.cislo = "B2", .datum = "2026-10-02"})},
             {"c.xml", test::faktura({.cislo = "C3", .datum = "2026-10-03"})},
             {"d.xml", test::faktura({.cislo = "D4", .datum = "2026-10-04"})}});
  auto cisla = [&] {
    std::vector<std::string> r;
    for (const auto* x : z.stav.vyberAleboZobrazene()) r.push_back(x->doklad->cislo);
    return r;
  };
  EXPECT_EQ(cisla(), (std::vector<std::string>{"D4", "C3", "B2", "A1"}));  // nothing selected: all shown
  for (std::size_t i : {0u, 1u, 3u}) z.akcia("vyber", std::to_string(z.id(i)));
  z.prikaz("filter", {{"pole", "od"}, {"hodnota", "2026-10-02"}});  // hides A1
  // Shown selected in shown order, then hidden selected in collection order.
  EXPECT_EQ(cisla(), (std::vector<std::string>{"D4", "B2", "A1"}));
  // Clearing the collection empties the selection but keeps filters other than direction and integrity.
  z.stav.filter.smer = "prijate";
  z.akcia("vymazat");
  EXPECT_TRUE(z.stav.vybrane.empty());
  EXPECT_EQ(z.stav.filter.od, "2026-10-02");
  EXPECT_FALSE(z.stav.filter.smer);
  EXPECT_EQ(z.stav.pohlad, "uvod");
}

TEST(Stav, PrepnutieJazykaZahodiAdresar) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura()}, {"b.xml", test::faktura({.cislo = "B2"})}});
  z.akcia("pohlad", "adresar");
  EXPECT_EQ(z.stav.adresarFiriem().size(), 1u);
  ASSERT_TRUE(z.stav.adresar);
  const auto o = z.akcia("jazyk");
  EXPECT_EQ(z.stav.jazyk, Jazyk::en);
  ASSERT_EQ(o.efekty.size(), 1u);
  EXPECT_EQ(o.efekty[0]["kluc"], "kvd.jazyk");
  EXPECT_EQ(o.efekty[0]["hodnota"], "en");
  // The directory rebuilt in English shows English role names.
  test::HtmlDok h(o.html.at(0).second.text());
  EXPECT_EQ(h.prvy("//table[contains(@class,'adresar-tabulka')]//tbody/tr/td[last()]"), preklad(Jazyk::en, "rola.odberatel"));
  EXPECT_NE(preklad(Jazyk::en, "rola.odberatel"), preklad(Jazyk::sk, "rola.odberatel"));
}

// A filter change that keeps the number of shown entries and the first one still rebuilds the directory.
TEST(Stav, AdresarSledujeCeleZobrazene) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura({.cislo = "A1", .datum = "2026-10-15", .odberatel = "Alfa Beta Gama a.s."})},
             {"b.xml", test::faktura({.cislo = "B2", .datum = "2026-10-10", .sDph = "1000.00", .odberatel = "Beta a.s."})},
             {"c.xml", test::faktura({.cislo = "C3", .datum = "2026-10-05", .sDph = "500.00", .odberatel = "Gama a.s."})}});
  const auto obrat = [&](const char* text) {
    z.stav.filter.text = text;
    EXPECT_EQ(z.stav.zobrazene().size(), 2u);
    EXPECT_EQ(z.stav.zobrazene().front()->doklad->cislo, "A1");
    const auto& firmy = z.stav.adresarFiriem();
    return firmy.size() == 1 ? firmy.front().obrat : -1.0;
  };
  EXPECT_DOUBLE_EQ(obrat("Beta"), 2702.29);
  EXPECT_DOUBLE_EQ(obrat("Gama"), 2202.29);
}

TEST(Stav, StavovyStitok) {
  Zbierka z;
  struct Pripad {
    std::string nazov, bajty, text, trieda;
  };
  std::string chybaSuctu = test::faktura({.sDph = "99.00"});
  for (const auto& p : {Pripad{"prazdny.xml", "", "0 B", "chyba"},
                        Pripad{"zly.xml", "<Invoice><a></Invoice>", "XML", "chyba"},
                        Pripad{"Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", "", "0 B", "varovanie"},
                        Pripad{"ok.xml", test::faktura(), "✓", "ok"}}) {
    const auto zaznamy = z.citaj(p.nazov, p.bajty);
    ASSERT_EQ(zaznamy.size(), 1u);
    test::HtmlDok h(stavovyStitok(Jazyk::sk, zaznamy[0]).text());
    EXPECT_EQ(h.prvy("//span[contains(@class,'stitok')]"), p.text) << p.nazov;
    EXPECT_EQ(h.prvy("//span[contains(@class,'stitok')]/@class"), "stitok " + p.trieda) << p.nazov;
  }
  // Error findings are counted; a backup entry with an integrity problem adds "SHA" with its reason.
  auto zaznamy = z.citaj("chyba.xml", chybaSuctu);
  const auto chyb = std::count_if(zaznamy[0].upozornenia.begin(), zaznamy[0].upozornenia.end(),
                                  [](const Upozornenie& u) { return u.uroven == Uroven::chyba; });
  ASSERT_GT(chyb, 0);
  ZalohaDokladu zmena;
  zmena.smer = "prijate";
  zmena.integrita = "zmena";
  zaznamy[0].zaloha = zmena;
  test::HtmlDok h(stavovyStitok(Jazyk::en, zaznamy[0]).text());
  EXPECT_EQ(h.vsetky("//span[contains(@class,'stitok')]"), (std::vector<std::string>{std::to_string(chyb), "SHA"}));
  EXPECT_EQ(h.prvy("//span[.='SHA']/@title"), preklad(Jazyk::en, "zaloha.integrita.zmena"));
  ZalohaDokladu pdf;
  pdf.integrita = "ok";
  pdf.pdf = ZalohaDokladu::Pdf{"a.pdf", "chyba"};
  zaznamy[0].zaloha = pdf;
  EXPECT_EQ(test::HtmlDok(stavovyStitok(Jazyk::sk, zaznamy[0]).text()).prvy("//span[.='SHA']/@title"),
            preklad(Jazyk::sk, "zaloha.integrita.pdf"));
}

TEST(Stav, RiadokDobropisuAEscapovanie) {
  Zbierka z;
  z.nacitaj({{"kladny.xml", test::faktura({.cislo = "K1", .typ = "381"})},
             {"zaporny.xml", test::faktura({.cislo = "Z2", .typ = "381", .sDph = "-1702.29"})},
             {"zly.xml", test::faktura({.cislo = "X3", .odberatel = "&lt;img src=x onerror=alert(1)&gt;"})}});
  auto suma = [&](std::size_t i) { return test::HtmlDok(riadok(z.stav, *z.stav.zbierka[i]).text()).prvy("//span[contains(@class,'b-s')]"); };
  EXPECT_TRUE(suma(0).starts_with("−")) << suma(0);  // a credit note with a positive total
  EXPECT_TRUE(suma(1).starts_with("-")) << suma(1);  // already negative: no extra sign
  EXPECT_FALSE(suma(1).starts_with("−"));
  test::HtmlDok h(riadok(z.stav, *z.stav.zbierka[2]).text());
  EXPECT_EQ(h.pocet("//img"), 0u);
  EXPECT_EQ(h.prvy("//span[contains(@class,'firma-meno')]"), "<img src=x onerror=alert(1)>");
  EXPECT_EQ(h.prvy("//span[contains(@class,'firma-meno')]/@title"), "<img src=x onerror=alert(1)>");
  // The kind tag of a credit note.
  EXPECT_EQ(test::HtmlDok(riadok(z.stav, *z.stav.zbierka[0]).text()).prvy("//span[@class='b-cislo']/span[@class='stitok']"),
            preklad(Jazyk::sk, "druh.dobropis"));
}

// A document inside a Peppol envelope whose header names the sender, receiver and creation time.
std::string sbdh(const std::string& dokument) {
  return "<StandardBusinessDocument xmlns=\"http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader\">"
         "<StandardBusinessDocumentHeader><Sender><Identifier Authority=\"iso6523-actorid-upis\">0245:2020123456</Identifier></Sender>"
         "<Receiver><Identifier>0245:2021987654</Identifier></Receiver>"
         "<DocumentIdentification><CreationDateAndTime>2026-12-01T10:15:30Z</CreationDateAndTime></DocumentIdentification>"
         "<BusinessScope><Scope><Type>COUNTRY_C1</Type><InstanceIdentifier>CZ</InstanceIdentifier></Scope></BusinessScope>"
         "</StandardBusinessDocumentHeader>" + dokument + "</StandardBusinessDocument>";
}

// The file card names the envelope and shows its header; the invoice inside shows as usual.
TEST(Stav, KartaSuboruUkazeObalkuPeppol) {
  auto xml = test::faktura();
  if (xml.starts_with("<?xml")) xml.erase(0, xml.find("?>") + 2);
  for (const auto jazyk : {Jazyk::sk, Jazyk::en}) {
    Zbierka z;
    z.stav.jazyk = jazyk;
    z.nacitaj({{"sbdh.xml", sbdh(xml)}});
    ASSERT_EQ(z.stav.detailTab, "doklad");
    test::HtmlDok h(detail(z.stav).text());
    auto hodnota = [&](std::string_view kluc) {
      return h.prvy("//aside//div[@class='kv'][span[@class='k']='" + preklad(jazyk, kluc) + "']/span[2]");
    };
    EXPECT_EQ(hodnota("extra.obalka"), "Peppol SBDH");
    EXPECT_EQ(hodnota("sbdh.odosielatel"), "0245:2020123456 iso6523-actorid-upis");
    EXPECT_EQ(hodnota("sbdh.prijemca"), "0245:2021987654");
    EXPECT_EQ(hodnota("sbdh.vytvorena"), jazyk == Jazyk::sk ? "1. 12. 2026 10:15:30Z" : "01/12/2026 10:15:30Z");
    EXPECT_EQ(hodnota("sbdh.krajina"), jazyk == Jazyk::sk ? "Česko" : "Czechia");
    EXPECT_EQ(h.pocet("//div[@class='kv'][span[@class='k']='" + preklad(jazyk, "sbdh.proces") + "']"), 0u);  // absent: no row
  }
}

TEST(Stav, DetailZaznamovBezDokladu) {
  struct Pripad {
    std::string nazov, bajty;
    std::vector<std::string> taby;  // the tabs offered, in order
    std::string tab, hlaska;        // the tab it opens on; the start of the notice
  };
  const Pripad pripady[] = {
      {"prazdny.xml", "", {"strom"}, "strom", preklad(Jazyk::sk, "prazdnySubor")},
      {"zly.xml", "<a><b></a>", {"strom", "surove"}, "strom", preklad(Jazyk::sk, "chybaXml", {{"e", "mismatched tag"}})},
      {"iny.xml", "<cennik><polozka/></cennik>", {"strom", "surove"}, "strom", preklad(Jazyk::sk, "neznamyFormat", {{"koren", "cennik"}})},
      {"Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", "", {"doklad", "kontrola"}, "doklad", ""},
      {"sbdh.xml", sbdh("<Order xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Order-2\"/>"), {"strom", "surove"}, "strom",
       preklad(Jazyk::sk, "obalka.inyDoklad", {{"e", "Order"}})},
  };
  for (const auto& p : pripady) {
    Zbierka z;
    z.nacitaj({{p.nazov, p.bajty}});
    EXPECT_EQ(z.stav.detailTab, p.tab) << p.nazov;
    test::HtmlDok h(detail(z.stav).text());
    EXPECT_EQ(h.vsetky("//button[@data-akcia='detail-tab'][not(ancestor::aside)]/@data-hodnota"), p.taby) << p.nazov;
    EXPECT_TRUE(h.prvy("//p[@class='hlaska']").starts_with(p.hlaska)) << p.nazov << ": " << h.prvy("//p[@class='hlaska']");
    if (p.hlaska.empty()) {
      EXPECT_EQ(h.pocet("//p[@class='hlaska']"), 0u);
    }
    // The tree shows for text that parses.
    EXPECT_EQ(h.pocet("//div[@class='strom']"), p.nazov == "iny.xml" || p.nazov == "sbdh.xml" ? 1u : 0u) << p.nazov;
  }
}

TEST(Stav, BocnaKartaUkazePrvych12Zisteni) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura()}});
  auto& zaznam = z.stav.polozky.front();
  zaznam.upozornenia.assign(15, Upozornenie{Uroven::varovanie, "poSplatnosti", "", {{"datum", std::string("2026-10-29")}}, {}});
  test::HtmlDok h(detail(z.stav).text());
  EXPECT_EQ(h.pocet("//aside[@class='bocny-panel']//ul[@class='kontroly']/li"), 12u);
  EXPECT_EQ(h.prvy("//aside//button[@data-akcia='detail-tab']"), "… 15");
  EXPECT_EQ(h.prvy("//aside//button[@data-akcia='detail-tab']/@data-hodnota"), "kontrola");
  z.akcia("detail-tab", "kontrola");
  test::HtmlDok k(detail(z.stav).text());
  EXPECT_EQ(k.pocet("//aside[@class='bocny-panel']//ul[@class='kontroly']"), 0u);  // no side card on the checks tab
  EXPECT_EQ(k.pocet("//div[@class='detail-hlavna']//ul[@class='kontroly']/li"), 15u);
}

TEST(Stav, FiltrePrehladAZoradenie) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura({.cislo = "A1", .datum = "2025-03-10"})},
             {"b.xml", test::faktura({.cislo = "B2", .datum = "2026-03-10"})},
             {"c.xml", test::faktura({.cislo = "C3", .datum = "2026-04-02", .sDph = "10.00"})}});
  auto cisla = [&] {
    std::vector<std::string> r;
    for (const auto* x : z.stav.zobrazene()) r.push_back(x->doklad->cislo);
    return r;
  };
  // A month row sets year and month; a new year removes the month; an empty value removes the field.
  z.akcia("prehlad-filter", "mesiac:2026-03");
  EXPECT_EQ(z.stav.pohlad, "zoznam");
  EXPECT_EQ(cisla(), std::vector<std::string>{"B2"});
  z.prikaz("filter", {{"pole", "rok"}, {"hodnota", "2026"}});
  EXPECT_FALSE(z.stav.filter.mesiac);
  EXPECT_EQ(cisla(), (std::vector<std::string>{"C3", "B2"}));
  z.prikaz("filter", {{"pole", "rok"}, {"hodnota", ""}});
  EXPECT_FALSE(z.stav.filter.rok);
  // Amounts are numbers; text that is not one removes the field.
  z.prikaz("filter", {{"pole", "sumaDo"}, {"hodnota", "100"}});
  EXPECT_EQ(cisla(), std::vector<std::string>{"C3"});
  z.prikaz("filter", {{"pole", "sumaDo"}, {"hodnota", "abc"}});
  EXPECT_FALSE(z.stav.filter.sumaDo);
  EXPECT_TRUE(z.prikaz("filter", {{"pole", "nezname"}, {"hodnota", "1"}}).chyba);

  // The sort indicator follows header clicks; the panel keeps the chosen values.
  z.akcia("zorad", "cislo");
  EXPECT_EQ(cisla(), (std::vector<std::string>{"A1", "B2", "C3"}));
  z.prikaz("filter", {{"pole", "rok"}, {"hodnota", "2026"}});
  test::HtmlDok h(zoznam(z.stav).text());
  EXPECT_EQ(h.prvy("//button[@data-akcia='zorad'][@aria-sort]/@data-hodnota"), "cislo");
  EXPECT_EQ(h.prvy("//button[@data-akcia='zorad'][@aria-sort]/@aria-sort"), "ascending");
  EXPECT_TRUE(h.prvy("//button[@aria-sort]").ends_with(" ▴")) << h.prvy("//button[@aria-sort]");
  z.akcia("zorad", "cislo");
  EXPECT_TRUE(test::HtmlDok(zoznam(z.stav).text()).prvy("//button[@aria-sort='descending']").ends_with(" ▾"));
  z.akcia("zorad", "cislo");
  EXPECT_EQ(h.prvy("//select[@name='rok']/option[@selected]/@value"), "2026");
  EXPECT_EQ(h.pocet("//select[@name='mesiac'][@disabled]"), 0u);
  EXPECT_EQ(h.vsetky("//select[@name='rok']/option/@value"), (std::vector<std::string>{"", "2026", "2025"}));
  // Resetting keeps nothing but an empty search text.
  z.akcia("filtre-zrus");
  EXPECT_EQ(z.stav.filter, Filter{});
}

}  // namespace

// The second level of checks, turned on and off for the session: every entry is judged anew, the
// checks tab shows the level under its own heading, the status filter keeps the entries that pass.
TEST(Stav, UrovenPravidielPreRelaciu) {
  Zbierka z;
  z.nacitaj({{"a.xml", test::faktura({.cislo = "A1"})}, {"c.xml", test::faktura({.cislo = "C3", .sDph = "10.00"})}});
  auto nalezy = [&](std::size_t i) {
    std::vector<std::string> r;
    for (const auto& u : z.stav.zbierka.at(i)->upozornenia)
      if (!u.sada.empty()) r.push_back(u.kod);
    return r;
  };
  EXPECT_TRUE(nalezy(0).empty());
  z.akcia("detail", std::to_string(z.id(1)));
  z.akcia("detail-tab", "kontrola");
  {
    test::HtmlDok h(detail(z.stav).text());
    EXPECT_EQ(h.pocet("//section[contains(@class,'pravidla')]//button[@data-akcia='pravidla']"), 3u);
    EXPECT_EQ(h.prvy("//section[contains(@class,'pravidla')]//button[@aria-pressed='true']/@data-hodnota"), "");
    EXPECT_EQ(h.pocet("//section[contains(@class,'pravidla')]//ul[@class='kontroly']"), 0u);
  }
  z.akcia("pravidla", "en16931");
  EXPECT_EQ(z.stav.pravidla, SadaPravidiel::en16931);
  for (const auto* x : z.stav.zbierka) EXPECT_EQ(x->pravidla, SadaPravidiel::en16931);
  // The altered total breaks the VAT sum rule; the sample itself passes.
  const auto c = nalezy(1);
  EXPECT_NE(std::find(c.begin(), c.end(), "BR-CO-15"), c.end());
  EXPECT_TRUE(nalezy(0).empty()) << nalezy(0).size();
  {
    test::HtmlDok h(detail(z.stav).text());
    EXPECT_EQ(h.prvy("//section[contains(@class,'pravidla')]//button[@aria-pressed='true']/@data-hodnota"), "en16931");
    EXPECT_EQ(h.pocet("//section[contains(@class,'pravidla')]/p[contains(@class,'chyba')]"), 1u);
    EXPECT_GE(h.pocet("//section[contains(@class,'pravidla')]//ul[@class='kontroly']/li"), 1u);
  }
  z.prikaz("filter", {{"pole", "stav"}, {"hodnota", "pravidla"}});
  ASSERT_EQ(z.stav.zobrazene().size(), 1u);
  EXPECT_EQ(z.stav.zobrazene().front()->doklad->cislo, "A1");
  // Off again: the level's findings go, the filter on it too; an unknown set is refused.
  z.akcia("pravidla", "");
  EXPECT_TRUE(nalezy(1).empty());
  EXPECT_FALSE(z.stav.filter.stav);
  EXPECT_EQ(z.stav.zobrazene().size(), 2u);
  EXPECT_TRUE(z.akcia("pravidla", "xyz").chyba);
}

// An uploaded file is read again (sorted copies) from its entry's kept copy, not from the upload,
// and gives the same bytes, whatever the encoding; a file inside a container keeps its own input.
TEST(Stav, NahranySuborSaCitaZoZachovanejKopie) {
  if (!std::filesystem::is_directory(KVADREL_CORPUS)) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  std::vector<Vstup> vstupy;
  std::map<std::string, std::string> povodne;
  for (const auto& e : std::filesystem::recursive_directory_iterator(KVADREL_CORPUS)) {
    if (!e.is_regular_file()) continue;
    const auto nazov = e.path().lexically_relative(KVADREL_CORPUS).string();
    std::ifstream subor(e.path(), std::ios::binary);
    std::stringstream citane;
    citane << subor.rdbuf();
    auto bajty = citane.str();
    povodne[nazov] = bajty;
    auto v = Vstup::zBajtov(e.path().filename().string(), std::move(bajty));
    v.relativna = nazov;
    vstupy.push_back(std::move(v));
  }
  Nacitavac n("2026-11-01");
  const auto r = pridajVstupy(n, std::move(vstupy));
  ASSERT_GT(r.vstupy.size(), 20u);
  std::size_t porovnanych = 0;
  for (const auto& [id, v] : r.vstupy) {
    const auto p = v.nacitaj();
    ASSERT_TRUE(p.ok()) << v.nazov;
    const auto it = povodne.find(v.relativna.value_or(""));
    if (it == povodne.end()) continue;  // a file inside a ZIP container
    EXPECT_EQ(*p.bajty, it->second) << *v.relativna;
    ++porovnanych;
  }
  EXPECT_GT(porovnanych, 20u);
}
