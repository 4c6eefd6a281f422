#include <gtest/gtest.h>

#include "intake/zip.h"
#include "zip_pomoc.h"

using namespace kvadrel;
using test::vytvorZip;

TEST(Zip, PreskakujeSkryteAPriecinky) {
  const auto zip = vytvorZip({{"2024/", ""},
                              {"2024/a.xml", "<a/>"},
                              {"__MACOSX/2024/._a.xml", "x"},
                              {".DS_Store", "x"},
                              {"b/.c.xml", "x"},
                              {"d.pdf", "%PDF", ZIP_CM_STORE}});
  const auto r = rozbalZip("faktury.zip", zip);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].nazov, "a.xml");
  EXPECT_EQ((*r)[0].relativna, "faktury/2024/a.xml");
  EXPECT_EQ((*r)[0].velkost, 4u);
  EXPECT_EQ(*(*r)[0].nacitaj().bajty, "<a/>");
  EXPECT_EQ((*r)[1].relativna, "faktury/d.pdf");
}

TEST(Zip, NeznamaMetodaZlyhaCelyKontajner) {
  if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1)) GTEST_SKIP() << "libzip without bzip2";
  const auto zip = vytvorZip({{"a.xml", "<a/>"}, {"b.pdf", "data", ZIP_CM_BZIP2}});
  EXPECT_FALSE(rozbalZip("x.ZIP", zip));
  // A skipped entry is never decompressed, so its method does not matter.
  const auto skryty = vytvorZip({{"a.xml", "<a/>"}, {"__MACOSX/b.pdf", "data", ZIP_CM_BZIP2}});
  EXPECT_TRUE(rozbalZip("x.zip", skryty));
}

TEST(Zip, MenaPodlaPriznakuUtf8) {
  const auto zip = vytvorZip({{"\xE1.xml", "1", ZIP_CM_DEFLATE, ZIP_FL_ENC_RAW},  // no flag: each byte a character
                              {"č.xml", "2", ZIP_CM_DEFLATE, ZIP_FL_ENC_UTF_8}});
  const auto r = rozbalZip("k.zip", zip);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].nazov, "á.xml");
  EXPECT_EQ((*r)[1].nazov, "č.xml");
}

TEST(Zip, PoskodenyAPrazdnyKontajner) {
  EXPECT_FALSE(rozbalZip("a.zip", ""));
  EXPECT_FALSE(rozbalZip("a.zip", "PK\x03\x04 not really a zip"));
  auto zip = vytvorZip({{"a.xml", std::string(1000, 'a')}});
  zip.resize(zip.size() - 30);  // the end record is gone
  EXPECT_FALSE(rozbalZip("a.zip", zip));
}

// A limit refuses only the entry over it: that entry becomes an input that fails with the reason,
// and the other entries load.
TEST(Zip, LimityOdmietajuLenSvojuPolozku) {
  const auto zip = vytvorZip({{"a.xml", "<a/>"}, {"b.pdf", std::string(40u << 20, 'a')}});  // ratio ~1000
  EXPECT_LT(zip.size(), 1u << 20);
  struct Pripad {
    const char* popis;
    LimityZip limity;
    std::string chybaB;  // start of the refusal text, "" when b.pdf loads
  } pripady[] = {
      {"ratio", {}, "položka ZIP je podozrivo silno komprimovaná"},
      {"ratio allowed", {.maxPomer = 100000, .maxPomerKontajnera = 100000}, ""},
      {"entry size", {.naPolozku = 1u << 20, .maxPomer = 100000}, "položka ZIP je väčšia ako limit 1 MiB"},
      {"container total", {.spolu = 8u << 20, .maxPomer = 100000}, "ZIP by po rozbalení presiahol 8 MiB"},
      // Every entry under the entry ratio, the container over its own: 16 MiB + 100 × its size.
      {"container ratio", {.maxPomer = 100000}, "ZIP by sa rozbalil na viac ako 100-násobok svojej veľkosti"},
      {"load total", {.maxPomer = 100000, .maxPomerKontajnera = 100000, .naNacitanie = 8u << 20},
       "otvárané súbory by po rozbalení presiahli 8 MiB"},
  };
  for (const auto& p : pripady) {
    const auto r = rozbalZip("a.zip", zip, p.limity);
    ASSERT_TRUE(r) << p.popis;
    ASSERT_EQ(r->size(), 2u) << p.popis;
    EXPECT_EQ(*(*r)[0].nacitaj().bajty, "<a/>") << p.popis;
    const auto& b = (*r)[1];
    EXPECT_EQ(b.relativna, "a/b.pdf");
    EXPECT_EQ(b.odmietnuty.value_or("").substr(0, p.chybaB.size()), p.chybaB) << p.popis;
    EXPECT_EQ(b.nacitaj().ok(), p.chybaB.empty()) << p.popis;
    if (!p.chybaB.empty()) {
      EXPECT_EQ(b.nacitaj().chyba, *b.odmietnuty);
    }
  }
  // The load total spans containers: the second one finds it spent.
  std::uint64_t spolu = 0;
  const LimityZip limity{.maxPomer = 100000, .maxPomerKontajnera = 100000, .naNacitanie = 50u << 20};
  EXPECT_FALSE((*rozbalZip("1.zip", zip, limity, spolu))[1].odmietnuty);
  EXPECT_TRUE((*rozbalZip("2.zip", zip, limity, spolu))[1].odmietnuty);
}

