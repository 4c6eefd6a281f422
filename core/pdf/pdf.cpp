/*
 * Renders one invoice as an A4 PDF. `rozloz` walks the document section by section: it moves a
 * cursor down from the top margin and records text, lines and filled rectangles into per-page
 * lists in `Rozlozenie`. All text is first prepared for its font and measured with the same
 * unhinted FreeType advances that cairo later draws with, so wrapping and cutting match the
 * output. `dokladNaPdf` then adds footers, replays the lists onto a cairo PDF surface in memory,
 * and has qpdf rewrite the result to set the document information. `spojPdf` joins finished PDFs
 * page by page, and the shared fonts and width caches are used under their mutex.
 */
#include "pdf/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#define POINTERHOLDER_TRANSITION 4  // qpdf: std::shared_ptr only
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Buffer.hh>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "collection/zbierka.h"
#include "export/triedenie.h"
#include "pdf/qpdf_zapis.h"
#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "reader/ciselniky.h"
#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

// The ID is derived from the content rather than freshly generated, so the same document written
// twice gives the same bytes.
std::string zapisDoPamate(QPDF& q) {
  QPDFWriter w(q);
  w.setOutputMemory();
  w.setDeterministicID(true);
  w.write();
  auto b = w.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
}

namespace zdroje {
std::string_view pismoRegular();
std::string_view pismoBold();
}  // namespace zdroje

namespace {
// These are A4 dimensions in points, with 40 pt side and top margins and 44 pt at the bottom.
// Layout y runs upward from the bottom edge and is flipped only when drawing (kVyska - y).
constexpr double kSirka = 595.28, kVyska = 841.89, kVlavo = 40, kVpravo = 555.28, kHore = 801.89, kDole = 44;
constexpr double kObsah = kVpravo - kVlavo;

struct Farba {
  double r, g, b;
};
constexpr Farba kInk{0.1, 0.12, 0.16}, kMuted{0.42, 0.45, 0.5}, kRule{0.85, 0.87, 0.9}, kAcc{0.11, 0.33, 0.62},
    kBox{0.95, 0.96, 0.98}, kBiela{1, 1, 1}, kCierna{0, 0, 0};

// ---- fonts, loaded once per run ----
struct Pismo {
  // `posuny` is mutable because measuring through a const font fills it. The cache is shared by
  // every call, which the mutex taken in `dokladNaPdf` covers.
  FT_Face face = nullptr;
  cairo_font_face_t* cairo = nullptr;
  mutable std::unordered_map<UChar32, double> posuny;  // advance widths in em, filled on first use
  // Glyph index 0 is the font's missing glyph, so a nonzero index means the font has the
  // character.
  bool pokryva(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
  // The glyph's own advance width (design units, unhinted) in em.
  double posun(UChar32 c) const {
    // A failed lookup still caches 0, so that character measures zero wide and is not looked up
    // again. For example, 1229 units at 2048 units per em is 0.6 em, which is 5.4 pt at size 9.
    const auto [it, nove] = posuny.try_emplace(c, 0.0);
    if (nove) {
      FT_Fixed a = 0;
      if (FT_Get_Advance(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), FT_LOAD_NO_SCALE, &a) == 0)
        it->second = static_cast<double>(a) / face->units_per_EM;
    }
    return it->second;
  }
};

struct Pisma {
  FT_Library lib = nullptr;
  Pismo regular, bold;
  std::mutex m;
  Pisma() {
    FT_Init_FreeType(&lib);
    nacitaj(regular, zdroje::pismoRegular());
    nacitaj(bold, zdroje::pismoBold());
  }
  void nacitaj(Pismo& p, std::string_view data) {
    FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()), 0, &p.face);
    // Unhinted outlines and advances: the PDF is drawn with the font's design metrics, which are
    // also what the layout measures.
    p.cairo = cairo_ft_font_face_create_for_ft_face(p.face, FT_LOAD_NO_HINTING);
  }
};
// A function-local static: built on the first call, once, and kept for the run.
Pisma& pisma() {
  static Pisma p;  // lives for the whole run
  return p;
}

// NFC, tabs to spaces, characters the font lacks replaced by their base letter or "?".
std::string priprav(std::string_view vstup, const Pismo& p) {
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfc = icu::Normalizer2::getNFCInstance(e);
  const auto* nfd = icu::Normalizer2::getNFDInstance(e);
  const auto u = nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(vstup.data(), static_cast<int32_t>(vstup.size()))), e);
  icu::UnicodeString r;
  // Walks the NFC text by code point; `U16_LENGTH` steps over surrogate pairs.
  for (int32_t i = 0; i < u.length();) {
    UChar32 c = u.char32At(i);
    i += U16_LENGTH(c);
    if (c == '\t') c = ' ';
    // Line feeds are kept even when the font lacks them, because `zalom` splits paragraphs at
    // them.
    if (c == '\n' || p.pokryva(static_cast<char32_t>(c))) {
      r.append(c);
      continue;
    }
    // A missing character falls back to the first code point of its NFD decomposition when the
    // font has that, and otherwise to "?". A precomposed letter the font lacks is thus drawn as
    // its bare base letter.
    UErrorCode e2 = U_ZERO_ERROR;
    const auto d = nfd->normalize(icu::UnicodeString(c), e2);
    const UChar32 zaklad = d.length() ? d.char32At(0) : 0;
    r.append(zaklad && p.pokryva(static_cast<char32_t>(zaklad)) ? zaklad : UChar32('?'));
  }
  std::string s;
  r.toUTF8String(s);
  return s;
}

