/*
 * Builds the relative paths that sorted copies and PDF exports are written to, and the file and
 * folder names inside them. bezpecnyNazov turns any text into one path component; roztriedenaCesta
 * and cestaPdf assemble folder paths from an entry's issue date, document kind and counterparty,
 * falling back to "bez-datumu" and "bez-odberatela" when those are missing. roztriedenaCestaSuboru
 * keeps the folders of roztriedenaCesta and swaps the last component for the container's name. A
 * scheme that is not listed falls through to each builder's default layout.
 */
#include "export/triedenie.h"

#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "collection/zbierka.h"
#include "reader/text.h"

namespace kvadrel {

namespace {
// Characters that draw nothing but change how a name reads: zero-width marks and the controls of
// text direction (they make a folder name look like another one).
bool neviditelny(UChar32 c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || c == 0x061C || c == 0x00AD;
}
// C0 controls and DEL through the C1 block; tab and line feed never get here because the
// white-space test runs first.
bool riadiaci(UChar32 c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

std::string bezpecnyNazov(std::string_view vstup, std::size_t maximum, std::size_t rezerva) {
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfc = icu::Normalizer2::getNFCInstance(e);
  const auto u = nfc->normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(vstup.data(), static_cast<int32_t>(vstup.size()))), e);
  // Every character once, white space (tabs and line feeds too) collapsed into single spaces.
  std::string r;
  bool medzera = false;
  // moveIndex32 steps over a whole surrogate pair, so `c` is always a full code point.
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    const UChar32 c = u.char32At(i);
    if (neviditelny(c)) continue;
    // White space only sets a flag: the space is written before the next visible character, and
    // only after something was written, so leading and trailing white space vanish and "a \t\n b"
    // becomes "a b". Removed invisible characters do not clear the flag.
    if (u_isUWhiteSpace(c)) {
      medzera = true;
      continue;
    }
    if (medzera && !r.empty()) r += ' ';
    medzera = false;
    // The reserved characters are tested only for ASCII code points; "a:b" becomes "a_b".
    if (riadiaci(c) || (c < 0x80 && std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos))
      r += '_';
    else
      icu::UnicodeString(c).toUTF8String(r);
  }
  // At most `maximum` characters, and at most 255 bytes together with the `rezerva` bytes of an
  // extension, cut between characters.
  r = text::prvychZnakov(r, maximum);
  // The byte budget never drops below 1, since `rezerva` is capped at 254; with rezerva 4 it is
  // 251.
  const std::size_t bajtov = 255 - std::min<std::size_t>(rezerva, 254);
  if (r.size() > bajtov) {
    // r[k] exists because r.size() > bajtov; stepping back over continuation bytes (10xxxxxx)
    // lands the cut on the first byte of a character, which is dropped with the rest.
    std::size_t k = bajtov;
    while (k > 0 && (static_cast<unsigned char>(r[k]) & 0xC0) == 0x80) --k;
    r.resize(k);
  }
  while (!r.empty() && (r.back() == '.' || r.back() == ' ')) r.pop_back();
  // The trim runs after the cut because cutting can expose a trailing dot or space; an input of
  // only dots, such as "...", ends up as "_".
  return r.empty() ? "_" : r;
}

const std::vector<std::string>& schemyTriedenia() {
  // Built once on first call; jeSchemaTriedenia searches this same list.
  static const std::vector<std::string> s{"rokMesiac", "rokMesiacFirma", "rokFirma", "firmaRok", "typRokMesiac"};
  return s;
}

bool jeSchemaTriedenia(std::string_view s) { return std::find(schemyTriedenia().begin(), schemyTriedenia().end(), s) != schemyTriedenia().end(); }

