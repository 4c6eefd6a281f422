// The detail view's other renderers: the collapsible XML structure, the coloured raw text (both
// shorten long Base64 blocks) and the list of check findings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checks/upozornenie.h"
#include "present/html.h"
#include "present/slovnik.h"
#include "reader/xml.h"

namespace kvadrel {

Html xmlStrom(Jazyk jazyk, Prvok koren, int otvorenaHlbka = 3);
Html textUzla(Jazyk jazyk, std::string_view text);
Html xmlSurove(std::string_view xml);
Html zoznamKontrol(Jazyk jazyk, const std::vector<Upozornenie>& upozornenia);
// Parameters for display: dates and the amounts `ocak` / `je` formatted.
Parametre parametreSpravy(Jazyk jazyk, const std::map<std::string, HodnotaParametra>& param);
// A finding's message in `jazyk`.
std::string textUpozornenia(Jazyk jazyk, const Upozornenie& u);

}  // namespace kvadrel
