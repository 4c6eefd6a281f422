// Entry JSON written as text directly must be byte for byte nlohmann's dump of the same tree: on the
// public corpus (with the decoded XML, so long real texts) and on an entry full of texts to escape,
// invalid UTF-8 and awkward numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "intake/json.h"
#include "subory/vstupy.h"

using namespace kvadrel;
using J = nlohmann::ordered_json;

namespace {
// The entry as text at depth 0 and at depth 1 (inside an array), against the tree's own dumps.
void porovnaj(const Zaznam& z) {
  const auto strom = zaznamNaJson(z, true);
  VolbyJson v;
  v.sXml = true;
  auto zapis = [&](JsonCiel& c) {
    c.objekt();
    zapisPoliaZaznamu(c, z, v);
    c.koniec();
  };
  std::string text;
  JsonText ciel(text);
  zapis(ciel);
  EXPECT_EQ(text, strom.dump(2, ' ', false, J::error_handler_t::replace)) << z.zdroj->nazov;
  std::string vPoli = "[\n  ";
  JsonText hlbsie(vPoli, 1);
  zapis(hlbsie);
  vPoli += "\n]";
  EXPECT_EQ(vPoli, J::array({strom}).dump(2, ' ', false, J::error_handler_t::replace)) << z.zdroj->nazov;
}
}  // namespace

TEST(Json, TextAkoStromNaKorpuse) {
  Nacitavac n("2024-06-01");
  const auto nacitane = n.citajVsetky(subory::vstupyZCiest({KVADREL_CORPUS}));
  if (nacitane.size() < 20) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  for (const auto& z : nacitane) porovnaj(z);
}

TEST(Json, TextAkoStromNaOkrajoch) {
  Zaznam z;
  auto zdroj = std::make_shared<Zdroj>();
  zdroj->nazov = "a\"b\\c\x01\x1f\x7f\b\t\n\f\r/";
  zdroj->relativna = "Žltý kôň 😀 \xe2\x80\xa8";
  zdroj->cesta = "";
  z.zdroj = zdroj;
  z.chyba = "ok\xffok\xc3\xa1";
  Doklad d;
  d.cislo = "\xc3";
  d.poznamky = {"\x80" "abc", "\xc3\x28", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf0\x9f\x98", "ok"};
  d.kurz = 0.1;
  d.sumy.sDph = -0.0;
  d.sumy.bezDph = 1e300;
  d.sumy.dph = 5.0;
  d.sumy.naUhradu = std::numeric_limits<double>::quiet_NaN();
  d.sumy.uhradene = std::numeric_limits<double>::infinity();
  d.sumy.riadky = 1e-7;
  d.sumy.zaokruhlenie = 123456789.125;
  d.neuplny = false;
  d.odberatel.adresa = Adresa{};
  d.polozky.emplace_back().nazov = "riadok";
  z.doklad = std::move(d);
  Upozornenie u;
  u.kluc = "k";
  u.param = {{"a", std::string("\xff")}, {"b", 2.5}};
  z.upozornenia.push_back(u);
  z.upozornenia.emplace_back();
  porovnaj(z);
}
