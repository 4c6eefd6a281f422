/*
 * Builds the data behind a list of entries (Zaznam): accent-free lower-case search text, Slovak
 * collation sort keys, filtering, stable column sorting, grouping by year, month or counterparty,
 * per-currency sums and the choices offered by the filters. The free functions work from scratch
 * on each call. OdvodenyPohlad keeps per-entry sums and search texts, sort orders per Zoradenie
 * and the last shown result, so appended entries, search-text edits and direction flips skip a
 * full pass. Its sucty reads the positions left by the last zobrazene call, so zobrazene runs
 * first. One collator is shared per thread and one Latin lookup table per process.
 */
#include "collection/zbierka.h"

#include <unicode/coll.h>
#include <unicode/dtfmtsym.h>
#include <unicode/normalizer2.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>

#include "checks/kontroly.h"
#include "present/slovnik.h"
#include "reader/text.h"

namespace kvadrel {

namespace {
// Each thread builds its own Slovak collator on first use and keeps it, so callers on different
// threads never share an instance. Numeric collation makes digit runs compare by value, so
// "faktura 2" sorts before "faktura 10".
icu::Collator& kolator() {
  thread_local std::unique_ptr<icu::Collator> c = [] {
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> k(icu::Collator::createInstance(icu::Locale("sk"), e));
    k->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, e);
    return k;
  }();
  return *c;
}

// ICU takes the length as int32_t, so the view's size is narrowed here.
icu::UnicodeString unicode(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Null when the entry has no document, so callers test one pointer instead of the optional.
const Doklad* doklad(const Zaznam* z) { return z->doklad ? &*z->doklad : nullptr; }
// Copies the issue date, or gives "" when there is no document or no date.
std::string datum(const Zaznam* z) { return z->doklad ? z->doklad->datumVystavenia.value_or("") : ""; }
// Same as datum but returns a view into the stored date, valid only while the entry lives; empty
// when absent.
std::string_view datumBezKopie(const Zaznam* z) {
  return z->doklad && z->doklad->datumVystavenia ? std::string_view(*z->doklad->datumVystavenia) : std::string_view{};
}
}  // namespace

namespace {
// Decomposes to NFD, drops combining diacritical marks (U+0300..U+036F), then lower-cases with the
// root locale: "Čaj" becomes "C", a caron mark and "aj", then "Caj", then "caj".
std::string normalizujCezIcu(std::string_view text) {
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfd = icu::Normalizer2::getNFDInstance(e);
  icu::UnicodeString u = nfd->normalize(unicode(text), e);
  icu::UnicodeString r;
  for (int32_t i = 0; i < u.length(); ++i)
    if (u[i] < 0x0300 || u[i] > 0x036F) r.append(u[i]);
  r.toLower(icu::Locale::getRoot());
  std::string s;
  r.toUTF8String(s);
  return s;
}

// Latin-1 and Latin Extended-A/B (U+0080..U+024F) normalise character by character: their
// decompositions add only marks that are removed, and their lower case needs no context. The
// table holds ICU's own result for each of them.
constexpr char32_t kKoniecTabulky = 0x250;
// Built once on first use: each code point from U+0080 to U+024F is encoded as two UTF-8 bytes
// (all of them are below U+0800) and run through the ICU path. The result is indexed by code point
// minus 0x80, so "á" (bytes C3 A1) maps to "a".
const std::array<std::string, kKoniecTabulky - 0x80>& latinka() {
  static const auto t = [] {
    std::array<std::string, kKoniecTabulky - 0x80> r;
    for (char32_t c = 0x80; c < kKoniecTabulky; ++c) {
      const char utf8[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      r[c - 0x80] = normalizujCezIcu(std::string_view(utf8, 2));
    }
    return r;
  }();
  return t;
}
}  // namespace

// The result is the same as normalizujCezIcu for the characters the fast path covers, and it
// avoids ICU for typical Latin text.
std::string normalizuj(std::string_view text) {
  // ASCII and the Latin letters above go through the table; anything else takes ICU for the whole text.
  std::string s;
  s.reserve(text.size());
  const auto& tabulka = latinka();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      // ASCII is lower-cased byte by byte; other ASCII bytes pass through unchanged.
      s += b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : static_cast<char>(b);
      continue;
    }
    // A two-byte UTF-8 sequence is a lead byte 110xxxxx followed by a continuation byte 10xxxxxx;
    // anything else falls through to the full ICU path.
    if ((b & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      const char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
      // Overlong forms such as C0 80 decode below 0x80 and are not looked up; they also take the
      // ICU path.
      if (c >= 0x80 && c < kKoniecTabulky) {
        s += tabulka[c - 0x80];
        ++i;
        continue;
      }
    }
    // The partly built result is discarded and the whole text is normalised by ICU, so mixed input
    // never joins two methods.
    return normalizujCezIcu(text);
  }
  return s;
}

// Returns ICU's collation result: negative, zero or positive as a sorts before, equal to or after
// b under Slovak rules.
int porovnajSk(std::string_view a, std::string_view b) {
  UErrorCode e = U_ZERO_ERROR;
  return kolator().compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                               icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), e);
}

// Returns the collator's sort key, whose bytes compared as unsigned chars (as std::string compares
// them) give the same order as porovnajSk.
std::string klucTriedenia(std::string_view text) {
  const auto u = unicode(text);
  auto& c = kolator();
  // First guess: four bytes per UTF-16 unit plus 16. getSortKey reports the length it needs,
  // terminating zero included.
  std::string k(static_cast<std::size_t>(u.length()) * 4 + 16, '\0');
  auto n = c.getSortKey(u, reinterpret_cast<uint8_t*>(k.data()), static_cast<int32_t>(k.size()));
  // When the guess was too small, the buffer grows to the reported length and the key is produced
  // again.
  if (static_cast<std::size_t>(n) > k.size()) {
    k.resize(static_cast<std::size_t>(n));
    n = c.getSortKey(u, reinterpret_cast<uint8_t*>(k.data()), n);
  }
  // A length of zero (failure) leaves an empty key.
  k.resize(static_cast<std::size_t>(n > 0 ? n - 1 : 0));  // without the terminating zero
  return k;
}

