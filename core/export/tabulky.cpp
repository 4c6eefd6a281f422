/*
 * Turns parsed records and company lists into tables and writes those tables out as semicolon CSV,
 * as Windows-1250 or BOM-prefixed UTF-8 text, or as an XLSX workbook. A table (Tabulka) is a list
 * of rows whose first row holds the column names; each Bunka holds a text, a number or nothing.
 * riadkyDokladov and riadkyAdresara build such tables. zostavCsv and harokXml serialize them, both
 * writing numbers through cisloNaText. zostavXlsx wraps one XML part per sheet, plus fixed package
 * parts, into a stored-only archive made by zapisZip.
 */
#include "export/tabulky.h"

#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "collection/zbierka.h"
#include "zaklad/cisla.h"
#include "export/mksoft.h"
#include "present/slovnik.h"
#include "reader/operacie.h"
#include "reader/text.h"
#include "zaklad/crc32.h"

namespace kvadrel {

// ---- documents table ----

Tabulka riadkyDokladov(Jazyk jazyk, const std::vector<const Zaznam*>& zaznamy) {
  // Columns are addressed by fixed index below, so the order of this header list and the indices
  // 0–29 must change together.
  Tabulka t;
  std::vector<Bunka> h;
  for (const char* x : {"Subor", "Typ", "Cislo", "VS", "DatumVystavenia", "DatumDodania", "DatumSplatnosti", "Odberatel",
                        "OdberatelICO", "OdberatelDIC", "OdberatelICDPH", "OdberatelMesto", "Dodavatel", "DodavatelICO",
                        "Mena", "BezDPH", "DPH", "SDPH", "Uhradene", "KUhrade", "Objednavka", "Format", "Chyby", "Smer",
                        "Protistrana", "ProtistranaICO", "ProtistranaDIC", "ProtistranaICDPH", "Neporusenost"})
    h.emplace_back(std::string(x));
  // The second level's verdict is a last column, only when some entry was judged by a rule set.
  const bool pravidla = std::any_of(zaznamy.begin(), zaznamy.end(), [](const Zaznam* z) { return z->pravidla != SadaPravidiel::ziadna; });
  if (pravidla) h.emplace_back(std::string("Pravidla"));
  t.push_back(std::move(h));
  auto text = [](const Text& x) -> Bunka { return x ? Bunka(*x) : Bunka(); };
  auto cislo = [](const Cislo& x) -> Bunka { return x ? Bunka(*x) : Bunka(); };
  for (const auto* z : zaznamy) {
    // Every row gets the full width up front, so any cell not assigned stays empty. Index 29
    // exists whenever an entry has a rule set, because that same entry made pravidla true.
    std::vector<Bunka> r(pravidla ? 30 : 29);
    if (z->pravidla != SadaPravidiel::ziadna)
      r[29] = preklad(jazyk, prechadzaPravidlami(z->upozornenia) ? "export.pravidlaOk" : "export.pravidlaChyba",
                      {{"sada", preklad(jazyk, std::string("pravidla.") + nazovSady(z->pravidla))}});
    // The file column prefers the relative path and falls back to the bare name.
    r[0] = z->zdroj->relativna.value_or(z->zdroj->nazov);
    if (const auto& d = z->doklad) {
      const auto& o = d->odberatel;
      r[1] = preklad(jazyk, "druh." + d->druh);
      // An empty document number gives an empty cell rather than an empty text.
      r[2] = d->cislo.empty() ? Bunka() : Bunka(d->cislo);
      r[3] = text(d->platba.vs);
      r[4] = text(d->datumVystavenia);
      r[5] = text(d->datumDodania);
      r[6] = text(d->datumSplatnosti);
      r[7] = text(o.nazov);
      r[8] = text(o.ico);
      r[9] = text(o.dic);
      r[10] = text(o.icDph);
      r[11] = o.adresa ? text(o.adresa->mesto) : Bunka();
      r[12] = text(d->dodavatel.nazov);
      r[13] = text(d->dodavatel.ico);
      r[14] = d->mena;
      r[15] = cislo(d->sumy.bezDph);
      r[16] = cislo(d->sumy.dph);
      r[17] = cislo(d->sumy.sDph);
      r[18] = cislo(d->sumy.uhradene);
      r[19] = cislo(d->sumy.naUhradu);
      r[20] = text(d->referencie.objednavka);
      r[21] = nazovFormatu(*d);
      // Only warnings at error level are counted. With none, the Chyby cell stays empty instead of
      // showing 0.
      std::size_t chyb = 0;
      for (const auto& u : z->upozornenia) chyb += u.uroven == Uroven::chyba;
      if (chyb) r[22] = static_cast<double>(chyb);
      // The counterparty columns are filled only when protistrana finds one for this entry.
      if (const auto* p = protistrana(*z)) {
        r[24] = text(p->nazov);
        r[25] = text(p->ico);
        r[26] = text(p->dic);
        r[27] = text(p->icDph);
      }
    } else if (z->chyba) {
      r[21] = *z->chyba;
    }
    // Backup details are filled whether or not a document was parsed. Any direction other than
    // "prijate" is shown as sent.
    if (z->zaloha) {
      if (z->zaloha->smer) r[23] = preklad(jazyk, *z->zaloha->smer == "prijate" ? "zaloha.prijata" : "zaloha.odoslana");
      r[28] = preklad(jazyk, "zaloha.integrita." + z->zaloha->integrita);
    }
    t.push_back(std::move(r));
  }
  return t;
}

// ---- CSV and encodings ----

std::string cisloNaText(double x) {
  // Negative zero also compares equal to 0 here, so both print as "0".
  if (x == 0) return "0";
  // Shortest round-trip form, fixed notation between 1e-6 and 1e21 as the script engine writes it.
  const double a = std::fabs(x);
  // Magnitudes from 1e-6 up to, but not including, 1e21 get fixed notation; smaller and larger
  // ones get the shortest form, which may carry an exponent.
  std::string s = cisla::naText(x, a >= 1e-6 && a < 1e21 ? cisla::Zapis::pevny : cisla::Zapis::najkratsi);
  if (s.empty()) return {};
  // Exponents as the script engine writes them: "1e-7", "1e+21" (no leading zeros).
  if (const auto e = s.find('e'); e != std::string::npos) {
    // e + 2 skips the 'e' and the sign character after it. Zeros are then removed while at least
    // one more character follows, so "1e-07" becomes "1e-7" and "1e+00" would keep one zero.
    std::size_t i = e + 2;
    while (i + 1 < s.size() && s[i] == '0') s.erase(i, 1);
  }
  return s;
}

// Joins cells with ';' and ends every row with CRLF. Empty cells become empty fields.
std::string zostavCsv(const Tabulka& t) {
  std::string r;
  for (const auto& riadok : t) {
    for (std::size_t i = 0; i < riadok.size(); ++i) {
      if (i) r += ';';
      std::string s;
      if (const auto* x = std::get_if<std::string>(&riadok[i])) {
        s = *x;
        // A text that a spreadsheet would take for a formula is kept a text by a leading apostrophe.
        if (!s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos) s.insert(0, 1, '\'');
      } else if (const auto* c = std::get_if<double>(&riadok[i])) {
        s = cisloNaText(*c);
        // Decimal comma: 1.5 becomes "1,5", which the check below then quotes because it contains
        // a comma.
        for (auto& ch : s)
          if (ch == '.') ch = ',';
      }
      // A field is quoted when it holds a separator, a quote, a comma or a line break, or when it
      // starts or ends with a space.
      const bool uvodzovky = s.find_first_of("\";\n\r,") != std::string::npos || (!s.empty() && (s.front() == ' ' || s.back() == ' '));
      if (uvodzovky) {
        std::string q = "\"";
        // Inner quotes are doubled, so a"b is written as "a""b".
        for (char ch : s) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        s = q + "\"";
      }
      r += s;
    }
    r += "\r\n";
  }
  return r;
}

// Prefixes the UTF-8 byte order mark to the text.
std::string utf8SBom(std::string_view text) { return "\xEF\xBB\xBF" + std::string(text); }

namespace {
// Reverse lookup from code point to Windows-1250 byte, built once on first use as a function-local
// static. Each byte 0x80–0xFF is decoded with ICU's windows-1250 converter. Bytes that do not
// decode to a single UTF-16 unit, or that decode to U+FFFD, are left out. If two bytes map to the
// same code point, emplace keeps the lower byte.
const std::unordered_map<UChar32, char>& tabulka1250() {
  static const auto t = [] {
    std::unordered_map<UChar32, char> m;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char c = static_cast<char>(b);
      icu::UnicodeString u(&c, 1, "windows-1250");
      if (u.length() == 1 && u.char32At(0) != 0xFFFD) m.emplace(u.char32At(0), c);
    }
    return m;
  }();
  return t;
}
}  // namespace

