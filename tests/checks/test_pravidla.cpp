// The second level of checks against the official unit tests: every expectation of an implemented
// rule is met (the rules that must fire fire, those that must not do not).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "checks/pravidla.h"
#include "present/jazyk.h"
#include "present/slovnik.h"
#include "reader/xml.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {

const fs::path kValidacia = fs::path(KVADREL_CORPUS) / ".." / "validation";

std::string citaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  auto t = s.str();
  if (t.starts_with("<?xml")) t.erase(0, t.find("?>") + 2);
  return t;
}

struct Vysledok {
  std::size_t splnene = 0, spolu = 0;
  std::map<std::string, std::size_t> neimplementovane;  // rule id -> expectations
  std::vector<std::string> chyby;                       // unmet expectations of implemented rules
};

void prejdi(const fs::path& priecinok, SadaPravidiel sada, Vysledok& v) {
  std::vector<fs::path> subory;
  for (const auto& e : fs::directory_iterator(priecinok))
    if (e.path().extension() == ".xml") subory.push_back(e.path());
  std::sort(subory.begin(), subory.end());
  for (const auto& subor : subory) {
    const auto text = citaj(subor);
    auto strom = parsujXml(text);
    auto* s = std::get_if<std::shared_ptr<XmlStrom>>(&strom);
    ASSERT_NE(s, nullptr) << subor;
    const auto koren = (*s)->koren();
    std::set<std::string> rozsah;
    for (const auto& x : koren.vsetky("assert/scope")) rozsah.insert(std::string(x.text().value_or("")));
    int cislo = 0;
    for (const auto& test : koren.deti("test")) {
      ++cislo;
      Prvok doklad;
      for (const auto& d : test.deti())
        if (d.lokalneMeno() == "Invoice" || d.lokalneMeno() == "CreditNote") doklad = d;
      if (!doklad) continue;
      std::set<std::string> vystrelene;
      for (const auto& u : skontrolujPravidla(doklad, sada)) vystrelene.insert(u.kod);
      auto posud = [&](const std::string& id, bool maVystrelit) {
        if (!rozsah.contains(id)) return;
        ++v.spolu;
        const auto* p = najdiPravidlo(id);
        if (!p || !p->implementovane) {
          ++v.neimplementovane[id];
          return;
        }
        if (vystrelene.contains(id) == maVystrelit) {
          ++v.splnene;
        } else {
          v.chyby.push_back(subor.filename().string() + " #" + std::to_string(cislo) + ": " + id +
                               (maVystrelit ? " should fire" : " should not fire"));
        }
      };
      for (const auto& a : test.deti("assert")) {
        for (const auto& x : a.deti("success")) posud(std::string(x.text().value_or("")), false);
        for (const auto& x : a.deti("error")) posud(std::string(x.text().value_or("")), true);
        for (const auto& x : a.deti("warning")) posud(std::string(x.text().value_or("")), true);
      }
    }
  }
}

void vypis(const char* nazov, const Vysledok& v) {
  std::size_t neimpl = 0;
  for (const auto& [id, n] : v.neimplementovane) neimpl += n;
  std::cout << nazov << ": expectations met " << v.splnene << " of " << v.spolu << " (" << neimpl
            << " of rules not implemented)\n";
  if (!v.neimplementovane.empty()) {
    std::cout << "  not implemented:";
    for (const auto& [id, n] : v.neimplementovane) std::cout << ' ' << id;
    std::cout << '\n';
  }
  for (const auto& c : v.chyby) std::cout << "  UNMET " << c << '\n';
}

}  // namespace

TEST(Pravidla, OficialneTestyEn16931) {
  if (!fs::exists(kValidacia)) GTEST_SKIP() << "no validation artefacts";
  Vysledok v;
  prejdi(kValidacia / "en16931/test/Invoice-unit-UBL", SadaPravidiel::en16931, v);
  prejdi(kValidacia / "en16931/test/CreditNote-unit-UBL", SadaPravidiel::en16931, v);
  vypis("EN 16931 UBL", v);
  EXPECT_GT(v.spolu, 1000u);
  EXPECT_TRUE(v.chyby.empty()) << v.chyby.size() << " unmet expectations";
}

TEST(Pravidla, OficialneTestyPeppol) {
  if (!fs::exists(kValidacia)) GTEST_SKIP() << "no validation artefacts";
  Vysledok v;
  for (const auto& e : fs::directory_iterator(kValidacia / "peppol-bis3/rules"))
    if (e.path().filename().string().starts_with("unit-UBL-")) prejdi(e.path(), SadaPravidiel::peppol, v);
  vypis("Peppol BIS 3.0 UBL", v);
  EXPECT_TRUE(v.chyby.empty()) << v.chyby.size() << " unmet expectations";
}

// Every implemented fatal rule has a message in both languages; warnings at least in English.
TEST(Pravidla, TextyPravidiel) {
  std::size_t impl = 0;
  for (const auto& p : vsetkyPravidla()) {
    EXPECT_FALSE(p.en.empty()) << p.id;
    if (!p.implementovane) continue;
    ++impl;
    if (p.fatalne) {
      EXPECT_FALSE(p.sk.empty()) << p.id;
    }
    const auto kluc = "k." + klucPravidla(p.id);
    EXPECT_EQ(preklad(Jazyk::en, kluc), p.en) << p.id;
    EXPECT_EQ(preklad(Jazyk::sk, kluc), p.sk.empty() ? p.en : p.sk) << p.id;
  }
  EXPECT_GT(impl, 900u);
}
