/*
 * Builds the two MK Soft import files as text and converts them to windows-1250 at the end.
 * mksoftFaktury writes one faktura per document that ideDoMksoft lets through, taking the buyer,
 * dates, numbers and VAT recap from the Doklad. The recap columns come from slotySadzieb, so each
 * rate lands in the same slot as the pdph element written just before. mksoftAdresar writes one
 * firma per directory entry, in the order given. Empty values produce no element at all.
 */
#include "export/mksoft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "export/tabulky.h"
#include "reader/text.h"

namespace kvadrel {

// Codes outside the six listed come back unchanged, so "FR" stays "FR".
std::string nazovStatu(const std::string& kod) {
  static const std::map<std::string, std::string> mena{{"SK", "Slovensko"}, {"CZ", "Česká republika"},
                                                       {"AT", "Rakúsko"},   {"HU", "Maďarsko"},
                                                       {"PL", "Poľsko"},    {"DE", "Nemecko"}};
  const auto it = mena.find(kod);
  return it == mena.end() ? kod : it->second;
}

bool jeClenEu(const std::string& kod) {
  static const std::set<std::string> eu{"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
                                        "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};
  return eu.contains(kod);
}


namespace {
// Only &, < and > are escaped; values are written here only as element content, never as
// attributes.
std::string esc(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else r += c;
  }
  return r;
}

// An element, or nothing when its value is absent or empty.
std::string el(std::string_view meno, const std::string& hodnota) {
  if (hodnota.empty()) return {};
  return "<" + std::string(meno) + ">" + esc(hodnota) + "</" + std::string(meno) + ">";
}
std::string el(std::string_view meno, const Text& hodnota) { return hodnota ? el(meno, *hodnota) : std::string(); }


std::string datum(const Text& d) {
  // Rewrites a YYYY-MM-DD value as DD.MM.YYYY by picking fixed positions. Values shorter than ten
  // characters pass through unchanged, and an absent value becomes "".
  if (!d || d->size() < 10) return d.value_or("");
  return d->substr(8, 2) + "." + d->substr(5, 2) + "." + d->substr(0, 4);
}

// Rounds half up to cents before formatting. For 10.004, x*100+0.5 is 1000.9, floored to 1000,
// giving 10.00. For -2.346 it is -234.1, floored to -235, giving -2.35.
std::string suma(double x) { return cisloNaText(std::floor(x * 100 + 0.5) / 100); }
std::string suma(const Cislo& x) { return x ? suma(*x) : std::string(); }

// Each line starts with a bare newline followed by the given number of tabs, while the prologue
// and closing lines use CRLF.
std::string riadok(int tabov, const std::string& obsah) { return "\n" + std::string(static_cast<std::size_t>(tabov), '\t') + obsah; }

// Joins every address line with ", " into the single street value.
std::string ulica(const Strana& s) {
  std::string r;
  if (s.adresa)
    for (const auto& x : s.adresa->riadky) r += (r.empty() ? "" : ", ") + x;
  return r;
}
}  // namespace

std::array<double, 3> slotySadzieb(const Doklad& d) {
  // Collects the distinct positive rates, highest first; zero and missing rates get no slot.
  std::set<double, std::greater<>> sadzby;
  for (const auto& r : d.rozpisDph)
    if (r.sadzba.value_or(0) > 0) sadzby.insert(*r.sadzba);
  std::array<double, 3> sloty{0, 0, 0};
  bool prva = true;
  for (double s : sadzby) {
    // The highest rate takes slot 1. A rate of 5 or 10 prefers slot 2 and 19 prefers slot 3. A
    // rate whose preferred slot is taken, or that has no preference, goes to the first empty slot.
    // Rates 23, 19 and 5 give {23, 5, 19}; 20 and 10 give {20, 10, 0}. A fourth distinct rate
    // finds no empty slot and is dropped.
    int pref = -1;
    if (prva) pref = 0;
    else if (s == 5 || s == 10) pref = 1;
    else if (s == 19) pref = 2;
    prva = false;
    if (pref >= 0 && sloty[static_cast<std::size_t>(pref)] == 0) {
      sloty[static_cast<std::size_t>(pref)] = s;
      continue;
    }
    for (auto& x : sloty)
      if (x == 0) {
        x = s;
        break;
      }
  }
  return sloty;
}

bool ideDoMksoft(const Doklad* d) { return d->druh != "dodaci"; }

std::string mksoftFaktury(const std::vector<const Doklad*>& doklady, const std::string& kniha) {
  std::string r = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<data verzia=\"2\">";
  for (const auto* d : doklady) {
    if (!ideDoMksoft(d)) continue;
    const auto& o = d->odberatel;
    const std::string krajina = o.adresa && o.adresa->krajina ? std::string(*o.adresa->krajina) : "SK";
    const bool domace = krajina == "SK";
    std::string cislo;
    // Keeps only the digits: "FV-12/3" gives cislo "123". When that changes the number, the full
    // text is written as cislodf as well.
    for (char c : d->cislo)
      if (c >= '0' && c <= '9') cislo += c;
    r += riadok(1, "<faktura>");
    // Advance invoices are marked "PX" and every other kind "P".
    r += riadok(2, el("pz", std::string(d->druh == "zalohova" ? "PX" : "P")) + el("typ", kniha) + el("cislo", cislo) +
                       (d->cislo != cislo ? el("cislodf", d->cislo) : ""));
    // Only the first preceding document goes into cisloopravy.
    r += riadok(2, (d->referencie.predchadzajuce.empty() ? "" : el("cisloopravy", d->referencie.predchadzajuce[0].cislo)) +
                       el("vsymbol", d->platba.vs) + el("ssymbol", d->platba.ss));
    // The delivery date falls back to the tax date and then to the issue date.
    const Text dodanie = d->datumDodania ? d->datumDodania : d->datumDanovy ? d->datumDanovy : d->datumVystavenia;
    r += riadok(2, el("datum", datum(d->datumVystavenia)) + el("datumdodania", datum(dodanie)) +
                       el("datumsplatnosti", datum(d->datumSplatnosti)));
    r += riadok(2, el("objednavka", d->referencie.objednavka) + el("text", o.nazov) + el("mena", d->mena) +
                       (d->mena != "EUR" && d->kurz ? el("kurz", cisloNaText(*d->kurz)) : ""));
    r += riadok(2, "<odberatel>");
    // Slovak buyers get ico and dic. For any other country the ico value goes into regcislozahr
    // and dic is left out; icDph is written in both cases.
    r += riadok(3, (domace ? el("ico", o.ico) + el("dic", o.dic) : el("regcislozahr", o.ico)) + el("icdph", o.icDph));
    // Both names are cut to 40 characters, and so is the joined street below.
    r += riadok(3, el("nazov1", text::prvychZnakov(o.nazov.value_or(""), 40)) + el("nazov2", text::prvychZnakov(o.obchodnyNazov.value_or(""), 40)) +
                       el("kontaktosoba", o.kontakt ? o.kontakt->meno : std::nullopt));
    r += riadok(3, el("ulica", text::prvychZnakov(ulica(o), 40)) +
                       el("psc", o.adresa && o.adresa->psc ? text::bezMedzier(*o.adresa->psc) : "") +
                       el("obec", o.adresa ? o.adresa->mesto : std::nullopt) + el("stat", nazovStatu(krajina)) +
                       el("kodstatu", krajina));
    r += riadok(3, el("telefon", o.kontakt ? o.kontakt->telefon : std::nullopt) + el("email", o.kontakt ? o.kontakt->email : std::nullopt));
    // The delivery site is written only when its party has a non-empty name.
    if (d->dodanie && d->dodanie->strana && d->dodanie->strana->nazov && !d->dodanie->strana->nazov->empty()) {
      const auto& p = *d->dodanie->strana;
      r += riadok(3, "<prevadzka>" + el("nazov1", text::prvychZnakov(*p.nazov, 40)) + el("nazov2", text::prvychZnakov(p.obchodnyNazov.value_or(""), 40)) +
                         el("ulica", p.adresa && !p.adresa->riadky.empty() ? p.adresa->riadky[0] : "") +
                         el("psc", p.adresa && p.adresa->psc ? text::bezMedzier(*p.adresa->psc) : "") +
                         el("obec", p.adresa ? p.adresa->mesto : std::nullopt) + "</prevadzka>");
    }
    r += riadok(2, "</odberatel>");
    const auto sloty = slotySadzieb(*d);
    std::string pdph;
    for (std::size_t s = 0; s < 3; ++s)
      if (sloty[s] != 0) pdph += el("pdph" + std::to_string(s + 1), cisloNaText(sloty[s]));
    r += riadok(2, pdph);
    std::string rekap;
    for (const auto& x : d->rozpisDph) {
      const double sadzba = x.sadzba.value_or(0);
      // Rows with a zero or missing rate give only a bezdph0 base and no VAT element.
      if (sadzba == 0) {
        rekap += el("bezdph0", suma(x.zaklad));
        continue;
      }
      const auto it = std::find(sloty.begin(), sloty.end(), sadzba);
      // A rate that got no slot falls to "0", so its base and tax are written as bezdph0 and dph0.
      const std::string s = it == sloty.end() ? "0" : std::to_string(it - sloty.begin() + 1);
      rekap += el("bezdph" + s, suma(x.zaklad)) + el("dph" + s, suma(x.dan));
    }
    // A rounding of zero is left out.
    if (d->sumy.zaokruhlenie && *d->sumy.zaokruhlenie != 0) rekap += el("zaokruhlenie", suma(d->sumy.zaokruhlenie));
    r += riadok(2, "<rekapitulaciadph>" + rekap + "</rekapitulaciadph>");
    r += riadok(1, "</faktura>");
  }
  r += "\r\n</data>\r\n";
  return kodujWin1250(r);
}

std::string mksoftAdresar(const std::vector<Firma>& firmy) {
  std::string r = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<data>\r\n\t<firmy>";
  for (std::size_t i = 0; i < firmy.size(); ++i) {
    const auto& f = firmy[i];
    // An empty country counts as Slovak, the same default the invoices use.
    const std::string krajina = f.krajina.empty() ? "SK" : f.krajina;
    const bool domace = krajina == "SK";
    r += riadok(2, "<firma>");
    // An entry with no ico, icDph or dic gets its 1-based position in firmy as its id.
    r += riadok(3, (f.ico.empty() && f.icDph.empty() && f.dic.empty() ? el("id", std::to_string(i + 1)) : "") +
                       (domace ? el("ico", f.ico) + el("dic", f.dic) : el("regcislozahr", f.ico)) + el("icdph", f.icDph));
    r += riadok(3, el("nazov1", text::prvychZnakov(f.nazov, 40)) + el("nazov2", text::prvychZnakov(f.nazov2, 40)) +
                       el("kontaktosoba", text::prvychZnakov(f.kontaktOsoba, 40)));
    r += riadok(3, el("ulica", text::prvychZnakov(f.ulica, 40)) + el("psc", text::prvychZnakov(f.psc, 5)) + el("obec", text::prvychZnakov(f.mesto, 40)) +
                       el("stat", nazovStatu(krajina)) + el("kodstatu", krajina) + el("eu", std::string(jeClenEu(krajina) ? "A" : "")));
    r += riadok(3, el("telefon", text::prvychZnakov(f.telefon, 30)) + el("fax", text::prvychZnakov(f.fax, 20)) + el("email", text::prvychZnakov(f.email, 60)));
    if (!f.prevadzky.empty()) {
      r += riadok(3, "<prevadzky>");
      for (std::size_t k = 0; k < f.prevadzky.size(); ++k) {
        const auto& p = f.prevadzky[k];
        char kod[24];
        // Branch codes are the 1-based position padded to three digits: the first is "001", the
        // twelfth "012".
        std::snprintf(kod, sizeof kod, "%03zu", k + 1);
        r += riadok(3, "<prevadzka>" + el("kod", std::string(kod)) + el("nazov1", text::prvychZnakov(p.nazov, 40)) +
                           el("nazov2", text::prvychZnakov(p.nazov2, 40)) + el("ulica", text::prvychZnakov(p.ulica, 40)) +
                           el("psc", text::prvychZnakov(text::bezMedzier(p.psc), 5)) + el("obec", text::prvychZnakov(p.mesto, 40)) + "</prevadzka>");
      }
      r += riadok(3, "</prevadzky>");
    }
    r += riadok(2, "</firma>");
  }
  r += "\r\n\t</firmy>\r\n</data>\r\n";
  return kodujWin1250(r);
}

}  // namespace kvadrel