// Joins the source name, the document number, the variable symbol, the customer's names, IDs and
// city, the supplier's name and IČO, the order reference, the delivery party, item names and
// notes. Empty parts are skipped.
std::string textNaHladanie(const Zaznam& z) {
  std::vector<std::string_view> casti{z.zdroj->nazov};
  if (const auto* d = doklad(&z)) {
    auto pridaj = [&](const KratkyText& t) {
      if (t && !t->empty()) casti.push_back(*t);
    };
    casti.push_back(d->cislo);
    pridaj(d->platba.vs);
    const auto& o = d->odberatel;
    pridaj(o.nazov);
    pridaj(o.obchodnyNazov);
    pridaj(o.ico);
    pridaj(o.icDph);
    pridaj(o.dic);
    if (o.adresa) pridaj(o.adresa->mesto);
    pridaj(d->dodavatel.nazov);
    pridaj(d->dodavatel.ico);
    pridaj(d->referencie.objednavka);
    if (d->dodanie && d->dodanie->strana) pridaj(d->dodanie->strana->nazov);
    for (const auto& l : d->polozky) casti.push_back(l.nazov);
    for (const auto& p : d->poznamky) casti.push_back(p);
  }
  std::string spolu;
  for (const auto& c : casti) {
    if (c.empty()) continue;
    // The parts are separated by two spaces. Search tokens never contain white space, so a token
    // cannot match across the border of two parts.
    if (!spolu.empty()) spolu += "  ";
    spolu += c;
  }
  return normalizuj(spolu);
}

// Packs the search text and four sort keys (document number, customer name, supplier name,
// relative path or file name) into one string, so an entry needs one allocation.
KluceZaznamu kluceZaznamu(const Zaznam& z) {
  const auto* d = doklad(&z);
  const std::string casti[] = {textNaHladanie(z), klucTriedenia(d ? d->cislo : ""),
                               klucTriedenia(d ? normalizuj(d->odberatel.nazov.value_or("")) : ""),
                               klucTriedenia(d ? normalizuj(d->dodavatel.nazov.value_or("")) : ""),
                               klucTriedenia(z.zdroj->relativna.value_or(z.zdroj->nazov))};
  KluceZaznamu k;
  k.data.reserve(casti[0].size() + casti[1].size() + casti[2].size() + casti[3].size() + casti[4].size());
  // Each end offset marks where a part stops: with a 10-byte text and a 6-byte number key,
  // koniecTextu is 10 and koniecCisla 16. The fifth part runs to the end of data.
  std::uint32_t* konce[] = {&k.koniecTextu, &k.koniecCisla, &k.koniecOdberatela, &k.koniecDodavatela};
  for (std::size_t i = 0; i < 5; ++i) {
    k.data += casti[i];
    if (i < 4) *konce[i] = static_cast<std::uint32_t>(k.data.size());
  }
  return k;
}

// The supplier is the counterparty for entries whose backup direction is "prijate"; otherwise the
// customer is. Returns null without a document.
const Strana* protistrana(const Zaznam& z) {
  if (!z.doklad) return nullptr;
  if (z.zaloha && z.zaloha->smer == "prijate") return &z.doklad->dodavatel;
  return &z.doklad->odberatel;
}

namespace {
// Runs of characters other than a-z and 0-9 become one space; trimmed.
std::string alfanumericke(std::string_view s) {
  std::string r;
  bool medzera = false;
  for (char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // Leading separators add nothing because r is still empty, and trailing ones are never
      // written: "a.,b-" becomes "a b".
      if (medzera && !r.empty()) r += ' ';
      medzera = false;
      r += c;
    } else {
      medzera = true;
    }
  }
  return r;
}
}  // namespace

// Counterparties with digits in their IČO are keyed by those digits ("12 345 678" gives
// "ico:12345678"), others by their normalised name. The different prefixes keep a numeric name
// apart from an IČO. Returns "" without a counterparty.
std::string klucOdberatela(const Zaznam& z) {
  const auto* s = protistrana(z);
  if (!s) return {};
  std::string cislice;
  for (char c : s->ico.value_or(""))
    if (c >= '0' && c <= '9') cislice += c;
  if (!cislice.empty()) return "ico:" + cislice;
  return "n:" + alfanumericke(normalizuj(s->nazov.value_or("")));
}

// Returns the counterparty label key when any entry is in the "prijate" direction, otherwise the
// customer label key.
std::string popisProtistrany(const std::vector<const Zaznam*>& zbierka) {
  for (const auto* z : zbierka)
    if (z->zaloha && z->zaloha->smer == "prijate") return "st.protistrana";
  return "st.odberatel";
}

// Clicking the sorted column flips its direction. A new column starts descending for datum, sDph
// and bezDph, and ascending for every other column.
Zoradenie klikNaStlpec(const Zoradenie& teraz, std::string_view stlpec) {
  if (teraz.stlpec == stlpec) return {teraz.stlpec, !teraz.zostupne};
  return {std::string(stlpec), stlpec == "datum" || stlpec == "sDph" || stlpec == "bezDph"};
}

// An entry counts as faulty without a document, with an error set, or with any warning at error
// level.
bool maChybu(const Zaznam& z) {
  if (!z.doklad || z.chyba) return true;
  return std::any_of(z.upozornenia.begin(), z.upozornenia.end(), [](const Upozornenie& u) { return u.uroven == Uroven::chyba; });
}

namespace {
// The search text's tokens: normalised, split at white space.
std::vector<std::string> tokenyHladania(std::string_view text) {
  // Tokens are normalised like the search texts they are matched against, so accents and case are
  // ignored.
  std::vector<std::string> tokeny;
  const auto n = normalizuj(text::orez(text));
  std::size_t i = 0;
  while (i < n.size()) {
    while (i < n.size() && text::dlzkaMedzery(n, i)) i += text::dlzkaMedzery(n, i);
    std::size_t j = i;
    while (j < n.size() && !text::dlzkaMedzery(n, j)) ++j;
    if (j > i) tokeny.push_back(n.substr(i, j - i));
    i = j;
  }
  return tokeny;
}

// Whether an entry passes a filter; the search text's tokens are made once.
class Zhoda {
 public:
  // Keeps a reference to the filter and a view of today's date, so both must outlive the Zhoda.
  // The tokens are computed once here instead of once per entry.
  Zhoda(const Filter& f, std::string_view dnes) : f_(f), dnes_(dnes), tokeny_(tokenyHladania(f.text)) {}

