// Invoices inside PDFs (hybrid invoices) and ISDOCX containers. The PDFs are built here with qpdf's
// library from the public samples; the containers with libzip.
#include <gtest/gtest.h>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "intake/nacitanie.h"
#include "intake/pdf_prilohy.h"
#include "intake/zaloha.h"
#include "pomocky.h"
#include "reader/operacie.h"
#include "zip_pomoc.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {
const fs::path kKorpus = KVADREL_CORPUS;
const fs::path kCii = kKorpus / "cii/en16931/examples/CII_example1.xml";
const fs::path kIsdoc = kKorpus / "isdoc/samples/tests/fixtures/sample.isdoc";
const fs::path kUbl = kKorpus / "ubl/peppol-bis3/national-examples/NO/Norwegian-example-1.xml";

using kvadrel::test::obsah;

struct Priloha {
  std::string nazov, data;
};
using PdfPriloha = Priloha;

// The PDF's bytes, its streams compressed or as they are.
std::string vPamati(QPDF& q, bool komprimuj) {
  QPDFWriter w(q);
  w.setOutputMemory();
  if (komprimuj) w.setCompressStreams(true);
  else w.setDecodeLevel(qpdf_dl_none);
  w.write();
  auto b = w.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
}

// A PDF with one blank page and the given files attached: in the EmbeddedFiles name tree and/or the
// catalog's /AF array.
std::string pdfSPrilohami(const std::vector<Priloha>& prilohy, bool vStrome = true, bool vAf = true) {
  QPDF q;
  q.emptyPDF();
  auto strana = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
  auto strany = q.getRoot().getKey("/Pages");
  strana.replaceKey("/Parent", strany);
  strany.getKey("/Kids").appendItem(strana);
  strany.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
  auto af = QPDFObjectHandle::newArray();
  for (const auto& p : prilohy) {
    auto spec = QPDFFileSpecObjectHelper::createFileSpec(q, p.nazov, QPDFEFStreamObjectHelper::createEFStream(q, p.data));
    spec.getObjectHandle().replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Data"));
    if (vStrome) QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(p.nazov, spec);
    af.appendItem(spec.getObjectHandle());
  }
  if (vAf) q.getRoot().replaceKey("/AF", af);
  return vPamati(q, true);
}

// A PDF whose one attachment claims FlateDecode but holds plain bytes: its stream cannot be decoded.
std::string pdfSoZlouPrilohou(const std::string& nazov) {
  QPDF q;
  q.emptyPDF();
  auto ef = QPDFEFStreamObjectHelper::createEFStream(q, std::string("nie je deflate"));
  ef.getObjectHandle().replaceStreamData("nie je deflate", QPDFObjectHandle::newName("/FlateDecode"),
                                         QPDFObjectHandle::newNull());
  QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(nazov, QPDFFileSpecObjectHelper::createFileSpec(q, nazov, ef));
  return vPamati(q, false);
}

std::vector<Zaznam> citaj(const std::string& nazov, const std::string& bajty) {
  Nacitavac n("2026-12-01");
  return n.citajSubor(bajty, Vstup::zBajtov(nazov, bajty));
}

std::vector<Zaznam> nacitajVsetko(std::vector<Vstup> vstupy) {
  Nacitavac n("2026-12-01");
  return n.citajVsetky(zozbierajVstupy(std::move(vstupy)).faktury, 2);
}

class PdfVstupy : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kCii) || !fs::exists(kIsdoc) || !fs::exists(kUbl)) GTEST_SKIP() << "no corpus at " << kKorpus;
    cii = obsah(kCii);
  }
  std::string cii;
};
}  // namespace

