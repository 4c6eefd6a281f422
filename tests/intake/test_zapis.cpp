#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

// A symbolic link planted inside the target tree is never followed: not as a folder on the way
// (the item fails with a clear error and nothing lands behind the link), not at the final name.
TEST(Zapis, OdkazVCieliSaNenasleduje) {
  Docasny t;
  fs::create_directories(t.p / "ciel");
  fs::create_directories(t.p / "inde");
  fs::create_directory_symlink(t.p / "inde", t.p / "ciel/2026");
  fs::create_directories(t.p / "ciel/a");
  fs::create_symlink(t.p / "inde/cudzi.xml", t.p / "ciel/a/f.xml");
  t.subor("zdroj/f.xml", "obsah");
  struct Pripad {
    std::string relativna, chyba, kde;  // kde: where the bytes land ("" when nowhere)
  } pripady[] = {
      {"2026/f.xml", t.s("ciel/2026") + ": priečinok je symbolický odkaz, nezapisujem cezeň", ""},
      {"2026/03/f.xml", t.s("ciel/2026") + ": priečinok je symbolický odkaz, nezapisujem cezeň", ""},
      {"a/f.xml", "", "ciel/a/f (2).xml"},
      {"b/f.xml", "", "ciel/b/f.xml"},
  };
  for (const bool kopia : {false, true}) {
    for (const auto& p : pripady) {
      std::vector<std::string> chyby;
      if (kopia) chyby = kopirujSubory(t.s("ciel"), {{t.s("zdroj/f.xml"), p.relativna}}).chyby;
      else chyby = zapisSubory(t.s("ciel"), {{p.relativna, "obsah"}}).chyby;
      EXPECT_EQ(chyby, p.chyba.empty() ? C{} : C{p.chyba}) << p.relativna << (kopia ? " (copy)" : "");
      if (!p.kde.empty()) {
        EXPECT_EQ(t.obsah(p.kde), "obsah") << p.relativna;
      }
    }
    EXPECT_TRUE(fs::is_empty(t.p / "inde"));
  }
  EXPECT_EQ(zapisSubory("", {{"a.xml", "1"}}).chyby, C{"cieľový priečinok nie je zadaný"});
}

TEST(Zapis, KopiaNajdeIdentickuDruhuKandidatku) {
  Docasny t;
  t.subor("zdroj/a.xml", "A");
  t.subor("ciel/a.xml", "iny obsah");
  t.subor("ciel/a (2).xml", "A");
  auto r = kopirujSubory(t.s("ciel"), {{t.s("zdroj/a.xml"), "a.xml"}});
  EXPECT_EQ(r.preskocene, 1u);
  EXPECT_EQ(r.skopirovane, 0u);
  // Same size, different bytes: not a copy, the next free name is taken.
  t.subor("zdroj/b.xml", "B");
  r = kopirujSubory(t.s("ciel"), {{t.s("zdroj/b.xml"), "a.xml"}});
  EXPECT_EQ(r.skopirovane, 1u);
  EXPECT_EQ(t.obsah("ciel/a (3).xml"), "B");
  // A relative or file target is refused as a whole.
  EXPECT_EQ(kopirujSubory("rel", {{t.s("zdroj/b.xml"), "a.xml"}}).chyby, C{"cieľový priečinok musí byť absolútna cesta"});
}

// A full device (a 64 KiB tmpfs): the file that does not fit leaves nothing behind, its error is
// recorded, and the next file is written. Needs the right to mount; skipped without it.
TEST(Zapis, PlneZariadenie) {
  Docasny t;
  const auto bod = t.s("maly");
  fs::create_directory(bod);
  const kvadrel::test::MalyDisk disk(bod);
  if (!disk.pripojeny) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const std::string velky(256 * 1024, 'x');
  const auto r = zapisSubory(bod, {{"a.xml", "1"}, {"velky.xml", velky}, {"c.xml", "3"}});
  EXPECT_EQ(r.zapisane, 2u);
  ASSERT_EQ(r.chyby.size(), 1u);
  EXPECT_EQ(r.chyby[0], bod + "/velky.xml: " + std::strerror(ENOSPC));
  EXPECT_FALSE(fs::exists(bod + "/velky.xml"));
  EXPECT_EQ(t.obsah("maly/c.xml"), "3");

  t.subor("zdroj/velky.xml", velky);
  t.subor("zdroj/d.xml", "4");
  const auto k = kopirujSubory(bod, {{t.s("zdroj/velky.xml"), "k/velky.xml"}, {t.s("zdroj/d.xml"), "k/d.xml"}});
  EXPECT_EQ(k.skopirovane, 1u);
  ASSERT_EQ(k.chyby.size(), 1u);
  EXPECT_EQ(k.chyby[0], t.s("zdroj/velky.xml") + " → " + bod + "/k/velky.xml: " + std::strerror(ENOSPC));
  EXPECT_FALSE(fs::exists(bod + "/k/velky.xml"));
  EXPECT_EQ(t.obsah("maly/k/d.xml"), "4");
}

