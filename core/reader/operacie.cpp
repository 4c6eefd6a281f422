/*
 * Holds shared helpers the readers call. They parse numbers and dates tolerantly, sort party
 * identifiers into the ICO, tax and VAT numbers, and recover payment symbols from a payment
 * reference. They also map type codes to a document kind and give a display name for a document's
 * format. They work on the `Doklad` parts alone and keep no state.
 */
#include "reader/operacie.h"

#include <cmath>

#include "reader/text.h"
#include "zaklad/cisla.h"

namespace kvadrel {

namespace {
bool cislica(char c) { return c >= '0' && c <= '9'; }
bool pismeno(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Optional sign, digits with an optional decimal point (at least one digit), optional exponent.
bool jeDesatinne(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t cislic = 0;
  while (i < s.size() && cislica(s[i])) ++i, ++cislic;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && cislica(s[i])) ++i, ++cislic;
  }
  // A sign or a point without any digit, such as "-" or ".", fails here; an exponent must have at
  // least one digit, so "1e" fails.
  if (!cislic) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < s.size() && cislica(s[i])) ++i, ++exp;
    if (!exp) return false;
  }
  // Trailing text fails the check: "1.5e3" passes and "1.5x" does not.
  return i == s.size();
}
}  // namespace

Cislo parsujCislo(std::string_view vstup) {
  std::string s = text::bezMedzier(vstup);
  if (s.empty()) return std::nullopt;
  const auto ciarka = s.rfind(',');
  // When the last comma is followed only by digits and a point appears too, the points are taken
  // as thousand separators and removed: "1.234,56" becomes "1234,56" and then "1234.56".
  if (ciarka != std::string::npos && ciarka + 1 < s.size() && s.find('.') != std::string::npos) {
    bool lenCislice = true;
    for (auto k = ciarka + 1; k < s.size(); ++k) lenCislice = lenCislice && cislica(s[k]);
    if (lenCislice) std::erase(s, '.');
  }
  // Only the first comma becomes a point, so a text with more commas then fails the check.
  if (const auto c = s.find(','); c != std::string::npos) s[c] = '.';
  if (!jeDesatinne(s)) return std::nullopt;
  std::string_view v = s;
  if (v.front() == '+') v.remove_prefix(1);
  std::string normal(v);
  // from_chars does not take "5." or ".5" forms everywhere alike; complete them.
  if (auto b = normal.find('.'); b != std::string::npos) {
    // The digit after the point is added first, so the point's index is still right for the second
    // insertion: "5." gives "5.0" and "-.5" gives "-0.5".
    if (b + 1 == normal.size() || !cislica(normal[b + 1])) normal.insert(b + 1, "0");
    if (b == 0 || !cislica(normal[b - 1])) normal.insert(b, "0");
  }
  const auto d = cisla::zTextu(normal);
  // Only finite values are returned; anything the conversion rejects or turns infinite is absent.
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return *d;
}

Cislo parsujCislo(const Text& text) { return text ? parsujCislo(std::string_view(*text)) : std::nullopt; }

Text parsujDatum(const Text& vstup) {
  if (!vstup) return std::nullopt;
  const auto s = text::orez(*vstup);
  auto cislice = [&](std::size_t od, std::size_t n) {
    if (od + n > s.size()) return false;
    for (auto k = od; k < od + n; ++k)
      if (!cislica(s[k])) return false;
    return true;
  };
  // An ISO date takes its first ten characters, so a trailing time is ignored; eight bare digits
  // are read as yyyymmdd.
  if (cislice(0, 4) && s.size() >= 10 && s[4] == '-' && cislice(5, 2) && s[7] == '-' && cislice(8, 2))
    return std::string(s.substr(0, 10));
  if (s.size() == 8 && cislice(0, 8))
    return std::string(s.substr(0, 4)) + "-" + std::string(s.substr(4, 2)) + "-" + std::string(s.substr(6, 2));
  // d.m.yyyy with optional white space after the periods
  std::size_t i = 0;
  auto cast = [&](std::size_t min, std::size_t max) -> std::string {
    std::size_t z = i;
    while (i < s.size() && i - z < max && cislica(s[i])) ++i;
    if (i - z < min) return {};
    return std::string(s.substr(z, i - z));
  };
  auto medzery = [&] {
    while (i < s.size()) {
      const auto n = text::dlzkaMedzery(s, i);
      if (!n) break;
      i += n;
    }
  };
  // The dotted form needs one or two digits for day and month and exactly four for the year.
  // Single digits are zero-padded, so "d.m.yyyy" comes out as "yyyy-0m-0d", and anything after the
  // year is not checked.
  const auto den = cast(1, 2);
  if (den.empty() || i >= s.size() || s[i] != '.') return std::nullopt;
  ++i;
  medzery();
  const auto mesiac = cast(1, 2);
  if (mesiac.empty() || i >= s.size() || s[i] != '.') return std::nullopt;
  ++i;
  medzery();
  const auto rok = cast(4, 4);
  if (rok.empty()) return std::nullopt;
  auto dva = [](const std::string& x) { return x.size() == 1 ? "0" + x : x; };
  return rok + "-" + dva(mesiac) + "-" + dva(den);
}