// The width of prepared text: the sum of its glyphs' advance widths. cairo draws the PDF with these
// same unhinted advances and no kerning, so a measured width is the drawn width.
double sirka(std::string_view t, const Pismo& p, double velkost) {
  double em = 0;
  const auto n = static_cast<int32_t>(t.size());
  // Bytes that do not decode as UTF-8 (c < 0) add no width. Three characters of 0.5 em at size 10
  // measure 15 pt.
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(t.data(), i, n, c);
    if (c >= 0) em += p.posun(c);
  }
  return em * velkost;
}

// The length in bytes of the longest prefix of prepared text that fits the width: at least one
// character when `aspon` is set. Running widths keep this linear in the text.
std::size_t dlzkaNaSirku(std::string_view t, double w, const Pismo& p, double velkost, bool aspon) {
  double em = 0;
  // The limit is kept in em (width divided by size), so the running sum needs no scaling.
  const double hranica = w / velkost;
  const auto n = static_cast<int32_t>(t.size());
  for (int32_t i = 0; i < n;) {
    const int32_t zaciatok = i;
    UChar32 c;
    U8_NEXT(t.data(), i, n, c);
    em += c >= 0 ? p.posun(c) : 0;
    // The 1e-9 slack lets text measured at exactly the width fit despite rounding. At width 10 and
    // size 10 the limit is 1 em, so with 0.6 em characters the second reaches 1.2 em and only the
    // first's bytes are returned. With `aspon` set, a first character that alone exceeds the limit
    // is returned anyway.
    if (em > hranica + 1e-9) return zaciatok == 0 && aspon ? static_cast<std::size_t>(i) : static_cast<std::size_t>(zaciatok);
  }
  return t.size();
}

// Prepared text cut to the width (nothing of it is drawn beyond).
std::string orezNaSirku(std::string_view t, double w, const Pismo& p, double velkost) {
  return std::string(t.substr(0, dlzkaNaSirku(t, w, p, velkost, false)));
}

// Wraps prepared text to a width: paragraphs at line feeds, words at spaces, a word wider than the
// width cut into pieces that fit. Each word is measured once, so the work is linear in the text.
std::vector<std::string> zalom(std::string_view t, double w, const Pismo& p, double velkost) {
  std::vector<std::string> riadky;
  // The space is measured once and added between words on the same line.
  const double medzera = sirka(" ", p, velkost);
  std::size_t zac = 0;
  while (zac <= t.size()) {
    auto kon = t.find('\n', zac);
    if (kon == std::string_view::npos) kon = t.size();
    std::string_view odsek = t.substr(zac, kon - zac);
    // A carriage return before the line feed is dropped.
    if (!odsek.empty() && odsek.back() == '\r') odsek.remove_suffix(1);
    zac = kon + 1;
    std::string riadok;
    double sirkaRiadku = 0;
    std::size_t i = 0;
    while (i < odsek.size()) {
      while (i < odsek.size() && (odsek[i] == ' ' || odsek[i] == '\r')) ++i;
      std::size_t j = i;
      while (j < odsek.size() && odsek[j] != ' ') ++j;
      // Only trailing spaces were left, so nothing more is placed.
      if (j == i) break;
      std::string_view slovo = odsek.substr(i, j - i);
      i = j;
      const double s = sirka(slovo, p, velkost);
      // A word fits alone when its width is within w, and after other words when the space plus
      // the word still fit.
      if (riadok.empty() ? s <= w : sirkaRiadku + medzera + s <= w) {
        if (!riadok.empty()) {
          riadok += ' ';
          sirkaRiadku += medzera;
        }
        riadok += slovo;
        sirkaRiadku += s;
        continue;
      }
      if (!riadok.empty()) riadky.push_back(std::move(riadok));
      riadok.clear();
      // A word wider than the width is cut into the longest pieces that fit (at least one character).
      double zvysok = s;
      // A word 25 pt wide at a 10 pt width yields pieces of at most 10 pt as lines of their own.
      // The remainder starts the next line, with its width carried in `zvysok`.
      while (zvysok > w) {
        const auto n = dlzkaNaSirku(slovo, w, p, velkost, true);
        // A cut that would take the whole word stops the loop, and the rest starts the line as it
        // is.
        if (n >= slovo.size()) break;
        const auto kus = slovo.substr(0, n);
        riadky.emplace_back(kus);
        zvysok -= sirka(kus, p, velkost);
        slovo.remove_prefix(n);
      }
      riadok = std::string(slovo);
      sirkaRiadku = zvysok;
    }
    // Each paragraph yields at least one line, even an empty one, so blank lines survive and an
    // empty text gives one empty line.
    riadky.push_back(std::move(riadok));
    if (kon == t.size()) break;
  }
  return riadky;
}

// ---- display list ----
struct Op {
  // Text draws `text` with its baseline at (x, y). Ciara strokes from (x, y) to (x2, y2) with
  // `hrubka`. Obdlznik fills a rectangle whose bottom-left corner is (x, y), with x2 as width and
  // y2 as height.
  enum Druh { Text, Ciara, Obdlznik } druh;
  double x = 0, y = 0, x2 = 0, y2 = 0, hrubka = 0, velkost = 0;
  bool tucne = false;
  Farba farba{};
  std::string text;
};

// Holds the pages of recorded operations and the cursor `y`, which callers lower themselves. Every
// operation goes to the last page, and text is prepared for its weight's font when it is recorded.
class Rozlozenie {
 public:
  Rozlozenie() { strany_.emplace_back(); }
  double y = kHore;

