/*
 * Tests the host's command bridge. Each command goes through vykonajPrikaz with its arguments as
 * JSON text against SkusobnaPlatforma, which records every request and answers as the test sets
 * it. Tests therefore check both the JSON reply and the platform calls made. Hostitel bundles the
 * fake platform, the app state and the site settings; ok expects success and parses the reply,
 * while chyba expects an error text. Further tests cover the path queue in StavAppky, saving on a
 * full device, Base64 and the content policy built from a page.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "pomocky.h"
#include "zaklad/base64.h"
#include "prikazy/politika.h"
#include "prikazy/prikazy.h"

using namespace kvadrel::hostitel;
using kvadrel::dekodujBase64;
using kvadrel::kodujBase64;
using json = nlohmann::json;

namespace {
using kvadrel::test::DocasnyPriecinok;

// Records what the commands asked of the platform and answers as told.
struct SkusobnaPlatforma final : Platforma {
  // Each request in call order; actions add their argument so the order and targets can be
  // compared at once.
  std::vector<std::string> volania;
  // The answer to vyberSubory; left empty it stands for a cancelled panel.
  std::vector<std::string> vybrane;
  // vybrana answers both vyberPriecinok and ulozit, with nullopt meaning cancelled. chybaProgramu
  // is what every action returns, so setting it makes them all fail with that text.
  std::optional<std::string> vybrana, chybaProgramu;
  // The last filter, title and suggested name a panel was given, for the test to inspect.
  std::optional<FilterSuborov> filter;
  std::string titul, navrh;

  std::vector<std::string> vyberSubory(const std::string& t, const FilterSuborov& f) override {
    volania.push_back("vyberSubory");
    titul = t;
    filter = f;
    return vybrane;
  }
  std::optional<std::string> vyberPriecinok(const std::string& t) override {
    volania.push_back("vyberPriecinok");
    titul = t;
    return vybrana;
  }
  std::optional<std::string> ulozit(const std::string& t, const std::string& n, const std::optional<FilterSuborov>& f) override {
    volania.push_back("ulozit");
    titul = t;
    navrh = n;
    filter = f;
    return vybrana;
  }
  std::optional<std::string> otvorPriecinok(const std::string& c) override { return zaznamenaj("otvorPriecinok " + c); }
  std::optional<std::string> ukazSubor(const std::string& c) override { return zaznamenaj("ukazSubor " + c); }
  std::optional<std::string> otvorAdresu(const std::string& a) override { return zaznamenaj("otvorAdresu " + a); }
  std::optional<std::string> tlac() override { return zaznamenaj("tlac"); }
  std::optional<std::string> zaznamenaj(std::string v) {
    volania.push_back(std::move(v));
    // nullopt means the action succeeded; otherwise the text becomes the command's error.
    return chybaProgramu;
  }
};

struct Hostitel {
  SkusobnaPlatforma platforma;
  StavAppky stav;
  NastaveniaHostitela nastavenia{"https://sk.example/", "https://en.example/"};
  VysledokPrikazu operator()(std::string_view prikaz, const json& argumenty = json::object()) {
    // The arguments travel as JSON text, as from the page, so the command parses and checks them
    // itself.
    return vykonajPrikaz({platforma, stav, nastavenia}, prikaz, argumenty.dump());
  }
  // The JSON result; a failed command fails the test.
  json ok(std::string_view prikaz, const json& argumenty = json::object()) {
    const auto r = (*this)(prikaz, argumenty);
    // Index 0 of the result holds the JSON reply and index 1 the error message.
    if (r.index() == 1) ADD_FAILURE() << prikaz << ": " << std::get<1>(r);
    // On failure it returns a null JSON so the test can go on after recording the failure.
    return r.index() == 0 ? json::parse(std::get<0>(r)) : json();
  }
  std::string chyba(std::string_view prikaz, const json& argumenty = json::object()) {
    const auto r = (*this)(prikaz, argumenty);
    if (r.index() == 0) ADD_FAILURE() << prikaz << " succeeded: " << std::get<0>(r);
    return r.index() == 1 ? std::get<1>(r) : "";
  }
};
}  // namespace

TEST(StavAppky, ZbieraAzDoPrvehoVybratiaPotomDoruci) {
  StavAppky s;
  // Before the first take, prijmi only queues and has nothing to deliver; "/a.xml" is queued once
  // despite coming twice.
  EXPECT_FALSE(s.prijmi({"/a.xml", "/b.xml"}));
  EXPECT_FALSE(s.prijmi({"/a.xml", "/c.xml"}));
  EXPECT_FALSE(s.prijmi({}));
  // The first take returns the queue in first-seen order and empties it.
  EXPECT_EQ(s.vezmiCakajuce(), (std::vector<std::string>{"/a.xml", "/b.xml", "/c.xml"}));
  EXPECT_TRUE(s.vezmiCakajuce().empty());
  // Delivering for good: paths go straight to the event, in their order, duplicates included, never queued.
  EXPECT_EQ(s.prijmi({"/d.xml", "/d.xml"}), (std::vector<std::string>{"/d.xml", "/d.xml"}));
  // An empty list delivers nothing, even after the first take.
  EXPECT_FALSE(s.prijmi({}));
  EXPECT_TRUE(s.vezmiCakajuce().empty());
}

TEST(Prikazy, MostOdmietaNeznamePrikazyANepouzitelneArgumenty) {
  Hostitel h;
  EXPECT_EQ(h.chyba("zmaz_vsetko"), "neznámy príkaz: zmaz_vsetko");
  // vlaknoPrikazu names the thread that runs a command and has none for an unknown name.
  EXPECT_FALSE(vlaknoPrikazu("zmaz_vsetko"));
  EXPECT_EQ(vlaknoPrikazu("nacitaj_subory"), Vlakno::pracovnik);
  EXPECT_EQ(vlaknoPrikazu("cakajuce_subory"), Vlakno::hlavne);
  // Each case lacks a field or gives it the wrong type or shape.
  const std::vector<std::pair<std::string, json>> zle{
      {"zoznam_ciest", {{"rekurzivne", true}}},
      {"zoznam_ciest", {{"cesty", "/a"}, {"rekurzivne", true}}},
      {"zoznam_ciest", {{"cesty", {1}}, {"rekurzivne", true}}},
      {"zoznam_ciest", {{"cesty", json::array()}, {"rekurzivne", "áno"}}},
      {"nacitaj_subory", json::array()},
      {"uloz_subor", {{"navrhNazvu", "a.xml"}}},
      {"zapis_subory", {{"ciel", "/tmp"}, {"subory", {{{"relativna", "a.xml"}}}}}},
      {"zapis_subory", {{"ciel", "/tmp"}, {"subory", {"a.xml"}}}},
      {"kopiruj_subory", {{"ciel", 5}, {"polozky", json::array()}}},
      {"ukaz_v_systeme", json::object()},
      {"otvor_web", {{"jazyk", nullptr}}},
  };
  for (const auto& [prikaz, argumenty] : zle)
    EXPECT_TRUE(h.chyba(prikaz, argumenty).starts_with("neplatné argumenty príkazu " + prikaz + ": ")) << argumenty;
  // Text that is not JSON is refused before any command runs.
  EXPECT_EQ(std::get<1>(vykonajPrikaz({h.platforma, h.stav, h.nastavenia}, "otvor_web", "{nie json")),
            "neplatné argumenty príkazu otvor_web: nie sú platný JSON");
  // None of the refused commands reached the platform.
  EXPECT_TRUE(h.platforma.volania.empty());
}

TEST(Prikazy, PanelyVyberu) {
  Hostitel h;
  // With vybrane empty the panel counts as cancelled and the reply is an empty array.
  EXPECT_EQ(h.ok("vyber_subory"), json::array());  // cancelled
  EXPECT_EQ(h.platforma.titul, "Otvoriť eFaktúry");
  ASSERT_TRUE(h.platforma.filter);
  EXPECT_EQ(h.platforma.filter->nazov, "XML faktúry a zálohy");
  // Each extension is listed in both lower and upper case.
  EXPECT_EQ(h.platforma.filter->pripony, (std::vector<std::string>{"xml", "XML", "isdoc", "ISDOC", "isdocx", "ISDOCX", "pdf", "PDF", "zip", "ZIP"}));
  h.platforma.vybrane = {"/b.xml", "/a.xml"};
  EXPECT_EQ(h.ok("vyber_subory"), json({"/b.xml", "/a.xml"}));
  // With vybrana unset the folder panel is cancelled and the reply is null.
  EXPECT_EQ(h.ok("vyber_priecinok"), json(nullptr));
  EXPECT_EQ(h.platforma.titul, "Vybrať priečinok s eFaktúrami");
  h.platforma.vybrana = "/home/f";
  EXPECT_EQ(h.ok("vyber_priecinok"), json("/home/f"));
}

TEST(Prikazy, UlozSubor) {
  Hostitel h;
  DocasnyPriecinok t;
  // The data is decoded before any panel opens, so bad Base64 fails at once.
  EXPECT_TRUE(h.chyba("uloz_subor", {{"navrhNazvu", "a.xml"}, {"dataB64", "a$b="}}).starts_with("neplatné dáta (base64): "));
  EXPECT_TRUE(h.platforma.volania.empty());  // no panel for bad data

  // Each row is the suggestion, the name shown in the panel, and the expected filter name. Folders
  // and ".." parts are stripped; a suggestion with no usable name becomes "subor" with no filter.
  const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> navrhy{
      {"../../x", "subor", std::nullopt},
      {"faktura.pdf", "faktura.pdf", "PDF"},
      {"2024/doklady.csv", "doklady.csv", "CSV"},
      {"zoznam.xlsx", "zoznam.xlsx", "XLSX"},
      {"bez-pripony", "bez-pripony", std::nullopt},
  };
  for (const auto& [navrh, meno, filter] : navrhy) {
    // vybrana is unset, so every save here is cancelled and nothing is written.
    EXPECT_EQ(h.ok("uloz_subor", {{"navrhNazvu", navrh}, {"dataB64", ""}}), json(nullptr));  // cancelled
    EXPECT_EQ(h.platforma.titul, "Uložiť");
    EXPECT_EQ(h.platforma.navrh, meno);
    EXPECT_EQ(h.platforma.filter ? std::optional(h.platforma.filter->nazov) : std::nullopt, filter) << navrh;
  }
  // The filter name is the extension upper-cased by Unicode rules, so "čsv" gives "ČSV".
  EXPECT_EQ(filterUlozenia("doklad.čsv")->nazov, "ČSV");  // Unicode upper case
  EXPECT_EQ(filterUlozenia("doklad.čsv")->pripony, std::vector<std::string>{"čsv"});

  // The chosen file is replaced (only this command overwrites).
  t.subor("vybrany.xml", "stary obsah, dlhsi");
  // Unusual permissions are set first so the check at 456 can show they survived the replacement.
  chmod(t.s("vybrany.xml").c_str(), 0640);
  h.platforma.vybrana = t.s("vybrany.xml");
  EXPECT_EQ(h.ok("uloz_subor", {{"navrhNazvu", "a.xml"}, {"dataB64", kodujBase64("nový")}}), json(t.s("vybrany.xml")));
  EXPECT_EQ(t.obsah("vybrany.xml"), "nový");
  struct stat st;
  ASSERT_EQ(stat(t.s("vybrany.xml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  h.platforma.vybrana = t.s("chyba/a.xml");
  // Saving into a missing folder fails with the chosen path and a colon before the reason.
  EXPECT_TRUE(h.chyba("uloz_subor", {{"navrhNazvu", "a.xml"}, {"dataB64", ""}}).starts_with(t.s("chyba/a.xml") + ": "));
}

TEST(Prikazy, ZoznamCitanieAZapisCezJson) {
  Hostitel h;
  DocasnyPriecinok t;
  // Six bytes with a NUL and 0xFF show that reading and Base64 keep binary data intact.
  t.subor("F/a.xml", std::string("\0\xff<a/>", 6));
  const auto zoznam = h.ok("zoznam_ciest", {{"cesty", {t.s("F")}}, {"rekurzivne", false}});
  ASSERT_EQ(zoznam.size(), 1u);
  // The relative path starts with the listed folder's own name.
  EXPECT_EQ(zoznam[0]["relativna"], "F/a.xml");
  EXPECT_EQ(zoznam[0]["velkost"], 6);
  EXPECT_TRUE(zoznam[0]["zmenene_ms"].is_number_unsigned());

  // The second path is a folder: its entry gets an error and empty data while the first entry is
  // still read.
  const auto citane = h.ok("nacitaj_subory", {{"cesty", {t.s("F/a.xml"), t.s("F")}}});
  EXPECT_EQ(std::get<0>(dekodujBase64(citane[0]["data_b64"].get<std::string>())), std::string("\0\xff<a/>", 6));
  EXPECT_TRUE(citane[0]["chyba"].is_null());
  EXPECT_EQ(citane[1]["chyba"], "nie je súbor");
  EXPECT_EQ(citane[1]["data_b64"], "");

  // Both spellings of the data field; bad Base64 is an error in its place and the batch goes on.
  const auto zapis = h.ok("zapis_subory", {{"ciel", t.s("ciel")},
                                           {"subory", {{{"relativna", "a.xml"}, {"data_b64", kodujBase64("1")}},
                                                       {{"relativna", "zle.xml"}, {"data_b64", "***"}},
                                                       {{"relativna", "a.xml"}, {"dataB64", kodujBase64("2")}},
                                                       {{"relativna", "../b.xml"}, {"dataB64", ""}},
                                                       {{"relativna", "../zle.xml"}, {"dataB64", "***"}}}}});
  // Worked batch: the first "a.xml" is written, and the third becomes "a (2).xml" because the name
  // is taken, which makes 2. Errors come from "zle.xml" (bad data) and from both ".." paths.
  EXPECT_EQ(zapis["zapisane"], 2);
  ASSERT_EQ(zapis["chyby"].size(), 3u);
  EXPECT_TRUE(zapis["chyby"][0].get<std::string>().starts_with("zle.xml: neplatné dáta (base64): "));
  EXPECT_EQ(zapis["chyby"][1], "cesta nesmie obsahovať „..“: ../b.xml");
  // A bad path is named before bad data.
  EXPECT_EQ(zapis["chyby"][2], "cesta nesmie obsahovať „..“: ../zle.xml");
  EXPECT_EQ(t.obsah("ciel/a (2).xml"), "2");
  // A relative or empty target rejects the whole batch with one error.
  for (const char* ciel : {"rel", ""}) {
    EXPECT_EQ(h.ok("zapis_subory", {{"ciel", ciel}, {"subory", json::array()}})["chyby"],
              json({"cieľový priečinok musí byť absolútna cesta"}))
        << ciel;
  }

  const auto kopia = h.ok("kopiruj_subory", {{"ciel", t.s("kopie")},
                                             {"polozky", {{{"zdroj", t.s("F/a.xml")}, {"relativna", "x/a.xml"}},
                                                          {{"zdroj", t.s("F/a.xml")}, {"relativna", "x/a.xml"}}}}});
  // Copying the same item to the same relative path twice writes it once and counts the second as
  // skipped, not as an error.
  EXPECT_EQ(kopia, json({{"skopirovane", 1}, {"preskocene", 1}, {"chyby", json::array()}}));
}

TEST(Prikazy, SystemoveAkcie) {
  Hostitel h;
  DocasnyPriecinok t;
  t.subor("a.xml");
  // A folder path opens the folder, while a file path asks the platform to show the file.
  EXPECT_EQ(h.ok("ukaz_v_systeme", {{"cesta", t.s()}}), json(nullptr));
  EXPECT_EQ(h.ok("ukaz_v_systeme", {{"cesta", t.s("a.xml")}}), json(nullptr));
  EXPECT_EQ(h.chyba("ukaz_v_systeme", {{"cesta", t.s("nie.xml")}}), t.s("nie.xml") + ": neexistuje");
  // Only "en" picks the English address; "EN", "" and "de" all fall back to the Slovak one.
  for (const char* jazyk : {"en", "sk", "EN", "", "de"}) h.ok("otvor_web", {{"jazyk", jazyk}});
  h.ok("tlacit");
  EXPECT_EQ(h.platforma.volania,
            (std::vector<std::string>{"otvorPriecinok " + t.s(), "ukazSubor " + t.s("a.xml"), "otvorAdresu https://en.example/",
                                      "otvorAdresu https://sk.example/", "otvorAdresu https://sk.example/",
                                      "otvorAdresu https://sk.example/", "otvorAdresu https://sk.example/", "tlac"}));
  // From here every platform action fails, and its text must reach the caller unchanged.
  h.platforma.chybaProgramu = "xdg-open: nenájdený";
  EXPECT_EQ(h.chyba("otvor_web", {{"jazyk", "sk"}}), "xdg-open: nenájdený");
  EXPECT_EQ(h.chyba("tlacit"), "xdg-open: nenájdený");

  h.stav.prijmi({"/a.xml", "/a.xml"});
  // The queued paths come out once, with the duplicate dropped, and a second call finds the queue
  // empty.
  EXPECT_EQ(h.ok("cakajuce_subory"), json({"/a.xml"}));
  EXPECT_EQ(h.ok("cakajuce_subory"), json::array());
}

// Saving over a file on a full device keeps the old file whole and leaves no partial new file.
TEST(Prikazy, UlozenieNaPlneZariadenie) {
  DocasnyPriecinok t;
  const auto bod = t.s("maly");
  std::filesystem::create_directory(bod);
  // MalyDisk mounts a small device at bod; the test is skipped where mounting is not allowed.
  const kvadrel::test::MalyDisk disk(bod);
  if (!disk.pripojeny) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  t.subor("maly/stary.csv", "stary");
  // 256 KiB, sized so the write runs out of space on the small device.
  const std::string velky(256 * 1024, 'x');
  const auto e = ulozSubor(bod + "/stary.csv", velky);
  // The error is the path, a colon and the system's text for ENOSPC.
  EXPECT_EQ(e, bod + "/stary.csv: " + std::strerror(ENOSPC));
  EXPECT_EQ(t.obsah("maly/stary.csv"), "stary");
  EXPECT_EQ(ulozSubor(bod + "/novy.csv", velky), bod + "/novy.csv: " + std::strerror(ENOSPC));
  std::vector<std::string> mena;
  for (const auto& x : std::filesystem::directory_iterator(bod)) mena.push_back(x.path().filename().string());
  // Only the old file remains: neither the failed replacement nor the new file left anything
  // behind.
  EXPECT_EQ(mena, std::vector<std::string>{"stary.csv"});
}

TEST(Base64, KodovanieADekodovanie) {
  std::string vsetky;
  for (int i = 0; i < 256; ++i) vsetky += static_cast<char>(i);
  // Lengths 0 to 5 cover every padding case: no padding, "==" and "=".
  for (std::size_t n = 0; n <= 5; ++n) EXPECT_EQ(std::get<0>(dekodujBase64(kodujBase64(vsetky.substr(250 - n, n)))), vsetky.substr(250 - n, n));
  EXPECT_EQ(std::get<0>(dekodujBase64(kodujBase64(vsetky))), vsetky);
  // ú is two bytes in UTF-8, so 8 input bytes give 12 characters, ending in one "=".
  EXPECT_EQ(kodujBase64("faktúra"), "ZmFrdMO6cmE=");
  if (kvadrel::test::maNastroj("base64")) {
    // -w0 turns off line wrapping so the tool's output is a single line like kodujBase64's.
    EXPECT_EQ(kvadrel::test::spusti("base64 -w0", vsetky), kodujBase64(vsetky));  // an independent encoder
  }
  EXPECT_EQ(std::get<0>(dekodujBase64(" Zm Fr\ndA== ")), "fakt");  // white space ignored
  // Bad cases: padding inside the data, a length not a multiple of four, too much padding, data
  // after padding, a character outside the alphabet, short padding, and padding followed by data.
  for (const char* zle : {"Zm=r", "Zm9", "Z===", "ZmFrdA==ZmFr", "Zm$r", "ZmFrdA=", "ZmFr=A=="})
    EXPECT_EQ(dekodujBase64(zle).index(), 1u) << zle;
}

TEST(Politika, HashInlineSkriptovAPravidla) {
  const std::string skript = "window.a = 1;\n";
  // Only the plain inline script's text should be hashed: the script with src and the "<scripts>"
  // element add no hash.
  const auto p = politikaObsahu("<html><script>" + skript + "</script><SCRIPT src=\"/x.js\"></SCRIPT><scripts></scripts></html>");
  if (kvadrel::test::maNastroj("openssl")) {
    // The expected value is the Base64 of the SHA-256 of exactly the text between the tags.
    const auto hash = kvadrel::test::spusti("(openssl dgst -sha256 -binary | base64 -w0)", skript);
    ASSERT_TRUE(hash);
    EXPECT_NE(p.find("script-src 'self' 'sha256-" + *hash + "';"), std::string::npos) << p;
  }
  for (const char* d : {"default-src 'self';", "style-src 'self' 'unsafe-inline';", "connect-src 'self';",
                        "font-src 'self' data:;", "img-src 'self' data: blob:;", "media-src 'self' data: blob:;",
                        "frame-src 'self' data: blob:;", "worker-src 'self' blob:;", "object-src 'none';",
                        "base-uri 'none';", "form-action 'none'"})
    EXPECT_NE(p.find(d), std::string::npos) << d;
  // A page without scripts gets no hash source at all.
  EXPECT_EQ(politikaObsahu("<p>bez skriptov</p>").find("sha256"), std::string::npos);
}
