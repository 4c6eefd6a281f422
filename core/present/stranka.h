// The document as one printable "paper" page: an HTML fragment laid out the way a printed invoice
// reads, whatever format it came from. Every document value is escaped; the page derives nothing but
// the payment code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checks/upozornenie.h"
#include "intake/nacitanie.h"
#include "present/html.h"
#include "present/jazyk.h"
#include "reader/doklad.h"

namespace kvadrel {

Html dokladNaHtml(Jazyk jazyk, const Doklad& doklad, const Zdroj& zdroj, const std::vector<Upozornenie>& upozornenia);
// One party card, or "" when the party has no name, address, IČO or IČ DPH.
Html stranaNaHtml(Jazyk jazyk, std::string_view titulKluc, const Strana* strana, std::string_view trieda = {});
Html popisPolozky(Jazyk jazyk, const Polozka& polozka);
Html bunkaDph(Jazyk jazyk, const Text& kategoria, const Cislo& sadzba);
// A label/value row: nothing when the value is empty.
Html udajKv(std::string_view popis, const Html& hodnota, std::string_view trieda = {});

}  // namespace kvadrel