  void text(double x, double yy, std::string_view t, double velkost = 9, bool tucne = false, Farba f = kInk) {
    const auto& p = tucne ? pisma().bold : pisma().regular;
    strany_.back().push_back({Op::Text, x, yy, 0, 0, 0, velkost, tucne, f, priprav(t, p)});
  }
  // `x` is the right edge: the text starts at x minus its measured width.
  void vpravo(double x, double yy, std::string_view t, double velkost = 9, bool tucne = false, Farba f = kInk) {
    const auto& p = tucne ? pisma().bold : pisma().regular;
    const auto s = priprav(t, p);
    strany_.back().push_back({Op::Text, x - sirka(s, p, velkost), yy, 0, 0, 0, velkost, tucne, f, s});
  }
  void ciara(double x1, double y1, double x2, double y2, double hrubka, Farba f) {
    strany_.back().push_back({Op::Ciara, x1, y1, x2, y2, hrubka, 0, false, f, {}});
  }
  void obdlznik(double x, double yy, double w, double h, Farba f) {
    strany_.back().push_back({Op::Obdlznik, x, yy, w, h, 0, 0, false, f, {}});
  }
  // Starts a new page when a block of height h does not fit.
  bool miesto(double h) {
    // Returns true when a new page was started, so callers can repeat a header; the cursor is then
    // back at kHore.
    if (y - h >= kDole) return false;
    novaStrana();
    return true;
  }
  void novaStrana() {
    strany_.emplace_back();
    y = kHore;
  }
  std::vector<std::vector<Op>>& strany() { return strany_; }

 private:
  std::vector<std::vector<Op>> strany_;
};

// Upper-cases with ICU under the language's locale.
std::string velke(Jazyk jazyk, const std::string& s) {
  std::string r;
  icu::UnicodeString::fromUTF8(s).toUpper(icu::Locale(std::string(kodJazyka(jazyk)).c_str())).toUTF8String(r);
  return r;
}

const Pismo& reg() { return pisma().regular; }

// A party block; returns its height.
double blokStrany(Jazyk jazyk, Rozlozenie& L, std::string_view kluc, const Strana& s, double x, double hore, double w) {
  L.text(x, hore, velke(jazyk, preklad(jazyk, kluc)), 7.5, true, kAcc);
  double y = hore - 13;
  for (const auto& r : zalom(s.nazov.value_or(""), w, pisma().bold, 10)) {
    L.text(x, y, r, 10, true);
    y -= 13;
  }
  std::vector<std::string> riadky;
  if (s.obchodnyNazov) riadky.emplace_back(*s.obchodnyNazov);
  if (s.adresa) {
    for (const auto& r : s.adresa->riadky) riadky.push_back(r);
    std::string obec = s.adresa->psc.value_or("");
    // Postal code and town are joined by one space, or whichever of them exists is used alone.
    if (s.adresa->mesto) (obec += obec.empty() ? "" : " ") += *s.adresa->mesto;
    if (!obec.empty()) riadky.push_back(obec);
    // A country other than SK is written by its name in the language, or by its code when no name
    // is found.
    if (s.adresa->krajina && *s.adresa->krajina != "SK")
      riadky.push_back(nazovKrajiny(s.adresa->krajina, kodJazyka(jazyk)).value_or(std::string(*s.adresa->krajina)));
  }
  for (const auto& t : riadky)
    for (const auto& r : zalom(t, w, reg(), 9)) {
      L.text(x, y, r, 9);
      y -= 11.5;
    }
  y -= 3;
  std::vector<std::pair<std::string, std::string>> ids;
  auto pridaj = [&](const char* k, const Text& v) {
    if (v && !v->empty()) ids.emplace_back(preklad(jazyk, k) + ":", *v);
  };
  pridaj("ico", s.ico);
  pridaj("dic", s.dic);
  pridaj("icDph", s.icDph);
  pridaj("registracia", s.registracia);
  if (s.kontakt) {
    pridaj("tel", s.kontakt->telefon);
    pridaj("email", s.kontakt->email);
  }
  double naj = 0;
  for (const auto& [k, v] : ids) naj = std::max(naj, sirka(priprav(k, reg()), reg(), 8) + 8);
  // Values start at d, the widest prepared label plus 8 pt, kept between 44 and 110. Labels 30 pt
  // wide give d = 44 and values wrap to w - d.
  const double d = std::min(110.0, std::max(44.0, naj));
  for (const auto& [k, v] : ids) {
    L.text(x, y, k, 8, false, kMuted);
    for (const auto& r : zalom(v, w - d, reg(), 8.5)) {
      L.text(x + d, y, r, 8.5);
      y -= 11;
    }
  }
  return hore - y;
}

// Groups of four characters from the left: "ABCDEFGHIJ" gives "ABCD EFGH IJ".
std::string skupinyIban(const std::string& iban) {
  std::string r;
  for (std::size_t i = 0; i < iban.size(); i += 4) r += (i ? " " : "") + iban.substr(i, 4);
  return r;
}

