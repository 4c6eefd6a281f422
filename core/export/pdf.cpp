/*
 * Renders one Doklad as an A4 PDF, and merges several PDFs into one. rozloz lays the document out
 * into a Rozlozenie, a list of pages of drawing operations placed in points with y counted up from
 * the page bottom. dokladNaPdf then adds a footer to each page, replays the operations onto a
 * cairo PDF surface with y flipped, and passes the bytes through qpdf to set the document
 * information and a deterministic ID. Text is measured with two embedded fonts loaded once into a
 * process-wide Pisma, whose shared measuring context is guarded by its mutex for the whole render.
 */
#include "export/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#define POINTERHOLDER_TRANSITION 4  // qpdf: std::shared_ptr only
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Buffer.hh>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "collection/zbierka.h"
#include "export/triedenie.h"
#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "reader/ciselniky.h"
#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {
namespace zdroje {
// The regular and bold font bytes that FreeType loads when Pisma is first built.
std::string_view pismoRegular();
std::string_view pismoBold();
}  // namespace zdroje

namespace {
// A4 in points. Content runs from x 40 to 555.28 and from y 44 up to 801.89, with y measured from
// the bottom edge.
constexpr double kSirka = 595.28, kVyska = 841.89, kVlavo = 40, kVpravo = 555.28, kHore = 801.89, kDole = 44;
constexpr double kObsah = kVpravo - kVlavo;

struct Farba {
  double r, g, b;
};
constexpr Farba kInk{0.1, 0.12, 0.16}, kMuted{0.42, 0.45, 0.5}, kRule{0.85, 0.87, 0.9}, kAcc{0.11, 0.33, 0.62},
    kBox{0.95, 0.96, 0.98}, kBiela{1, 1, 1}, kCierna{0, 0, 0};

// ---- fonts, loaded once per run ----
struct Pismo {
  FT_Face face = nullptr;
  cairo_font_face_t* cairo = nullptr;
  // FreeType returns glyph index 0 for a code point the face has no glyph for.
  bool pokryva(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
};

struct Pisma {
  FT_Library lib = nullptr;
  Pismo regular, bold;
  // A 1×1 alpha surface whose context serves only to measure text; nothing drawn on it is ever
  // used.
  cairo_surface_t* merac = nullptr;
  cairo_t* cr = nullptr;
  std::mutex m;
  Pisma() {
    FT_Init_FreeType(&lib);
    nacitaj(regular, zdroje::pismoRegular());
    nacitaj(bold, zdroje::pismoBold());
    merac = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cr = cairo_create(merac);
  }
  void nacitaj(Pismo& p, std::string_view data) {
    FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()), 0, &p.face);
    p.cairo = cairo_ft_font_face_create_for_ft_face(p.face, 0);
  }
};
Pisma& pisma() {
  // Built on first use; every later call shares the same faces and measuring context.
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
  // Walks by code point: U16_LENGTH steps over a surrogate pair in one move.
  for (int32_t i = 0; i < u.length();) {
    UChar32 c = u.char32At(i);
    i += U16_LENGTH(c);
    if (c == '\t') c = ' ';
    // Newlines are kept whatever the font covers, so zalom can still split paragraphs.
    if (c == '\n' || p.pokryva(static_cast<char32_t>(c))) {
      r.append(c);
      continue;
    }
    UErrorCode e2 = U_ZERO_ERROR;
    // Decomposing a precomposed letter the font lacks puts its base letter first, so a letter with
    // a ring becomes the plain letter if that one is covered. An empty decomposition, or an
    // uncovered base, gives "?".
    const auto d = nfd->normalize(icu::UnicodeString(c), e2);
    const UChar32 zaklad = d.length() ? d.char32At(0) : 0;
    r.append(zaklad && p.pokryva(static_cast<char32_t>(zaklad)) ? zaklad : UChar32('?'));
  }
  std::string s;
  r.toUTF8String(s);
  return s;
}

// Returns the pen advance of the whole string at the given size. It is measured on the shared
// context, which dokladNaPdf guards with Pisma::m.
double sirka(std::string_view t, const Pismo& p, double velkost) {
  auto& f = pisma();
  cairo_set_font_face(f.cr, p.cairo);
  cairo_set_font_size(f.cr, velkost);
  cairo_text_extents_t ext;
  cairo_text_extents(f.cr, std::string(t).c_str(), &ext);
  return ext.x_advance;
}