TEST_F(PdfVstupy, HybridnaFakturaPodKazdymMenom) {
  for (const std::string meno : {"factur-x.xml", "ZUGFeRD-invoice.xml", "zugferd-invoice.xml", "xrechnung.xml"}) {
    SCOPED_TRACE(meno);
    // A picture and an unrelated XML come first: the invoice is chosen by its name.
    const auto pdf = pdfSPrilohami({{"logo.png", "\x89PNG"}, {"config.xml", "<a/>"}, {meno, cii}});
    const auto z = citaj("faktura.pdf", pdf);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_FALSE(z[0].chyba);
    ASSERT_TRUE(z[0].doklad);
    EXPECT_EQ(z[0].doklad->format, "cii");
    EXPECT_EQ(z[0].zdroj->nazov, "faktura.pdf › " + meno);
    EXPECT_EQ(z[0].zdroj->vlozeny, meno);
    EXPECT_EQ(z[0].zdroj->velkost, cii.size());
    EXPECT_EQ(z[0].bajty.text(), cii);
    // The PDF stays reachable as the entry's attachment.
    ASSERT_EQ(z[0].prilohy.size(), 1u);
    EXPECT_EQ(z[0].prilohy[0].nazovSuboru, "faktura.pdf");
    EXPECT_EQ(z[0].prilohy[0].mime, "application/pdf");
    EXPECT_EQ(*z[0].prilohy[0].bajty, pdf);
    // The same document as reading the XML itself.
    EXPECT_EQ(z[0].doklad->cislo, citaj("a.xml", cii)[0].doklad->cislo);
  }
}

TEST_F(PdfVstupy, Zugferd1VPdf) {
  const auto xml = obsah(kKorpus / "cii/zugferd-1.0/ZUGFeRD-invoice.xml");
  const auto z = citaj("rechnung.pdf", pdfSPrilohami({{"logo.png", "\x89PNG"}, {"ZUGFeRD-invoice.xml", xml}}));
  ASSERT_EQ(z.size(), 1u);
  ASSERT_TRUE(z[0].doklad) << z[0].chyba.value_or("");
  EXPECT_EQ(nazovFormatu(*z[0].doklad), "ZUGFeRD 1.0 (BASIC)");
  EXPECT_EQ(z[0].doklad->sumy.sDph, 235.62);
  EXPECT_EQ(z[0].zdroj->vlozeny, "ZUGFeRD-invoice.xml");
}

TEST_F(PdfVstupy, IsdocAInaXmlPodlaObsahu) {
  const auto isdoc = obsah(kIsdoc);
  auto z = citaj("isdoc.pdf", pdfSPrilohami({{"faktura.isdoc", isdoc}}));
  ASSERT_EQ(z.size(), 1u);
  ASSERT_TRUE(z[0].doklad);
  EXPECT_EQ(z[0].doklad->format, "isdoc");

  // Only in /AF, under a name of no meaning: found by its content, after an XML that is no invoice.
  const auto ubl = obsah(kUbl);
  z = citaj("ubl.PDF", pdfSPrilohami({{"poznamky.xml", "<poznamky/>"}, {"invoice.xml", ubl}}, false, true));
  ASSERT_EQ(z.size(), 1u);
  ASSERT_TRUE(z[0].doklad);
  EXPECT_EQ(z[0].doklad->format, "ubl");
  EXPECT_EQ(z[0].zdroj->vlozeny, "invoice.xml");

  // Only in the name tree.
  z = citaj("strom.pdf", pdfSPrilohami({{"factur-x.xml", cii}}, true, false));
  ASSERT_EQ(z.size(), 1u);
  EXPECT_TRUE(z[0].doklad);
}