void rozloz(Jazyk jazyk, Rozlozenie& L, const Doklad& d) {
  // 1. Title
  const auto titul = velke(jazyk, preklad(jazyk, "druh." + d.druh));
  L.text(kVlavo, L.y - 16, titul, 20, true, kAcc);
  // The number on the right gets what is left after the title and a 12 pt gap, and is cut to fit
  // it.
  const double volneCislo = kObsah - sirka(priprav(titul, pisma().bold), pisma().bold, 20) - 12;
  L.vpravo(kVpravo, L.y - 16, orezNaSirku(priprav(d.cislo.empty() ? "—" : d.cislo, pisma().bold), volneCislo, pisma().bold, 16), 16, true);
  L.vpravo(kVpravo, L.y - 30, nazovFormatu(d), 7.5, false, kMuted);
  L.y -= 44;
  L.ciara(kVlavo, L.y, kVpravo, L.y, 1, kAcc);
  L.y -= 16;
  // 2. Parties
  const double w = 247.64;
  // Two columns of 247.64 pt each: 40 to 287.64 and 307.64 to 555.28, with a 20 pt gap. The cursor
  // drops by the taller block.
  const double h1 = blokStrany(jazyk, L, "dodavatel", d.dodavatel, 40, L.y, w);
  const double h2 = blokStrany(jazyk, L, "odberatel", d.odberatel, 307.64, L.y, w);
  L.y -= std::max(h1, h2) + 8;
  // 3. Delivery party and payee
  const Strana* dod = d.dodanie && d.dodanie->strana ? &*d.dodanie->strana : nullptr;
  const bool dodMeno = dod && dod->nazov && !dod->nazov->empty();
  const bool prijMeno = d.prijemcaPlatby && d.prijemcaPlatby->nazov && !d.prijemcaPlatby->nazov->empty();
  // This section is drawn when the delivery party or the payee has a non-empty name. Each of them
  // that exists then gets its block, with the delivery party on the right.
  if (dodMeno || prijMeno) {
    double h = 0;
    if (dod) h = std::max(h, blokStrany(jazyk, L, "miestoDodania", *dod, 307.64, L.y, w));
    if (d.prijemcaPlatby) h = std::max(h, blokStrany(jazyk, L, "prijemcaPlatby", *d.prijemcaPlatby, 40, L.y, w));
    L.y -= h + 8;
  }
  // 4. Dates and references
  std::vector<std::pair<std::string, std::string>> polozky;
  auto pridaj = [&](const std::string& k, const std::string& v) {
    if (!v.empty()) polozky.emplace_back(preklad(jazyk, k), v);
  };
  pridaj("datumVystavenia", formatujDatum(jazyk, d.datumVystavenia));
  pridaj("datumDodania", formatujDatum(jazyk, d.datumDodania));
  pridaj("datumDanovy", formatujDatum(jazyk, d.datumDanovy));
  pridaj("datumSplatnosti", formatujDatum(jazyk, d.datumSplatnosti));
  pridaj("vs", d.platba.vs.value_or(""));
  pridaj("ref.objednavka", d.referencie.objednavka.value_or(""));
  pridaj("ref.kupujuci", d.referencie.kupujuci.value_or(""));
  pridaj("ref.zmluva", d.referencie.zmluva.value_or(""));
  pridaj("ref.dodaciList", d.referencie.dodaciList.value_or(""));
  for (const auto& p : d.referencie.predchadzajuce) pridaj("ref.predchadzajuce", p.cislo);
  for (const auto& p : d.referencie.ine) pridaj("ref." + p.typ, p.hodnota);
  for (const auto& x : d.extra)
    if (x.kluc == "vystavil" || x.kluc == "doprava") pridaj("extra." + x.kluc, x.hodnota);
  if (!polozky.empty()) {
    // Three items go in each 24 pt row, in columns 171.76 pt apart, so seven items make three rows
    // and an 82 pt box. Each value is cut to 40 characters, then to its column less 12 pt.
    const double h = std::ceil(static_cast<double>(polozky.size()) / 3) * 24 + 10;
    L.miesto(h);
    L.obdlznik(kVlavo, L.y - h, kObsah, h, kBox);
    for (std::size_t k = 0; k < polozky.size(); ++k) {
      const double x = 48 + static_cast<double>(k % 3) * 171.76;
      const double yy = L.y - 14 - static_cast<double>(k / 3) * 24;
      L.text(x, yy, polozky[k].first, 7, false, kMuted);
      const auto& b = pisma().bold;
      L.text(x, yy - 10, orezNaSirku(priprav(text::prvychZnakov(polozky[k].second, 40), b), 171.76 - 12, b, 9), 9, true);
    }
    L.y -= h + 14;
  }
  // 5. Lines
  if (!d.polozky.empty()) {
    // The unit and discount columns exist only when some line has a unit or a nonzero discount.
    bool jednotky = false, zlavy = false;
    for (const auto& l : d.polozky) {
      jednotky = jednotky || (l.jednotka && !l.jednotka->empty());
      zlavy = zlavy || (l.zlavaPercento && *l.zlavaPercento != 0) || !l.zlavyPrirazky.empty();
    }
    struct Stlpec {
      const char* kluc;
      double w;
      bool vpravo;
      double najviac;  // the widest the column may grow for this document
    };
    // `w` is each column's narrowest width and `najviac` its widest. The name column (index 1)
    // gets its width last.
    std::vector<Stlpec> st{{"p.c", 22, false, 90}, {"p.nazov", 0, false, 0}, {"p.mnozstvo", 52, true, 78}};
    if (jednotky) st.push_back({"p.jednotka", 30, false, 45});
    st.push_back({"p.jednCena", 62, true, 93});
    if (zlavy) st.push_back({"p.zlava", 40, true, 60});
    st.push_back({"p.dph", 36, true, 54});
    st.push_back({"p.suma", 70, true, 105});
    // The prepared cell texts of every line, column by column (the name column stays empty here).
    const auto& R = reg();
    std::vector<std::vector<std::string>> bunky;
    for (const auto& l : d.polozky) {
      // A text line has only its number and name cells, so its later columns stay empty.
      std::vector<std::string> b{priprav(l.cislo.value_or(""), R), {}};
      if (!l.textovyRiadok.value_or(false)) {
        b.push_back(priprav(formatujCislo(jazyk, l.mnozstvo, 4), R));
        if (jednotky) b.push_back(priprav(ciselniky::jednotka(l.jednotka, kodJazyka(jazyk)), R));
        b.push_back(priprav(formatujCenu(jazyk, l.jednCena), R));
        if (zlavy) b.push_back(l.zlavaPercento && *l.zlavaPercento != 0 ? formatujCislo(jazyk, l.zlavaPercento, 2) + " %" : "");
        b.push_back(priprav(l.dphSadzba ? formatujCislo(jazyk, l.dphSadzba, 2) + " %" : l.dphKategoria.value_or(""), R));
        b.push_back(priprav(formatujSumu(jazyk, l.suma), R));
      }
      bunky.push_back(std::move(b));
    }
    // A column widens, up to its limit, to its widest text; the name column takes the rest but keeps
    // at least 120 pt. Whatever is still too wide is cut to its column, so no text runs into another.
    double pevne = 0, navyse = 0;
    for (std::size_t i = 0; i < st.size(); ++i) {
      if (i == 1) continue;
      double treba = sirka(priprav(preklad(jazyk, st[i].kluc), pisma().bold), pisma().bold, 7.5);
      for (const auto& b : bunky)
        if (i < b.size()) treba = std::max(treba, sirka(b[i], R, 8.5));
      // Each column's width is its widest header or cell text plus 8 pt padding, clamped to its
      // limits. `navyse` sums what the columns want beyond their minimums.
      const double w = std::clamp(treba + 8, st[i].w, st[i].najviac);
      navyse += w - st[i].w;
      pevne += st[i].w;
      st[i].najviac = w;  // from here on: the chosen width
    }
    const double kNazovNajmenej = 120;
    // This is the share of the wanted growth that can be granted while the name column keeps 120
    // pt. Without unit or discount columns the minimums add to 242 pt, leaving 515.28 - 242 - 120
    // = 153.28 pt. If the columns want 200 pt more, each gets 76.64 % of its own growth.
    const double podiel = navyse > 0 ? std::clamp((kObsah - pevne - kNazovNajmenej) / navyse, 0.0, 1.0) : 1.0;
    double ostatne = 0;
    for (std::size_t i = 0; i < st.size(); ++i) {
      if (i == 1) continue;
      st[i].w += (st[i].najviac - st[i].w) * podiel;
      ostatne += st[i].w;
    }
    st[1].w = kObsah - ostatne;
    std::vector<double> xs;
    double x = kVlavo;
    for (const auto& s : st) {
      xs.push_back(x);
      x += s.w;
    }
    // Draws a 16 pt bar in the accent colour with white bold labels, each cut to its column less 8
    // pt. The cursor then drops 20 pt.
    auto hlavicka = [&] {
      L.obdlznik(kVlavo, L.y - 16, kObsah, 16, kAcc);
      for (std::size_t i = 0; i < st.size(); ++i) {
        const auto t = orezNaSirku(priprav(preklad(jazyk, st[i].kluc), pisma().bold), st[i].w - 8, pisma().bold, 7.5);
        if (st[i].vpravo) L.vpravo(xs[i] + st[i].w - 4, L.y - 11.5, t, 7.5, true, kBiela);
        else L.text(xs[i] + 4, L.y - 11.5, t, 7.5, true, kBiela);
      }
      L.y -= 20;
    };
    auto bunka = [&](std::size_t i, double yy, const std::string& v, Farba f) {
      if (v.empty()) return;
      const auto t = orezNaSirku(v, st[i].w - 8, R, 8.5);
      if (st[i].vpravo) L.vpravo(xs[i] + st[i].w - 4, yy, t, 8.5, false, f);
      else L.text(xs[i] + 4, yy, t, 8.5, false, f);
    };
    constexpr double kRiadok = 10.5;
    // Leaves room for the header plus a little more before the header is drawn.
    L.miesto(30);
    hlavicka();
    for (std::size_t r = 0; r < d.polozky.size(); ++r) {
      const auto& l = d.polozky[r];
      std::string meno = l.nazov;
      if (l.popis && *l.popis != l.nazov) (meno += "\n") += *l.popis;
      const auto riadky = zalom(priprav(meno, R), st[1].w - 8, R, 8.5);
      // A row takes 10.5 pt per name line plus 5 pt. A row that fits on a page below a header
      // (737.89 pt) must fit where it starts; a taller row needs only room for its first line.
      const double h = static_cast<double>(riadky.size()) * kRiadok + 5;
      // A row taller than a page starts where it is and continues on the next pages under the header.
      const bool naJednuStranu = h <= kHore - 20 - kDole;
      if (L.miesto(naJednuStranu ? h : kRiadok + 5)) hlavicka();
      const Farba f = l.textovyRiadok.value_or(false) ? kMuted : kInk;
      for (std::size_t i = 0; i < bunky[r].size(); ++i) bunka(i, L.y - 8, bunky[r][i], i == 0 ? f : kInk);
      std::size_t prvy = 0;  // the first name line on the current page
      for (std::size_t k = 0; k < riadky.size(); ++k) {
        // A name line that would end below the bottom margin moves, with the lines after it, to a
        // new page under a repeated header, and `prvy` restarts the offset.
        if (L.y - (static_cast<double>(k - prvy) + 1) * kRiadok - 5 < kDole) {
          L.novaStrana();
          hlavicka();
          prvy = k;
        }
        L.text(xs[1] + 4, L.y - 8 - static_cast<double>(k - prvy) * kRiadok, riadky[k], 8.5, false, f);
      }
      // Only the lines on the last page used lower the cursor; the row's rule goes 2 pt above the
      // new position.
      L.y -= static_cast<double>(riadky.size() - prvy) * kRiadok + 5;
      L.ciara(kVlavo, L.y + 2, kVpravo, L.y + 2, 0.4, kRule);
    }
    L.y -= 10;
  }
  // Allowances and charges of the whole document, as the document page lists them.
  if (!d.zlavyPrirazky.empty()) {
    const auto& R = reg();
    const double h = 34 + static_cast<double>(d.zlavyPrirazky.size()) * 12;
    // Leaves room for the heading and the first row, 34 + 12 pt.
    L.miesto(std::min(h, 46.0));
    L.text(40, L.y - 8, velke(jazyk, preklad(jazyk, "zlavyPrirazky")), 7.5, true, kAcc);
    const double stlpce[] = {330, 400, 470, kVpravo};  // right edges: base, percentage, VAT, amount
    const char* nadpisy[] = {"zaklad", "percento", "p.dph", "spolu"};
    L.text(40, L.y - 22, preklad(jazyk, "dovod"), 7, false, kMuted);
    for (int i = 0; i < 4; ++i) L.vpravo(stlpce[i], L.y - 22, preklad(jazyk, nadpisy[i]), 7, false, kMuted);
    L.y -= 34;
    for (const auto& z : d.zlavyPrirazky) {
      L.miesto(12);
      const std::string dovod = z.dovod ? *z.dovod : ciselniky::dovodZlavy(z.dovodKod, kodJazyka(jazyk)).value_or("");
      std::string popis = preklad(jazyk, z.prirazka ? "prirazka" : "zlava") + (dovod.empty() ? "" : ": " + dovod);
      if (z.dovodKod) popis += " (" + *z.dovodKod + ")";
      const std::string hodnoty[] = {
          formatujSumu(jazyk, z.zaklad), z.percento ? formatujCislo(jazyk, z.percento, 2) + " %" : "",
          z.dphSadzba ? formatujCislo(jazyk, z.dphSadzba, 2) + " %" : z.dphKategoria.value_or(""),
          (z.prirazka ? "" : "\u2212") + formatujSumu(jazyk, z.suma, d.mena)};
      // The description is cut to end 8 pt before the leftmost value drawn in its row. Allowance
      // amounts carry a U+2212 minus sign.
      double vlavo = stlpce[0];
      for (int i = 0; i < 4; ++i)
        if (!hodnoty[i].empty()) {
          const auto t = priprav(hodnoty[i], R);
          L.vpravo(stlpce[i], L.y, t, 8.5);
          vlavo = std::min(vlavo, stlpce[i] - sirka(t, R, 8.5));
        }
      L.text(40, L.y, orezNaSirku(priprav(popis, R), vlavo - 40 - 8, R, 8.5), 8.5);
      L.y -= 12;
    }
    L.y -= 8;
  }
  // 6. Breakdown and totals
  // The totals rows the document page shows: the sum of lines with the allowances and charges that
  // lead from it to the net total, and the VAT in the accounting currency.
  struct Suma {
    std::string kluc;
    Cislo hodnota;
    bool tucne = false;
    std::string mena;
  };
  const auto& su = d.sumy;
  auto nenulove = [](const Cislo& x) { return x && *x != 0; };
  std::vector<Suma> sumy;
  // The sum of lines shows only when allowances or charges lead from it to the net total.
  // Allowances and paid amounts are shown negated.
  if ((nenulove(su.zlavy) || nenulove(su.prirazky)) && nenulove(su.riadky)) sumy.push_back({"sum.riadky", su.riadky, false, d.mena});
  if (nenulove(su.zlavy)) sumy.push_back({"sum.zlavy", -*su.zlavy, false, d.mena});
  if (nenulove(su.prirazky)) sumy.push_back({"sum.prirazky", su.prirazky, false, d.mena});
  sumy.push_back({"sum.bezDph", su.bezDph, false, d.mena});
  sumy.push_back({"sum.dph", su.dph, false, d.mena});
  if (su.dphMenaUctovania) sumy.push_back({"sum.dphMenaUctovania", su.dphMenaUctovania->suma, false, su.dphMenaUctovania->mena});
  sumy.push_back({"sum.sDph", su.sDph, true, d.mena});
  if (nenulove(su.uhradene)) sumy.push_back({"sum.uhradene", -*su.uhradene, false, d.mena});
  if (nenulove(su.zaokruhlenie)) sumy.push_back({"sum.zaokruhlenie", su.zaokruhlenie, false, d.mena});
  // The block's height is the taller of two parts. The VAT breakdown needs 13 pt per rate plus 22,
  // and the totals need 14 pt per row plus 40, which also covers the amount-due bar. Both parts
  // start at E.
  const double S = std::max(static_cast<double>(d.rozpisDph.size()) * 13 + 22, static_cast<double>(sumy.size()) * 14 + 40);
  L.miesto(S);
  const double E = L.y;
  if (!d.rozpisDph.empty()) {
    L.text(40, E - 8, velke(jazyk, preklad(jazyk, "rekapitulacia")), 7.5, true, kAcc);
    L.text(40, E - 22, preklad(jazyk, "kategoria"), 7, false, kMuted);
    L.vpravo(159.03, E - 22, preklad(jazyk, "sadzba"), 7, false, kMuted);
    L.vpravo(238.38, E - 22, preklad(jazyk, "zakladDane"), 7, false, kMuted);
    L.vpravo(323.40, E - 22, preklad(jazyk, "dan"), 7, false, kMuted);
    for (std::size_t k = 0; k < d.rozpisDph.size(); ++k) {
      const auto& r = d.rozpisDph[k];
      const double yy = E - 35 - 13 * static_cast<double>(k);
      std::string kat;
      if (r.kategoria) kat = *r.kategoria + " " + text::prvychZnakov(ciselniky::kategoriaDph(r.kategoria, kodJazyka(jazyk)).value_or(""), 26);
      else if (!r.sadzba) kat = preklad(jazyk, "bezDphKat");
      const auto sadzba = r.sadzba ? priprav(formatujCislo(jazyk, r.sadzba, 2) + " %", reg()) : std::string();
      // The category text is cut to end 6 pt before the rate, which is right-aligned at 159.03.
      L.text(40, yy, orezNaSirku(priprav(kat, reg()), 159.03 - sirka(sadzba, reg(), 8) - 6 - 40, reg(), 8), 8);
      if (r.sadzba) L.vpravo(159.03, yy, sadzba, 8);
      L.vpravo(238.38, yy, formatujSumu(jazyk, r.zaklad), 8);
      L.vpravo(323.40, yy, formatujSumu(jazyk, r.dan), 8);
    }
  }
  for (std::size_t j = 0; j < sumy.size(); ++j) {
    const auto& [k, v, tucne, mena] = sumy[j];
    const double yy = E - 12 - 14 * static_cast<double>(j);
    const auto& p = tucne ? pisma().bold : reg();
    const auto suma = priprav(formatujSumu(jazyk, v, mena), p);
    L.vpravo(kVpravo, yy, suma, 9, tucne);
    // The label is cut to end 8 pt before the amount.
    const double volne = kVpravo - sirka(suma, p, 9) - 8 - 359.47;
    L.text(359.47, yy, orezNaSirku(priprav(preklad(jazyk, k), p), volne, p, 8.5), 8.5, tucne, tucne ? kInk : kMuted);
  }
  if (d.sumy.naUhradu) {
    // The amount-due bar sits 10 pt below the last totals row.
    const double q = E - 12 - 14 * static_cast<double>(sumy.size()) - 10;
    L.obdlznik(351.47, q - 8, kVpravo - 351.47, 24, kAcc);
    L.text(359.47, q, velke(jazyk, preklad(jazyk, "sum.naUhradu")), 8.5, true, kBiela);
    L.vpravo(549.28, q, formatujSumu(jazyk, d.sumy.naUhradu, d.mena), 11, true, kBiela);
  }
  // The cursor goes below the whole block, whichever side was taller, plus 12 pt.
  L.y = E - S - 12;
  // 7. Payment
  std::vector<std::tuple<std::string, std::string, bool>> platba;
  auto pl = [&](const char* k, const std::string& v, bool tucne = false) {
    if (!v.empty()) platba.emplace_back(preklad(jazyk, k), v, tucne);
  };
  std::string sposob = ciselniky::sposobPlatby(d.platba.sposobKod, kodJazyka(jazyk)).value_or("");
  // The coded method's name and the free text are joined by a dash; either one alone is used as it
  // is.
  if (d.platba.sposobText) (sposob += sposob.empty() ? "" : " – ") += *d.platba.sposobText;
  pl("sposobUhrady", sposob);
  for (const auto& u : d.platba.ucty) {
    pl("iban", skupinyIban(u.iban.value_or("")), true);
    pl("ucet", u.cislo ? std::string(*u.cislo) + (u.kodBanky ? "/" + std::string(*u.kodBanky) : "") : "");
    pl("bic", u.bic.value_or(""));
  }
  pl("vs", d.platba.vs.value_or(""), true);
  pl("ks", d.platba.ks.value_or(""));
  pl("ss", d.platba.ss.value_or(""));
  pl("podmienky", d.platba.podmienky.value_or(""));
  const auto kodSoStandardom = payloadSoStandardom(d);
  const auto kod = kodSoStandardom ? std::optional(kodSoStandardom->first) : std::nullopt;
  if (!platba.empty() || kod) {
    // The block needs 12 pt per payment row plus 22, or at least 120 pt when a payment code is
    // drawn.
    const double q = std::max(static_cast<double>(platba.size()) * 12 + 22, kod ? 120.0 : 0.0);
    L.miesto(q);
    L.text(40, L.y - 8, velke(jazyk, preklad(jazyk, "platba")), 7.5, true, kAcc);
    for (std::size_t j = 0; j < platba.size(); ++j) {
      const auto& [k, v, tucne] = platba[j];
      L.text(40, L.y - 22 - 12 * static_cast<double>(j), k, 7.5, false, kMuted);
      const auto& p = tucne ? pisma().bold : reg();
      // Values end 8 pt before the code's column at 459.28 when a code is drawn.
      const double w = (kod ? 459.28 - 8 : kVpravo) - 150;
      L.text(150, L.y - 22 - 12 * static_cast<double>(j), orezNaSirku(priprav(text::prvychZnakov(v, 70), p), w, p, 8.5), 8.5, tucne);
    }
    if (kod) {
      if (const auto m = qrMatica(*kod)) {
        // The code fills a 96 pt square, so each module is 96 divided by the module count: 3.84 pt
        // for 25 modules. Each module is drawn 0.05 pt larger, so neighbours overlap.
        const double modul = 96.0 / m->velkost;
        for (int r = 0; r < m->velkost; ++r)
          for (int c = 0; c < m->velkost; ++c)
            if (m->je(r, c))
              L.obdlznik(459.28 + c * modul, L.y - 6 - (r + 1) * modul, modul + 0.05, modul + 0.05, kCierna);
        // The caption names the standard that `payloadSoStandardom` returned.
        L.vpravo(537.28, L.y - 112, kodSoStandardom->second == kQrPlatba ? "QR Platba" : "PAY by square", 7.5, true);
      }
    }
    L.y -= q + 8;
  }
  // 8. Notes
  if (!d.poznamky.empty()) {
    L.miesto(30);
    L.text(40, L.y - 8, velke(jazyk, preklad(jazyk, "poznamky")), 7.5, true, kAcc);
    L.y -= 20;
    for (const auto& n : d.poznamky)
      for (const auto& r : zalom(priprav(n, reg()), kObsah, reg(), 8.5)) {
        // Each note line checks for room, so notes can continue across pages.
        L.miesto(12);
        L.text(40, L.y, r, 8.5);
        L.y -= 11;
      }
  }
}