  // The cheaper field filters run first; the substring search runs only for entries that pass
  // them.
  bool operator()(const Zaznam* z) const { return ostatne(z) && textom(z); }

  // The search text alone.
  bool textom(const Zaznam* z) const {
    // An empty or all-white search text lets every entry through.
    if (tokeny_.empty()) return true;
    std::string naMieste;
    // Uses the precomputed search text when the entry has keys. Otherwise it builds the text into
    // a local that lives until the call returns.
    return textom(z->kluce ? z->kluce->hladanie() : std::string_view(naMieste = textNaHladanie(*z)));
  }
  bool textom(std::string_view hladanie) const {
    // Every token must appear somewhere, in any order: the tokens "caj" and "zelen" match "...
    // zeleny caj ...".
    return std::all_of(tokeny_.begin(), tokeny_.end(), [&](const std::string& k) { return hladanie.find(k) != std::string::npos; });
  }

  const std::vector<std::string>& tokeny() const { return tokeny_; }
  // No filter but the search text.
  bool lenText() const { return bezTextu(f_) == Filter{}; }

  // Every filter but the search text. The document is read only for the filters that need it.
  bool ostatne(const Zaznam* z) const {
    const auto& f = f_;
    const auto* d = doklad(z);
    // Dates are "YYYY-MM-DD" strings, so string comparison is chronological and year or month
    // filters are prefixes. An entry without a date fails any bound.
    if (f.od || f.do_ || f.rok || f.mesiac) {
      const auto dat = datumBezKopie(z);
      if (f.od && (dat.empty() || dat < *f.od)) return false;
      if (f.do_ && (dat.empty() || dat > *f.do_)) return false;
      if (f.rok && !dat.starts_with(*f.rok)) return false;
      if (f.mesiac && !dat.starts_with(*f.mesiac)) return false;
    }
    // A kind filter rejects entries without a document.
    if (f.druh && (!d || d->druh != *f.druh)) return false;
    // An entry without a document counts as format "neznamy", so it can be selected by that value.
    if (f.format && (d ? std::string_view(d->format) : std::string_view("neznamy")) != *f.format) return false;
    if (f.firma && klucOdberatela(*z) != *f.firma) return false;
    // A due date strictly before today counts as lapsed. "uplynula" keeps lapsed entries and any
    // other value keeps the rest. Entries without a due date fail both.
    if (f.splatnost) {
      if (!d || !d->datumSplatnosti) return false;
      const bool uplynula = *d->datumSplatnosti < dnes_;
      if ((*f.splatnost == "uplynula") != uplynula) return false;
    }
    if (f.sumaOd || f.sumaDo) {
      // The amount compared is the total with VAT, or the amount due when the total is absent.
      const Cislo suma = d ? (d->sumy.sDph ? d->sumy.sDph : d->sumy.naUhradu) : std::nullopt;
      if (!suma) return false;
      if (f.sumaOd && *suma < *f.sumaOd) return false;
      if (f.sumaDo && *suma > *f.sumaDo) return false;
    }
    if (f.smer && (!z->zaloha || z->zaloha->smer != *f.smer)) return false;
    // "problem" keeps only entries with a backup whose own integrity, or whose PDF's integrity, is
    // not "ok".
    if (f.integrita == "problem" &&
        (!z->zaloha || (z->zaloha->integrita == "ok" && (!z->zaloha->pdf || z->zaloha->pdf->integrita == "ok"))))
      return false;
    // "pravidla": passes the second level (judged by a rule set, no fatal finding of it).
    if (f.stav == "pravidla") return z->pravidla != SadaPravidiel::ziadna && prechadzaPravidlami(z->upozornenia);
    // "chyby" keeps faulty entries; any other set state keeps the entries without faults.
    if (f.stav && (*f.stav == "chyby") != maChybu(*z)) return false;
    return true;
  }

 private:
  static Filter bezTextu(Filter f) {
    f.text.clear();
    return f;
  }

  // Held by reference: the Zhoda is valid only while the caller's filter is.
  const Filter& f_;
  std::string_view dnes_;
  std::vector<std::string> tokeny_;
};
}  // namespace

// Keeps the input order. The tokens are made once for the whole pass.
std::vector<const Zaznam*> filtruj(const std::vector<const Zaznam*>& zaznamy, const Filter& f, std::string_view dnes) {
  const Zhoda zhoda(f, dnes);
  std::vector<const Zaznam*> r;
  for (const auto* z : zaznamy)
    if (zhoda(z)) r.push_back(z);
  return r;
}

// A "YYYY-MM-DD" date becomes its eight digits as a number plus one ("0001-02-03" gives 10204), so
// numeric order equals string order. Empty gives 0, which sorts first. Any other shape gives
// nullopt. The largest value, 99999999 + 1, fits in 32 bits.
std::optional<std::uint32_t> cisliceDatumu(std::string_view d) {
  if (d.empty()) return 0;
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return std::nullopt;
  std::uint32_t r = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (d[i] < '0' || d[i] > '9') return std::nullopt;
    r = r * 10 + static_cast<std::uint32_t>(d[i] - '0');
  }
  return r + 1;  // above "" also for "0000-00-00"
}

