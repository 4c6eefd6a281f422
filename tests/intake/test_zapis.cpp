#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pomocky.h"
#include "subory/zapis.h"

using namespace kvadrel::subory;
namespace fs = std::filesystem;

namespace {
using Docasny = kvadrel::test::DocasnyPriecinok;
using C = std::vector<std::string>;
}  // namespace

TEST(Zapis, BezpecnaRelativna) {
  const std::vector<std::pair<std::string, std::variant<C, std::string>>> pripady{
      {"2024/03/Firma: s.r.o./f.xml", C{"2024", "03", "Firma_ s.r.o", "f.xml"}},
      {"a//b/./c.xml", C{"a", "b", "c.xml"}},
      {" a \\ b ", C{"a", "b"}},
      {"con.xml", C{"_con.xml"}},
      {"COM10.xml", C{"COM10.xml"}},
      {"lpt1", C{"_lpt1"}},
      {"...", C{"_"}},
      {"a\x01<b>?.xml", C{"a__b__.xml"}},
      {"../x.xml", std::string("cesta nesmie obsahovať „..“: ../x.xml")},
      {"/etc/x", std::string("absolútna cesta nie je povolená: /etc/x")},
      {"C:\\x", std::string("absolútna cesta nie je povolená: C:\\x")},
      {"./", std::string("neplatná cesta: ./")},
      {"  ", std::string("prázdna cesta")},
  };
  for (const auto& [vstup, ocak] : pripady) EXPECT_EQ(bezpecnaRelativna(vstup), ocak) << vstup;
  EXPECT_EQ(volneMeno("/d/faktura.xml", 1), "/d/faktura.xml");
  EXPECT_EQ(volneMeno("/d/faktura.xml", 2), "/d/faktura (2).xml");
  EXPECT_EQ(volneMeno("/d/a.b.c", 3), "/d/a.b (3).c");
  EXPECT_EQ(volneMeno("/d/.profil", 2), "/d/.profil (2)");
  EXPECT_EQ(volneMeno("/d/bez", 2), "/d/bez (2)");
}

TEST(Zapis, ZapisBezPrepisania) {
  Docasny t;
  const auto r = zapisSubory(t.s("ciel"), {{"a.xml", "1"}, {"a.xml", "2"}, {"x/../y", "3"}, {"p/a.xml", "4"}, {"a.xml", "5"}});
  EXPECT_EQ(r.zapisane, 4u);
  ASSERT_EQ(r.chyby.size(), 1u);
  EXPECT_EQ(t.obsah("ciel/a.xml"), "1");
  EXPECT_EQ(t.obsah("ciel/a (2).xml"), "2");
  EXPECT_EQ(t.obsah("ciel/a (3).xml"), "5");
  EXPECT_EQ(t.obsah("ciel/p/a.xml"), "4");
  const auto rel = zapisSubory("relativny/ciel", {{"a.xml", "1"}});
  EXPECT_EQ(rel.chyby, C{"cieľový priečinok musí byť absolútna cesta"});
  t.subor("subor", "x");
  const auto subor = zapisSubory(t.s("subor"), {{"a.xml", "1"}});
  ASSERT_EQ(subor.chyby.size(), 1u);
  EXPECT_TRUE(subor.chyby[0].starts_with("cieľový priečinok sa nedá vytvoriť: "));
}

TEST(Zapis, KopiaSPreskocenim) {
  Docasny t;
  t.subor("zdroj/a.xml", "obsah A");
  t.subor("zdroj/b.xml", "obsah B");
  fs::create_directories(t.p / "zdroj/priecinok");
  const timespec casy[2] = {{1700000000, 0}, {1700000000, 0}};
  utimensat(AT_FDCWD, t.s("zdroj/a.xml").c_str(), casy, 0);
  const std::vector<PolozkaKopie> polozky{{t.s("zdroj/a.xml"), "2024/a.xml"},
                                          {t.s("zdroj/b.xml"), "2024/a.xml"},
                                          {t.s("zdroj/priecinok"), "x.xml"},
                                          {t.s("zdroj/chyba.xml"), "y.xml"}};
  auto r = kopirujSubory(t.s("ciel"), polozky);
  EXPECT_EQ(r.skopirovane, 2u);
  EXPECT_EQ(r.preskocene, 0u);
  ASSERT_EQ(r.chyby.size(), 2u);
  EXPECT_EQ(r.chyby[0], t.s("zdroj/priecinok") + ": nie je súbor");
  EXPECT_TRUE(r.chyby[1].starts_with(t.s("zdroj/chyba.xml") + ": "));
  EXPECT_EQ(t.obsah("ciel/2024/a.xml"), "obsah A");
  EXPECT_EQ(t.obsah("ciel/2024/a (2).xml"), "obsah B");
  struct stat st;
  stat(t.s("ciel/2024/a.xml").c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);  // the copy keeps the source's time
  // The same sorting again copies nothing: both find their identical copies.
  r = kopirujSubory(t.s("ciel"), {polozky[0], polozky[1]});
  EXPECT_EQ(r.skopirovane, 0u);
  EXPECT_EQ(r.preskocene, 2u);
  // A file copied onto itself is skipped and left untouched.
  r = kopirujSubory(t.s("zdroj"), {{t.s("zdroj/a.xml"), "a.xml"}});
  EXPECT_EQ(r.preskocene, 1u);
  EXPECT_EQ(t.obsah("zdroj/a.xml"), "obsah A");
}

TEST(Zapis, ArchivPodlaPravidielKopie) {
  // One file holding several documents at one path is stored once; different bytes at a path take the
  // next free name; paths are cleaned; a refused path is an error and the rest go on.
  const std::string a = "<a/>", b = "<b/>";
  const auto plan = naplanujArchiv({{"2026/2026-01/balik.xml", a},
                                    {"2026/2026-01/balik.xml", a},
                                    {"2026\\2026-01/./balik.xml", b},
                                    {"2026/2026-01/balik.xml", b},
                                    {"../von.xml", a},
                                    {" Firma: A/f?.xml", a}});
  const std::vector<std::optional<std::string>> ocakavane{
      "2026/2026-01/balik.xml", std::nullopt, "2026/2026-01/balik (2).xml", std::nullopt, std::nullopt, "Firma_ A/f_.xml"};
  EXPECT_EQ(plan.cesty, ocakavane);
  EXPECT_EQ(plan.zapisane, 3u);
  EXPECT_EQ(plan.preskocene, 2u);
  ASSERT_EQ(plan.chyby.size(), 1u);
  EXPECT_NE(plan.chyby[0].find(".."), std::string::npos);
}
