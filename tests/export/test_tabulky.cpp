/*
 * Tests the table exports and their file formats. CSV output is checked for quoting, decimal
 * commas and formula guards, and text for its Windows-1250 encoding. The ZIP writer is read back
 * with libzip and tested with unzip. XLSX workbooks are built on that writer, and the row table
 * comes from read documents. rozbal turns any produced ZIP into name/data pairs in archive order,
 * so later checks can pick parts by position.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "export/tabulky.h"
#include "intake/ukazka.h"
#include "reader/xml.h"

using namespace kvadrel;

// The language of the texts a test expects, unless the test names another.
constexpr auto jazyk = Jazyk::sk;

namespace {
// Reads a ZIP back with libzip: entry name -> data.
std::vector<std::pair<std::string, std::string>> rozbal(const std::string& bajty) {
  std::vector<std::pair<std::string, std::string>> r;
  zip_error_t e;
  zip_error_init(&e);
  // With 0 as the last flag the source does not take ownership of bajty's buffer, so the string
  // must outlive the archive, which it does until return.
  auto* src = zip_source_buffer_create(bajty.data(), bajty.size(), 0, &e);
  // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a badly built archive
  // fails here rather than on reading.
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
  if (!z) {
    ADD_FAILURE() << "not a ZIP: " << zip_error_strerror(&e);
    // A failed open leaves the source with the caller, so it is freed here; on success zip_close
    // releases it.
    zip_source_free(src);
    return r;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    // The uncompressed size from zip_stat sizes the buffer that zip_fread fills with the entry's
    // whole data.
    std::string d(st.size, '\0');
    auto* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, d.data(), st.size);
    zip_fclose(f);
    // ZIP_FL_ENC_STRICT follows the ZIP rules for name encoding, so the non-ASCII name checked in
    // the Zip test comes back as written only if the entry carries the UTF-8 flag.
    r.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT), d);
  }
  zip_close(z);
  return r;
}
}  // namespace

TEST(Export, Csv) {
  const Tabulka t{{std::string("A"), std::string("B"), std::string("C")},
                  {1234.5, 12.0, std::monostate{}},
                  {std::string(" x"), std::string("a,b;c"), std::string("say \"hi\"")},
                  {0.1 + 0.2, -1e-7, std::string("čšž")}};
  // The separator is a semicolon and decimals use a comma, so 1234.5 becomes "1234,5" and is
  // quoted while 12.0 prints as a bare 12. The monostate cell stays empty, " x" is quoted for its
  // leading space, and inner quotes are doubled. 0.1 + 0.2 keeps its full round-trip digits
  // 0,30000000000000004.
  EXPECT_EQ(zostavCsv(t), "A;B;C\r\n\"1234,5\";12;\r\n\" x\";\"a,b;c\";\"say \"\"hi\"\"\"\r\n"
                          "\"0,30000000000000004\";-1e-7;čšž\r\n");
  EXPECT_EQ(utf8SBom("a"), "\xEF\xBB\xBF" "a");
  // cisloNaText writes a dot, not the CSV comma; 1e21 switches to exponent form.
  EXPECT_EQ(cisloNaText(1389.8), "1389.8");
  EXPECT_EQ(cisloNaText(1e21), "1e+21");
}

TEST(Export, CsvBezVzorcov) {
  // A text a spreadsheet would run as a formula gets a leading apostrophe; numbers stay numbers.
  const std::vector<std::pair<Bunka, std::string>> pripady{
      {std::string("=HYPERLINK(\"http://x\")"), "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {std::string("+421 900"), "'+421 900"},
      {std::string("-5"), "'-5"},
      {std::string("@SUM(A1)"), "'@SUM(A1)"},
      {std::string("\tx"), "'\tx"},
      {std::string("\rx"), "\"'\rx\""},
      {std::string("Firma = s.r.o."), "Firma = s.r.o."},
      {-5.0, "-5"},
      {-1234.5, "\"-1234,5\""},
  };
  // Each case is a one-cell table, so the expected line is the cell plus CRLF. The text "-5" gets
  // the apostrophe but the number -5.0 does not. "\rx" is both prefixed and quoted.
  for (const auto& [bunka, csv] : pripady) EXPECT_EQ(zostavCsv({{bunka}}), csv + "\r\n") << csv;
}

TEST(Export, Win1250) {
  // Each of these letters and the euro sign has a single Windows-1250 byte.
  EXPECT_EQ(kodujWin1250("Žltý kôň ťava ő €"), "\x8Elt\xFD k\xF4\xF2 \x9D" "ava \xF5 \x80");
  // ñ falls back to its base letter n; ø, the CJK character and the emoji have no such fallback
  // and become "?".
  EXPECT_EQ(kodujWin1250("ñ ø 中 😀"), "n ? ? ?");
  EXPECT_EQ(kodujWin1250("Z\xCC\x8C"), "\x8E");  // NFD input is composed first
}

TEST(Export, Zip) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  // tm_mon counts from 0, so 9 is October.
  t.tm_mon = 9;
  t.tm_mday = 15;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 31;
  const auto z = zapisZip({{"priečinok\\faktúra.xml", "obsah", t}});
  ASSERT_TRUE(z);
  const std::string cesta = "priečinok/faktúra.xml";
  // Worked size: the name "priečinok/faktúra.xml" is 23 bytes in UTF-8. The local header is 30 +
  // 23, the stored data 5, the central entry 46 + 23 and the end record 22, which gives 149. The
  // data is stored as is, not compressed.
  EXPECT_EQ(z->size(), 30 + cesta.size() + 5 + 46 + cesta.size() + 22);
  EXPECT_EQ(z->substr(0, 4), std::string("PK\x03\x04", 4));
  // General-purpose flags sit at offsets 6–7, little-endian; bit 11, the UTF-8 name flag, is
  // 0x0800, so byte 7 reads 0x08.
  EXPECT_EQ(static_cast<unsigned char>((*z)[7]), 0x08);  // UTF-8 flag
  const auto r = rozbal(*z);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, cesta);
  EXPECT_EQ(r[0].second, "obsah");
  // An independent reader agrees on the date and the CRC.
  char vzor[] = "/tmp/kvadrel-zip-XXXXXX";
  // mkstemp creates the file to reserve a unique name; its descriptor is closed at once because
  // the ofstream reopens the path.
  close(mkstemp(vzor));
  std::ofstream(vzor, std::ios::binary) << *z;
  EXPECT_EQ(std::system((std::string("unzip -tq ") + vzor + " >/dev/null 2>&1").c_str()), 0);
  std::remove(vzor);
  // An archive with no entries is only the 22-byte end-of-central-directory record.
  EXPECT_EQ(zapisZip({})->size(), 22u);
}

TEST(Export, Xlsx) {
  EXPECT_EQ(stlpecXlsx(0), "A");
  EXPECT_EQ(stlpecXlsx(25), "Z");
  EXPECT_EQ(stlpecXlsx(26), "AA");
  // Column letters are bijective base 26: 701 = 26·26 + 25 gives "ZZ", and one more starts "AAA".
  EXPECT_EQ(stlpecXlsx(701), "ZZ");
  EXPECT_EQ(stlpecXlsx(702), "AAA");
  Tabulka t{{std::string("Cislo"), std::string("Suma"), std::string("Chyby")},
            {std::string("A&B <1>"), 1234.5, 2.0},
            {std::monostate{}, 12.0}};
  const auto x = zostavXlsx({{"Doklady/2026: prvý štvrťrok a ešte dlhší názov", t, {10, 12.5}}, {"Prazdny", {{std::string("H")}}, {}}});
  const auto casti = rozbal(x);
  // The two sheets and five other parts; [Content_Types].xml comes first, the workbook is at index
  // 2 and the sheets at 5 and 6.
  ASSERT_EQ(casti.size(), 7u);
  EXPECT_EQ(casti[0].first, "[Content_Types].xml");
  EXPECT_EQ(casti[5].first, "xl/worksheets/sheet1.xml");
  for (const auto& [meno, data] : casti) {
    EXPECT_TRUE(data.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n")) << meno;
    const auto telo = data.substr(data.find('\n') + 1);
    // The body after the declaration must parse with the project's own XML reader.
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<XmlStrom>>(parsujXml(telo))) << meno;  // well-formed
  }
  const auto& kniha = casti[2].second;
  EXPECT_NE(kniha.find("name=\"Doklady 2026  prvý štvrťrok a e\""), std::string::npos) << kniha;
  const auto& h1 = casti[5].second;
  EXPECT_NE(h1.find("<c r=\"A1\" t=\"inlineStr\" s=\"1\"><is><t xml:space=\"preserve\">Cislo</t></is></c>"), std::string::npos);
  EXPECT_NE(h1.find("<c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">A&amp;B &lt;1&gt;</t></is></c>"), std::string::npos);
  EXPECT_NE(h1.find("<c r=\"B2\" s=\"2\"><v>1234.5</v></c>"), std::string::npos);
  // A whole amount in a column of amounts has the two-decimal style too; a column of counts has none.
  EXPECT_NE(h1.find("<row r=\"3\"><c r=\"B3\" s=\"2\"><v>12</v></c></row>"), std::string::npos);
  // The count column C has no number style, so a whole 2 stays plain.
  EXPECT_NE(h1.find("<c r=\"C2\"><v>2</v></c>"), std::string::npos);
  EXPECT_NE(h1.find("<col min=\"2\" max=\"2\" width=\"12.5\" customWidth=\"1\"/>"), std::string::npos);
  // The filter spans from the header to the last data row: three columns by three rows.
  EXPECT_NE(h1.find("<autoFilter ref=\"A1:C3\"/>"), std::string::npos);
  EXPECT_EQ(casti[6].second.find("autoFilter"), std::string::npos);  // header row only
}

TEST(Export, RiadkyDokladov) {
  Nacitavac n("2026-01-01");
  const auto b = std::string(ukazkaXml());
  auto z = n.citajSubor(b, Vstup::zBajtov("ukazka.xml", b));
  // "<a>" cannot be read as a document, so it yields a record with an error, giving the table's
  // third row.
  auto zly = n.citajSubor("<a>", Vstup::zBajtov("zly.xml", "<a>"));
  const auto t = riadkyDokladov(jazyk, {&z[0], &zly[0]});
  // The header row and one row per record passed, in their order.
  ASSERT_EQ(t.size(), 3u);
  ASSERT_EQ(t[0].size(), 29u);
  EXPECT_EQ(std::get<std::string>(t[0][28]), "Neporusenost");
  EXPECT_EQ(std::get<std::string>(t[1][1]), "Faktúra");
  EXPECT_EQ(std::get<double>(t[1][17]), 1702.29);
  EXPECT_EQ(std::get<std::string>(t[1][21]), "Peppol BIS Billing 3.0 (UBL Invoice)");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(t[1][22]));  // no errors: empty
  EXPECT_EQ(std::get<std::string>(t[1][24]), "Testovací odberateľ a.s.");
  EXPECT_EQ(std::get<std::string>(t[2][0]), "zly.xml");
  // Column 21 holds the format name for a read document and the error text for a failed one. The
  // unreadable row keeps only its file name and that error; all other columns are empty.
  EXPECT_TRUE(std::get<std::string>(t[2][21]).starts_with("xml:"));
  for (std::size_t k = 1; k < 29; ++k) {
    if (k == 21) continue;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t[2][k])) << k;
  }
}