// One file the user named (`-o`, a save from the page) over what is there: a link is followed and
// its target replaced, a character device or FIFO is written through, never replaced by a regular
// file; a block device or socket is refused; hard links keep sharing the file.
TEST(Zapis, JedenSuborNaOdkazZariadenieARuru) {
  Docasny t;
  t.subor("ciel.csv", "stary");
  fs::create_symlink("ciel.csv", t.p / "odkaz");
  fs::create_symlink("novy.csv", t.p / "visi");
  fs::create_symlink("/dev/null", t.p / "nula");
  ASSERT_EQ(mkfifo(t.s("rura").c_str(), 0600), 0);
  t.subor("a.csv", "stary");
  fs::create_hard_link(t.p / "a.csv", t.p / "b.csv");
  const int soket = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresa{};
  adresa.sun_family = AF_UNIX;
  std::strncpy(adresa.sun_path, t.s("soket").c_str(), sizeof adresa.sun_path - 1);
  ASSERT_EQ(bind(soket, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa), 0);

  struct Pripad {
    std::string cesta, chyba;  // "" when written
  } pripady[] = {
      {"odkaz", ""},
      {"visi", ""},
      {"nula", ""},
      {"rura", "rúru nikto nečíta"},
      {"a.csv", ""},
      {"soket", "nie je obyčajný súbor"},
  };
  for (const auto& p : pripady) {
    const auto e = zapisAtomicky(t.s(p.cesta), "novy");
    if (p.chyba.empty()) {
      EXPECT_EQ(e, std::nullopt) << p.cesta;
    } else {
      ASSERT_TRUE(e) << p.cesta;
      EXPECT_TRUE(e->starts_with(t.s(p.cesta) + ": " + p.chyba)) << *e;
    }
  }
  close(soket);
  EXPECT_TRUE(fs::is_symlink(t.p / "odkaz"));
  EXPECT_EQ(t.obsah("ciel.csv"), "novy");
  EXPECT_TRUE(fs::is_symlink(t.p / "visi"));
  EXPECT_EQ(t.obsah("novy.csv"), "novy");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(t.p / "rura"));
  EXPECT_TRUE(fs::is_socket(t.p / "soket"));
  EXPECT_EQ(t.obsah("b.csv"), "novy");
  EXPECT_EQ(fs::hard_link_count(t.p / "a.csv"), 2u);

  // A FIFO someone reads gets the bytes.
  std::string precitane;
  std::thread citatel([&] { precitane = kvadrel::test::obsah(t.p / "rura"); });
  std::optional<std::string> e;
  for (int i = 0; i < 500 && (e = zapisAtomicky(t.s("rura"), "do rury")); ++i) usleep(10'000);  // until the reader opened it
  citatel.join();
  EXPECT_EQ(e, std::nullopt);
  EXPECT_EQ(precitane, "do rury");
}

// A writable file in a folder where no temporary file can be made (immutable here, since tests
// may run as root): written in place once the bytes are complete. Needs chattr; skipped without.
TEST(Zapis, JedenSuborVPriecinkuBezZapisu) {
  Docasny t;
  t.subor("ro/f.csv", "stary obsah, dlhsi");
  if (std::system(("chattr +i " + t.s("ro") + " 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "chattr +i not permitted";
  const auto e = zapisAtomicky(t.s("ro/f.csv"), "novy");
  const auto nova = zapisAtomicky(t.s("ro/g.csv"), "novy");
  std::system(("chattr -i " + t.s("ro")).c_str());
  EXPECT_EQ(e, std::nullopt);
  EXPECT_EQ(t.obsah("ro/f.csv"), "novy");
  EXPECT_TRUE(nova);  // a new file still needs the folder
  EXPECT_FALSE(fs::exists(t.p / "ro/g.csv"));
}
