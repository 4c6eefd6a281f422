/*
 * Tests for listing input files from folders, reading them with per-file errors, and turning typed
 * paths into inputs. Each test builds its tree in a temporary folder, then checks the listing's
 * order and fields, the refusals for non-files, and that paths survive a change of working
 * directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "pomocky.h"
#include "subory/subory.h"
#include "subory/vstupy.h"

using namespace kvadrel::subory;
namespace fs = std::filesystem;

namespace {
using kvadrel::test::DocasnyPriecinok;

// Collects the relative paths in listing order, so a whole listing compares against one vector.
std::vector<std::string> relativne(const std::vector<ZaznamZoznamu>& z) {
  std::vector<std::string> r;
  for (const auto& x : z) r.push_back(x.relativna);
  return r;
}
}  // namespace

TEST(Subory, ZoznamPriecinka) {
  DocasnyPriecinok t;
  for (const char* s : {"Faktury/b.XML", "Faktury/a.xml", "Faktury/._a.xml", "Faktury/Thumbs.db", "Faktury/x.txt",
                        "Faktury/index.JSON", "Faktury/2024/c.isdoc", "Faktury/__MACOSX/d.xml", "Faktury/.skryty/e.xml",
                        "Faktury/bez-pripony", "Faktury/2024/f.ISDOCX"})
    t.subor(s);
  fs::create_directory_symlink(t.p / "Faktury/2024", t.p / "Faktury/odkaz.xml");
  fs::create_symlink(t.p / "Faktury/a.xml", t.p / "Faktury/link.pdf");
  const auto priecinok = (t.p / "Faktury").string();

  // The folder given twice still yields each file once. The result is sorted by relative path, so
  // "Faktury/2024/..." precedes "Faktury/a.xml". The directory link odkaz.xml, hidden,
  // resource-fork and __MACOSX entries are absent.
  const auto r = zoznamCiest({priecinok, priecinok}, true);
  EXPECT_EQ(relativne(r), (std::vector<std::string>{"Faktury/2024/c.isdoc", "Faktury/2024/f.ISDOCX", "Faktury/a.xml",
                                                      "Faktury/b.XML", "Faktury/index.JSON", "Faktury/link.pdf"}));
  EXPECT_EQ(r[2].cesta, priecinok + "/a.xml");
  EXPECT_EQ(r[2].velkost, 1u);
  EXPECT_GT(r[1].zmenene_ms, 0u);
  EXPECT_EQ(r[4].velkost, 1u);  // a link to a file is listed with its target's size
  // With false the listing holds four entries, two fewer than the six above.
  EXPECT_EQ(relativne(zoznamCiest({priecinok}, false)).size(), 4u);

  // A file given directly is listed whatever its name.
  const auto txt = zoznamCiest({priecinok + "/x.txt", "/nonexistent/path"}, false);
  ASSERT_EQ(txt.size(), 1u);
  EXPECT_EQ(txt[0].relativna, "x.txt");
}

TEST(Subory, Citanie) {
  DocasnyPriecinok t;
  t.subor("a.xml", "abc");
  t.subor("prazdny.xml", "");
  // One result per path, in the order given: a file, a folder, a missing file and an empty one.
  const auto r = nacitajSubory({(t.p / "a.xml").string(), t.p.string(), (t.p / "chyba.xml").string(),
                                (t.p / "prazdny.xml").string()});
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].data, "abc");
  EXPECT_EQ(r[0].nazov, "a.xml");
  EXPECT_FALSE(r[0].chyba);
  EXPECT_EQ(r[1].chyba, "nie je súbor");
  ASSERT_TRUE(r[2].chyba);
  EXPECT_TRUE(r[2].chyba->starts_with("súbor sa nedá otvoriť: "));
  EXPECT_FALSE(r[3].chyba);
  EXPECT_EQ(r[3].velkost, 0u);

  // A FIFO with no writer is refused at once, never waited on.
  const auto rura = t.p / "rura.xml";
  ASSERT_EQ(mkfifo(rura.c_str(), 0600), 0);
  EXPECT_EQ(nacitajSubor(rura.string()).chyba, "nie je súbor");

  // Over 50 MiB: refused without reading (a sparse file costs no disk).
  const auto velky = t.p / "velky.xml";
  { std::ofstream f(velky); }
  // 60 << 20 is 62914560 bytes, above 50 MiB (52428800), so the size is reported but nothing is
  // read.
  fs::resize_file(velky, 60u << 20);
  const auto v = nacitajSubor(velky.string());
  EXPECT_EQ(v.chyba, "súbor je príliš veľký");
  EXPECT_EQ(v.velkost, 60u << 20);
  EXPECT_TRUE(v.data.empty());
}

TEST(Subory, VstupyMajuAbsolutnuCestu) {
  // A path typed relative to the working directory becomes the absolute path of the source.
  DocasnyPriecinok t;
  t.subor("t0/faktura.xml", "<a/>");
  const auto povodny = fs::current_path();
  fs::current_path(t.p);
  const auto v = vstupyZCiest({"t0/faktura.xml", "t0"});
  // The working directory is restored before any assertion, so a failing ASSERT cannot leave it
  // changed for later tests.
  fs::current_path(povodny);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].cesta, (t.p / "t0/faktura.xml").string());
  EXPECT_EQ(v[0].relativna, "faktura.xml");
  // Reading works after the restore because the input holds the absolute path.
  const auto p = v[0].nacitaj();
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p.bajty, "<a/>");
}
