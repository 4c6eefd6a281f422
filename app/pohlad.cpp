/*
 * Turns plain name/value pairs into the filter and sort records, builds the shown list, gives the
 * status text and the company directory of a list, and writes the export files. filterZPoli passes
 * each pair through hodnotaPolaFiltra, which checks the raw text field by field and returns the
 * form to store. The fixed value sets in mnozinaPola serve both that check and the choices
 * hodnotyPolaFiltra offers. The directory and the MK Soft export work on complete documents only,
 * picked by uplneDoklady, while the sheet and CSV document exports pass the shown entries to
 * riadkyDokladov.
 */
#include "app/pohlad.h"

#include <algorithm>

#include "app/detail.h"
#include "checks/kontroly.h"
#include "export/mksoft.h"
#include "export/tabulky.h"
#include "present/slovnik.h"
#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel::app {

// The filter field names in a fixed order, built once on the first call.
const std::vector<std::string>& poliaFiltra() {
  static const std::vector<std::string> polia{"text",   "rok",    "mesiac", "od",     "do",        "firma", "druh",
                                              "splatnost", "sumaOd", "sumaDo", "format", "smer", "integrita", "stav"};
  return polia;
}

namespace {
// Fixed value sets with the dictionary key of each value's shown text ("" when it has none).
const std::vector<std::pair<std::string, std::string>>* mnozinaPola(std::string_view pole) {
  using M = std::vector<std::pair<std::string, std::string>>;
  static const M druh{{"faktura", "druh.faktura"}, {"dobropis", "druh.dobropis"}, {"vrubopis", "druh.vrubopis"},
                      {"zalohova", "druh.zalohova"}, {"opravna", "druh.opravna"}, {"samozdanenie", "druh.samozdanenie"},
                      {"dodaci", "druh.dodaci"}, {"ine", "druh.ine"}};
  static const M format{{"ubl", ""}, {"cii", ""}, {"isdoc", ""}, {"pohoda", ""}, {"nusk", ""}, {"nazov-suboru", ""}, {"neznamy", ""}};
  static const M splatnost{{"uplynula", "f.splatnost.uplynula"}, {"buduca", "f.splatnost.buduca"}};
  static const M smer{{"odoslane", "zaloha.odoslana"}, {"prijate", "zaloha.prijata"}};
  static const M integrita{{"problem", "f.integrita.problem"}};
  static const M stav{{"chyby", "f.stav.chyby"}, {"ok", "f.stav.ok"}};
  if (pole == "druh") return &druh;
  if (pole == "format") return &format;
  if (pole == "splatnost") return &splatnost;
  if (pole == "smer") return &smer;
  if (pole == "integrita") return &integrita;
  if (pole == "stav") return &stav;
  return nullptr;
}

// Empty when the key is empty or the dictionary has no entry for it, so a value without its own
// text (every format value) can be told from one that has it.
std::string shownText(Jazyk jazyk, const std::string& kluc) {
  return kluc.empty() || !textSlovnika(kluc, jazyk) ? std::string() : preklad(jazyk, kluc);
}

// True only for a non-empty run of ASCII digits; signs, spaces and other digit forms fail.
bool cislice(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A real calendar date from 2021-01-01 or 1.1.2021 (Slovak, day and month with one or two digits).
std::optional<std::string> datum(std::string_view t) {
  std::string_view r, m, d;
  if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
    r = t.substr(0, 4), m = t.substr(5, 2), d = t.substr(8, 2);
  } else {
    // Dotted form: the day is before the first dot, the month between the dots and the year after
    // the second; a third dot stays in the year and fails the digit check, and text with one dot
    // is rejected here.
    const auto b1 = t.find('.'), b2 = b1 == t.npos ? t.npos : t.find('.', b1 + 1);
    if (b2 == t.npos) return std::nullopt;
    d = t.substr(0, b1), m = t.substr(b1 + 1, b2 - b1 - 1), r = t.substr(b2 + 1);
    if (d.size() > 2 || m.size() > 2) return std::nullopt;
  }
  // Every part must be all digits and the year exactly four, so stoi below never sees a sign or an
  // overflowing number.
  if (r.size() != 4 || !cislice(r) || !cislice(m) || !cislice(d)) return std::nullopt;
  const int rok = std::stoi(std::string(r)), mes = std::stoi(std::string(m)), den = std::stoi(std::string(d));
  // February allows 29 in this table; the check below rejects 29 February outside leap years, so
  // 29.2.2023 fails while 29.2.2024 gives "2024-02-29".
  static constexpr int dni[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool prestupny = (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
  if (mes < 1 || mes > 12 || den < 1 || den > dni[mes - 1] || (mes == 2 && den == 29 && !prestupny)) return std::nullopt;
  // The result is always ISO with a two-digit month and day: "1.2.2024" becomes "2024-02-01".
  auto dve = [](int x) { return std::string(x < 10 ? "0" : "") + std::to_string(x); };
  return std::string(r) + "-" + dve(mes) + "-" + dve(den);
}
}  // namespace

// The choices for a field with a fixed value set, each value with its shown text in the language
// (empty when it has none); any other field gives an empty list.
std::vector<std::pair<std::string, std::string>> hodnotyPolaFiltra(Jazyk jazyk, std::string_view pole) {
  std::vector<std::pair<std::string, std::string>> r;
  if (const auto* m = mnozinaPola(pole))
    for (const auto& [hodnota, kluc] : *m) r.emplace_back(hodnota, shownText(jazyk, kluc));
  return r;
}

// Checks one field's raw text and returns the value to store, or nothing when the field name is
// unknown or the text does not fit the field.
std::optional<std::string> hodnotaPolaFiltra(std::string_view pole, std::string_view hodnota) {
  if (pole == "text" || pole == "firma") return std::string(hodnota);
  // Year: exactly four digits, with no range check.
  if (pole == "rok") return hodnota.size() == 4 && cislice(hodnota) ? std::optional<std::string>(hodnota) : std::nullopt;
  if (pole == "mesiac") {
    // A month such as "2024-02" is checked as the date "2024-02-01", so "2024-13" and "2024-2"
    // both fail.
    if (hodnota.size() != 7 || hodnota[4] != '-' || !datum(std::string(hodnota) + "-01")) return std::nullopt;
    return std::string(hodnota);
  }
  // Dates are stored converted to ISO, so "5.3.2024" becomes "2024-03-05".
  if (pole == "od" || pole == "do") return datum(hodnota);
  if (pole == "sumaOd" || pole == "sumaDo")
    return parsujCislo(hodnota) ? std::optional<std::string>(hodnota) : std::nullopt;
  const auto* m = mnozinaPola(pole);
  if (!m) return std::nullopt;
  // A set field accepts the stored value, its Slovak text or its English text, each compared after
  // normalizuj; what comes back is always the set's own value, never the text that was typed.
  const auto hladane = normalizuj(hodnota);
  for (const auto& [h, kluc] : *m)
    if (normalizuj(h) == hladane || normalizuj(shownText(Jazyk::sk, kluc)) == hladane ||
        normalizuj(shownText(Jazyk::en, kluc)) == hladane)
      return h;
  return std::nullopt;
}

// One rejected pair rejects the whole record; a name given twice keeps its last value.
std::optional<Filter> filterZPoli(const std::vector<PoleFiltra>& polia) {
  Filter f;
  for (const auto& [pole, surova] : polia) {
    const auto hodnota = hodnotaPolaFiltra(pole, surova);
    if (!hodnota) return std::nullopt;
    // text is a plain string in Filter; every other field is optional and set only when its name
    // appears.
    if (pole == "text") f.text = *hodnota;
    else if (pole == "rok") f.rok = hodnota;
    else if (pole == "mesiac") f.mesiac = hodnota;
    else if (pole == "od") f.od = hodnota;
    else if (pole == "do") f.do_ = hodnota;
    else if (pole == "firma") f.firma = hodnota;
    else if (pole == "druh") f.druh = hodnota;
    else if (pole == "splatnost") f.splatnost = hodnota;
    else if (pole == "format") f.format = hodnota;
    else if (pole == "smer") f.smer = hodnota;
    else if (pole == "integrita") f.integrita = hodnota;
    else if (pole == "stav") f.stav = hodnota;
    else (pole == "sumaOd" ? f.sumaOd : f.sumaDo) = parsujCislo(std::string_view(*hodnota));
  }
  return f;
}

// The sort columns zoradenieZ accepts, in a fixed order.
const std::vector<std::string>& stlpceZoradenia() {
  static const std::vector<std::string> stlpce{"cislo", "datum", "odberatel", "sDph", "naUhradu", "bezDph", "splatnost", "subor"};
  return stlpce;
}

// Without a column the default Zoradenie stays; a column outside stlpceZoradenia rejects the whole
// call.
std::optional<Zoradenie> zoradenieZ(const std::optional<std::string>& stlpec, std::optional<bool> zostupne) {
  Zoradenie z;
  if (stlpec) {
    const auto& stlpce = stlpceZoradenia();
    if (std::find(stlpce.begin(), stlpce.end(), *stlpec) == stlpce.end()) return std::nullopt;
    // The column goes through klikNaStlpec from an empty sort, so its starting direction is
    // whatever one click gives; an explicit zostupne then overrides it.
    z = klikNaStlpec(Zoradenie{"", false}, *stlpec);
  }
  if (zostupne) z.zostupne = *zostupne;
  return z;
}

// The pointers stay valid only while zaznamy is neither resized nor destroyed.
std::vector<const Zaznam*> ukazovatele(const std::vector<Zaznam>& zaznamy) {
  std::vector<const Zaznam*> r;
  r.reserve(zaznamy.size());
  for (const auto& x : zaznamy) r.push_back(&x);
  return r;
}

const std::vector<const Zaznam*>& zobrazene(OdvodenyPohlad& pohlad, const std::vector<const Zaznam*>& zbierka,
                                            const Filter& f, const Zoradenie& z) {
  // The list comes from the cache in pohlad, so the returned reference is held by pohlad rather
  // than copied.
  return pohlad.zobrazene(zbierka, f, z, dnesUtc());
}

std::vector<const Zaznam*> zobrazene(const std::vector<Zaznam>& zbierka, const Filter& f, const Zoradenie& z) {
  // Asked once: only the entries that pass are sorted (a kept view sorts the whole collection once).
  return zoradPolozky(filtruj(ukazovatele(zbierka), f, dnesUtc()), z);
}

std::vector<const Zaznam*> uplneDoklady(const std::vector<const Zaznam*>& zaznamy) {
  std::vector<const Zaznam*> r;
  // An entry counts as complete when it has a document whose neuplny flag is not true; an unset
  // flag counts as complete.
  for (const auto* z : zaznamy)
    if (z->doklad && !z->doklad->neuplny.value_or(false)) r.push_back(z);
  return r;
}

std::string stavZaznamu(Jazyk jazyk, const Zaznam& z) {
  // Only an entry with an error and no document shows the error text; an entry that has both falls
  // through to counting its checks.
  if (z.chyba && !z.doklad) return textChyby(jazyk, *z.chyba);
  std::size_t chyb = 0, varovani = 0;
  // Each check adds one to at most one of the two counters; any other level adds nothing.
  for (const auto& u : z.upozornenia) {
    chyb += u.uroven == Uroven::chyba;
    varovani += u.uroven == Uroven::varovanie;
  }
  // Errors win over warnings: 2 errors and 3 warnings give the error text with n = 2.
  if (chyb) return preklad(jazyk, "stavChyby", {{"n", static_cast<double>(chyb)}});
  if (varovani) return preklad(jazyk, "stavVarovania", {{"n", static_cast<double>(varovani)}});
  return "✓";
}

std::vector<std::string> roleAdresara(bool dodavatelia, bool prevadzky) {
  // Customers always come first, then sellers and delivery places when asked.
  std::vector<std::string> role{"odberatel"};
  if (dodavatelia) role.emplace_back("dodavatel");
  if (prevadzky) role.emplace_back("prijemca");
  return role;
}

namespace {
// The pointers point into the complete entries and stay valid only as long as those entries do.
std::vector<const Doklad*> doklady(const std::vector<const Zaznam*>& zaznamy) {
  std::vector<const Doklad*> r;
  for (const auto* z : uplneDoklady(zaznamy)) r.push_back(&*z->doklad);
  return r;
}

// The CSV text is either re-encoded to windows-1250 or kept in UTF-8 with a byte order mark.
std::string csv(const Tabulka& t, bool win1250) {
  const auto text = zostavCsv(t);
  return win1250 ? kodujWin1250(text) : utf8SBom(text);
}
}  // namespace

std::vector<Firma> adresarZoznamu(const std::vector<const Zaznam*>& zaznamy, const std::vector<std::string>& role) {
  return zostavAdresar(doklady(zaznamy), role);
}

std::optional<FormatExportu> formatExportu(std::string_view subor) {
  // The ending picks the format, in any case ("docs.CSV").
  auto koncovka = [&](std::string_view k) {
    // The name must be longer than the ending, so a bare ".csv" picks no format.
    return subor.size() > k.size() && text::rovnakeBezVelkosti(subor.substr(subor.size() - k.size()), k);
  };
  if (koncovka(".csv")) return FormatExportu::csv;
  if (koncovka(".xlsx")) return FormatExportu::xlsx;
  if (koncovka(".xml")) return FormatExportu::mksoft;
  return std::nullopt;
}

std::size_t pocetDokladovMksoft(const std::vector<const Zaznam*>& zobrazene) {
  const auto d = doklady(zobrazene);
  // Counts the complete documents for which ideDoMksoft holds.
  return static_cast<std::size_t>(std::count_if(d.begin(), d.end(), ideDoMksoft));
}

std::string exportDokladov(Jazyk jazyk, const std::vector<const Zaznam*>& zobrazene, FormatExportu format, bool win1250) {
  switch (format) {
    // The MK Soft export gets only complete documents, while the sheet and the CSV pass every
    // shown entry to riadkyDokladov.
    case FormatExportu::mksoft: return mksoftFaktury(doklady(zobrazene));
    case FormatExportu::xlsx: return zostavXlsx({{"Doklady", riadkyDokladov(jazyk, zobrazene), {}}});
    case FormatExportu::csv: break;
  }
  // CSV is reached after the switch.
  return csv(riadkyDokladov(jazyk, zobrazene), win1250);
}

std::string exportAdresara(const std::vector<Firma>& firmy, FormatExportu format, bool win1250) {
  switch (format) {
    case FormatExportu::mksoft: return mksoftAdresar(firmy);
    case FormatExportu::xlsx:
      // The directory sheet carries fixed column widths from kSirkyStlpcovAdresara; the documents
      // sheet passes none.
      return zostavXlsx({{"Adresar", riadkyAdresara(firmy),
                          std::vector<double>(std::begin(kSirkyStlpcovAdresara), std::end(kSirkyStlpcovAdresara))}});
    case FormatExportu::csv: break;
  }
  return csv(riadkyAdresara(firmy), win1250);
}

}  // namespace kvadrel::app