TEST_F(PdfVstupy, PdfBezFaktury) {
  // Named by the user: one entry that says why. Found in a folder: nothing, counted by the load.
  struct Pripad {
    std::string pdf, chyba;
  };
  const std::vector<Pripad> pripady{
      {pdfSPrilohami({}), "pdf:bezPriloh"},
      {pdfSPrilohami({{"obr.png", "x"}}), "pdf:bezFakturyJedna"},
      {pdfSPrilohami({{"data.xml", "<data/>"}, {"obr.png", "x"}}), "pdf:bezFaktury:2"},
      // An undecodable XML of no telling name is passed over.
      {pdfSoZlouPrilohou("data.xml"), "pdf:bezFakturyJedna"},
  };
  std::vector<Vstup> vPriecinku;
  for (const auto& p : pripady) {
    const auto z = citaj("sken.pdf", p.pdf);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].chyba, p.chyba);
    EXPECT_FALSE(z[0].doklad);
    EXPECT_EQ(z[0].zdroj->nazov, "sken.pdf");
    auto v = Vstup::zBajtov("sken.pdf", p.pdf);
    v.relativna = "skeny/2026/sken.pdf";
    vPriecinku.push_back(std::move(v));
  }
  vPriecinku.push_back(Vstup::zBajtov("a.xml", cii));
  Nacitavac n("2026-12-01");
  std::size_t preskocene = 0;
  const auto z = n.citajVsetky(vPriecinku, 2, {}, &preskocene);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].zdroj->nazov, "a.xml");
  EXPECT_EQ(preskocene, pripady.size());
  EXPECT_TRUE(vybranyVstup(Vstup::zBajtov("a.pdf", "")));
  // Under an invoice's name an undecodable file is an error, wherever the PDF lies.
  const auto zly = citaj("zly.pdf", pdfSoZlouPrilohou("factur-x.xml"));
  ASSERT_EQ(zly.size(), 1u);
  ASSERT_TRUE(zly[0].chyba);
  EXPECT_TRUE(zly[0].chyba->starts_with("pdf:poskodeny:factur-x.xml (")) << *zly[0].chyba;
}

// A PDF whose cross-reference table points nowhere: rebuilt by scanning the file, like qpdf does;
// the invoice reads byte for byte as from the intact file, with a finding that the PDF was repaired.
TEST_F(PdfVstupy, PoskodenaTabulkaOdkazovSaOpravi) {
  auto pdf = pdfSPrilohami({{"factur-x.xml", cii}});
  const auto xref = pdf.rfind("startxref\n");
  ASSERT_NE(xref, std::string::npos);
  pdf.replace(xref, std::string::npos, "startxref\n999\n%%EOF\n");
  if (test::maNastroj("qpdf")) {
    const auto subor = test::docasnySubor(pdf, ".pdf");
    EXPECT_NE(std::system(("qpdf --check " + subor + " >/dev/null 2>&1").c_str()), 0);  // qpdf too finds it damaged
    fs::remove(subor);
  }
  const auto z = citaj("opravene.pdf", pdf);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_FALSE(z[0].chyba);
  EXPECT_EQ(z[0].bajty.text(), cii);
  const auto& u = z[0].upozornenia;
  EXPECT_TRUE(std::any_of(u.begin(), u.end(), [](const Upozornenie& x) { return x.kluc == "pdfOpravene"; }));
  // The intact file has no such finding.
  const auto cele = citaj("cele.pdf", pdfSPrilohami({{"factur-x.xml", cii}}));
  ASSERT_EQ(cele.size(), 1u);
  EXPECT_FALSE(std::any_of(cele[0].upozornenia.begin(), cele[0].upozornenia.end(),
                           [](const Upozornenie& x) { return x.kluc == "pdfOpravene"; }));
}

// PDF bombs: many file specifications sharing one stream, and many streams each over the limit.
// The work is counted in streams decoded and bytes they gave, never in time.
TEST_F(PdfVstupy, PracaNaPdfJeOhranicena) {
  const std::string velky(1u << 20, ' ');  // inflates ~1000 : 1
  const LimityZip limity{.naPolozku = 256u << 10, .spolu = 1u << 20};
  struct Pripad {
    const char* popis;
    std::string pdf;
    std::uint64_t tokov, najviacBajtov;
    std::string kod;  // "" when the PDF carries no invoice
  };
  // 16 names of one stream: one decode, refused; its bytes count.
  std::string zdielany;
  {
    QPDF q;
    q.emptyPDF();
    auto ef = QPDFEFStreamObjectHelper::createEFStream(q, velky);
    for (int i = 0; i < 16; ++i) {
      const auto meno = "f" + std::to_string(i) + ".xml";
      QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(meno, QPDFFileSpecObjectHelper::createFileSpec(q, meno, ef));
    }
    zdielany = vPamati(q, true);
  }
  std::vector<PdfPriloha> vela, priliVela;
  for (int i = 0; i < 16; ++i) vela.push_back({"f" + std::to_string(i) + ".xml", velky});
  for (std::uint64_t i = 0; i <= kMaxTokov; ++i) priliVela.push_back({"g" + std::to_string(i) + ".xml", "<a/>"});
  for (const auto& p : {Pripad{"shared stream", zdielany, 1, 256u << 10, ""},
                        // Distinct streams: refused bytes fill the PDF's total after four.
                        Pripad{"distinct streams", pdfSPrilohami(vela, true, false), 4, 1u << 20, "velky"},
                        Pripad{"too many streams", pdfSPrilohami(priliVela, true, false), kMaxTokov, 1u << 20, "pricela"}}) {
    SCOPED_TRACE(p.popis);
    EXPECT_LT(p.pdf.size(), 64u << 10);
    int pokusov = 0;
    PracaPdf praca;
    const auto v = fakturaZPdf(p.pdf, limity, [&](std::string_view) { return ++pokusov, false; }, &praca);
    EXPECT_EQ(praca.tokov, p.tokov);
    EXPECT_LE(praca.bajtov, p.najviacBajtov);
    if (p.kod.empty()) EXPECT_TRUE(std::holds_alternative<BezFaktury>(v));
    else {
      ASSERT_TRUE(std::holds_alternative<ChybaPdf>(v));
      EXPECT_EQ(std::get<ChybaPdf>(v).kod, p.kod);
    }
  }
}