namespace {
// The sorted order as positions in `zaznamy`.
// With `rovnakeAkoPredosle`, also which entries have the same key as the one before them.
std::vector<std::uint32_t> poradieZoradenia(const std::vector<const Zaznam*>& zaznamy, const Zoradenie& zor,
                                            std::vector<char>* rovnakeAkoPredosle = nullptr) {
  const auto& s = zor.stlpec;
  enum class Stlpec { suma, datum, text } druh;
  const bool podlaCisla = s == "cislo", podlaSuboru = s == "subor", podlaSplatnosti = s == "splatnost";
  // Index of the amount column: 0 for sDph, 1 for naUhradu, 2 for bezDph, -1 when sorting by
  // something else.
  const int suma = s == "sDph" ? 0 : s == "naUhradu" ? 1 : s == "bezDph" ? 2 : -1;
  // cislo, subor and odberatel sort by text. Every other non-amount column sorts by date: the due
  // date for "splatnost", the issue date otherwise.
  druh = suma >= 0 ? Stlpec::suma : podlaCisla || podlaSuboru || s == "odberatel" ? Stlpec::text : Stlpec::datum;
  // What the sort moves: the first eight bytes of each text key, big-endian, decide most comparisons
  // without following the pointers; equal prefixes fall back to the whole keys, ties to the order given.
  struct Kluc {
    std::uint64_t predponaTextu = 0, predponaCisla = 0;
    double cislo = 0;
    std::uint32_t poradie = 0;
    bool maCislo = false;
  };
  // Packs the first eight bytes big-endian and pads short texts with zeros, so numeric order of
  // prefixes equals byte order of their starts: "ab" gives 0x6162000000000000.
  auto predpona = [](std::string_view t) {
    std::uint64_t r = 0;
    for (std::size_t i = 0; i < 8; ++i) r = (r << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
    return r;
  };
  // The due date for "splatnost", the issue date otherwise; empty when missing.
  auto datumZaznamu = [&](const Zaznam* z) -> std::string_view {
    if (!podlaSplatnosti) return datumBezKopie(z);
    const auto* d = doklad(z);
    return d && d->datumSplatnosti ? std::string_view(*d->datumSplatnosti) : std::string_view{};
  };
  // Keys of entries that came without them (built here, kept until the sort is done).
  std::deque<std::string> docasne;
  // Keys built here go into docasne, a deque. Adding to a deque never moves earlier elements, so
  // the views stored in texty and cislaDokladov stay valid.
  auto klucNaMieste = [&](const Zaznam* z) -> std::string {
    const auto* d = doklad(z);
    if (podlaCisla) return klucTriedenia(d ? d->cislo : "");
    if (podlaSuboru) return klucTriedenia(z->zdroj->relativna.value_or(z->zdroj->nazov));
    const auto* p = protistrana(*z);
    return klucTriedenia(p ? normalizuj(p->nazov.value_or("")) : "");
  };
  const std::size_t n = zaznamy.size();
  std::vector<Kluc> zoznam(n);
  // Document-number keys break ties. None are needed when the sort is already by number.
  std::vector<std::string_view> texty(n), cislaDokladov(podlaCisla ? 0 : n);
  // Dates compare as their digits when every one is "YYYY-MM-DD"; otherwise all take collation keys.
  bool datumyAkoCisla = true;
  // The keys lie behind two pointers per entry: fetched a few entries ahead, so the misses overlap.
  constexpr std::size_t kDopredu = 8;
  // A compiler hint only. The entry sixteen ahead has its key pointer fetched and the entry eight
  // ahead its key bytes, so both loads are in flight before they are used.
  auto nacitajDopredu = [&](std::size_t i) {
    if (i + 2 * kDopredu < n) __builtin_prefetch(&zaznamy[i + 2 * kDopredu]->kluce);
    if (i + kDopredu < n)
      if (const auto* kz = zaznamy[i + kDopredu]->kluce.get()) __builtin_prefetch(kz->data.data());
  };
  for (std::size_t i = 0; i < n; ++i) {
    const auto* z = zaznamy[i];
    auto& k = zoznam[i];
    k.poradie = static_cast<std::uint32_t>(i);
    const auto* d = doklad(z);
    if (druh == Stlpec::suma) {
      const Cislo c = !d ? std::nullopt : suma == 0 ? d->sumy.sDph : suma == 1 ? d->sumy.naUhradu : d->sumy.bezDph;
      k.maCislo = c.has_value();
      k.cislo = c.value_or(0);
    } else if (druh == Stlpec::datum) {
      texty[i] = datumZaznamu(z);
      if (datumyAkoCisla) {
        // The first date that is not "YYYY-MM-DD" turns numeric mode off. Later dates are not
        // checked, because all of them are redone below.
        if (const auto c = cisliceDatumu(texty[i])) k.predponaTextu = *c;
        else datumyAkoCisla = false;
      }
    }
    if (druh == Stlpec::text || !podlaCisla) nacitajDopredu(i);
    const auto* kz = z->kluce.get();
    if (druh == Stlpec::text) {
      // For the odberatel column, the supplier's key is used when the counterparty is the
      // supplier, matching protistrana.
      if (kz)
        texty[i] = podlaCisla    ? kz->cislo()
                   : podlaSuboru ? kz->subor()
                   : d && protistrana(*z) == &d->dodavatel ? kz->dodavatel()
                                                           : kz->odberatel();
      else
        texty[i] = docasne.emplace_back(klucNaMieste(z));
      k.predponaTextu = predpona(texty[i]);
    }
    if (!podlaCisla) {
      cislaDokladov[i] = kz ? kz->cislo() : std::string_view(docasne.emplace_back(klucTriedenia(d ? d->cislo : "")));
      k.predponaCisla = predpona(cislaDokladov[i]);
    }
  }
  // Numeric mode failed, so every date, empty ones included, is replaced by its collation key.
  if (druh == Stlpec::datum && !datumyAkoCisla)
    for (std::size_t i = 0; i < n; ++i) {
      texty[i] = docasne.emplace_back(klucTriedenia(texty[i]));
      zoznam[i].predponaTextu = predpona(texty[i]);
    }
  // The texts alone decide unless dates compare as digits (the prefix is then the whole key). Few
  // distinct texts (a counterparty recurs on many documents): each text's rank among them replaces
  // it, so comparisons never follow the pointers.
  bool celeTexty = druh == Stlpec::text || (druh == Stlpec::datum && !datumyAkoCisla);
  // With at most a quarter as many distinct texts as entries, each text's rank replaces its
  // prefix. For example, 100 entries with 20 counterparties gives 80 ≤ 100. Sorting the distinct
  // views uses the same byte order as the full comparison, so the ranks keep the order. The scan
  // stops as soon as the limit is passed.
  if (celeTexty) {
    std::unordered_map<std::string_view, std::uint64_t> poradie;
    for (const auto& t : texty) {
      poradie.try_emplace(t, 0);
      if (poradie.size() * 4 > n) break;
    }
    if (poradie.size() * 4 <= n) {
      std::vector<std::string_view> rozne;
      rozne.reserve(poradie.size());
      for (const auto& [t, r] : poradie) rozne.push_back(t);
      std::sort(rozne.begin(), rozne.end());
      for (std::size_t i = 0; i < rozne.size(); ++i) poradie[rozne[i]] = i;
      for (std::size_t i = 0; i < n; ++i) zoznam[i].predponaTextu = poradie.find(texty[i])->second;
      celeTexty = false;
    }
  }
  auto porovnajTexty = [](std::uint64_t pa, std::uint64_t pb, const std::vector<std::string_view>& v, std::uint32_t a,
                          std::uint32_t b, bool cele) {
    // Unequal prefixes decide. With equal prefixes and no whole texts (numeric dates or ranks),
    // the keys are equal.
    if (pa != pb) return pa < pb ? -1 : 1;
    if (!cele) return 0;
    const int c = v[a].compare(v[b]);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  };
  const bool zostupne = zor.zostupne;
  auto porovnaj = [&](const Kluc& a, const Kluc& b) {
    int c = 0;
    if (druh == Stlpec::suma) {
      if (a.maCislo && b.maCislo) c = a.cislo < b.cislo ? -1 : a.cislo > b.cislo ? 1 : 0;
      else c = a.maCislo ? 1 : b.maCislo ? -1 : 0;  // a missing amount sorts below every amount
    } else {
      c = porovnajTexty(a.predponaTextu, b.predponaTextu, texty, a.poradie, b.poradie, celeTexty);
    }
    // The document-number tie-break is inside c, so descending order reverses it too.
    if (c == 0 && !podlaCisla)
      c = porovnajTexty(a.predponaCisla, b.predponaCisla, cislaDokladov, a.poradie, b.poradie, true);
    return c;
  };
  // Entries still equal keep their input position in both directions. opacnySmer relies on this.
  std::sort(zoznam.begin(), zoznam.end(), [&](const Kluc& a, const Kluc& b) {
    const int c = porovnaj(a, b);
    if (c != 0) return zostupne ? c > 0 : c < 0;
    return a.poradie < b.poradie;
  });
  std::vector<std::uint32_t> r;
  r.reserve(n);
  for (const auto& k : zoznam) r.push_back(k.poradie);
  // Flags each sorted entry that compares equal to the one before it, tie-break included. Runs of
  // flags mark groups told apart only by position.
  if (rovnakeAkoPredosle) {
    rovnakeAkoPredosle->assign(n, 0);
    for (std::size_t i = 1; i < n; ++i) (*rovnakeAkoPredosle)[i] = porovnaj(zoznam[i - 1], zoznam[i]) == 0;
  }
  return r;
}

// The order of the other direction: the runs of equal keys in reverse, each run still in collection
// order (ties keep the order given in both directions).
std::vector<std::uint32_t> opacnySmer(const std::vector<std::uint32_t>& poradie, const std::vector<char>& rovnakeAkoPredosle,
                                      std::vector<char>& rovnakeOpacne) {
  // Walks runs from the end and copies each run forward. Order [a,b,c] with flags [0,0,1] (c
  // equals b) gives runs {a} and {b,c}, so the result is [b,c,a] with flags [0,1,0].
  std::vector<std::uint32_t> r;
  r.reserve(poradie.size());
  rovnakeOpacne.assign(poradie.size(), 0);
  for (std::size_t koniec = poradie.size(); koniec > 0;) {
    std::size_t zaciatok = koniec - 1;
    while (zaciatok > 0 && rovnakeAkoPredosle[zaciatok]) --zaciatok;
    for (std::size_t i = zaciatok; i < koniec; ++i) {
      rovnakeOpacne[r.size()] = i > zaciatok;
      r.push_back(poradie[i]);
    }
    koniec = zaciatok;
  }
  return r;
}
}  // namespace

// Maps the sorted positions back to entries, without the equal-run flags.
std::vector<const Zaznam*> zoradPolozky(const std::vector<const Zaznam*>& zaznamy, const Zoradenie& zor) {
  std::vector<const Zaznam*> r;
  r.reserve(zaznamy.size());
  for (const auto i : poradieZoradenia(zaznamy, zor)) r.push_back(zaznamy[i]);
  return r;
}

// One total per currency, in order of first appearance. Entries without a document or marked
// incomplete are skipped. A credit note with a positive total is subtracted; one already negative
// keeps its sign. Each addition is passed through zaokruhli.
Sucty spocitajSucty(const std::vector<const Zaznam*>& zaznamy) {
  Sucty r;
  for (const auto* z : zaznamy) {
    const auto* d = doklad(z);
    if (!d || d->neuplny.value_or(false)) continue;
    const double znamienko = d->druh == "dobropis" && d->sumy.sDph.value_or(0) > 0 ? -1 : 1;
    auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == d->mena; });
    if (it == r.end()) it = r.insert(r.end(), {d->mena, SuctyMeny{}});
    auto& s = it->second;
    ++s.pocet;
    s.bezDph = zaokruhli(s.bezDph + znamienko * d->sumy.bezDph.value_or(0));
    s.dph = zaokruhli(s.dph + znamienko * d->sumy.dph.value_or(0));
    s.sDph = zaokruhli(s.sDph + znamienko * d->sumy.sDph.value_or(0));
  }
  return r;
}

