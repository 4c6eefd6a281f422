// The detail view's other renderers: the collapsible XML structure, the coloured raw text (both
// shorten long Base64 blocks) and the list of check findings.
#pragma once

#include <cstdint>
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
// The findings list; with `najviac`, only the first that many (the level badges count those) and,
// when there are more, a button "… N" that opens the whole list.
inline constexpr std::size_t kKontrolVPaneli = 12;
Html zoznamKontrol(Jazyk jazyk, const std::vector<Upozornenie>& upozornenia, std::size_t najviac = SIZE_MAX);
// Parameters for display: dates and the amounts `ocak` / `je` formatted.
Parametre parametreSpravy(Jazyk jazyk, const ParametreUpozornenia& param);
// A finding's message in `jazyk`.
std::string textUpozornenia(Jazyk jazyk, const Upozornenie& u);

}  // namespace kvadrel