// NFC runs first so that a letter followed by a combining mark becomes one precomposed code point
// that the table can match. ASCII passes straight through. A code point missing from the table is
// NFD-decomposed; its leading unit is written if it is ASCII, so an accented letter absent from
// the code page falls back to its base letter, and anything else becomes '?'.
std::string kodujWin1250(std::string_view text) {
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfc = icu::Normalizer2::getNFCInstance(e);
  const auto* nfd = icu::Normalizer2::getNFDInstance(e);
  const auto u = nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), e);
  const auto& t = tabulka1250();
  std::string r;
  // Every code point yields exactly one output byte, and the UTF-16 length is never smaller than
  // the code point count, so this reserve is an upper bound.
  r.reserve(static_cast<std::size_t>(u.length()));
  for (int32_t i = 0; i < u.length();) {
    const UChar32 cp = u.char32At(i);
    // Advances by two units for a surrogate pair and by one unit otherwise.
    i += U16_LENGTH(cp);
    if (cp < 0x80) {
      r += static_cast<char>(cp);
      continue;
    }
    if (const auto it = t.find(cp); it != t.end()) {
      r += it->second;
      continue;
    }
    UErrorCode e2 = U_ZERO_ERROR;
    const auto rozlozene = nfd->normalize(icu::UnicodeString(cp), e2);
    r += (rozlozene.length() > 0 && rozlozene[0] < 0x80) ? static_cast<char>(rozlozene[0]) : '?';
  }
  return r;
}