// Splits the text on newlines into paragraphs and fills each one greedily, word by word, within w
// points. Every paragraph yields at least one line, even an empty one: "" gives one empty line,
// and "a\n" gives "a" and "".
std::vector<std::string> zalom(std::string_view text, double w, const Pismo& p, double velkost) {
  std::vector<std::string> riadky;
  std::string t(text);
  std::size_t zac = 0;
  while (zac <= t.size()) {
    auto kon = t.find('\n', zac);
    if (kon == std::string::npos) kon = t.size();
    std::string odsek = t.substr(zac, kon - zac);
    if (!odsek.empty() && odsek.back() == '\r') odsek.pop_back();
    zac = kon + 1;
    std::string riadok;
    std::size_t i = 0;
    while (i < odsek.size()) {
      while (i < odsek.size() && (odsek[i] == ' ' || odsek[i] == '\r')) ++i;
      std::size_t j = i;
      while (j < odsek.size() && odsek[j] != ' ') ++j;
      // Only spaces were left, so the paragraph ends here.
      if (j == i) break;
      std::string slovo = odsek.substr(i, j - i);
      i = j;
      const std::string skusit = riadok.empty() ? slovo : riadok + " " + slovo;
      if (sirka(skusit, p, velkost) <= w) {
        riadok = skusit;
        continue;
      }
      if (!riadok.empty()) riadky.push_back(riadok);
      riadok.clear();
      // A word wider than the width is cut into pieces that fit.
      while (sirka(slovo, p, velkost) > w && text::pocetZnakov(slovo) > 1) {
        // n starts at 1, so each piece has at least one character even when a single character is
        // wider than w; this keeps the loop moving.
        std::size_t n = 1;
        while (n < text::pocetZnakov(slovo) && sirka(text::prvychZnakov(slovo, n + 1), p, velkost) <= w) ++n;
        riadky.push_back(text::prvychZnakov(slovo, n));
        slovo = slovo.substr(text::prvychZnakov(slovo, n).size());
      }
      // The rest of the cut word opens the next line, and following words can still join it.
      riadok = slovo;
    }
    riadky.push_back(riadok);
    if (kon == t.size()) break;
  }
  return riadky;
}

// ---- display list ----
struct Op {
  enum Druh { Text, Ciara, Obdlznik } druh;
  // For Text, x and y are the start of the baseline. For Ciara they are the two end points. For
  // Obdlznik, x2 and y2 hold the width and height, and y is the bottom edge.
  double x = 0, y = 0, x2 = 0, y2 = 0, hrubka = 0, velkost = 0;
  bool tucne = false;
  Farba farba{};
  std::string text;
};

class Rozlozenie {
 public:
  // There is always at least one page, and every drawing helper appends to the last one.
  Rozlozenie() { strany_.emplace_back(); }
  // The layout cursor: the top of the next block, moving down as the sections are placed.
  double y = kHore;

  void text(double x, double yy, std::string_view t, double velkost = 9, bool tucne = false, Farba f = kInk) {
    const auto& p = tucne ? pisma().bold : pisma().regular;
    // Text is prepared for the chosen face when it is recorded, so the stored string is exactly
    // what gets drawn.
    strany_.back().push_back({Op::Text, x, yy, 0, 0, 0, velkost, tucne, f, priprav(t, p)});
  }
  void vpravo(double x, double yy, std::string_view t, double velkost = 9, bool tucne = false, Farba f = kInk) {
    const auto& p = tucne ? pisma().bold : pisma().regular;
    const auto s = priprav(t, p);
    // Right alignment: the prepared text's width is subtracted so that the text ends at x.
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
    // Returns true only when a new page was started, so callers can redraw a table header; the
    // cursor then goes back to the top.
    if (y - h >= kDole) return false;
    strany_.emplace_back();
    y = kHore;
    return true;
  }
  std::vector<std::vector<Op>>& strany() { return strany_; }

 private:
  std::vector<std::vector<Op>> strany_;
};

std::string velke(const std::string& s) {
  std::string r;
  // Upper-casing follows the rules of the current language's locale.
  icu::UnicodeString::fromUTF8(s).toUpper(icu::Locale(std::string(aktualnyJazyk()).c_str())).toUTF8String(r);
  return r;
}

const Pismo& reg() { return pisma().regular; }