// Only the length of the issue date is checked: characters 0–3 are the year and 5–6 the month, so
// "2024-03-15" gives "2024" and "2024-03"; a date of 4 to 6 characters gets a year folder but a
// "bez-datumu" month.
std::string roztriedenaCesta(const Zaznam& z, std::string_view schema) {
  const std::string datum = z.doklad ? z.doklad->datumVystavenia.value_or("") : "";
  const std::string rok = datum.size() >= 4 ? datum.substr(0, 4) : "bez-datumu";
  const std::string mesiac = datum.size() >= 7 ? rok + "-" + datum.substr(5, 2) : "bez-datumu";
  const auto* p = protistrana(z);
  const std::string firma = p && p->nazov && !p->nazov->empty() ? bezpecnyNazov(*p->nazov, 60) : "bez-odberatela";
  std::string typ = "nerozpoznane";
  // The known kinds get plural folder names; any other kind is used as it stands, made safe by
  // bezpecnyNazov.
  if (z.doklad) {
    const auto& d = z.doklad->druh;
    typ = bezpecnyNazov(d == "faktura" ? "faktury" : d == "dobropis" ? "dobropisy" : d == "zalohova" ? "zalohove"
                        : d == "dodaci" ? "dodacie-listy" : d, 60);
  }
  const auto& nazov = nazovXml(*z.zdroj);
  if (schema == "rokMesiacFirma") return rok + "/" + mesiac + "/" + firma + "/" + nazov;
  if (schema == "rokFirma") return rok + "/" + firma + "/" + nazov;
  if (schema == "firmaRok") return firma + "/" + rok + "/" + nazov;
  if (schema == "typRokMesiac") return typ + "/" + rok + "/" + mesiac + "/" + nazov;
  // Used for "rokMesiac" and for any scheme not matched above.
  return rok + "/" + mesiac + "/" + nazov;
}

std::string roztriedenaCestaSuboru(const Zaznam& z, std::string_view schema) {
  auto c = roztriedenaCesta(z, schema);
  const auto& zdroj = *z.zdroj;
  // A file that was read on its own keeps the path of roztriedenaCesta.
  if (!zdroj.vlozeny) return c;
  // `nazov` reads "faktura.pdf › factur-x.xml": the container's name is its first part.
  std::string kontajner = zdroj.nazov;
  const std::string koniec = " › " + *zdroj.vlozeny;
  // The suffix is stripped only when the name is longer than it; otherwise the last component of
  // `cesta` is used (rfind returning npos makes the offset 0, i.e. all of it), and without `cesta`
  // the full `nazov` stays.
  if (kontajner.size() > koniec.size() && kontajner.ends_with(koniec)) kontajner.resize(kontajner.size() - koniec.size());
  else if (zdroj.cesta) kontajner = zdroj.cesta->substr(zdroj.cesta->rfind('/') + 1);
  // Everything up to and including the last '/' is kept, so only the file name changes.
  return c.substr(0, c.rfind('/') + 1) + kontajner;
}

std::string nazovPdf(const Zaznam& z) {
  // Without a document number the source's name stands in, minus a ".xml" ending matched without
  // regard to case.
  std::string cislo = z.doklad ? z.doklad->cislo : "";
  if (cislo.empty()) {
    cislo = z.zdroj->nazov;
    if (text::konciBezVelkosti(cislo, ".xml")) cislo.resize(cislo.size() - 4);
  }
  const auto* p = protistrana(z);
  // An absent or empty counterparty leaves a trailing space, trimmed next, so "FV-12 " becomes
  // "FV-12".
  std::string meno = cislo + " " + (p ? p->nazov.value_or("") : "");
  while (!meno.empty() && meno.back() == ' ') meno.pop_back();
  // A `rezerva` of 4 leaves room for ".pdf", so the whole file name stays within 255 bytes.
  return bezpecnyNazov(meno, 90, 4) + ".pdf";
}

const std::vector<std::string>& schemyPdf() {
  static const std::vector<std::string> s{"plocho", "rokMesiac", "firma"};
  return s;
}

bool jeSchemaPdf(std::string_view schema) { return std::find(schemyPdf().begin(), schemyPdf().end(), schema) != schemyPdf().end(); }

std::string cestaPdf(const Zaznam& z, std::string_view schema) {
  const auto meno = nazovPdf(z);
  if (schema == "rokMesiac") {
    const auto d = z.doklad ? z.doklad->datumVystavenia.value_or("") : std::string();
    // Takes the first seven characters directly; for "2024-03-15" this matches roztriedenaCesta's
    // "2024-03".
    return (d.size() >= 4 ? d.substr(0, 4) : "bez-datumu") + "/" + (d.size() >= 7 ? d.substr(0, 7) : "bez-datumu") + "/" + meno;
  }
  if (schema == "firma") {
    const auto* p = protistrana(z);
    return (p && p->nazov && !p->nazov->empty() ? bezpecnyNazov(*p->nazov, 60) : "bez-odberatela") + "/" + meno;
  }
  // "plocho" and any unlisted scheme put the PDF straight under the export root.
  return meno;
}

}  // namespace kvadrel