TEST_F(PdfVstupy, PoskodeneASifrovanePdfSuChybou) {
  if (!test::maNastroj("qpdf")) GTEST_SKIP() << "qpdf missing";
  const auto pdf = pdfSPrilohami({{"factur-x.xml", cii}});
  const auto vstup = test::docasnySubor(pdf, ".pdf");
  const auto sifrovany = vstup + ".enc.pdf";
  ASSERT_EQ(std::system(("qpdf --encrypt heslo vlastnik 256 -- " + vstup + " " + sifrovany).c_str()), 0);
  const auto zasifrovane = obsah(sifrovany);
  fs::remove(vstup);
  fs::remove(sifrovany);

  struct Pripad {
    const char* nazov;
    std::string bajty, chyba;
  };
  for (const auto& p : {Pripad{"sifrovany.pdf", zasifrovane, "pdf:sifrovany"},
                        Pripad{"polovica.pdf", pdf.substr(0, pdf.size() / 2), "pdf:poskodeny"},
                        Pripad{"nie-je.pdf", "toto nie je PDF", "pdf:poskodeny"},
                        Pripad{"prazdny.pdf", "", "pdf:poskodeny"}}) {
    SCOPED_TRACE(p.nazov);
    const auto z = citaj(p.nazov, p.bajty);
    ASSERT_EQ(z.size(), 1u);
    ASSERT_TRUE(z[0].chyba);
    EXPECT_TRUE(z[0].chyba->starts_with(p.chyba)) << *z[0].chyba;
    EXPECT_FALSE(z[0].doklad);
    EXPECT_EQ(z[0].zdroj->nazov, p.nazov);
  }
}

TEST_F(PdfVstupy, VlozenySuborNadLimit) {
  const auto pdf = pdfSPrilohami({{"factur-x.xml", cii}});
  const auto jeFaktura = [](std::string_view) { return true; };
  auto v = fakturaZPdf(pdf, {.naPolozku = cii.size() - 1}, jeFaktura);
  ASSERT_TRUE(std::holds_alternative<ChybaPdf>(v));
  EXPECT_EQ(std::get<ChybaPdf>(v).kod, "velky");
  v = fakturaZPdf(pdf, {.naPolozku = cii.size()}, jeFaktura);
  ASSERT_TRUE(std::holds_alternative<FakturaZPdf>(v));
  EXPECT_EQ(std::get<FakturaZPdf>(v).bajty, cii);
}