// A party block; returns its height.
double blokStrany(Rozlozenie& L, std::string_view kluc, const Strana& s, double x, double hore, double w) {
  L.text(x, hore, velke(preklad(kluc)), 7.5, true, kAcc);
  double y = hore - 13;
  for (const auto& r : zalom(s.nazov.value_or(""), w, pisma().bold, 10)) {
    L.text(x, y, r, 10, true);
    y -= 13;
  }
  std::vector<std::string> riadky;
  if (s.obchodnyNazov) riadky.push_back(*s.obchodnyNazov);
  if (s.adresa) {
    for (const auto& r : s.adresa->riadky) riadky.push_back(r);
    std::string obec = s.adresa->psc.value_or("");
    if (s.adresa->mesto) obec += (obec.empty() ? "" : " ") + *s.adresa->mesto;
    if (!obec.empty()) riadky.push_back(obec);
    // Slovak addresses get no country line. Other addresses get the localised country name, or the
    // bare code when no name is found.
    if (s.adresa->krajina && *s.adresa->krajina != "SK")
      riadky.push_back(nazovKrajiny(s.adresa->krajina, aktualnyJazyk()).value_or(*s.adresa->krajina));
  }
  for (const auto& t : riadky)
    for (const auto& r : zalom(t, w, reg(), 9)) {
      L.text(x, y, r, 9);
      y -= 11.5;
    }
  y -= 3;
  std::vector<std::pair<std::string, std::string>> ids;
  auto pridaj = [&](const char* k, const Text& v) {
    if (v && !v->empty()) ids.emplace_back(preklad(k) + ":", *v);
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
  // Values start at the widest label plus 8pt, kept between 44 and 110. Labels 20pt wide give 44;
  // labels 130pt wide give 110, and the values then wrap within w - 110.
  const double d = std::min(110.0, std::max(44.0, naj));
  for (const auto& [k, v] : ids) {
    L.text(x, y, k, 8, false, kMuted);
    for (const auto& r : zalom(v, w - d, reg(), 8.5)) {
      L.text(x + d, y, r, 8.5);
      y -= 11;
    }
  }
  // The height runs from the label down past the wrapped name, the address lines, the 3pt gap and
  // the identifier rows.
  return hore - y;
}

std::string skupinyIban(const std::string& iban) {
  std::string r;
  // Splits into groups of four separated by spaces: "AB12CDEF3" gives "AB12 CDEF 3".
  for (std::size_t i = 0; i < iban.size(); i += 4) r += (i ? " " : "") + iban.substr(i, 4);
  return r;
}

void rozloz(Rozlozenie& L, const Doklad& d) {
  const std::string jazyk(aktualnyJazyk());
  // 1. Title
  L.text(kVlavo, L.y - 16, velke(preklad("druh." + d.druh)), 20, true, kAcc);
  // A document without a number shows an em dash in its place.
  L.vpravo(kVpravo, L.y - 16, d.cislo.empty() ? "—" : d.cislo, 16, true);
  L.vpravo(kVpravo, L.y - 30, nazovFormatu(d), 7.5, false, kMuted);
  L.y -= 44;
  L.ciara(kVlavo, L.y, kVpravo, L.y, 1, kAcc);
  L.y -= 16;
  // 2. Parties
  const double w = 247.64;
  const double h1 = blokStrany(L, "dodavatel", d.dodavatel, 40, L.y, w);
  const double h2 = blokStrany(L, "odberatel", d.odberatel, 307.64, L.y, w);
  // Both blocks start at the same y, so the cursor moves down by the taller one.
  L.y -= std::max(h1, h2) + 8;
  // 3. Delivery party and payee
  const Strana* dod = d.dodanie && d.dodanie->strana ? &*d.dodanie->strana : nullptr;
  const bool dodMeno = dod && dod->nazov && !dod->nazov->empty();
  const bool prijMeno = d.prijemcaPlatby && d.prijemcaPlatby->nazov && !d.prijemcaPlatby->nazov->empty();
  // The row is drawn when either party has a name. The delivery block goes on the right and the
  // payee on the left, and the cursor moves by the taller of the two.
  if (dodMeno || prijMeno) {
    double h = 0;
    if (dod) h = std::max(h, blokStrany(L, "miestoDodania", *dod, 307.64, L.y, w));
    if (d.prijemcaPlatby) h = std::max(h, blokStrany(L, "prijemcaPlatby", *d.prijemcaPlatby, 40, L.y, w));
    L.y -= h + 8;
  }
  // 4. Dates and references
  std::vector<std::pair<std::string, std::string>> polozky;
  auto pridaj = [&](const std::string& k, const std::string& v) {
    if (!v.empty()) polozky.emplace_back(preklad(k), v);
  };
  pridaj("datumVystavenia", formatujDatum(d.datumVystavenia));
  pridaj("datumDodania", formatujDatum(d.datumDodania));
  pridaj("datumDanovy", formatujDatum(d.datumDanovy));
  pridaj("datumSplatnosti", formatujDatum(d.datumSplatnosti));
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
    // Three items per row, 24pt each, plus 10pt of padding: seven items make three rows, 82pt.
    const double h = std::ceil(static_cast<double>(polozky.size()) / 3) * 24 + 10;
    L.miesto(h);
    L.obdlznik(kVlavo, L.y - h, kObsah, h, kBox);
    for (std::size_t k = 0; k < polozky.size(); ++k) {
      // Columns start at 48 and step by a third of the content width, 171.76.
      const double x = 48 + static_cast<double>(k % 3) * 171.76;
      const double yy = L.y - 14 - static_cast<double>(k / 3) * 24;
      L.text(x, yy, polozky[k].first, 7, false, kMuted);
      L.text(x, yy - 10, text::prvychZnakov(polozky[k].second, 40), 9, true);
    }
    L.y -= h + 14;
  }
  // 5. Lines
  if (!d.polozky.empty()) {
    bool jednotky = false, zlavy = false;
    for (const auto& l : d.polozky) {
      jednotky = jednotky || (l.jednotka && !l.jednotka->empty());
      zlavy = zlavy || (l.zlavaPercento && *l.zlavaPercento != 0) || !l.zlavyPrirazky.empty();
    }
    struct Stlpec {
      const char* kluc;
      double w;
      bool vpravo;
    };
    // The widths always add up to the content width, 515.28, because the unit and discount columns
    // take their 30 and 40pt from the name column.
    std::vector<Stlpec> st{{"p.c", 22, false}, {"p.nazov", 273.28 - (jednotky ? 30 : 0) - (zlavy ? 40 : 0), false},
                           {"p.mnozstvo", 52, true}};
    if (jednotky) st.push_back({"p.jednotka", 30, false});
    st.push_back({"p.jednCena", 62, true});
    if (zlavy) st.push_back({"p.zlava", 40, true});
    st.push_back({"p.dph", 36, true});
    st.push_back({"p.suma", 70, true});
    std::vector<double> xs;
    double x = kVlavo;
    for (const auto& s : st) {
      xs.push_back(x);
      x += s.w;
    }
    auto hlavicka = [&] {
      L.obdlznik(kVlavo, L.y - 16, kObsah, 16, kAcc);
      for (std::size_t i = 0; i < st.size(); ++i) {
        if (st[i].vpravo) L.vpravo(xs[i] + st[i].w - 4, L.y - 11.5, preklad(st[i].kluc), 7.5, true, kBiela);
        else L.text(xs[i] + 4, L.y - 11.5, preklad(st[i].kluc), 7.5, true, kBiela);
      }
      L.y -= 20;
    };
    // Leaves room for the 20pt header and the start of the first row before drawing the header.
    L.miesto(30);
    hlavicka();
    for (const auto& l : d.polozky) {
      std::string meno = l.nazov;
      if (l.popis && *l.popis != l.nazov) meno += "\n" + *l.popis;
      const auto riadky = zalom(priprav(meno, reg()), st[1].w - 8, reg(), 8.5);
      const double h = static_cast<double>(riadky.size()) * 10.5 + 5;
      // A row is never split across pages: if it does not fit, a new page starts and the header is
      // drawn again.
      if (L.miesto(h)) hlavicka();
      // Text-only rows show their number and name in grey and leave every value column empty.
      const bool textovy = l.textovyRiadok.value_or(false);
      const Farba f = textovy ? kMuted : kInk;
      L.text(xs[0] + 4, L.y - 8, l.cislo.value_or(""), 8.5, false, f);
      for (std::size_t k = 0; k < riadky.size(); ++k) L.text(xs[1] + 4, L.y - 8 - static_cast<double>(k) * 10.5, riadky[k], 8.5, false, f);
      if (!textovy) {
        std::size_t i = 2;
        // Each call fills one column and moves on even when the value is empty, which keeps values
        // under their headers. The calls must follow the order of st.
        auto hodnota = [&](const std::string& v) {
          if (!v.empty()) {
            if (st[i].vpravo) L.vpravo(xs[i] + st[i].w - 4, L.y - 8, v, 8.5);
            else L.text(xs[i] + 4, L.y - 8, v, 8.5);
          }
          ++i;
        };
        hodnota(formatujCislo(l.mnozstvo, 4));
        if (jednotky) hodnota(ciselniky::jednotka(l.jednotka, jazyk));
        hodnota(formatujCenu(l.jednCena));
        if (zlavy) hodnota(l.zlavaPercento && *l.zlavaPercento != 0 ? formatujCislo(l.zlavaPercento, 2) + " %" : "");
        // Shows the rate with a percent sign, or the category code when there is no rate.
        hodnota(l.dphSadzba ? formatujCislo(l.dphSadzba, 2) + " %" : l.dphKategoria.value_or(""));
        hodnota(formatujSumu(l.suma));
      }
      L.y -= h;
      L.ciara(kVlavo, L.y + 2, kVpravo, L.y + 2, 0.4, kRule);
    }
    L.y -= 10;
  }
  // 6. Breakdown and totals
  std::vector<std::tuple<std::string, Cislo, bool>> sumy{{"sum.bezDph", d.sumy.bezDph, false},
                                                         {"sum.dph", d.sumy.dph, false},
                                                         {"sum.sDph", d.sumy.sDph, true}};
  // The paid amount is shown negated, as a deduction from the total.
  if (d.sumy.uhradene && *d.sumy.uhradene != 0) sumy.emplace_back("sum.uhradene", -*d.sumy.uhradene, false);
  if (d.sumy.zaokruhlenie && *d.sumy.zaokruhlenie != 0) sumy.emplace_back("sum.zaokruhlenie", d.sumy.zaokruhlenie, false);
  // The VAT recap on the left and the totals on the right share one block, as tall as the taller
  // of the two: three recap rows need 61pt, four total lines need 96pt.
  const double S = std::max(static_cast<double>(d.rozpisDph.size()) * 13 + 22, static_cast<double>(sumy.size()) * 14 + 40);
  L.miesto(S);
  const double E = L.y;
  if (!d.rozpisDph.empty()) {
    L.text(40, E - 8, velke(preklad("rekapitulacia")), 7.5, true, kAcc);
    L.text(40, E - 22, preklad("kategoria"), 7, false, kMuted);
    L.vpravo(159.03, E - 22, preklad("sadzba"), 7, false, kMuted);
    L.vpravo(238.38, E - 22, preklad("zakladDane"), 7, false, kMuted);
    L.vpravo(323.40, E - 22, preklad("dan"), 7, false, kMuted);
    for (std::size_t k = 0; k < d.rozpisDph.size(); ++k) {
      const auto& r = d.rozpisDph[k];
      const double yy = E - 35 - 13 * static_cast<double>(k);
      std::string kat;
      // Rows with a category show its code and a name cut to 26 characters. Rows with neither a
      // category nor a rate get the tax-free label, and rows with only a rate get no label.
      if (r.kategoria) kat = *r.kategoria + " " + text::prvychZnakov(ciselniky::kategoriaDph(r.kategoria, jazyk).value_or(""), 26);
      else if (!r.sadzba) kat = preklad("bezDphKat");
      L.text(40, yy, kat, 8);
      if (r.sadzba) L.vpravo(159.03, yy, formatujCislo(r.sadzba, 2) + " %", 8);
      L.vpravo(238.38, yy, formatujSumu(r.zaklad), 8);
      L.vpravo(323.40, yy, formatujSumu(r.dan), 8);
    }
  }
  for (std::size_t j = 0; j < sumy.size(); ++j) {
    const auto& [k, v, tucne] = sumy[j];
    const double yy = E - 12 - 14 * static_cast<double>(j);
    L.text(359.47, yy, preklad(k), 8.5, tucne, tucne ? kInk : kMuted);
    L.vpravo(kVpravo, yy, formatujSumu(v, d.mena), 9, tucne);
  }
  if (d.sumy.naUhradu) {
    // The amount due sits in a filled bar 10pt below the last total line.
    const double q = E - 12 - 14 * static_cast<double>(sumy.size()) - 10;
    L.obdlznik(351.47, q - 8, kVpravo - 351.47, 24, kAcc);
    L.text(359.47, q, velke(preklad("sum.naUhradu")), 8.5, true, kBiela);
    L.vpravo(549.28, q, formatujSumu(d.sumy.naUhradu, d.mena), 11, true, kBiela);
  }
  // The cursor moves past the whole block plus 12pt, whatever was actually drawn in it.
  L.y = E - S - 12;
  // 7. Payment
  std::vector<std::tuple<std::string, std::string, bool>> platba;
  auto pl = [&](const char* k, const std::string& v, bool tucne = false) {
    if (!v.empty()) platba.emplace_back(preklad(k), v, tucne);
  };
  std::string sposob = ciselniky::sposobPlatby(d.platba.sposobKod, jazyk).value_or("");
  if (d.platba.sposobText) sposob += (sposob.empty() ? "" : " – ") + *d.platba.sposobText;
  pl("sposobUhrady", sposob);
  for (const auto& u : d.platba.ucty) {
    pl("iban", skupinyIban(u.iban.value_or("")), true);
    pl("ucet", u.cislo.value_or(""));
    pl("bic", u.bic.value_or(""));
  }
  pl("vs", d.platba.vs.value_or(""), true);
  pl("ks", d.platba.ks.value_or(""));
  pl("ss", d.platba.ss.value_or(""));
  pl("podmienky", d.platba.podmienky.value_or(""));
  const auto prikaz = platobnyPrikaz(d);
  const auto kod = prikaz ? std::optional(kodPayBySquare(*prikaz)) : std::nullopt;
  if (!platba.empty() || kod) {
    // The block is tall enough for the rows and, when a code exists, for 120pt: the 96pt QR square
    // and its caption.
    const double q = std::max(static_cast<double>(platba.size()) * 12 + 22, kod ? 120.0 : 0.0);
    L.miesto(q);
    L.text(40, L.y - 8, velke(preklad("platba")), 7.5, true, kAcc);
    for (std::size_t j = 0; j < platba.size(); ++j) {
      const auto& [k, v, tucne] = platba[j];
      L.text(40, L.y - 22 - 12 * static_cast<double>(j), k, 7.5, false, kMuted);
      L.text(150, L.y - 22 - 12 * static_cast<double>(j), text::prvychZnakov(v, 70), 8.5, tucne);
    }
    if (kod) {
      if (const auto m = qrMatica(*kod)) {
        // The matrix fills a 96pt square whatever its size: a 25-module code gives 3.84pt modules.
        // Each module is drawn 0.05pt larger so that neighbouring modules overlap.
        const double modul = 96.0 / m->velkost;
        for (int r = 0; r < m->velkost; ++r)
          for (int c = 0; c < m->velkost; ++c)
            if (m->je(r, c))
              L.obdlznik(459.28 + c * modul, L.y - 6 - (r + 1) * modul, modul + 0.05, modul + 0.05, kCierna);
        L.vpravo(537.28, L.y - 112, "PAY by square", 7.5, true);
      }
    }
    L.y -= q + 8;
  }
  // 8. Notes
  if (!d.poznamky.empty()) {
    L.miesto(30);
    L.text(40, L.y - 8, velke(preklad("poznamky")), 7.5, true, kAcc);
    L.y -= 20;
    for (const auto& n : d.poznamky)
      for (const auto& r : zalom(priprav(n, reg()), kObsah, reg(), 8.5)) {
        // Each note line checks for room on its own, so a long note can run onto further pages.
        L.miesto(12);
        L.text(40, L.y, r, 8.5);
        L.y -= 11;
      }
  }
}