namespace {
// A counterparty as written (IČO and name): equal ones share a group without computing the key again.
struct SurovaStrana {
  // Views into the entry's document, valid only while it lives.
  std::string_view ico, nazov;
  // Tells apart no counterparty, a counterparty without a name, and one whose name is empty.
  unsigned char stav = 0;  // bit 0: a counterparty at all, bit 1: its name present (even empty)
  bool operator==(const SurovaStrana&) const = default;
};
struct HashSurovejStrany {
  std::size_t operator()(const SurovaStrana& s) const {
    const std::hash<std::string_view> h;
    // Combines both field hashes and the state bits, so forms differing in any field usually hash
    // apart.
    return (h(s.ico) * 0x9E3779B97F4A7C15ull ^ h(s.nazov)) + s.stav;
  }
};
}  // namespace

// One pass over the entries with views into their documents (alive for the call); the groups' texts
// are copied once at the end. A counterparty's key (normalising its name) is computed once for each
// distinct way it is written.
std::vector<Skupina> zoskup(const std::vector<const Zaznam*>& zaznamy, std::string_view podla) {
  // "firma" groups by counterparty, "rok" by the four-character year prefix, and any other value
  // by the seven-character month prefix.
  const bool firma = podla == "firma";
  const std::size_t dlzka = podla == "rok" ? 4 : 7;
  struct Priebeh {
    std::string_view nazov;  // by counterparty: the name of its newest dated document with one
    std::optional<std::string_view> prva, posledna;
  };
  std::vector<Skupina> skupiny;
  std::vector<Priebeh> priebehy;
  // index maps group keys to positions. podlaDatumu and podlaStrany map date prefixes and
  // counterparty forms to positions, so repeated forms skip building keys.
  std::unordered_map<std::string, std::size_t> index;
  std::unordered_map<std::string_view, std::size_t> podlaDatumu;
  std::unordered_map<SurovaStrana, std::size_t, HashSurovejStrany> podlaStrany;
  static constexpr std::string_view kBez = "—";
  // An empty key becomes the dash group. A new group records its first name candidate.
  auto skupinaKluca = [&](std::string kluc, std::string_view nazov) {
    if (kluc.empty()) kluc = kBez;
    auto [it, nova] = index.try_emplace(std::move(kluc), skupiny.size());
    if (nova) {
      skupiny.emplace_back().kluc = it->first;
      priebehy.push_back({nazov, {}, {}});
    }
    return it->second;
  };
  for (const auto* z : zaznamy) {
    const std::string_view dat = z->doklad && z->doklad->datumVystavenia ? std::string_view(*z->doklad->datumVystavenia)
                                                                         : std::string_view();
    std::size_t i;
    const Strana* p = nullptr;
    if (firma) {
      p = protistrana(*z);
      const SurovaStrana surova{p && p->ico ? std::string_view(*p->ico) : std::string_view(),
                                p && p->nazov ? std::string_view(*p->nazov) : std::string_view(),
                                static_cast<unsigned char>((p ? 1 : 0) | (p && p->nazov ? 2 : 0))};
      const auto it = podlaStrany.find(surova);
      // Only a counterparty form not seen before computes klucOdberatela. Two forms with the same
      // key, such as one IČO under two spellings, still meet in one group through index.
      i = it != podlaStrany.end() ? it->second
                                  : podlaStrany.emplace(surova, skupinaKluca(klucOdberatela(*z),
                                                                             p && p->nazov ? surova.nazov : kBez))
                                        .first->second;
    } else {
      // A short or missing date gives a shorter or empty prefix; an empty one lands in the dash
      // group.
      const auto cast = dat.substr(0, std::min(dlzka, dat.size()));
      const auto it = podlaDatumu.find(cast);
      i = it != podlaDatumu.end() ? it->second : podlaDatumu.emplace(cast, skupinaKluca(std::string(cast), {})).first->second;
    }
    skupiny[i].polozky.push_back(z);
    auto& b = priebehy[i];
    // The name comes from the latest dated document; on equal dates, the later entry wins. An
    // undated document replaces the name only while no dated one has been seen, because "" is not
    // ≥ any set date.
    if (firma && p && p->nazov && !p->nazov->empty() && dat >= b.posledna.value_or(std::string_view())) b.nazov = *p->nazov;
    if (!dat.empty()) {
      if (!b.prva || dat < *b.prva) b.prva = dat;
      if (!b.posledna || dat > *b.posledna) b.posledna = dat;
    }
  }
  for (std::size_t i = 0; i < skupiny.size(); ++i) {
    auto& s = skupiny[i];
    const auto& b = priebehy[i];
    s.nazov = firma ? std::string(b.nazov) : s.kluc;
    if (b.prva) s.prva = std::string(*b.prva);
    if (b.posledna) s.posledna = std::string(*b.posledna);
  }
  for (auto& s : skupiny) s.sucty = spocitajSucty(s.polozky);
  // Counterparty groups sort by their EUR total with VAT, largest first. Groups without EUR count
  // as 0. Ties sort by the collation key of the name; stable_sort keeps first appearance for full
  // ties.
  if (firma) {
    auto eur = [](const Skupina& s) {
      for (const auto& [m, x] : s.sucty)
        if (m == "EUR") return x.sDph;
      return 0.0;
    };
    std::vector<std::pair<std::string, std::size_t>> kluce;
    for (std::size_t i = 0; i < skupiny.size(); ++i) kluce.emplace_back(klucTriedenia(skupiny[i].nazov), i);
    std::vector<std::size_t> poradie(skupiny.size());
    for (std::size_t i = 0; i < poradie.size(); ++i) poradie[i] = i;
    std::stable_sort(poradie.begin(), poradie.end(), [&](std::size_t a, std::size_t b) {
      const double ea = eur(skupiny[a]), eb = eur(skupiny[b]);
      if (ea != eb) return ea > eb;
      return kluce[a].first < kluce[b].first;
    });
    std::vector<Skupina> r;
    for (auto i : poradie) r.push_back(std::move(skupiny[i]));
    return r;
  }
  std::stable_sort(skupiny.begin(), skupiny.end(), [](const Skupina& a, const Skupina& b) {
    // Date groups sort newest first as strings, with the dash group always last.
    if (a.kluc == "—" || b.kluc == "—") return b.kluc == "—" && a.kluc != "—";
    return a.kluc > b.kluc;
  });
  return skupiny;
}