TEST_F(PdfVstupy, PdfVZipeAVedlaSvojhoXml) {
  const auto pdf = pdfSPrilohami({{"factur-x.xml", cii}});
  // In a ZIP: read like any other file of the container.
  auto z = nacitajVsetko({Vstup::zBajtov("archiv.zip", test::vytvorZip({{"2026/f.pdf", pdf}}))});
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].zdroj->relativna, "archiv/2026/f.pdf › factur-x.xml");

  // Beside the same XML: one entry, the XML's. Beside a different XML: both.
  z = nacitajVsetko({Vstup::zBajtov("f.pdf", pdf), Vstup::zBajtov("f.xml", cii)});
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].zdroj->nazov, "f.xml");
  z = nacitajVsetko({Vstup::zBajtov("f.pdf", pdf), Vstup::zBajtov("g.xml", obsah(kUbl))});
  EXPECT_EQ(z.size(), 2u);

  // The same for an XML made mostly of an embedded file's Base64, which is kept as read, not
  // compressed.
  const std::string sPrilohou =
      R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"><cbc:ID>7</cbc:ID><cac:AdditionalDocumentReference><cbc:ID>A</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="a.pdf">)" +
      std::string(200000, 'Q') + "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference></Invoice>";
  const auto pdf2 = pdfSPrilohami({{"factur-x.xml", sPrilohou}});
  z = nacitajVsetko({Vstup::zBajtov("f.pdf", pdf2), Vstup::zBajtov("f.xml", sPrilohou)});
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].zdroj->nazov, "f.xml");
}

TEST_F(PdfVstupy, PdfZoZalohyZostavaKopiou) {
  const auto pdf = pdfSPrilohami({{"factur-x.xml", cii}});
  const std::string idx = R"({"format":"tesmer-efaktura-zaloha/1","doklady":[{"smer":"prijate","subory":[)"
                          R"({"cesta":"a.xml","sha256":")" + sha256Hex(cii) + R"(","typ":"xml"},)"
                          R"({"cesta":"a.pdf","sha256":")" + sha256Hex(pdf) + R"(","typ":"pdf"}]}]})";
  std::vector<Vstup> vstupy;
  for (auto [meno, data] : {std::pair{"index.json", idx}, {"a.xml", cii}, {"a.pdf", pdf}, {"b.pdf", pdf}}) {
    auto v = Vstup::zBajtov(meno, data);
    v.relativna = std::string("zaloha/") + meno;
    vstupy.push_back(std::move(v));
  }
  const auto zozbierane = zozbierajVstupy(vstupy);
  ASSERT_EQ(zozbierane.faktury.size(), 2u);  // a.xml and b.pdf, which the index does not list
  EXPECT_EQ(zozbierane.faktury[1].nazov, "b.pdf");
  const auto overena = overZalohu(zozbierane.zalohy.at(0));
  EXPECT_EQ(overena.suhrn.ok, 2u);
  EXPECT_EQ(overena.verdikty.at("zaloha/a.xml").pdf->integrita, "ok");
}

TEST(Isdocx, DokladAJehoPrilohy) {
  if (!fs::exists(kIsdoc)) GTEST_SKIP() << "no corpus at " << kKorpus;
  const auto isdoc = obsah(kIsdoc);
  const auto balik = test::vytvorZip({{"manifest.xml", "<manifest/>"},
                                      {"faktura.isdoc", isdoc},
                                      {"prilohy/vykaz.pdf", "%PDF-1.4 vykaz"},
                                      {"objednavka.txt", "objednávka 17"}});
  const auto z = citaj("Faktura.ISDOCX", balik);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_FALSE(z[0].chyba);
  ASSERT_TRUE(z[0].doklad);
  EXPECT_EQ(z[0].doklad->format, "isdoc");
  EXPECT_EQ(z[0].zdroj->nazov, "Faktura.ISDOCX › faktura.isdoc");
  EXPECT_EQ(z[0].bajty.text(), isdoc);
  ASSERT_EQ(z[0].prilohy.size(), 2u);
  EXPECT_EQ(z[0].prilohy[0].nazovSuboru, "vykaz.pdf");
  EXPECT_EQ(*z[0].prilohy[0].bajty, "%PDF-1.4 vykaz");
  EXPECT_EQ(z[0].prilohy[1].nazovSuboru, "objednavka.txt");
  EXPECT_TRUE(jeSuborFaktury("a.isdocx"));
}

