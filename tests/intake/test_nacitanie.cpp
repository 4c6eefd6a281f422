/*
 * Exercises the intake path, which runs in three steps. Inputs are built as Vstup values, either
 * from bytes or with a nacitaj callback. zozbierajVstupy expands containers into the invoice list,
 * and a Nacitavac turns each input into Zaznam entries that hold a document, an error, the source
 * and the findings. The tests cover empty and malformed files, the file-name fallback, encodings,
 * generic and Peppol envelopes, ZIP limits, memory exhaustion, attachment data and JSON output. A
 * Nacitavac keeps its identifier counter across calls, so tests that compare identifiers use a
 * fresh reader or count earlier reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "intake/json.h"
#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "intake/ukazka.h"
#include "zip_pomoc.h"

using namespace kvadrel;

namespace {
// Passes the bytes both directly and inside a Vstup named nazov, the two forms citajSubor takes.
std::vector<Zaznam> citaj(Nacitavac& n, const std::string& nazov, const std::string& bajty) {
  return n.citajSubor(bajty, Vstup::zBajtov(nazov, bajty));
}
// The smallest UBL invoice the tests use: only the root in the Invoice-2 namespace and ID 7, which
// is enough to be read as a document.
const std::string kUbl =
    R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"><cbc:ID>7</cbc:ID></Invoice>)";
}  // namespace

// For empty files, a name in the invoice-name pattern yields a partial document. Any other name,
// or a file holding only a declaration, yields the error prazdny.
TEST(Nacitanie, PrazdneSubory) {
  Nacitavac n;
  // The name parses as kind Dobropis, date 3.2.2025 read day first into 2025-02-03, partner Firma
  // s.r.o., and the last token D-17 as the number.
  auto z = citaj(n, "Dobropis, 3.2.2025 Firma s.r.o. D-17.xml", "");
  ASSERT_EQ(z.size(), 1u);
  EXPECT_FALSE(z[0].chyba);
  ASSERT_TRUE(z[0].doklad);
  EXPECT_EQ(z[0].doklad->druh, "dobropis");
  EXPECT_EQ(z[0].doklad->cislo, "D-17");
  EXPECT_EQ(z[0].doklad->datumVystavenia, "2025-02-03");
  EXPECT_EQ(z[0].doklad->odberatel.nazov, "Firma s.r.o.");
  EXPECT_EQ(z[0].doklad->neuplny, true);
  EXPECT_EQ(z[0].doklad->format, "nazov-suboru");

  z = citaj(n, "faktura.xml", "");
  EXPECT_EQ(z[0].chyba, "prazdny");
  // With no bytes there is no encoding to report.
  EXPECT_FALSE(z[0].zdroj->kodovanie);
  EXPECT_FALSE(z[0].doklad);

  // Declaration only: "prazdny" with an encoding; the file-name reader is not tried.
  z = citaj(n, "Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", "<?xml version=\"1.0\"?>\n  \r\n");
  EXPECT_EQ(z[0].chyba, "prazdny");
  // The declaration was read, so the detected encoding is reported even though no document
  // follows.
  EXPECT_EQ(z[0].zdroj->kodovanie, "UTF-8");
  EXPECT_FALSE(z[0].doklad);
}

TEST(Nacitanie, MenoSuboru) {
  // A druh of std::nullopt marks a name that must not parse; the other fields are then not
  // checked.
  struct P { const char* meno; Text druh; const char* cislo = ""; const char* odberatel = ""; };
  // Accepted: a kind word in any case, no space after the comma, and an upper-case extension.
  // Rejected: a name without the pattern, a two-digit year, and a name with no number after the
  // partner.
  const std::vector<P> pripady{
      {"Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", "faktura", "2026045", "Odberateľ s.r.o."},
      {"ZÁLOHOVÁ faktúra,5.1.2026 A B C 12.XML", "zalohova", "12", "A B C"},
      {"Dodací list, 1.1.2026 X 1.xml", "dodaci", "1", "X"},
      {"faktura.xml", std::nullopt},
      {"Faktúra, 15.10.26 X 1.xml", std::nullopt},
      {"Faktúra, 15.10.2026 X.xml", std::nullopt},
  };
  for (const auto& p : pripady) {
    const auto d = citajNazovSuboru(p.meno);
    ASSERT_EQ(d.has_value(), p.druh.has_value()) << p.meno;
    if (!d) continue;
    EXPECT_EQ(d->druh, *p.druh) << p.meno;
    EXPECT_EQ(d->cislo, p.cislo);
    EXPECT_EQ(d->odberatel.nazov, p.odberatel);
  }
  // NFD input is normalised to NFC first
  const auto nfd = citajNazovSuboru("Za\xCC\x81lohova\xCC\x81, 1.2.2026 Y 9.xml");
  // The kind word is written decomposed here, so it matches zalohova only after normalisation to
  // the composed form.
  ASSERT_TRUE(nfd);
  EXPECT_EQ(nfd->druh, "zalohova");
}

// A malformed file, an unknown root and a document type with an external entity all give entries
// without a full document.
TEST(Nacitanie, ChybneAneznameXml) {
  Nacitavac n;
  auto z = citaj(n, "Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", "<Invoice><a></Invoice>");
  ASSERT_EQ(z.size(), 1u);
  // The parse fails with an xml: error, yet the file-name reader still builds a partial document
  // and the raw text is kept in xml.
  ASSERT_TRUE(z[0].chyba);
  EXPECT_TRUE(z[0].chyba->starts_with("xml:")) << *z[0].chyba;
  ASSERT_TRUE(z[0].doklad);
  EXPECT_EQ(z[0].doklad->neuplny, true);
  EXPECT_EQ(z[0].xml.text(), "<Invoice><a></Invoice>");

  z = citaj(n, "a.xml", "<Invoice><ID>1</ID></Invoice>");
  // The error names the unknown root.
  EXPECT_EQ(z[0].chyba, "neznamy:Invoice");
  EXPECT_FALSE(z[0].doklad);

  // An unknown root is not given to the file-name reader.
  z = citaj(n, "Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", "<x:Other xmlns:x=\"urn:x\"/>");
  // The prefix x: is dropped, so the error carries only the local name.
  EXPECT_EQ(z[0].chyba, "neznamy:Other");
  EXPECT_FALSE(z[0].doklad);

  // A document type declaring an external entity is an XML error, and no document is read from it.
  z = citaj(n, "dtd.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>");
  ASSERT_TRUE(z[0].chyba);
  EXPECT_TRUE(z[0].chyba->starts_with("xml:"));
}

TEST(Nacitanie, Utf16BezZnackyPoradia) {
  // UTF-16 without a byte-order mark has no readable label, so it is taken as UTF-8: the NULs make it
  // malformed XML, whatever encoding it declares, and the file-name reader takes over.
  auto utf16le = [](std::string_view s) {
    std::string r;
    // Puts a NUL after each char. This is UTF-16LE only for ASCII input, which all of this text
    // is.
    for (char c : s) r += std::string{c, '\0'};
    return r;
  };
  // Two eight-byte inputs in the two byte orders, plus a whole UBL invoice widened with a UTF-16LE
  // declaration; none has a byte-order mark.
  const std::vector<std::string> pripady{
      std::string("\x3C\x00\x61\x00\x2F\x00\x3E\x00", 8),
      std::string("\x00\x3C\x00\x61\x00\x2F\x00\x3E", 8),
      utf16le("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>" + kUbl),
  };
  Nacitavac n;
  for (const auto& bajty : pripady) {
    auto z = citaj(n, "Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml", bajty);
    ASSERT_EQ(z.size(), 1u);
    ASSERT_TRUE(z[0].chyba);
    EXPECT_TRUE(z[0].chyba->starts_with("xml:")) << *z[0].chyba;
    // The encoding falls back to UTF-8 in all three cases, including the one that declares
    // UTF-16LE.
    EXPECT_EQ(z[0].zdroj->kodovanie, "UTF-8");
    ASSERT_TRUE(z[0].doklad);
    EXPECT_EQ(z[0].doklad->format, "nazov-suboru");
    EXPECT_EQ(z[0].doklad->cislo, "2026045");
  }
}

// A generic envelope holds a credit note and, later and nested in another element, a UBL invoice.
// The invoice is chosen, and the envelope is recorded as one extra entry made of its local name
// and namespace.
TEST(Nacitanie, Obalka) {
  Nacitavac n;
  const std::string credit =
      R"(<CreditNote xmlns="urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"><ID xmlns="x">C</ID></CreditNote>)";
  const auto z = citaj(n, "obalka.xml", "<env:Envelope xmlns:env=\"urn:env\"><Body>" + credit + "<x>" + kUbl + "</x></Body></env:Envelope>");
  ASSERT_EQ(z.size(), 1u);
  ASSERT_TRUE(z[0].doklad);
  EXPECT_EQ(z[0].doklad->cislo, "7");  // a UBL invoice anywhere wins over an earlier credit note
  ASSERT_EQ(z[0].doklad->extra.size(), 1u);
  EXPECT_EQ(z[0].doklad->extra[0].kluc, "obalka");
  EXPECT_EQ(z[0].doklad->extra[0].hodnota, "Envelope (urn:env)");
}

// Builds 50 inputs where every seventh, at indices 0, 7 up to 49 and eight in all, is broken XML.
// A failing input is inserted at index 10. Reading with 8 and with 1 as the second argument must
// give the same order, names and errors.
TEST(Nacitanie, IdentifikatoryAParalelnost) {
  std::vector<Vstup> vstupy;
  for (int i = 0; i < 50; ++i) {
    vstupy.push_back(Vstup::zBajtov("f" + std::to_string(i) + ".xml", i % 7 == 0 ? "<broken" : kUbl));
  }
  Vstup zly;
  zly.nazov = "zly.xml";
  // This nacitaj returns no bytes and a message, so the entry's error is xml: plus the message and
  // no XML text is kept.
  zly.nacitaj = [] { return Precitane{nullptr, "súbor sa nedá otvoriť: Permission denied"}; };
  vstupy.insert(vstupy.begin() + 10, zly);

  // Two separate readers are used, so each numbers its own entries from 1.
  Nacitavac paralelne, postupne;
  const auto a = paralelne.citajVsetky(vstupy, 8);
  const auto b = postupne.citajVsetky(vstupy, 1);
  ASSERT_EQ(a.size(), 51u);
  ASSERT_EQ(a.size(), b.size());
  // Starts at 1 and reaches 51 after the 50 numbered entries; the next read on the same reader
  // must receive 51.
  std::uint64_t ocakavane = 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].zdroj->nazov, b[i].zdroj->nazov);
    EXPECT_EQ(a[i].chyba, b[i].chyba);
    // The failing input takes an identifier from the range 1,000,000,000 to just below
    // 1,100,000,000. The other 50 entries are numbered 1 to 50 with no gap.
    if (i == 10) {
      EXPECT_GE(a[i].id, 1'000'000'000u);
      EXPECT_LT(a[i].id, 1'100'000'000u);
      EXPECT_EQ(a[i].chyba, "xml:súbor sa nedá otvoriť: Permission denied");
      EXPECT_TRUE(a[i].xml.empty());
    } else {
      EXPECT_EQ(a[i].id, ocakavane++);
    }
  }
  // The counter is never reset: the same file again gets new identifiers.
  EXPECT_EQ(paralelne.citajSubor(kUbl, vstupy[1])[0].id, ocakavane);
}

// Builds one ZIP with a folder entry, a nested ZIP and a JSON file, plus a hidden-name XML, an
// ISDOC, a broken ZIP and a PDF.
TEST(Nacitanie, ZberVstupov) {
  const auto vnoreny = test::vytvorZip({{"v.xml", kUbl}});
  const auto zip = test::vytvorZip({{"2024/a.xml", kUbl}, {"vnoreny.zip", vnoreny}, {"index.json", "{}"}});
  std::vector<Vstup> vstupy{Vstup::zBajtov("faktury.zip", zip), Vstup::zBajtov(".x.xml", kUbl),
                            Vstup::zBajtov("b.ISDOC", "x"), Vstup::zBajtov("zly.zip", "nie je zip"),
                            Vstup::zBajtov("c.pdf", "x")};
  // suborov is 7: the three entries of faktury.zip, the nested ZIP counted as one file, and the
  // four other inputs. The outer ZIP itself is not counted.
  const auto r = zozbierajVstupy(std::move(vstupy));
  // Only three invoices are listed: a.xml under the archive's stem, b.ISDOC and c.pdf. The nested
  // ZIP's v.xml, index.json, the hidden .x.xml and the broken ZIP are not among them.
  ASSERT_EQ(r.faktury.size(), 3u);
  EXPECT_EQ(r.faktury[0].relativna, "faktury/2024/a.xml");
  EXPECT_EQ(r.faktury[1].nazov, "b.ISDOC");
  EXPECT_EQ(r.faktury[2].nazov, "c.pdf");  // read when it carries an invoice
  // All files go on to the backup search: the expanded entries, the broken container and the rest.
  EXPECT_EQ(r.suborov, 7u);
}

// A refused ZIP entry (here a PDF copy over the limits) and a container with too many entries are
// read as entries that say why, whatever their names; the valid invoice beside them loads.
TEST(Nacitanie, OdmietnutePolozkyZipSuZaznamy) {
  // 40 MiB of one repeated byte compresses well beyond 500:1, so this entry is refused.
  const auto zip = test::vytvorZip({{"a.xml", kUbl}, {"a.pdf", std::string(40u << 20, 'a')}});
  std::vector<test::ZipPolozka> vela;
  // i runs from 0 to 100,000 inclusive, giving 100,001 empty stored entries, one over the limit
  // the message names.
  for (int i = 0; i <= 100'000; ++i) vela.push_back({std::to_string(i), "", ZIP_CM_STORE});
  auto velky = Vstup::zBajtov("vela.zip", test::vytvorZip(vela));
  // The relative path set here must come back unchanged on the entry that reports the container.
  velky.relativna = "archiv/vela.zip";
  const auto r = zozbierajVstupy({Vstup::zBajtov("faktury.zip", zip), std::move(velky)});
  // Refused items still appear in the list: a.xml, the refused a.pdf and vela.zip, in that order.
  ASSERT_EQ(r.faktury.size(), 3u);
  Nacitavac n("2026-01-15");
  const auto z = n.citajVsetky(r.faktury);
  ASSERT_EQ(z.size(), 3u);
  EXPECT_TRUE(z[0].doklad);
  EXPECT_FALSE(z[0].chyba);
  EXPECT_EQ(z[1].zdroj->relativna, "faktury/a.pdf");
  EXPECT_EQ(z[1].chyba, "xml:položka ZIP je podozrivo silno komprimovaná (viac ako 500 : 1)");
  EXPECT_EQ(z[2].zdroj->relativna, "archiv/vela.zip");
  EXPECT_EQ(z[2].chyba, "xml:ZIP má priveľa položiek (100001, najviac 100000)");
}

// Memory running out on one input (reading it, or expanding a container) gives an entry that says
// so; the other inputs load.
TEST(Nacitanie, NedostatokPamateJeZaznam) {
  auto vstup = [](std::string nazov) {
    Vstup v;
    v.nazov = std::move(nazov);
    // Every read throws std::bad_alloc. The ZIP's entry reports the failure as happening while
    // expanding, and the XML's entry as happening while reading.
    v.nacitaj = []() -> Precitane { throw std::bad_alloc(); };
    return v;
  };
  const auto r = zozbierajVstupy({vstup("velky.zip"), vstup("velky.xml"), Vstup::zBajtov("a.xml", kUbl)});
  // Both failing inputs stay in the list beside the valid one and keep their order.
  ASSERT_EQ(r.faktury.size(), 3u);
  Nacitavac n("2026-01-15");
  const auto z = n.citajVsetky(r.faktury);
  ASSERT_EQ(z.size(), 3u);
  EXPECT_EQ(z[0].zdroj->nazov, "velky.zip");
  EXPECT_EQ(z[0].chyba, "xml:nedostatok pamäte pri rozbaľovaní ZIP");
  EXPECT_EQ(z[1].chyba, "xml:nedostatok pamäte pri čítaní súboru");
  EXPECT_TRUE(z[2].doklad);
}

// The built-in sample, read twice by one reader, gets two identifiers but the same document, name
// and size.
TEST(Nacitanie, UkazkaDvakrat) {
  Nacitavac n;
  const auto a = n.citajVsetky({ukazkovyVstup()});
  const auto b = n.citajVsetky({ukazkovyVstup()});
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0].id, b[0].id);
  EXPECT_EQ(a[0].doklad->cislo, b[0].doklad->cislo);
  EXPECT_EQ(a[0].zdroj->nazov, "ukazka-peppol-bis3.xml");
  EXPECT_EQ(a[0].zdroj->velkost, ukazkaXml().size());
}

TEST(Nacitanie, RovnakyDokladVKazdomKodovani) {
  // The sample invoice in several encodings and forms gives the same document.
  const std::string utf8(ukazkaXml());
  // Takes everything after the XML declaration, so the UTF-16 and windows-1250 forms carry no
  // UTF-8 declaration.
  const auto bezDeklaracie = utf8.substr(utf8.find("?>") + 2);
  auto utf16 = [](const std::string& s, bool le) {
    // Starts with the byte-order mark, FF FE for little-endian and FE FF for big-endian, then
    // writes each code point as two bytes.
    std::string r = le ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
    // Convert UTF-8 to UTF-16 by hand for the BMP characters of the sample.
    for (std::size_t i = 0; i < s.size();) {
      unsigned c = static_cast<unsigned char>(s[i]);
      unsigned cp;
      // Decodes UTF-8 sequences of one to three bytes only. For example, á (C3 A1) gives (0x03 <<
      // 6) | 0x21 = 0xE1, written E1 00 in little-endian.
      if (c < 0x80) { cp = c; i += 1; }
      else if ((c & 0xE0) == 0xC0) { cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F); i += 2; }
      else { cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) | (static_cast<unsigned char>(s[i + 2]) & 0x3F); i += 3; }
      const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
      r += le ? std::string{lo, hi} : std::string{hi, lo};
    }
    return r;
  };
  // windows-1250: every non-ASCII letter of the sample exists there.
  const std::pair<const char*, char> cp1250[] = {{"Ď", '\xCF'}, {"á", '\xE1'}, {"ý", '\xFD'}, {"ľ", '\xBE'}, {"é", '\xE9'},
                                                 {"ž", '\x9E'}, {"í", '\xED'}, {"ô", '\xF4'}, {"Ú", '\xDA'}, {"š", '\x9A'},
                                                 {"ň", '\xF2'}, {"ú", '\xFA'}, {"ó", '\xF3'}, {"č", '\xE8'}, {"Ž", '\x8E'},
                                                 {"Š", '\x8A'}, {"ť", '\x9D'}};
  std::string win = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>" + bezDeklaracie;
  // Replaces each multibyte letter with its single byte, and resumes the search just after the
  // byte it inserted.
  for (const auto& [z, b] : cp1250)
    for (auto i = win.find(z); i != std::string::npos; i = win.find(z, i + 1)) win.replace(i, std::strlen(z), 1, b);
  // Each pair gives the expected reported encoding and the bytes. A UTF-8 byte-order mark or a
  // missing declaration still reports UTF-8, and windows-1250 is reported in upper case though
  // declared in lower case.
  const std::vector<std::pair<std::string, std::string>> formy{
      {"UTF-8", utf8}, {"UTF-8", "\xEF\xBB\xBF" + utf8}, {"UTF-8", bezDeklaracie},
      {"UTF-16LE", utf16(bezDeklaracie, true)}, {"UTF-16BE", utf16(bezDeklaracie, false)}, {"WINDOWS-1250", win}};
  Nacitavac n("2026-01-01");
  // The reference is the plain UTF-8 reading. Only the doklad part is compared, since the source
  // part records each form's own encoding.
  const auto vzor = zaznamNaJson(n.citajSubor(utf8, Vstup::zBajtov("ukazka.xml", utf8))[0]);
  for (const auto& [kodovanie, bajty] : formy) {
    const auto z = n.citajSubor(bajty, Vstup::zBajtov("ukazka.xml", bajty));
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].zdroj->kodovanie, kodovanie);
    ASSERT_TRUE(z[0].doklad) << kodovanie << " " << z[0].chyba.value_or("");
    EXPECT_EQ(zaznamNaJson(z[0])["doklad"], vzor["doklad"]) << kodovanie;
  }
}

// An attachment's Base64 is read back from the kept text (lines, CR LF, a byte-order mark and a
// declaration before the root, two attachments) and stays the parser's text where the raw text
// differs from it (references, CDATA).
TEST(Nacitanie, DataPrilohZUlozenehoTextu) {
  const std::string velke(100000, 'Q');
  struct Pripad {
    std::string pred, data, ocakavane;
  };
  // The cases are a line break, a byte-order mark and declaration with CR LF and indentation, and
  // two 100,000-byte halves. They also cover a &#13; reference beside a line break, a reference
  // for a letter, and a CDATA section. Each expected value is the Base64 with whitespace removed
  // and references and CDATA resolved.
  const std::vector<Pripad> pripady = {
      {"", "QUJD\nREVG", "QUJDREVG"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "  QUJD\r\n  REVG\r\n", "QUJDREVG"},
      {"", velke + "\n" + velke, velke + velke},
      {"", "QUJD&#13;\nREVG", "QUJDREVG"},
      {"", "QU&#74;D", "QUJD"},
      {"", "<![CDATA[QUJD]]>REVG", "QUJDREVG"},
  };
  Nacitavac n("2026-01-15");
  for (const auto& p : pripady) {
    auto priloha = [](const std::string& data) {
      return "<cac:AdditionalDocumentReference><cbc:ID>A</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject "
             "mimeCode=\"application/pdf\" filename=\"a.pdf\">" + data +
             "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>";
    };
    // A second, fixed attachment follows each tested one, so the first attachment's data must end
    // at its own element.
    const std::string xml =
        p.pred +
        R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"><cbc:ID>7</cbc:ID>)" +
        priloha(p.data) + priloha("UVVKRA==") + "</Invoice>";
    const auto z = citaj(n, "a.xml", xml);
    ASSERT_TRUE(z.at(0).doklad) << p.data;
    // The kept bytes are the file's (a text of mostly Base64 is held as read), and equal texts are
    // kept as equal forms.
    EXPECT_EQ(z[0].bajty.text(), xml);
    // Two reads of the same text compare equal, while one extra trailing space makes them unequal.
    EXPECT_TRUE(z[0].xml == citaj(n, "b.xml", xml).at(0).xml);
    EXPECT_FALSE(z[0].xml == citaj(n, "c.xml", xml + " ").at(0).xml);
    // A copied entry must give the same attachment data as the original.
    const auto kopia = z[0];
    for (const auto* d : {&*z[0].doklad, &*kopia.doklad}) {
      ASSERT_EQ(d->prilohy.size(), 2u);
      EXPECT_EQ(d->prilohy[0].data.text(), p.ocakavane) << p.data.substr(0, 40);
      EXPECT_EQ(d->prilohy[0].data.size(), p.ocakavane.size());
      EXPECT_EQ(d->prilohy[1].data.text(), "UVVKRA==");
    }
    const auto j = zaznamNaJson(z[0]);
    EXPECT_EQ(j["doklad"]["prilohy"][0]["data"], p.ocakavane);
    // With dataPriloh false, the attachment stays in the JSON but without its data key.
    VolbyJson bezDat;
    bezDat.dataPriloh = false;
    // The comma operator runs objekt, the fields and koniec in that order, so the fields are
    // written between opening and closing the object.
    const auto jBez = jsonStrom([&](JsonCiel& c) { c.objekt(), zapisPoliaZaznamu(c, z[0], bezDat), c.koniec(); });
    EXPECT_FALSE(jBez["doklad"]["prilohy"][0].contains("data"));
  }
}

namespace {
// A Peppol envelope around a document, as access points store what they deliver.
std::string vSbdh(std::string_view dokument) {
  // Drops a byte-order mark and the XML declaration, because inside the envelope they would follow
  // other content and make the XML malformed.
  if (dokument.starts_with("\xEF\xBB\xBF")) dokument.remove_prefix(3);
  if (dokument.starts_with("<?xml")) dokument.remove_prefix(dokument.find("?>") + 2);
  // The header is fixed: sender, receiver, message id spr-42, creation time, document type,
  // process and country SK. ObalkaPeppolHlavicka checks these field by field.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<StandardBusinessDocument xmlns="http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader">
<StandardBusinessDocumentHeader><HeaderVersion>1.0</HeaderVersion>
<Sender><Identifier Authority="iso6523-actorid-upis">0245:2020123456</Identifier></Sender>
<Receiver><Identifier Authority="iso6523-actorid-upis">9925:BE0123456749</Identifier></Receiver>
<DocumentIdentification><Standard>urn:oasis:names:specification:ubl:schema:xsd:Invoice-2</Standard>
<TypeVersion>2.1</TypeVersion><InstanceIdentifier>spr-42</InstanceIdentifier><Type>Invoice</Type>
<CreationDateAndTime>2026-12-01T10:15:30Z</CreationDateAndTime></DocumentIdentification>
<BusinessScope><Scope><Type>DOCUMENTID</Type><InstanceIdentifier>urn:oasis:names:specification:ubl:schema:xsd:Invoice-2::Invoice##urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0::2.1</InstanceIdentifier></Scope>
<Scope><Type>PROCESSID</Type><InstanceIdentifier>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</InstanceIdentifier></Scope>
<Scope><Type>COUNTRY_C1</Type><InstanceIdentifier>SK</InstanceIdentifier></Scope></BusinessScope>
</StandardBusinessDocumentHeader>
)" + std::string(dokument) + "\n</StandardBusinessDocument>\n";
}
}  // namespace

// Every public UBL and CII example reads the same inside a Peppol envelope as bare, with the same
// findings (also of the rule level), and the entry carries what the header says.
TEST(Nacitanie, ObalkaPeppolKorpus) {
  // Collects files from whichever of the four corpus folders exist. Each file is read bare and
  // inside vSbdh, and the two readings must differ only by the envelope.
  const auto korpus = std::filesystem::path(KVADREL_CORPUS);
  std::vector<std::filesystem::path> subory;
  for (const auto* priecinok : {"ubl/peppol-bis3/examples", "ubl/en16931/examples", "cii/en16931/examples", "cii/zugferd-2.4"})
    if (std::filesystem::exists(korpus / priecinok))
      for (const auto& e : std::filesystem::recursive_directory_iterator(korpus / priecinok))
        if (e.is_regular_file() && jeSuborFaktury(e.path().filename().string())) subory.push_back(e.path());
  if (subory.empty()) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  // The Peppol rule set makes rule-level findings part of the comparison.
  Nacitavac n("2026-12-17", SadaPravidiel::peppol);
  std::size_t precitanych = 0;
  for (const auto& cesta : subory) {
    std::ifstream f(cesta, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto holy = citaj(n, "f.xml", text);
    const auto zabaleny = citaj(n, "f.xml", vSbdh(text));
    ASSERT_EQ(holy.size(), 1u);
    ASSERT_EQ(zabaleny.size(), 1u) << cesta;
    const auto& z = zabaleny[0];
    // Files that give no document when read bare are skipped before counting.
    if (!holy[0].doklad) continue;  // not an invoice (the corpus holds a few odd files)
    ++precitanych;
    ASSERT_TRUE(z.doklad) << cesta << ": " << z.chyba.value_or("");
    // The envelope adds one last extra entry, obalka. After it is erased, the document JSON must
    // equal the bare reading.
    auto bezObalky = dokladNaJson(*z.doklad);
    auto& extra = bezObalky["extra"];
    ASSERT_FALSE(extra.empty());
    EXPECT_EQ(extra.back()["kluc"], "obalka");
    extra.erase(extra.size() - 1);
    EXPECT_EQ(bezObalky, dokladNaJson(*holy[0].doklad)) << cesta;
    auto kody = [](const Zaznam& x) {
      std::vector<std::string> r;
      // Each finding is written as code/set, in order, so both the findings and the rule set that
      // raised them must match.
      for (const auto& u : x.upozornenia) r.push_back(u.kod + "/" + u.sada);
      return r;
    };
    EXPECT_EQ(kody(z), kody(holy[0])) << cesta;
    EXPECT_EQ(z.pravidla, holy[0].pravidla) << cesta;
    // Only the wrapped reading carries header data.
    ASSERT_TRUE(z.obalka) << cesta;
    EXPECT_FALSE(holy[0].obalka);
  }
  EXPECT_GT(precitanych, 50u);
}

TEST(Nacitanie, ObalkaPeppolHlavicka) {
  Nacitavac n;
  const auto z = citaj(n, "f.xml", vSbdh(kUbl));
  ASSERT_TRUE(z[0].obalka);
  // Maps the header fields: the sender comes from the Sender identifier and its Authority
  // attribute, the type from the DOCUMENTID scope, and the process from the PROCESSID scope. The
  // country comes from COUNTRY_C1, the message id from InstanceIdentifier, and the time from
  // CreationDateAndTime.
  const auto& o = *z[0].obalka;
  EXPECT_EQ(o.odosielatel, "0245:2020123456");
  EXPECT_EQ(o.odosielatelSchema, "iso6523-actorid-upis");
  EXPECT_EQ(o.prijemca, "9925:BE0123456749");
  EXPECT_EQ(o.typDokumentu, "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2::Invoice##urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0::2.1");
  EXPECT_EQ(o.proces, "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
  EXPECT_EQ(o.vytvorena, "2026-12-01T10:15:30Z");
  EXPECT_EQ(o.idSpravy, "spr-42");
  EXPECT_EQ(o.krajina, "SK");
  // check --json carries the header beside the source.
  const auto j = zaznamNaJson(z[0]);
  std::vector<std::string> kluce;
  for (const auto& [k, v] : j.items()) kluce.push_back(k);
  // Keys are compared by position, so the JSON must keep the order in which fields are written,
  // with the source second and the header third.
  ASSERT_GE(kluce.size(), 3u);
  EXPECT_EQ(kluce[1], "zdroj");
  EXPECT_EQ(kluce[2], "obalka");
  // prijemcaSchema is checked only in the JSON; it comes from the receiver's Authority attribute.
  EXPECT_EQ(j["obalka"]["prijemcaSchema"], "iso6523-actorid-upis");
  EXPECT_EQ(j["obalka"]["krajina"], "SK");

  // An envelope without an invoice or credit note is an entry that says what it holds.
  struct P { std::string text, chyba; };
  // Another document type in the envelope is named by its root, and an empty envelope is reported
  // as having no document. An SBDH-named root in another namespace is an unknown root.
  const std::vector<P> pripady{
      {vSbdh(R"(<ApplicationResponse xmlns="urn:oasis:names:specification:ubl:schema:xsd:ApplicationResponse-2"/>)"), "obalka:inyDoklad:ApplicationResponse"},
      {vSbdh(""), "obalka:bezDokladu"},
      // The header's namespace decides: the same names elsewhere are an unknown root.
      {R"(<StandardBusinessDocument xmlns="urn:ine"><StandardBusinessDocumentHeader/></StandardBusinessDocument>)", "neznamy:StandardBusinessDocument"},
  };
  for (const auto& p : pripady) {
    const auto e = citaj(n, "f.xml", p.text);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_FALSE(e[0].doklad);
    EXPECT_EQ(e[0].chyba, p.chyba);
    // The envelope is attached exactly when the error is about the envelope.
    EXPECT_EQ(e[0].obalka != nullptr, p.chyba.starts_with("obalka:"));
  }
}
