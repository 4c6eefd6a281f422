// Every public sample invoice is read: a document of the expected format, never a reader failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "intake/nacitanie.h"
#include "reader/operacie.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {
std::vector<fs::path> subory(const fs::path& koren) {
  std::vector<fs::path> r;
  if (!fs::exists(koren)) return r;
  for (const auto& e : fs::recursive_directory_iterator(koren))
    if (e.is_regular_file() && jeSuborFaktury(e.path().filename().string())) r.push_back(e.path());
  std::sort(r.begin(), r.end());
  return r;
}

std::string obsah(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
}  // namespace

TEST(Korpus, UblVzorky) {
  const auto cesty = subory(fs::path(KVADREL_CORPUS) / "ubl");
  if (cesty.empty()) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  Nacitavac n("2020-01-01");
  int dokladov = 0;
  for (const auto& c : cesty) {
    const auto bajty = obsah(c);
    const auto zaznamy = n.citajSubor(bajty, Vstup::zBajtov(c.filename().string(), bajty));
    ASSERT_FALSE(zaznamy.empty());
    const auto& z = zaznamy[0];
    SCOPED_TRACE(c.string());
    EXPECT_FALSE(z.chyba && z.chyba->starts_with("parsovanie:"));
    ASSERT_TRUE(z.doklad) << z.chyba.value_or("");
    EXPECT_FALSE(z.chyba) << *z.chyba;
    EXPECT_EQ(z.doklad->format, "ubl");
    const auto stitok = nazovFormatu(*z.doklad);
    if (c.string().find("xrechnung") != std::string::npos) {
      EXPECT_EQ(stitok.rfind("XRechnung (UBL ", 0), 0u) << stitok;
    }
    if (c.string().find("peppol-bis3/examples") != std::string::npos) {
      EXPECT_EQ(stitok.rfind("Peppol BIS Billing 3.0 (UBL ", 0), 0u) << stitok;
    }
    // Valid examples give no error finding, except where the file really breaks a rule:
    // 05.01a states PayableAmount 366.86 against TaxInclusiveAmount 336.9 with nothing prepaid.
    std::vector<std::string> chyby;
    for (const auto& u : z.upozornenia)
      if (u.uroven == "chyba") chyby.push_back(u.kluc + "/" + u.kod);
    if (c.filename() == "05.01a-INVOICE_ubl.xml") {
      EXPECT_EQ(chyby, std::vector<std::string>{"nesediNaUhradu/BR-CO-16"});
    } else {
      EXPECT_TRUE(chyby.empty()) << chyby[0];
    }
    ++dokladov;
  }
  EXPECT_GT(dokladov, 80);
}
