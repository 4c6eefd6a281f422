// The session as every front end drives it: commands in, answer JSON out, HTML checked by parsing it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/html_pomoc.h"
#include "app/relacia.h"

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

Json prikaz(Relacia& r, std::string_view meno, const Json& argumenty = Json::object()) {
  return Json::parse(r.vykonaj(meno, argumenty.dump()));
}
Json akcia(Relacia& r, const std::string& meno, const Json& hodnota = nullptr) {
  Json a = {{"akcia", meno}};
  if (!hodnota.is_null()) a["hodnota"] = hodnota;
  return prikaz(r, "akcia", a);
}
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
}

}  // namespace