// Containers no writer makes, built byte by byte: which entries load and which are refused, why.
TEST(Zip, NepriatelskeKontajnery) {
  using test::RucnaPolozka;
  struct Ocakavane {
    std::string nazov;
    std::string chyba;  // start of the refusal text, "" when the entry loads with `data`
    std::string data{};
  };
  struct Pripad {
    const char* popis;
    std::vector<RucnaPolozka> polozky;
    std::vector<Ocakavane> ocak;
    LimityZip limity{};
  } pripady[] = {
      {"entries sharing one local file",
       {{"a.xml", "<a/>"}, {"b.xml", "<a/>", 0}, {"c.xml", "<c/>"}, {"d.xml", "<a/>", 0}},
       {{"a.xml", "položka ZIP zdieľa dáta"}, {"b.xml", "položka ZIP zdieľa dáta"}, {"c.xml", "", "<c/>"},
        {"d.xml", "položka ZIP zdieľa dáta"}}},
      {"stored entry with a wrong CRC-32",
       {{"a.xml", "<a/>", {}, 0x12345678u}, {"b.xml", "<b/>"}},
       {{"a.xml", "položka ZIP je poškodená"}, {"b.xml", "", "<b/>"}}},
      {"Unicode path field ignored without the UTF-8 flag",
       {{"\xE1.xml", "<a/>", {}, {}, false, test::unicodeMeno("\xE1.xml", "\xC5\xBE.xml")}},
       {{"\xC3\xA1.xml", "", "<a/>"}}},
      {"UTF-8 flag",
       {{"\xC5\xBE.xml", "<a/>", {}, {}, true}},
       {{"\xC5\xBE.xml", "", "<a/>"}}},
  };
  for (const auto& p : pripady) {
    const auto r = rozbalZip("k.zip", test::rucnyZip(p.polozky), p.limity);
    ASSERT_TRUE(r) << p.popis;
    ASSERT_EQ(r->size(), p.ocak.size()) << p.popis;
    for (std::size_t i = 0; i < r->size(); ++i) {
      const auto& v = (*r)[i];
      const auto& o = p.ocak[i];
      EXPECT_EQ(v.nazov, o.nazov) << p.popis;
      EXPECT_EQ(v.odmietnuty.value_or("").substr(0, o.chyba.size()), o.chyba) << p.popis << " " << o.nazov;
      const auto precitane = v.nacitaj();
      if (o.chyba.empty()) {
        EXPECT_EQ(precitane.bajty ? *precitane.bajty : "(refused)", o.data) << p.popis;
      } else {
        EXPECT_FALSE(precitane.ok()) << p.popis;
      }
    }
  }
  // Too many entries: the container itself is refused before any entry is read.
  const auto r = rozbalZip("k.zip", test::rucnyZip({{"a.xml", "<a/>"}, {"b.xml", "<b/>"}, {"c.xml", "<c/>"}}),
                           LimityZip{.poloziek = 2});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0].nazov, "k.zip");
  EXPECT_FALSE((*r)[0].relativna);
  EXPECT_EQ((*r)[0].odmietnuty, "ZIP má priveľa položiek (3, najviac 2)");
}