// ---- XLSX ----

std::string stlpecXlsx(std::size_t i) {
  // Turns a zero-based column index into spreadsheet letters (bijective base 26). For example, 0
  // gives A and 25 gives Z. For 26, i becomes 27, then 26 writes 'A' and leaves 1, then 0 writes
  // 'A', giving "AA".
  std::string r;
  ++i;
  while (i > 0) {
    --i;
    r.insert(r.begin(), static_cast<char>('A' + i % 26));
    i /= 26;
  }
  return r;
}

namespace {
// Escapes text for both element content and double-quoted attributes. Bytes from 0x80 upward pass
// through unchanged, so UTF-8 sequences stay intact.
std::string xmlText(std::string_view s) {
  std::string r;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;  // control characters XML cannot hold
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

constexpr std::string_view kHlavickaXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kNsHlavny = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kNsVztahy = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kTypVztahu = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string nazovHarku(std::string_view n) {
  std::string r;
  for (char c : n) r += std::string_view("\\/?*[]:").find(c) != std::string_view::npos ? ' ' : c;
  return text::prvychZnakov(r, 31);
}

// Writes one sheet with the first row frozen, optional column widths, the cells, and an
// autofilter. Style index 1 (bold) and style index 2 (two-decimal number format) refer to the
// cellXfs order in zostavXlsx's styles part, so the two must stay aligned.
std::string harokXml(const Harok& h) {
  std::string r(kHlavickaXml);
  r += "<worksheet xmlns=\"" + std::string(kNsHlavny) + "\"><sheetViews><sheetView workbookViewId=\"0\">"
       "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>";
  if (!h.sirky.empty()) {
    r += "<cols>";
    for (std::size_t k = 0; k < h.sirky.size(); ++k)
      r += "<col min=\"" + std::to_string(k + 1) + "\" max=\"" + std::to_string(k + 1) + "\" width=\"" +
           cisloNaText(h.sirky[k]) + "\" customWidth=\"1\"/>";
    r += "</cols>";
  }
  // A column holding any fraction shows all its numbers with two decimals, whole ones too; a column of
  // whole numbers only (counts) stays unstyled.
  std::vector<bool> sDesatinami;
  // The scan starts at row 1 so that header cells never mark a column.
  for (std::size_t n = 1; n < h.riadky.size(); ++n)
    for (std::size_t c = 0; c < h.riadky[n].size(); ++c)
      if (const auto* x = std::get_if<double>(&h.riadky[n][c]); x && std::isfinite(*x) && *x != std::floor(*x)) {
        if (sDesatinami.size() <= c) sDesatinami.resize(c + 1);
        sDesatinami[c] = true;
      }
  r += "<sheetData>";
  for (std::size_t n = 0; n < h.riadky.size(); ++n) {
    const auto cisloRiadku = std::to_string(n + 1);
    r += "<row r=\"" + cisloRiadku + "\">";
    const auto& riadok = h.riadky[n];
    for (std::size_t c = 0; c < riadok.size(); ++c) {
      const auto ref = stlpecXlsx(c) + cisloRiadku;
      // Non-finite numbers, empty texts and empty cells write no <c> element at all, leaving a gap
      // in that row.
      if (const auto* x = std::get_if<double>(&riadok[c]); x && std::isfinite(*x)) {
        const bool styl = n > 0 && c < sDesatinami.size() && sDesatinami[c];
        r += "<c r=\"" + ref + "\"" + (styl ? " s=\"2\"" : "") + "><v>" + cisloNaText(*x) + "</v></c>";
      } else if (const auto* t = std::get_if<std::string>(&riadok[c]); t && !t->empty()) {
        // Only header texts (row 0) get the bold style.
        r += "<c r=\"" + ref + "\" t=\"inlineStr\"" + (n == 0 ? " s=\"1\"" : "") + "><is><t xml:space=\"preserve\">" +
             xmlText(*t) + "</t></is></c>";
      }
    }
    r += "</row>";
  }
  r += "</sheetData>";
  // The filter covers the header plus all data rows and only appears when data exists. For
  // example, 29 columns and 11 rows give "A1:AC11", since stlpecXlsx(28) is "AC".
  if (h.riadky.size() > 1 && !h.riadky[0].empty())
    r += "<autoFilter ref=\"A1:" + stlpecXlsx(h.riadky[0].size() - 1) + std::to_string(h.riadky.size()) + "\"/>";
  return r + "</worksheet>";
}
}  // namespace

// Builds the package parts: content types, root relationships, workbook, workbook relationships
// and styles, plus one worksheet part per sheet. Sheets use the 1-based ids rId1…rIdN, and styles
// takes rIdN+1 so the ids never clash. A failure in zapisZip yields an empty string.
std::string zostavXlsx(const std::vector<Harok>& harky) {
  const std::string h(kHlavickaXml);
  std::string typy = h + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  std::string kniha = h + "<workbook xmlns=\"" + std::string(kNsHlavny) + "\" xmlns:r=\"" + std::string(kTypVztahu) + "\"><sheets>";
  std::string vztahyKnihy = h + "<Relationships xmlns=\"" + std::string(kNsVztahy) + "\">";
  for (std::size_t k = 1; k <= harky.size(); ++k) {
    const auto ks = std::to_string(k);
    typy += "<Override PartName=\"/xl/worksheets/sheet" + ks +
            ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    kniha += "<sheet name=\"" + xmlText(nazovHarku(harky[k - 1].nazov)) + "\" sheetId=\"" + ks + "\" r:id=\"rId" + ks + "\"/>";
    vztahyKnihy += "<Relationship Id=\"rId" + ks + "\" Type=\"" + std::string(kTypVztahu) +
                   "/worksheet\" Target=\"worksheets/sheet" + ks + ".xml\"/>";
  }
  typy += "</Types>";
  kniha += "</sheets></workbook>";
  vztahyKnihy += "<Relationship Id=\"rId" + std::to_string(harky.size() + 1) + "\" Type=\"" + std::string(kTypVztahu) +
                 "/styles\" Target=\"styles.xml\"/></Relationships>";
  const std::string vztahy = h + "<Relationships xmlns=\"" + std::string(kNsVztahy) + "\"><Relationship Id=\"rId1\" Type=\"" +
                             std::string(kTypVztahu) + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  // cellXfs entries 0, 1 and 2 are default, bold font and number format 164 ("#,##0.00"), the
  // indices harokXml writes as s="1" and s="2".
  const std::string styly =
      h + "<styleSheet xmlns=\"" + std::string(kNsHlavny) + "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
          "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
          "<cellXfs count=\"3\"><xf/><xf fontId=\"1\" applyFont=\"1\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
  // The five fixed parts come first and the sheets follow in order, matching the sheetN.xml names
  // used in the content types and relationships.
  std::vector<SuborZipu> subory{{"[Content_Types].xml", typy, {}}, {"_rels/.rels", vztahy, {}},
                                {"xl/workbook.xml", kniha, {}},     {"xl/_rels/workbook.xml.rels", vztahyKnihy, {}},
                                {"xl/styles.xml", styly, {}}};
  for (std::size_t k = 0; k < harky.size(); ++k)
    subory.push_back({"xl/worksheets/sheet" + std::to_string(k + 1) + ".xml", harokXml(harky[k]), {}});
  return zapisZip(subory).value_or("");
}

// ---- ZIP ----

std::optional<std::string> zapisZip(const std::vector<SuborZipu>& subory) {
  // The entry counts in the end record are 16-bit fields.
  if (subory.size() > 65535) return std::nullopt;
  // All ZIP header fields are little-endian.
  auto u16 = [](std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& s, std::uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  // Current local time, stamped on entries that carry no date of their own.
  const std::time_t teraz = std::time(nullptr);
  std::tm miestny{};
  localtime_r(&teraz, &miestny);
  std::string lokalne, centralne;
  std::uint64_t spolu = 0;
  // The full archive size is computed up front: a 30-byte local header plus name and data, and a
  // 46-byte central header plus name, per entry, then 22 bytes for the end record. Without ZIP64,
  // every offset and size must fit in 32 bits.
  for (const auto& f : subory) spolu += 30 + f.cesta.size() + f.data.size() + 46 + f.cesta.size();
  if (spolu + 22 >= (1ull << 32)) return std::nullopt;
  lokalne.reserve(spolu);
  for (const auto& f : subory) {
    // ZIP paths use forward slashes, so backslashes are converted.
    std::string cesta = f.cesta;
    for (auto& c : cesta)
      if (c == '\\') c = '/';
    const std::tm t = f.datum.value_or(miestny);
    // DOS time packs hour<<11, minute<<5 and seconds/2. For example, 14:35:27 gives 14·2048 +
    // 35·32 + 13 = 29805.
    const std::uint32_t cas = (static_cast<std::uint32_t>(t.tm_hour) * 2048 + static_cast<std::uint32_t>(t.tm_min) * 32 +
                               static_cast<std::uint32_t>(t.tm_sec) / 2) & 0xFFFF;
    // DOS date packs (year−1980)<<9, month<<5 and day, with tm_mon converted from 0-based to
    // 1-based.
    const std::uint32_t datum = (static_cast<std::uint32_t>(t.tm_year + 1900 - 1980) * 512 +
                                 static_cast<std::uint32_t>(t.tm_mon + 1) * 32 + static_cast<std::uint32_t>(t.tm_mday)) & 0xFFFF;
    const auto crc = crc32(f.data);
    const auto velkost = static_cast<std::uint32_t>(f.data.size());
    // The local header's offset is taken before it is written, for the central directory entry.
    const auto offset = static_cast<std::uint32_t>(lokalne.size());
    u32(lokalne, 0x04034B50);
    // Version 20 is needed to extract. Flag 0x0800 marks UTF-8 names. Method 0 means stored, so
    // the compressed and uncompressed sizes are the same value.
    u16(lokalne, 20);
    u16(lokalne, 0x0800);
    u16(lokalne, 0);
    u16(lokalne, cas);
    u16(lokalne, datum);
    u32(lokalne, crc);
    u32(lokalne, velkost);
    u32(lokalne, velkost);
    u16(lokalne, static_cast<std::uint32_t>(cesta.size()));
    u16(lokalne, 0);
    lokalne += cesta;
    lokalne += f.data;
    // The central header repeats the local fields, adds version-made-by, zero comment, disk,
    // internal and external attribute fields, and ends with the local header offset.
    u32(centralne, 0x02014B50);
    u16(centralne, 20);
    u16(centralne, 20);
    u16(centralne, 0x0800);
    u16(centralne, 0);
    u16(centralne, cas);
    u16(centralne, datum);
    u32(centralne, crc);
    u32(centralne, velkost);
    u32(centralne, velkost);
    u16(centralne, static_cast<std::uint32_t>(cesta.size()));
    u16(centralne, 0);
    u16(centralne, 0);
    u16(centralne, 0);
    u16(centralne, 0);
    u32(centralne, 0);
    u32(centralne, offset);
    centralne += cesta;
  }
  std::string koniec;
  // End of central directory: both disk numbers 0, the entry count twice, the directory size, and
  // its offset. The offset equals the local part's length because the directory follows it
  // directly.
  u32(koniec, 0x06054B50);
  u16(koniec, 0);
  u16(koniec, 0);
  u16(koniec, static_cast<std::uint32_t>(subory.size()));
  u16(koniec, static_cast<std::uint32_t>(subory.size()));
  u32(koniec, static_cast<std::uint32_t>(centralne.size()));
  u32(koniec, static_cast<std::uint32_t>(lokalne.size()));
  u16(koniec, 0);
  return lokalne + centralne + koniec;
}

// One width per column of riadkyAdresara's 25 columns, in the same order.
const int kSirkyStlpcovAdresara[25] = {10, 12, 15, 10, 6, 36, 24, 18, 30, 7, 20, 14, 6, 4, 14, 12, 14, 26, 26, 16, 14, 8, 11, 11, 12};

namespace {

// A number counts as mobile when, after text::bezMedzier, it starts with +4219 or 09; for example,
// "09xx xxx xxx" qualifies.
bool jeMobil(const std::string& tel) {
  const auto t = text::bezMedzier(tel);
  return t.starts_with("+4219") || t.starts_with("09");
}
}  // namespace

// The country is f.krajina if set, otherwise the first two letters of IcDph when both are A–Z,
// otherwise SK. Domestic firms keep Ico and Dic in their own columns. For foreign firms those
// columns stay empty and the Ico goes to RegCisloZahr. FyzOsoba is always an empty cell.
Tabulka riadkyAdresara(const std::vector<Firma>& firmy) {
  Tabulka r;
  std::vector<Bunka> hlavicka;
  for (const char* h : {"Ico", "Dic", "IcDph", "RegCisloZahr", "FyzOsoba", "Nazov1", "Nazov2", "KontaktOsoba", "Ulica", "Psc",
                        "Obec", "Stat", "KodStatu", "EU", "Telefon", "Fax", "Mobil", "Email", "Iban", "CisloUctu", "Rola",
                        "PocetFaktur", "PrvaFaktura", "PoslednaFaktura", "ObratSDph"})
    hlavicka.emplace_back(std::string(h));
  r.push_back(std::move(hlavicka));
  for (const auto& f : firmy) {
    std::string krajina = f.krajina;
    if (krajina.empty() && f.icDph.size() >= 2 && f.icDph[0] >= 'A' && f.icDph[0] <= 'Z' && f.icDph[1] >= 'A' &&
        f.icDph[1] <= 'Z')
      krajina = f.icDph.substr(0, 2);
    if (krajina.empty()) krajina = "SK";
    const bool domace = krajina == "SK";
    const bool mobil = jeMobil(f.telefon);
    std::string role;
    // Roles are joined by commas with no spaces.
    for (const auto& x : f.role) role += (role.empty() ? "" : ",") + x;
    // Empty texts become empty cells so that blank fields export as nothing.
    auto t = [](std::string s) -> Bunka { return s.empty() ? Bunka() : Bunka(std::move(s)); };
    // A mobile number goes to the Mobil column (20 characters) and leaves Telefon empty; any other
    // number goes to Telefon (30 characters). The turnover is rounded to cents: 12.346 gives
    // floor(1234.6 + 0.5) / 100 = 12.35.
    r.push_back({t(domace ? f.ico : ""), t(domace ? f.dic : ""), t(f.icDph), t(domace ? "" : f.ico), Bunka(),
                 t(text::prvychZnakov(f.nazov, 40)),
                 t(text::prvychZnakov(f.nazov2, 40)), t(text::prvychZnakov(f.kontaktOsoba, 40)), t(text::prvychZnakov(f.ulica, 40)), t(text::prvychZnakov(f.psc, 5)),
                 t(text::prvychZnakov(f.mesto, 40)), t(nazovStatu(krajina)), t(krajina), t(jeClenEu(krajina) ? "A" : ""),
                 t(mobil ? "" : text::prvychZnakov(f.telefon, 30)), t(text::prvychZnakov(f.fax, 20)), t(mobil ? text::prvychZnakov(f.telefon, 20) : ""),
                 t(text::prvychZnakov(f.email, 60)), t(f.iban), t(f.ucet), t(role), static_cast<double>(f.pocet),
                 t(f.prva.value_or("")), t(f.posledna.value_or("")), std::floor(f.obrat * 100 + 0.5) / 100});
  }
  return r;
}

}  // namespace kvadrel
