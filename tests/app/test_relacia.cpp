// The session as every front end drives it: commands in, answer JSON out, HTML checked by parsing it.
#include <algorithm>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <mutex>

#include "app/faktury.h"
#include "app/html_pomoc.h"
#include "app/relacia_pomoc.h"
#include "pomocky.h"
#include "subory/vstupy.h"

namespace {

using Json = nlohmann::json;
using kvadrel::app::Relacia;

kvadrel::app::NastaveniaRelacie nastavenia() {
  kvadrel::app::NastaveniaRelacie n;
  n.webSk = "https://kvadrel.example/sk";
  n.webEn = "https://kvadrel.example/en";
  n.dnes = "2026-11-01";
  return n;
}

using kvadrel::test::akcia;
using kvadrel::test::prikaz;
test::HtmlDok app(const Json& odpoved) { return test::HtmlDok(odpoved["html"].value("app", "")); }

TEST(Relacia, ZaciatokUkazeUvodAJazykPodlaNastavenia) {
  struct Pripad {
    Json jazyk;
    std::string prehliadac, ocakavany;
  };
  for (const auto& p : {Pripad{"de", "en-GB", "sk"}, Pripad{nullptr, "cs-CZ", "sk"}, Pripad{nullptr, "en-US", "en"},
                        Pripad{"en", "sk", "en"}}) {
    Relacia r(nastavenia());
    const auto o = prikaz(r, "zaciatok", {{"jazyk", p.jazyk}, {"jazykPrehliadaca", p.prehliadac}, {"tema", "fialova"}});
    EXPECT_EQ(o["stav"]["jazyk"], p.ocakavany) << p.prehliadac;
    EXPECT_EQ(o["stav"]["pohlad"], "uvod");
    EXPECT_TRUE(o["stav"]["tema"].is_null());  // an unknown stored theme is ignored
    const auto h = app(o);
    EXPECT_EQ(h.pocet("//*[@id='drop']//button[@data-akcia='ukazka']"), 1u);
    EXPECT_EQ(h.pocet("//header[@class='lista']//nav"), 0u);
    EXPECT_EQ(h.pocet("//button[@data-akcia='vymazat']"), 0u);
    EXPECT_EQ(h.prvy("//footer[@class='pata']//a[@data-akcia='web']/@href"),
              p.ocakavany == "sk" ? "https://kvadrel.example/sk" : "https://kvadrel.example/en");
    EXPECT_TRUE(h.prvy("//footer[@class='pata']//a[@data-akcia='web']").ends_with(" · kvadrel.example"));
  }
}

TEST(Relacia, UkazkaOtvoriDetailBezKrokovania) {
  Relacia r(nastavenia());
  prikaz(r, "zaciatok", {{"jazyk", "sk"}});
  const auto o = akcia(r, "ukazka");
  EXPECT_EQ(o["stav"]["pohlad"], "detail");
  EXPECT_EQ(o["stav"]["polozky"], 1);
  const auto h = app(o);
  EXPECT_EQ(h.pocet("//button[@data-akcia='spat']"), 0u);
  EXPECT_EQ(h.pocet("//button[@data-akcia='dalsi']"), 0u);
  EXPECT_EQ(h.pocet("//button[@data-akcia='detail-tab' and contains(@class,'aktivna')][@data-hodnota='doklad']"), 1u);
  EXPECT_EQ(h.pocet("//article[contains(@class,'papier')]"), 1u);
  EXPECT_EQ(h.pocet("//button[@data-akcia='pdf-jeden']"), 1u);

  // The sample again while its detail shows: a second entry with another id becomes the detail's
  // entry, now with stepping and the view tabs.
  const auto dve = akcia(r, "ukazka");
  EXPECT_EQ(dve["stav"]["pohlad"], "detail");
  EXPECT_EQ(dve["stav"]["polozky"], 2);
  const auto stav = prikaz(r, "stav")["data"];
  ASSERT_EQ(stav["polozky"].size(), 2u);
  EXPECT_NE(stav["polozky"][0]["id"], stav["polozky"][1]["id"]);
  EXPECT_EQ(stav["detailId"], stav["polozky"][1]["id"]);
  EXPECT_EQ(app(dve).vsetky("//header//nav/button/@data-hodnota"), (std::vector<std::string>{"zoznam", "prehlad", "adresar"}));
  EXPECT_EQ(app(dve).pocet("//button[@data-akcia='dalsi']"), 2u);
}

// Collects the session's events.
struct Udalosti {
  std::mutex m;
  std::vector<Json> zoznam;
  void pripoj(Relacia& r) {
    r.nastavOdber([this](std::string u) {
      std::lock_guard l(m);
      zoznam.push_back(Json::parse(u));
    });
  }
  std::vector<Json> typu(const std::string& typ) {
    std::lock_guard l(m);
    std::vector<Json> r;
    for (const auto& u : zoznam)
      if (u["udalost"] == typ) r.push_back(u);
    return r;
  }
};

TEST(Relacia, NahrateSuboryVDavkachSPriebehom) {
  Relacia r(nastavenia());
  prikaz(r, "zaciatok", {{"jazyk", "en"}});
  Udalosti u;
  std::vector<kvadrel::app::NahranySubor> subory;
  for (int i = 0; i < 130; ++i)
    subory.push_back({"f" + std::to_string(i) + ".xml", "priecinok/f" + std::to_string(i) + ".xml",
                      test::faktura({.cislo = "F" + std::to_string(i)})});
  const auto hned = Json::parse(r.pridajSubory(std::move(subory)));
  // The answer shows the progress block on the start frame at once.
  EXPECT_EQ(app(hned).pocet("//*[@id='priebeh'][@role='status']"), 1u);
  EXPECT_TRUE(hned["stav"]["nacitava"].get<bool>());
  u.pripoj(r);  // events sent before the sink existed are delivered to it
  r.pockaj();

  std::vector<int> kroky;
  for (const auto& p : u.typu("priebeh")) {
    kroky.push_back(p["n"]);
    EXPECT_EQ(p["spolu"], 130);
  }
  // A late subscriber gets the latest progress; an early one every batch: 0, 60, 120, 130.
  ASSERT_FALSE(kroky.empty());
  EXPECT_EQ(kroky.back(), 130);
  EXPECT_EQ(test::HtmlDok(u.typu("priebeh").back()["html"]).prvy("//*[@id='priebeh']/div[1]"), "Loading 130 of 130…");
  const auto hotove = u.typu("nacitane");
  ASSERT_EQ(hotove.size(), 1u);
  EXPECT_EQ(hotove[0]["stav"]["pohlad"], "zoznam");
  EXPECT_EQ(hotove[0]["stav"]["polozky"], 130);
  EXPECT_FALSE(hotove[0]["stav"]["nacitava"].get<bool>());
  EXPECT_EQ(hotove[0]["riadky"]["spolu"], 130);
  EXPECT_EQ(test::HtmlDok(hotove[0]["riadky"]["html"]).pocet("//div[contains(@class,'riadok')]"), 60u);

  // A subscriber present from the start sees every batch.
  Relacia r2(nastavenia());
  Udalosti u2;
  u2.pripoj(r2);
  std::vector<kvadrel::app::NahranySubor> dalsie;
  for (int i = 0; i < 130; ++i) dalsie.push_back({"g" + std::to_string(i) + ".xml", std::nullopt, ""});
  r2.pridajSubory(std::move(dalsie));
  r2.pockaj();
  std::vector<int> vsetky;
  for (const auto& p : u2.typu("priebeh")) vsetky.push_back(p["n"]);
  EXPECT_EQ(vsetky, (std::vector<int>{0, 60, 120, 130}));
}

TEST(Relacia, DveNacitaniaNaraz) {
  Relacia r(nastavenia());
  Udalosti u;
  u.pripoj(r);
  std::vector<kvadrel::app::NahranySubor> velke, male;
  for (int i = 0; i < 240; ++i) velke.push_back({"v" + std::to_string(i) + ".xml", std::nullopt, test::faktura({.cislo = "V" + std::to_string(i)})});
  male.push_back({"m.xml", std::nullopt, test::faktura({.cislo = "M1"})});
  r.pridajSubory(std::move(velke));
  const auto hned = Json::parse(r.pridajSubory(std::move(male)));
  EXPECT_TRUE(hned["stav"]["nacitava"].get<bool>());
  r.pockaj();
  // Each load appends its own entries once; the progress adds both loads up.
  EXPECT_EQ(u.typu("nacitane").size(), 2u);
  const auto stav = prikaz(r, "stav")["data"];
  EXPECT_EQ(stav["polozky"].size(), 241u);
  EXPECT_TRUE(stav["nacitavanie"].is_null());
  int najviac = 0;
  for (const auto& p : u.typu("priebeh")) najviac = std::max(najviac, p["spolu"].get<int>());
  EXPECT_GE(najviac, 240);
  EXPECT_LE(najviac, 241);
}

// Starts the session in Slovak and loads 50 invoices, each to a buyer of its own ("Firma 100" …).
void nacitajFirmy(Relacia& r) {
  prikaz(r, "zaciatok", {{"jazyk", "sk"}});
  std::vector<kvadrel::app::NahranySubor> subory;
  for (int i = 0; i < 50; ++i) {
    auto x = test::faktura({.cislo = "F" + std::to_string(i), .odberatel = "Firma " + std::to_string(100 + i)});
    test::nahradVsetky(x, "87654326", std::to_string(10000000 + i));  // a company of its own
    subory.push_back({"f" + std::to_string(i) + ".xml", std::nullopt, std::move(x)});
  }
  r.pridajSubory(std::move(subory));
  r.pockaj();
}

// The directory's page carries its first 40 rows and how many it shows; the page asks for the others
// with `riadky_adresara`, which gives them in the same order, clamped to the directory.
TEST(Relacia, AdresarPosielaPrveRiadkyOstatnePrikazom) {
  Relacia r(nastavenia());
  nacitajFirmy(r);
  const auto stranka = app(akcia(r, "pohlad", "adresar"));
  EXPECT_EQ(stranka.prvy("//tbody[@id='adr-telo']/@data-spolu"), "50");
  const auto prve = stranka.vsetky("//tbody[@id='adr-telo']/tr/td[1]/b");
  ASSERT_EQ(prve.size(), 40u);
  EXPECT_EQ(prve.front(), "Firma 100");

  const auto o = prikaz(r, "riadky_adresara", {{"od", 38}, {"do", 2000}});
  EXPECT_EQ(o["riadky"]["od"], 38);
  EXPECT_EQ(o["riadky"]["do"], 50);
  EXPECT_EQ(o["riadky"]["spolu"], 50);
  const auto dalsie = test::HtmlDok("<table>" + o["riadky"]["html"].get<std::string>() + "</table>").vsetky("//tr/td[1]/b");
  ASSERT_EQ(dalsie.size(), 12u);
  EXPECT_EQ(dalsie[0], prve[38]);
  EXPECT_EQ(dalsie[1], prve[39]);
  EXPECT_EQ(dalsie.back(), "Firma 149");
  // Past the end, or the bounds reversed: no rows.
  for (const auto& [od, po] : {std::pair{70, 80}, std::pair{45, 10}}) {
    const auto prazdne = prikaz(r, "riadky_adresara", {{"od", od}, {"do", po}});
    EXPECT_EQ(prazdne["riadky"]["do"], prazdne["riadky"]["od"]);
    EXPECT_EQ(prazdne["riadky"]["html"], "");
  }
}

// An overview card comes with its first 40 groups and how many it shows; `riadky_prehladu` gives the
// others of that grouping in the same order. A grouping it does not know is an error.
TEST(Relacia, PrehladPosielaPrveSkupinyOstatnePrikazom) {
  Relacia r(nastavenia());
  nacitajFirmy(r);
  const auto stranka = app(akcia(r, "pohlad", "prehlad"));
  EXPECT_EQ(stranka.prvy("//tbody[@id='preh-firma']/@data-spolu"), "50");
  EXPECT_EQ(stranka.prvy("//tbody[@id='preh-firma']/@data-podla"), "firma");
  const auto prve = stranka.vsetky("//tbody[@id='preh-firma']/tr/td[1]");
  ASSERT_EQ(prve.size(), 40u);
  EXPECT_EQ(stranka.vsetky("//tbody[@id='preh-rok']/tr").size(), 1u);

  const auto o = prikaz(r, "riadky_prehladu", {{"podla", "firma"}, {"od", 38}, {"do", 2000}});
  EXPECT_EQ(o["riadky"]["od"], 38);
  EXPECT_EQ(o["riadky"]["do"], 50);
  EXPECT_EQ(o["riadky"]["spolu"], 50);
  const auto dalsie = test::HtmlDok("<table>" + o["riadky"]["html"].get<std::string>() + "</table>").vsetky("//tr/td[1]");
  ASSERT_EQ(dalsie.size(), 12u);
  EXPECT_EQ(dalsie[0], prve[38]);
  EXPECT_EQ(dalsie[1], prve[39]);
  // Every company once.
  auto vsetky = prve;
  vsetky.insert(vsetky.end(), dalsie.begin() + 2, dalsie.end());
  std::sort(vsetky.begin(), vsetky.end());
  EXPECT_EQ(std::unique(vsetky.begin(), vsetky.end()), vsetky.end());
  EXPECT_EQ(vsetky.size(), 50u);
  // The first rows by command are those the page came with.
  const auto zaciatok = prikaz(r, "riadky_prehladu", {{"podla", "firma"}, {"od", 0}, {"do", 40}});
  EXPECT_EQ(test::HtmlDok("<table>" + zaciatok["riadky"]["html"].get<std::string>() + "</table>").vsetky("//tr/td[1]"), prve);
  for (const char* zle : {"", "den", "FIRMA"})
    EXPECT_EQ(prikaz(r, "riadky_prehladu", {{"podla", zle}, {"od", 0}, {"do", 10}})["chyba"], "argument:podla");
}

// Starts the session in Slovak and loads one invoice per number.
void nacitajCisla(Relacia& r, std::initializer_list<const char*> cisla) {
  prikaz(r, "zaciatok", {{"jazyk", "sk"}});
  std::vector<kvadrel::app::NahranySubor> subory;
  for (const auto* c : cisla) subory.push_back({std::string(c) + ".xml", std::nullopt, test::faktura({.cislo = c})});
  r.pridajSubory(std::move(subory));
  r.pockaj();
}

// A sort click in the list answers with the header and the first rows in the new order (the rest of
// the page stays); elsewhere with the whole page.
TEST(Relacia, ZoradenieVZoznameVratiHlavickuARiadky) {
  Relacia r(nastavenia());
  nacitajCisla(r, {"B2", "C3", "A1"});
  const auto cisla = [](const Json& o) { return test::HtmlDok(o["riadky"]["html"]).vsetky("//span[@class='b-cislo']/b"); };
  const auto o = akcia(r, "zorad", "cislo");
  EXPECT_FALSE(o["html"].contains("app"));
  ASSERT_TRUE(o["html"].contains("zoz-hlavicka"));
  EXPECT_EQ(test::HtmlDok(o["html"]["zoz-hlavicka"]).prvy("//div[@id='zoz-hlavicka']/button[@aria-sort='ascending']/@data-hodnota"), "cislo");
  EXPECT_EQ(o["riadky"]["od"], 0);
  EXPECT_EQ(o["riadky"]["spolu"], 3);
  EXPECT_EQ(cisla(o), (std::vector<std::string>{"A1", "B2", "C3"}));
  EXPECT_EQ(cisla(akcia(r, "zorad", "cislo")), (std::vector<std::string>{"C3", "B2", "A1"}));
  akcia(r, "pohlad", "prehlad");
  EXPECT_TRUE(akcia(r, "zorad", "cislo")["html"].contains("app"));
}

TEST(Relacia, RychleHladanieVratiLenRiadkyPocetASucty) {
  Relacia r(nastavenia());
  nacitajCisla(r, {"A1", "B2", "C3"});
  const auto o = prikaz(r, "hladaj", {{"text", "b2"}});
  EXPECT_FALSE(o["html"].contains("app"));
  ASSERT_TRUE(o["html"].contains("pocet"));
  ASSERT_TRUE(o["html"].contains("sucty"));
  EXPECT_EQ(test::HtmlDok(o["html"]["pocet"]).prvy("//span[@id='pocet']"), "1 dokladov");
  EXPECT_EQ(test::HtmlDok(o["html"]["sucty"]).pocet("//div[@id='sucty']//div[contains(@class,'sucty-mena')]"), 1u);
  EXPECT_EQ(o["riadky"]["od"], 0);
  EXPECT_EQ(o["riadky"]["spolu"], 1);
  EXPECT_EQ(test::HtmlDok(o["riadky"]["html"]).vsetky("//span[@class='b-cislo']/b"), std::vector<std::string>{"B2"});
  EXPECT_TRUE(o["stav"]["hore"].get<bool>());
  EXPECT_EQ(o["stav"]["pocet"], 1);
  // Outside the list view the search renders the whole page.
  akcia(r, "pohlad", "prehlad");
  EXPECT_TRUE(prikaz(r, "hladaj", {{"text", ""}})["html"].contains("app"));
}

TEST(Relacia, CestyZDiskuAChybneVolania) {
  kvadrel::test::DocasnyPriecinok d;
  d.subor("a/prva.xml", test::faktura({.cislo = "P1"}));
  d.subor("a/.skryta.xml", test::faktura({.cislo = "S0"}));
  d.subor("a/vnutri/druha.xml", test::faktura({.cislo = "P2"}));
  auto n = nastavenia();
  n.vstupyZCiest = [](const std::vector<std::string>& cesty, bool rekurzivne) { return kvadrel::subory::vstupyZCiest(cesty, rekurzivne); };
  Relacia r(n);
  prikaz(r, "pridaj_cesty", {{"cesty", {d.s("a")}}, {"rekurzivne", true}});
  r.pockaj();
  const auto stav = prikaz(r, "stav")["data"];
  EXPECT_EQ(stav["polozky"].size(), 2u);
  EXPECT_EQ(stav["pohlad"], "zoznam");

  // An upload the front end kept back becomes an entry that says why.
  kvadrel::app::NahranySubor velky{"velky.xml", "a/velky.xml", "", "Súbor je väčší ako 50 MB"};
  r.pridajSubory({velky});
  r.pockaj();
  const auto polozky = prikaz(r, "stav")["data"]["polozky"];
  ASSERT_EQ(polozky.size(), 3u);
  EXPECT_EQ(polozky[2]["chyba"], "xml:Súbor je väčší ako 50 MB");  // the unreadable-input entry

  // A file name that is not UTF-8 reaches the page with the bad bytes replaced.
  r.pridajSubory({{"zl\xff\xfe.xml", std::nullopt, ""}});
  r.pockaj();
  const auto nazvy = test::HtmlDok(prikaz(r, "riadky", {{"od", 0}, {"do", 10}})["riadky"]["html"]).vsetky("//input/@aria-label");
  EXPECT_NE(std::find(nazvy.begin(), nazvy.end(), "zl\xEF\xBF\xBD\xEF\xBF\xBD.xml"), nazvy.end());

  // Without the file library, unknown commands and actions, and malformed arguments: an error, no change.
  Relacia bez(nastavenia());
  EXPECT_TRUE(prikaz(bez, "pridaj_cesty", {{"cesty", {d.s("a")}}}).contains("chyba"));
  EXPECT_TRUE(prikaz(bez, "neznamy").contains("chyba"));
  EXPECT_TRUE(akcia(bez, "neznama").contains("chyba"));
  EXPECT_TRUE(Json::parse(bez.vykonaj("akcia", "{nie json"))["chyba"].is_string());
  EXPECT_TRUE(akcia(bez, "detail", "abc").contains("chyba"));
  // A file output changes nothing on screen: it only offers the file.
  const auto ponuka = akcia(r, "export-csv");
  EXPECT_TRUE(ponuka["html"].empty());
  EXPECT_EQ(ponuka["efekty"][0]["typ"], "ponukniSubor");
}

TEST(Relacia, TemaAWebAOPrograme) {
  Relacia r(nastavenia());
  prikaz(r, "zaciatok", {{"jazyk", "sk"}, {"tmavySystem", true}});
  // Following a dark system, the switch goes to light and stores it.
  auto o = prikaz(r, "akcia", {{"akcia", "tema"}, {"tmavySystem", true}});
  EXPECT_EQ(o["stav"]["tema"], "light");
  EXPECT_EQ(o["efekty"][0], (Json{{"typ", "nastavenie"}, {"kluc", "kvd.tema"}, {"hodnota", "light"}}));
  EXPECT_EQ(o["efekty"][1], (Json{{"typ", "tema"}, {"hodnota", "light"}}));
  EXPECT_EQ(app(o).prvy("//button[@data-akcia='tema']/span[@class='slovo']"), "Tmavá");
  o = akcia(r, "tema");
  EXPECT_EQ(o["stav"]["tema"], "dark");
  EXPECT_EQ(app(o).prvy("//button[@data-akcia='tema']/span[@class='slovo']"), "Svetlá");

  o = akcia(r, "web");
  EXPECT_EQ(o["efekty"][0], (Json{{"typ", "web"}, {"adresa", "https://kvadrel.example/sk"}, {"jazyk", "sk"}}));
  o = akcia(r, "o-programe");
  ASSERT_EQ(o["efekty"][0]["typ"], "dialog");
  test::HtmlDok d(o["efekty"][0]["html"]);
  EXPECT_EQ(d.pocet("//div[@id='modal']/div[@role='dialog']/button[1][@data-akcia='modal-zavri']"), 1u);
  EXPECT_EQ(d.prvy("//div[@id='modal']//h2/span"), "0.2.0");
  EXPECT_TRUE(o["stav"]["dialog"].get<bool>());
  o = akcia(r, "modal-zavri");
  EXPECT_EQ(o["efekty"][0]["typ"], "zavriDialog");
  EXPECT_FALSE(o["stav"]["dialog"].get<bool>());
}

}  // namespace