std::string nazovMesiaca(Jazyk jazyk, std::string_view kluc) {
  // A key that is not "YYYY-MM..." is returned unchanged, as is a month outside 1..12 (atoi gives
  // 0 for non-digits) or an ICU failure.
  if (kluc.size() < 7 || kluc[4] != '-') return std::string(kluc);
  const int mesiac = std::atoi(std::string(kluc.substr(5, 2)).c_str());
  if (mesiac < 1 || mesiac > 12) return std::string(kluc);
  UErrorCode e = U_ZERO_ERROR;
  const bool en = jazyk == Jazyk::en;
  // Standalone wide month names from sk_SK or en_GB. The result is the name, a space, and the
  // year.
  icu::DateFormatSymbols sym(en ? icu::Locale("en", "GB") : icu::Locale("sk", "SK"), e);
  int32_t n = 0;
  const auto* mena = sym.getMonths(n, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  if (U_FAILURE(e) || mesiac > n) return std::string(kluc);
  std::string r;
  mena[mesiac - 1].toUTF8String(r);
  return r + " " + std::string(kluc.substr(0, 4));
}

namespace {
// Every token of `stare` lies within a token of `nove`: what matches `nove` also matched `stare`.
bool zuzuje(const std::vector<std::string>& stare, const std::vector<std::string>& nove) {
  // For each old token, some new token must contain it. Old ["caj"] and new ["cajnik"] narrow the
  // search: anything containing "cajnik" contains "caj". An empty old list always narrows.
  return std::all_of(stare.begin(), stare.end(), [&](const std::string& s) {
    return std::any_of(nove.begin(), nove.end(), [&](const std::string& n) { return n.find(s) != std::string::npos; });
  });
}

// Sorted and deduplicated, so "a b" and "b a a" give the same list.
std::vector<std::string> zoradeneTokeny(std::vector<std::string> t) {
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  return t;
}

// A copy with the search text cleared, so the other fields can be compared alone.
Filter bezTextu(Filter f) {
  f.text.clear();
  return f;
}

// How many earlier search results are kept for deleting back.
constexpr std::size_t kPredoslych = 16;
}  // namespace

// Every member returns to its default, but the generation counter keeps rising instead of
// restarting.
void OdvodenyPohlad::resetuj() {
  const auto generacia = generacia_;
  *this = OdvodenyPohlad{};
  generacia_ = generacia + 1;
}

// Handles only entries from pocet_ on. Each entry's amounts and sign are stored with its currency
// as an index into meny_. Its search text is a view into the entry's keys, or into a text kept in
// hladanieNaMieste_.
void OdvodenyPohlad::pripojNove(const std::vector<const Zaznam*>& zbierka) {
  for (std::size_t i = pocet_; i < zbierka.size(); ++i) {
    const auto* d = doklad(zbierka[i]);
    SumaZaznamu s;
    if (d && !d->neuplny.value_or(false)) {
      s.pocita = true;
      s.znamienko = d->druh == "dobropis" && d->sumy.sDph.value_or(0) > 0 ? -1 : 1;
      s.bezDph = d->sumy.bezDph.value_or(0);
      s.dph = d->sumy.dph.value_or(0);
      s.sDph = d->sumy.sDph.value_or(0);
      auto it = std::find(meny_.begin(), meny_.end(), d->mena);
      if (it == meny_.end()) it = meny_.insert(meny_.end(), d->mena);
      s.mena = static_cast<std::uint32_t>(it - meny_.begin());
    }
    sumy_.push_back(s);
    const auto* kz = zbierka[i]->kluce.get();
    hladanie_.push_back(kz ? kz->hladanie() : std::string_view(hladanieNaMieste_.emplace_back(textNaHladanie(*zbierka[i]))));
  }
  pocet_ = zbierka.size();
  // The first and last entry seen let zobrazene detect changes other than appending.
  prvy_ = zbierka.empty() ? nullptr : zbierka.front();
  posledny_ = zbierka.empty() ? nullptr : zbierka.back();
  // The kept orders and results do not hold the new entries.
  poradia_.clear();
  predosle_.clear();
  platny_ = false;
}

// Returns a cached order for this exact column and direction. Otherwise it derives the order from
// the opposite direction if that was sorted, and only then sorts.
const std::vector<std::uint32_t>& OdvodenyPohlad::poradie(const std::vector<const Zaznam*>& zbierka, const Zoradenie& z) {
  for (const auto& p : poradia_)
    if (p.zoradenie == z) return p.poradie;
  // The other direction of a column sorted before is its runs of equal keys reversed.
  Zoradenie opacne = z;
  opacne.zostupne = !z.zostupne;
  for (const auto& p : poradia_)
    if (p.zoradenie == opacne) {
      Poradie nove{z, {}, {}};
      nove.poradie = opacnySmer(p.poradie, p.rovnakeAkoPredosle, nove.rovnakeAkoPredosle);
      return poradia_.emplace_back(std::move(nove)).poradie;
    }
  Poradie nove{z, {}, {}};
  nove.poradie = poradieZoradenia(zbierka, z, &nove.rovnakeAkoPredosle);
  return poradia_.emplace_back(std::move(nove)).poradie;
}

const std::vector<const Zaznam*>& OdvodenyPohlad::zobrazene(const std::vector<const Zaznam*>& zbierka, const Filter& f,
                                                            const Zoradenie& z, std::string_view dnes) {
  // Anything but entries added at the end starts over.
  if (zbierka.size() < pocet_ || (pocet_ && (zbierka.front() != prvy_ || zbierka[pocet_ - 1] != posledny_))) resetuj();
  if (zbierka.size() != pocet_) pripojNove(zbierka);
  // Same filter, order and day return the cached list unchanged.
  if (platny_ && filter_ == f && zoradenie_ == z && dnes_ == dnes) return zobrazene_;

  const Zhoda zhoda(f, dnes);
  // The previous result is reusable when the day and every filter but the search text are
  // unchanged.
  const bool ostatneRovnake = platny_ && dnes_ == dnes && bezTextu(filter_) == bezTextu(f);
  const bool lenText = ostatneRovnake && zoradenie_ == z;
  // Which entries pass, by position; read in collection order, where the entries and their search
  // texts lie one after another in memory.
  std::vector<char> prejde;
  // Marks the positions shown now, so they can be tested again or reordered.
  auto oznacZobrazene = [&] {
    prejde.assign(pocet_, 0);
    for (const auto i : pozicie_) prejde[i] = 1;
  };
  auto textom = [&](std::size_t i) {
    constexpr std::size_t kDopredu = 8;
    if (i + kDopredu < pocet_) __builtin_prefetch(hladanie_[i + kDopredu].data());
    return zhoda.textom(hladanie_[i]);
  };
  bool hotove = false;
  if (lenText) {
    // Only the search text changed: the same tokens, a text met a moment ago, or a narrower text
    // (only the entries shown are tested) give the result without a pass over the collection. The
    // result left is remembered.
    auto stare = zoradeneTokeny(tokenyHladania(filter_.text));
    auto nove = zoradeneTokeny(zhoda.tokeny());
    // The same token set (for example, only a trailing space or a repeated word added) keeps the
    // current result.
    if (stare == nove) {
      hotove = true;
    } else {
      const auto it = std::find_if(predosle_.begin(), predosle_.end(), [&](const Predosly& p) { return p.tokeny == nove; });
      std::vector<std::uint32_t> vysledok;
      if (it != predosle_.end()) {
        // A remembered result for these tokens is taken out of the list; the current one is pushed
        // below.
        vysledok = std::move(it->pozicie);
        predosle_.erase(it);
        hotove = true;
      } else if (zuzuje(stare, nove)) {
        // A narrower search tests only the entries shown; the rest cannot match.
        oznacZobrazene();
        for (std::size_t i = 0; i < pocet_; ++i)
          if (prejde[i] && !textom(i)) prejde[i] = 0;
      }
      predosle_.push_front({std::move(stare), std::move(pozicie_)});
      // The newest result is at the front; the oldest is dropped beyond kPredoslych.
      if (predosle_.size() > kPredoslych) predosle_.pop_back();
      pozicie_ = std::move(vysledok);
    }
  } else {
    // Another filter or sort changed, so remembered results no longer apply.
    predosle_.clear();
    // Only the order changed: the same entries.
    if (ostatneRovnake && filter_.text == f.text) oznacZobrazene();
  }
  if (!hotove) {
    // No marks yet means a full pass: field filters (skipped when only text is set) then text, in
    // collection order.
    if (prejde.empty()) {
      prejde.assign(pocet_, 0);
      const bool lenTextom = zhoda.lenText();
      for (std::size_t i = 0; i < pocet_; ++i) prejde[i] = (lenTextom || zhoda.ostatne(zbierka[i])) && textom(i);
    }
    pozicie_.clear();
    // Walking the sorted order and keeping marked positions puts the result in display order.
    for (const auto i : poradie(zbierka, z))
      if (prejde[i]) pozicie_.push_back(i);
  }
  filter_ = f;
  zoradenie_ = z;
  dnes_ = std::string(dnes);
  platny_ = true;
  zobrazene_.clear();
  zobrazene_.reserve(pozicie_.size());
  for (const auto i : pozicie_) zobrazene_.push_back(zbierka[i]);
  // The sums are recomputed on the next sucty call. The generation rises on every rebuilt result.
  sucty_.reset();
  ++generacia_;
  return zobrazene_;
}

const Sucty& OdvodenyPohlad::sucty() {
  if (sucty_) return *sucty_;
  // The same sums in the same order as `spocitajSucty` over the shown list.
  Sucty r;
  // Maps a currency index to its slot in r; -1 means not added yet.
  std::vector<std::ptrdiff_t> kde(meny_.size(), -1);
  for (const auto i : pozicie_) {
    const auto& s = sumy_[i];
    if (!s.pocita) continue;
    auto& k = kde[s.mena];
    if (k < 0) {
      k = static_cast<std::ptrdiff_t>(r.size());
      r.emplace_back(meny_[s.mena], SuctyMeny{});
    }
    auto& m = r[static_cast<std::size_t>(k)].second;
    ++m.pocet;
    m.bezDph = zaokruhli(m.bezDph + s.znamienko * s.bezDph);
    m.dph = zaokruhli(m.dph + s.znamienko * s.dph);
    m.sDph = zaokruhli(m.sDph + s.znamienko * s.sDph);
  }
  // Cached until zobrazene next changes the result.
  return *(sucty_ = std::move(r));
}

VolbyFiltra volbyFiltra(const std::vector<const Zaznam*>& zbierka, const Filter& f, bool nacitanaZaloha) {
  VolbyFiltra v;
  std::set<std::string> roky, mesiace, druhy;
  std::vector<std::string> formaty;
  for (const auto* z : zbierka) {
    const auto dat = datum(z);
    // Years are taken from every entry. Months only from entries in the selected year, and only
    // when a year filter is set.
    if (dat.size() >= 4) roky.insert(dat.substr(0, 4));
    if (f.rok && dat.starts_with(*f.rok) && dat.size() >= 7) mesiace.insert(dat.substr(0, 7));
    const auto* d = doklad(z);
    if (d) druhy.insert(d->druh);
    const std::string format = d ? d->format : "neznamy";
    if (std::find(formaty.begin(), formaty.end(), format) == formaty.end()) formaty.push_back(format);
  }
  v.roky.assign(roky.rbegin(), roky.rend());
  v.mesiace.assign(mesiace.begin(), mesiace.end());
  // Kinds are offered in this fixed order, and only those present.
  for (const char* d : {"faktura", "dobropis", "zalohova", "vrubopis", "opravna", "dodaci", "ine"})
    if (druhy.contains(d)) v.druhy.emplace_back(d);
  // Formats, in order of first appearance, are offered only when at least two differ.
  if (formaty.size() >= 2) v.formaty = std::move(formaty);
  std::vector<const Zaznam*> sDokladom;
  for (const auto* z : zbierka)
    if (z->doklad) sDokladom.push_back(z);
  // Counterparties come from entries with a document, in zoskup's order (largest EUR total first).
  // The dash group is left out, and each label ends with its entry count.
  for (const auto& s : zoskup(sDokladom, "firma"))
    if (s.kluc != "—") v.firmy.emplace_back(s.kluc, s.nazov + " (" + std::to_string(s.polozky.size()) + ")");
  v.zalohy = nacitanaZaloha;
  v.popisFirmy = popisProtistrany(zbierka) == "st.protistrana" ? "st.protistrana" : "f.firma";
  return v;
}

}  // namespace kvadrel