// cairo's write callback appends each chunk to the `std::string` passed as its closure and always
// reports success.
cairo_status_t pisDoRetazca(void* ciel, const unsigned char* data, unsigned int n) {
  static_cast<std::string*>(ciel)->append(reinterpret_cast<const char*>(data), n);
  return CAIRO_STATUS_SUCCESS;
}

// Sets producer and creator in the document information and writes the document.
std::string zapisSInfom(QPDF& q, QPDFObjectHandle info) {
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Kvadrel"));
  info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Kvadrel"));
  return zapisDoPamate(q);
}

// Sets the document information qpdf keeps: producer and creator.
std::string sInfom(const std::string& pdf) {
  QPDF q;
  q.setSuppressWarnings(true);
  q.processMemoryFile("kvadrel.pdf", pdf.data(), pdf.size());
  auto trailer = q.getTrailer();
  auto info = trailer.getKey("/Info");
  if (!info.isDictionary()) {
    info = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  return zapisSInfom(q, info);
}
}  // namespace

std::string dokladNaPdf(Jazyk jazyk, const Doklad& d, const Zdroj& zdroj) {
  auto& f = pisma();
  std::lock_guard zamok(f.m);  // the fonts and the measuring context are shared
  Rozlozenie L;
  rozloz(jazyk, L, d);
  auto& strany = L.strany();
  const std::size_t N = strany.size();
  // The footer text is the translated label plus the source's relative path, or its name, cut to
  // 110 characters.
  const std::string hlavicka = text::prvychZnakov(preklad(jazyk, "tlacHlavicka") + ": " + zdroj.relativna.value_or(zdroj.nazov), 110);
  for (std::size_t i = 0; i < N; ++i) {
    // Recording always targets the last page, so page i is swapped to the end for its footer and
    // then back. With three pages, page 1 moves to the end, receives "1 / 3" and returns; the last
    // page swaps with itself.
    std::swap(strany[i], strany.back());  // draw the footer on page i through the layout's helpers
    L.ciara(kVlavo, 30, kVpravo, 30, 0.5, kRule);
    L.text(40, 18, hlavicka, 7, false, kMuted);
    L.vpravo(kVpravo, 18, std::to_string(i + 1) + " / " + std::to_string(N), 7, false, kMuted);
    std::swap(strany[i], strany.back());
  }
  std::string vystup;
  // cairo writes the PDF through `pisDoRetazca` into `vystup`, on pages of kSirka by kVyska
  // points.
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(pisDoRetazca, &vystup, kSirka, kVyska);
  const std::string titul = preklad(jazyk, "druh." + d.druh) + " " + (d.cislo.empty() ? "—" : d.cislo);
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, titul.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_SUBJECT, nazovFormatu(d).c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Kvadrel");
  cairo_t* cr = cairo_create(s);
  {
    // The advances drawn are the unhinted ones the layout measured.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
  }
  for (const auto& strana : strany) {
    for (const auto& op : strana) {
      cairo_set_source_rgb(cr, op.farba.r, op.farba.g, op.farba.b);
      switch (op.druh) {
        case Op::Text:
          if (op.text.empty()) break;
          cairo_set_font_face(cr, op.tucne ? f.bold.cairo : f.regular.cairo);
          cairo_set_font_size(cr, op.velkost);
          // cairo's y runs down from the top, so each layout y is flipped against kVyska.
          cairo_move_to(cr, op.x, kVyska - op.y);
          cairo_show_text(cr, op.text.c_str());
          break;
        case Op::Ciara:
          cairo_set_line_width(cr, op.hrubka);
          cairo_move_to(cr, op.x, kVyska - op.y);
          cairo_line_to(cr, op.x2, kVyska - op.y2);
          cairo_stroke(cr);
          break;
        case Op::Obdlznik:
          // The rectangle's top in cairo is kVyska - y - height, and its height runs down to the
          // flipped bottom edge.
          cairo_rectangle(cr, op.x, kVyska - op.y - op.y2, op.x2, op.y2);
          cairo_fill(cr);
          break;
      }
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing the surface flushes the remaining output into `vystup` before qpdf reads it.
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return sInfom(vystup);
}

std::optional<std::string> spojPdf(const std::vector<std::string>& pdfka) {
  try {
    QPDF ciel;
    ciel.emptyPDF();
    QPDFPageDocumentHelper cielStrany(ciel);
    // Each source stays alive in `zdroje` until the joined document is written, because the added
    // pages come from it.
    std::vector<std::unique_ptr<QPDF>> zdroje;
    for (const auto& p : pdfka) {
      auto q = std::make_unique<QPDF>();
      q->setSuppressWarnings(true);
      // Damaged input is not recovered, and any exception while joining makes the function return
      // nothing.
      q->setAttemptRecovery(false);
      q->processMemoryFile("zdroj.pdf", p.data(), p.size());
      // Pages are appended in input order, and each source's pages in their own order.
      for (auto& strana : QPDFPageDocumentHelper(*q).getAllPages()) cielStrany.addPage(strana, false);
      zdroje.push_back(std::move(q));
    }
    // The joined document gets a fresh /Info dictionary holding only producer and creator.
    auto info = ciel.makeIndirectObject(QPDFObjectHandle::newDictionary());
    ciel.getTrailer().replaceKey("/Info", info);
    return zapisSInfom(ciel, info);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kvadrel