// Strips a leading SK, in any case, together with the white space around it.
std::string bezPredponySk(std::string_view s) {
  s = text::orez(s);
  return std::string(text::orez(text::zacinaBezVelkosti(s, "SK") ? s.substr(2) : s));
}

void priradIdentifikator(Strana& strana, const Text& schemaVstup, std::string_view hodnotaVstup,
                         MoznostiIdentifikatora moznosti) {
  const auto hodnota = text::orez(hodnotaVstup);
  if (hodnota.empty()) return;
  Text schema;
  if (schemaVstup) {
    const auto s = text::orez(*schemaVstup);
    if (!s.empty()) schema = std::string(s);
  }
  const std::string sch = schema.value_or("");
  // Scheme 0245 fills the tax number with its SK prefix removed, and schemes 0158 and 0154 fill
  // the ICO without spaces. A four-digit scheme starting with 99 whose value starts with two
  // letters fills the VAT number. In each case an existing value is kept and nothing else is
  // recorded.
  if (sch == "0245") {
    if (!strana.dic) strana.dic = bezPredponySk(hodnota);
    return;
  }
  if (sch == "0158" || sch == "0154") {
    if (!strana.ico) strana.ico = text::bezMedzier(hodnota);
    return;
  }
  if (sch.size() == 4 && sch.starts_with("99") && text::suCislice(sch) && hodnota.size() >= 2 &&
      pismeno(hodnota[0]) && pismeno(hodnota[1])) {
    if (!strana.icDph) strana.icDph = std::string(hodnota);
    return;
  }
  // For an endpoint, only those three fields are filled and anything else is dropped.
  if (moznosti.endpoint) return;
  // Without a scheme, and when allowed, six to eight bare digits are taken as the ICO.
  if (!schema && moznosti.holeCisloJeIco) {
    const auto bez = text::bezMedzier(hodnota);
    if (bez.size() >= 6 && bez.size() <= 8 && text::suCislice(bez)) {
      if (!strana.ico) strana.ico = bez;
      return;
    }
  }
  Identifikator id{schema, std::string(hodnota)};
  // An identifier equal in scheme and value to one already listed is not added again.
  for (const auto& x : strana.identifikatory)
    if (x == id) return;
  strana.identifikatory.push_back(std::move(id));
}

namespace {
// Finds `znacka` (ignoring case) followed by optional white space, an optional colon, optional
// white space and 1..max digits; returns the digits (at most max) or nothing.
Text najdiSymbol(std::string_view s, std::string_view znacka, std::size_t max) {
  // A marker not followed by a digit does not end the search, so later occurrences are tried;
  // digits beyond `max` are cut off.
  for (std::size_t z = 0; z + znacka.size() <= s.size(); ++z) {
    if (!text::rovnakeBezVelkosti(s.substr(z, znacka.size()), znacka)) continue;
    std::size_t i = z + znacka.size();
    auto medzery = [&] {
      while (i < s.size()) {
        const auto n = text::dlzkaMedzery(s, i);
        if (!n) break;
        i += n;
      }
    };
    medzery();
    if (i < s.size() && s[i] == ':') ++i;
    medzery();
    std::size_t od = i;
    while (i < s.size() && i - od < max && cislica(s[i])) ++i;
    if (i > od) return std::string(s.substr(od, i - od));
  }
  return std::nullopt;
}
}  // namespace

