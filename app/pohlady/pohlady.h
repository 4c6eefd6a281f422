// The renderers of the page's views, one per file: frame (header bar, start screen, progress block,
// footer, dialogs), list with its filter panel, overview, directory and detail. Each takes the state
// and the session settings and returns Html.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/stav.h"
#include "present/html.h"
#include "present/slovnik.h"

namespace kvadrel::app {

struct NastaveniaRelacie;

// The dictionary text of `kluc`, escaped.
Html txt(Jazyk jazyk, std::string_view kluc, const Parametre& param = {});

// Frame
Html lista(Stav& s);
Html uvod(Stav& s);
Html priebeh(const Stav& s);
// The bar of a progress line: n of spolu, to a tenth of a percent.
Html pruhPriebehu(std::size_t n, std::size_t spolu);
Html pata(const Stav& s, const NastaveniaRelacie& n);
// A dialog: the backdrop, the panel and its close button around `obsah`.
Html dialog(Jazyk jazyk, const Html& obsah, std::string_view trieda = {});
// The content of the about dialog.
Html oPrograme(const Stav& s, const NastaveniaRelacie& n);
// The whole content of #app: header bar, progress, main area, footer.
Html celaStranka(Stav& s, const NastaveniaRelacie& n);
// The product's web page address in the current language (may be empty).
const std::string& adresaWebu(const Stav& s, const NastaveniaRelacie& n);

// List view and the filter panel shared by the list, overview and directory
Html panelFiltrov(Stav& s);
// The buttons that choose the session's second level of checks (none, EN 16931, Peppol BIS 3.0).
Html ovladacPravidiel(const Stav& s);
Html suctyBox(Stav& s);
Html pocetDokladov(Stav& s);
Html vyberInfo(Stav& s);
Html zoznam(Stav& s);
// The list's header row with the sort buttons (`#zoz-hlavicka`).
Html hlavickaZoznamu(Stav& s);
Html riadok(Stav& s, const Zaznam& z);
Html riadky(Stav& s, std::size_t od, std::size_t do_);
// The status tag (and the "SHA" tag) of an entry.
Html stavovyStitok(Jazyk jazyk, const Zaznam& z);

Html prehlad(Stav& s);
// The overview's groupings ("rok", "mesiac", "firma"); the rows a card shows (the first 400 years or
// months, 300 companies) and rows [od, do) of them.
bool jeZoskupeniePrehladu(std::string_view podla);
std::size_t pocetRiadkovPrehladu(Stav& s, std::string_view podla);
Html riadkyPrehladu(Stav& s, std::string_view podla, std::size_t od, std::size_t do_);
Html adresar(Stav& s);
// The directory's rows the page shows (at most 3000) and rows [od, do) of them.
std::size_t pocetRiadkovAdresara(Stav& s);
Html riadkyAdresara(Stav& s, std::size_t od, std::size_t do_);
Html detail(Stav& s);

}  // namespace kvadrel::app
