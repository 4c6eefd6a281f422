// The system's PDFs carry their source XML: independent tools see the attachment, and reading the PDF
// gives the same document as reading the XML.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "pdf/pdf_xml.h"
#include "intake/json.h"
#include "intake/ukazka.h"
#include "pomocky.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {
using kvadrel::test::obsah;
}  // namespace

TEST(PdfSoZdrojom, CitaniePdfDavaRovnakyDoklad) {
  const fs::path korpus = KVADREL_CORPUS;
  const fs::path fixtures = KVADREL_FIXTURES;
  // The sample input is always tested; the corpus and fixture files join only when present.
  std::vector<Vstup> vstupy{ukazkovyVstup()};
  for (const auto& p : {korpus / "cii/en16931/examples/CII_example2.xml", korpus / "isdoc/samples/tests/fixtures/sample.isdoc",
                        fixtures / "pohoda/balik-3-faktury-cp1250.xml"})
    if (fs::exists(p)) vstupy.push_back(Vstup::zBajtov(p.filename().string(), obsah(p)));
  // The external-tool checks run only when both qpdf and pdfdetach are installed; the read-back
  // below runs either way.
  const bool nastroje = test::maNastroj("qpdf") && test::maNastroj("pdfdetach");

  Nacitavac n("2026-12-01");
  for (const auto& vstup : vstupy) {
    SCOPED_TRACE(vstup.nazov);
    const auto zXml = n.citajVsetky({vstup});
    const auto& z = zXml.back();  // of a POHODA pack, its last invoice
    ASSERT_TRUE(z.doklad);
    const auto pdf = zaznamNaPdf(Jazyk::sk, z);

    if (nastroje) {
      const test::DocasnyPriecinok d;
      const auto cesta = (d.p / "f.pdf").string();
      std::ofstream(cesta, std::ios::binary) << pdf;
      EXPECT_TRUE(test::spusti("qpdf --check " + cesta, ""));
      // pdfdetach must list the attachment as entry 1, under the input's own file name.
      EXPECT_NE(test::spusti("pdfdetach -list " + cesta, "").value_or("").find("1: " + vstup.nazov), std::string::npos);
      ASSERT_TRUE(test::spusti("pdfdetach -save 1 -o " + (d.p / "x").string() + " " + cesta, ""));
      EXPECT_EQ(obsah(d.p / "x"), *vstup.nacitaj().bajty);  // the bytes as loaded, whatever their encoding
    }

    const auto zPdf = n.citajSubor(pdf, Vstup::zBajtov("doklad.pdf", pdf));
    // Reading the PDF must give as many records as the XML did, so its last record matches z.
    ASSERT_EQ(zPdf.size(), zXml.size());
    ASSERT_TRUE(zPdf.back().doklad);
    EXPECT_EQ(zPdf.back().zdroj->vlozeny, vstup.nazov);
    // Comparing the JSON dumps compares every field of the two documents at once.
    EXPECT_EQ(dokladNaJson(*zPdf.back().doklad).dump(), dokladNaJson(*z.doklad).dump());
    EXPECT_EQ(zPdf.back().upozornenia.size(), z.upozornenia.size());
  }
}
