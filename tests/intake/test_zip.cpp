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

TEST(Zip, BombaJeOdmietnuta) {
  const auto zip = vytvorZip({{"a.xml", std::string(40u << 20, 'a')}});  // 40 MiB of one letter, ratio ~1000
  EXPECT_LT(zip.size(), 1u << 20);
  EXPECT_FALSE(rozbalZip("a.zip", zip));
  EXPECT_TRUE(rozbalZip("a.zip", zip, LimityZip{.maxPomer = 100000}));
  EXPECT_FALSE(rozbalZip("a.zip", zip, LimityZip{.naPolozku = 1u << 20, .maxPomer = 100000}));
}