void platobneSymboly(Platba& platba) {
  if (!platba.referencia) return;
  const auto ref = text::orez(*platba.referencia);
  // Symbols are sought only when the reference has text and no VS is set yet; KS and SS are filled
  // only when missing.
  if (ref.empty() || platba.vs) return;
  const auto vs = najdiSymbol(ref, "VS", 10);
  if (vs) platba.vs = vs;
  if (!platba.ks) platba.ks = najdiSymbol(ref, "KS", 4);
  if (!platba.ss) platba.ss = najdiSymbol(ref, "SS", 10);
  // A reference with no VS marker that is itself at most ten digits is taken whole as the VS.
  if (!vs && ref.size() <= 10 && text::suCislice(ref)) platba.vs = std::string(ref);
}

std::string druhZTypu(const KratkyText& typKod, bool dobropis) {
  // The credit flag overrides the type code; a missing or unknown code gives "faktura".
  if (dobropis) return "dobropis";
  const std::string_view k = typKod ? *typKod : std::string_view();
  for (const char* c : {"381", "261", "262", "296", "308", "396", "532", "458"})
    if (k == c) return "dobropis";
  for (const char* c : {"383", "80", "84", "527"})
    if (k == c) return "vrubopis";
  if (k == "384") return "opravna";
  if (k == "386" || k == "325") return "zalohova";
  if (k == "389") return "samozdanenie";
  return "faktura";
}

bool jePrevod(const KratkyText& k) { return k && (*k == "30" || *k == "31" || *k == "42" || *k == "58"); }

std::string nazovFormatu(const Doklad& d) {
  const std::string profil = d.profil.value_or("");
  if (d.format == "ubl") {
    // The UBL root name is taken from the end of the syntax text.
    const std::string koren = d.syntax.ends_with("CreditNote") ? "CreditNote" : "Invoice";
    if (profil.find("peppol.eu:2017:poacc:billing:3.0") != std::string::npos)
      return "Peppol BIS Billing 3.0 (UBL " + koren + ")";
    if (text::maleAscii(profil).find("xrechnung") != std::string::npos) return "XRechnung (UBL " + koren + ")";
    if (profil.find("en16931") != std::string::npos) return "EN 16931 (UBL " + koren + ")";
    return "UBL 2.1 " + koren;
  }
  if (d.format == "cii") {
    const auto p = text::maleAscii(profil);
    auto ma = [&](const char* x) { return p.find(x) != std::string::npos; };
    // Order matters: "basicwl" is tested before "basic", which it contains, and the specific
    // profiles come before the generic "peppol", "en16931" and "zugferd" matches.
    if (ma("xrechnung")) return "XRechnung (CII)";
    if (ma("factur-x.eu:1p0:minimum")) return "Factur-X / ZUGFeRD MINIMUM";
    if (ma("factur-x.eu:1p0:basicwl")) return "Factur-X / ZUGFeRD BASIC WL";
    if (ma("factur-x.eu:1p0:basic")) return "Factur-X / ZUGFeRD BASIC";
    if (ma("factur-x.eu:1p0:extended") || ma("cii:extended")) return "Factur-X / ZUGFeRD EXTENDED";
    if (ma("peppol")) return "Peppol (CII)";
    if (ma("en16931")) return "EN 16931 (Factur-X / ZUGFeRD COMFORT)";
    if (ma("zugferd")) return "ZUGFeRD";
    return "UN/CEFACT CII";
  }
  if (d.format == "zugferd1") {
    const auto p = text::maleAscii(profil);
    for (const char* x : {"basic", "comfort", "extended"})
      if (p.ends_with(std::string(":") + x)) return "ZUGFeRD 1.0 (" + text::velkeAscii(x) + ")";
    return "ZUGFeRD 1.0";
  }
  if (d.format == "nusk")
    return d.druh == "dodaci" ? "FORM studio – dodací list (nusk)" : "FORM studio – faktúra (nusk)";
  if (d.format == "nazov-suboru") return "Len názov súboru";
  // Any other format shows its syntax text.
  return d.syntax;
}

bool vyzeraAkoIban(std::string_view ucet) {
  const auto s = text::bezMedzier(ucet);
  // Only the shape is checked: at least twelve characters, two letters, two digits, then letters
  // or digits.
  if (s.size() < 12 || !pismeno(s[0]) || !pismeno(s[1]) || !cislica(s[2]) || !cislica(s[3])) return false;
  for (std::size_t i = 4; i < s.size(); ++i)
    if (!pismeno(s[i]) && !cislica(s[i])) return false;
  return true;
}

}  // namespace kvadrel
