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

std::optional<Filter> filterZPoli(const std::vector<PoleFiltra>& polia) {
  Filter f;
  for (const auto& [pole, hodnota] : polia) {
    if (pole == "text") f.text = hodnota;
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
    else if (pole == "sumaOd" || pole == "sumaDo") {
      const auto c = parsujCislo(std::string_view(hodnota));
      if (!c) return std::nullopt;
      (pole == "sumaOd" ? f.sumaOd : f.sumaDo) = c;
    } else {
      return std::nullopt;
    }
  }
  return f;
}

const std::vector<std::string>& stlpceZoradenia() {
  static const std::vector<std::string> stlpce{"cislo", "datum", "odberatel", "sDph", "naUhradu", "bezDph", "splatnost", "subor"};
  return stlpce;
}

std::optional<Zoradenie> zoradenieZ(const std::optional<std::string>& stlpec, std::optional<bool> zostupne) {
  Zoradenie z;
  if (stlpec) {
    const auto& stlpce = stlpceZoradenia();
    if (std::find(stlpce.begin(), stlpce.end(), *stlpec) == stlpce.end()) return std::nullopt;
    z = klikNaStlpec(Zoradenie{"", false}, *stlpec);
  }
  if (zostupne) z.zostupne = *zostupne;
  return z;
}

std::vector<const Zaznam*> ukazovatele(const std::vector<Zaznam>& zaznamy) {
  std::vector<const Zaznam*> r;
  r.reserve(zaznamy.size());
  for (const auto& x : zaznamy) r.push_back(&x);
  return r;
}

const std::vector<const Zaznam*>& zobrazene(OdvodenyPohlad& pohlad, const std::vector<const Zaznam*>& zbierka,
                                            const Filter& f, const Zoradenie& z) {
  return pohlad.zobrazene(zbierka, f, z, dnesUtc());
}

std::vector<const Zaznam*> zobrazene(const std::vector<Zaznam>& zbierka, const Filter& f, const Zoradenie& z) {
  OdvodenyPohlad pohlad;
  return zobrazene(pohlad, ukazovatele(zbierka), f, z);
}

std::vector<const Zaznam*> uplneDoklady(const std::vector<const Zaznam*>& zaznamy) {
  std::vector<const Zaznam*> r;
  for (const auto* z : zaznamy)
    if (z->doklad && !z->doklad->neuplny.value_or(false)) r.push_back(z);
  return r;
}

std::string stavZaznamu(Jazyk jazyk, const Zaznam& z) {
  if (z.chyba && !z.doklad) return textChyby(jazyk, *z.chyba);
  std::size_t chyb = 0, varovani = 0;
  for (const auto& u : z.upozornenia) {
    chyb += u.uroven == Uroven::chyba;
    varovani += u.uroven == Uroven::varovanie;
  }
  if (chyb) return preklad(jazyk, "stavChyby", {{"n", static_cast<double>(chyb)}});
  if (varovani) return preklad(jazyk, "stavVarovania", {{"n", static_cast<double>(varovani)}});
  return "✓";
}

std::vector<std::string> roleAdresara(bool dodavatelia, bool prevadzky) {
  std::vector<std::string> role{"odberatel"};
  if (dodavatelia) role.emplace_back("dodavatel");
  if (prevadzky) role.emplace_back("prijemca");
  return role;
}

namespace {
std::vector<const Doklad*> doklady(const std::vector<const Zaznam*>& zaznamy) {
  std::vector<const Doklad*> r;
  for (const auto* z : uplneDoklady(zaznamy)) r.push_back(&*z->doklad);
  return r;
}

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
    return subor.size() > k.size() && text::rovnakeBezVelkosti(subor.substr(subor.size() - k.size()), k);
  };
  if (koncovka(".csv")) return FormatExportu::csv;
  if (koncovka(".xlsx")) return FormatExportu::xlsx;
  if (koncovka(".xml")) return FormatExportu::mksoft;
  return std::nullopt;
}

std::size_t pocetDokladovMksoft(const std::vector<const Zaznam*>& zobrazene) {
  const auto d = doklady(zobrazene);
  return static_cast<std::size_t>(std::count_if(d.begin(), d.end(), ideDoMksoft));
}

std::string exportDokladov(Jazyk jazyk, const std::vector<const Zaznam*>& zobrazene, FormatExportu format, bool win1250) {
  switch (format) {
    case FormatExportu::mksoft: return mksoftFaktury(doklady(zobrazene));
    case FormatExportu::xlsx: return zostavXlsx({{"Doklady", riadkyDokladov(jazyk, zobrazene), {}}});
    case FormatExportu::csv: break;
  }
  return csv(riadkyDokladov(jazyk, zobrazene), win1250);
}

std::string exportAdresara(const std::vector<Firma>& firmy, FormatExportu format, bool win1250) {
  switch (format) {
    case FormatExportu::mksoft: return mksoftAdresar(firmy);
    case FormatExportu::xlsx:
      return zostavXlsx({{"Adresar", riadkyAdresara(firmy),
                          std::vector<double>(std::begin(kSirkyStlpcovAdresara), std::end(kSirkyStlpcovAdresara))}});
    case FormatExportu::csv: break;
  }
  return csv(riadkyAdresara(firmy), win1250);
}

}  // namespace kvadrel::app