// Cairo's write callback: appends each chunk it receives to the std::string passed as the closure.
cairo_status_t pisDoRetazca(void* ciel, const unsigned char* data, unsigned int n) {
  static_cast<std::string*>(ciel)->append(reinterpret_cast<const char*>(data), n);
  return CAIRO_STATUS_SUCCESS;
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
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Kvadrel"));
  info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Kvadrel"));
  QPDFWriter w(q);
  w.setOutputMemory();
  // With a deterministic ID, the same input PDF always gives the same output bytes.
  w.setDeterministicID(true);
  w.write();
  auto b = w.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
}
}  // namespace

std::string dokladNaPdf(const Doklad& d, const Zdroj& zdroj) {
  auto& f = pisma();
  std::lock_guard zamok(f.m);  // the fonts and the measuring context are shared
  Rozlozenie L;
  rozloz(L, d);
  auto& strany = L.strany();
  const std::size_t N = strany.size();
  // The footer text is the translated label plus the source's relative path, or its name when
  // there is none, cut to 110 characters.
  const std::string hlavicka = text::prvychZnakov(preklad("tlacHlavicka") + ": " + zdroj.relativna.value_or(zdroj.nazov), 110);
  for (std::size_t i = 0; i < N; ++i) {
    // The text helpers always append to the last page, so page i is swapped to the back, given its
    // footer, and swapped back. The page order ends up unchanged.
    std::swap(strany[i], strany.back());  // draw the footer on page i through the layout's helpers
    L.ciara(kVlavo, 30, kVpravo, 30, 0.5, kRule);
    L.text(40, 18, hlavicka, 7, false, kMuted);
    L.vpravo(kVpravo, 18, std::to_string(i + 1) + " / " + std::to_string(N), 7, false, kMuted);
    std::swap(strany[i], strany.back());
  }
  std::string vystup;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(pisDoRetazca, &vystup, kSirka, kVyska);
  const std::string titul = preklad("druh." + d.druh) + " " + (d.cislo.empty() ? "—" : d.cislo);
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, titul.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_SUBJECT, nazovFormatu(d).c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Kvadrel");
  cairo_t* cr = cairo_create(s);
  for (const auto& strana : strany) {
    for (const auto& op : strana) {
      cairo_set_source_rgb(cr, op.farba.r, op.farba.g, op.farba.b);
      switch (op.druh) {
        case Op::Text:
          if (op.text.empty()) break;
          cairo_set_font_face(cr, op.tucne ? f.bold.cairo : f.regular.cairo);
          cairo_set_font_size(cr, op.velkost);
          // Layout y counts up from the bottom while cairo counts down from the top, so every y is
          // flipped against the page height.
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
          // In cairo, the rectangle's top is the page height minus its bottom edge and its height.
          cairo_rectangle(cr, op.x, kVyska - op.y - op.y2, op.x2, op.y2);
          cairo_fill(cr);
          break;
      }
    }
    // Each Rozlozenie page becomes one PDF page, in order.
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return sInfom(vystup);
}

std::string nazovPdf(const Zaznam& z) {
  std::string cislo = z.doklad ? z.doklad->cislo : "";
  if (cislo.empty()) {
    cislo = z.zdroj->nazov;
    // Without a document number, the source file name is used, minus a ".xml" ending matched in
    // any letter case.
    if (text::konciBezVelkosti(cislo, ".xml")) cislo.resize(cislo.size() - 4);
  }
  const auto* p = protistrana(z);
  // Trailing spaces are removed, which matters when there is no counterparty name.
  std::string meno = cislo + " " + (p ? p->nazov.value_or("") : "");
  while (!meno.empty() && meno.back() == ' ') meno.pop_back();
  return bezpecnyNazov(meno, 90, 4) + ".pdf";
}

std::optional<std::string> spojPdf(const std::vector<std::string>& pdfka) {
  try {
    QPDF ciel;
    // Starts from an empty document and appends the pages in the order of pdfka.
    ciel.emptyPDF();
    QPDFPageDocumentHelper cielStrany(ciel);
    std::vector<std::unique_ptr<QPDF>> zdroje;
    for (const auto& p : pdfka) {
      auto q = std::make_unique<QPDF>();
      q->setSuppressWarnings(true);
      // Damaged inputs are not repaired: the parse error throws, and the whole merge returns
      // nullopt.
      q->setAttemptRecovery(false);
      q->processMemoryFile("zdroj.pdf", p.data(), p.size());
      for (auto& strana : QPDFPageDocumentHelper(*q).getAllPages()) cielStrany.addPage(strana, false);
      // Each source QPDF is kept alive until the write, because qpdf copies foreign page data from
      // its source only when writing.
      zdroje.push_back(std::move(q));
    }
    auto info = ciel.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Kvadrel"));
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Kvadrel"));
    ciel.getTrailer().replaceKey("/Info", info);
    QPDFWriter w(ciel);
    w.setOutputMemory();
    w.setDeterministicID(true);
    w.write();
    auto b = w.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kvadrel