// A part of the container refused by the ZIP limits (here: a wrong checksum): the document makes
// the entry an error naming it; an attachment is left out with a finding.
TEST(Isdocx, OdmietnutaPolozkaBaliku) {
  if (!fs::exists(kIsdoc)) GTEST_SKIP() << "no corpus at " << kKorpus;
  const auto isdoc = obsah(kIsdoc);
  using test::RucnaPolozka;
  auto z = citaj("a.isdocx", test::rucnyZip({RucnaPolozka{"faktura.isdoc", isdoc, {}, 1234u}, {"vykaz.pdf", "%PDF-1.4"}}));
  ASSERT_EQ(z.size(), 1u);
  ASSERT_TRUE(z[0].chyba);
  EXPECT_TRUE(z[0].chyba->starts_with("isdocx:odmietnuty:faktura.isdoc (položka ZIP je poškodená")) << *z[0].chyba;
  EXPECT_FALSE(z[0].doklad);

  z = citaj("b.isdocx", test::rucnyZip({{"faktura.isdoc", isdoc}, RucnaPolozka{"vykaz.pdf", "%PDF-1.4", {}, 1234u},
                                        {"objednavka.txt", "17"}}));
  ASSERT_EQ(z.size(), 1u);
  EXPECT_FALSE(z[0].chyba);
  ASSERT_EQ(z[0].prilohy.size(), 1u);
  EXPECT_EQ(z[0].prilohy[0].nazovSuboru, "objednavka.txt");
  const auto& u = z[0].upozornenia;
  const auto it = std::find_if(u.begin(), u.end(), [](const Upozornenie& x) { return x.kluc == "prilohaOdmietnuta"; });
  ASSERT_NE(it, u.end());
  EXPECT_EQ(std::get<std::string>(it->param.at("subor")), "vykaz.pdf");
}

TEST(Isdocx, PoskodenyBalikJeChybou) {
  struct Pripad {
    std::string bajty, chyba;
  };
  for (const auto& p : {Pripad{"PK\x03\x04 nic", "isdocx:poskodeny"}, Pripad{"", "isdocx:poskodeny"},
                        Pripad{test::vytvorZip({{"faktura.xml", "<a/>"}}), "isdocx:bezIsdoc"}}) {
    const auto z = citaj("f.isdocx", p.bajty);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].chyba, p.chyba);
    EXPECT_FALSE(z[0].doklad);
  }
}

// Bytes without a name (standard input) are read by what they begin with; a ZIP is an ISDOCX only
// with a manifest and an ".isdoc" at its top, else its files are inputs of their own.
TEST(Vstupy, PriponaPodlaObsahu) {
  struct Pripad {
    std::string bajty, pripona;
  };
  const Pripad pripady[] = {
      {"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", "pdf"},
      {"\r\n\r\n%PDF-1.4 with junk before the header", "pdf"},
      {"\xEF\xBB\xBF <?xml version=\"1.0\"?><a>%PDF-</a>", "xml"},  // markup that mentions a PDF header
      {std::string(1100, '\n') + "%PDF-1.4", "xml"},                       // the header too late
      {"", "xml"},
      {test::vytvorZip({{"manifest.xml", "<m/>"}, {"Faktura.ISDOC", "<a/>"}, {"priloha.txt", "x"}}), "isdocx"},
      {test::vytvorZip({{"a.isdoc", "<a/>"}, {"b.xml", "<b/>"}}), "zip"},
      {test::vytvorZip({{"sub/manifest.xml", "<m/>"}, {"sub/a.isdoc", "<a/>"}}), "zip"},
      {"PK\x03\x04 broken", "zip"},
  };
  for (const auto& p : pripady) EXPECT_EQ(priponaPodlaObsahu(p.bajty), p.pripona) << p.bajty.substr(0, 40);
  // The folder rule: these endings and the index, in any case.
  for (const char* meno : {"a.xml", "A.ISDOC", "b.isdocx", "c.Pdf", "d.zip", "index.json", "INDEX.JSON"})
    EXPECT_TRUE(jeVstupPriecinka(meno)) << meno;
  for (const char* meno : {"a.txt", "xml", "a.xml.bak", "zaloha-index.json", "a.isdocxx"}) EXPECT_FALSE(jeVstupPriecinka(meno)) << meno;
}
