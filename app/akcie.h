// The command table: every application command and every click action of the page, each a handler
// from the state and the arguments to an answer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/nacitanie.h"
#include "app/odpoved.h"
#include "app/relacia.h"
#include "app/stav.h"

namespace kvadrel::app {

// Work too long for a request (drawing many PDFs, reading many files again) runs on a thread of its
// own without the session lock. It reports progress by replacing an element (`priebeh` events; false
// back means the session closes: stop) and returns the step that finishes it under the lock; that
// step's answer goes to the page as the `hotovo` event.
using Hlasenie = std::function<bool(const std::string& ciel, const Html& html)>;
using Dokoncenie = std::function<Odpoved(Stav&)>;
using PracaNaPozadi = std::function<Dokoncenie(const Hlasenie&)>;

// What a handler may use besides the state.
struct Kontext {
  Stav& stav;
  const NastaveniaRelacie& nastavenia;
  // Starts a load in the background; `vstupy` runs there too (listing paths may take long).
  std::function<void(std::function<std::vector<Vstup>()> vstupy, std::size_t odhad)> nacitajNaPozadi;
  // Loads small inputs at once (the sample); the lock is released while the files are read.
  std::function<Nacitane(std::vector<Vstup>)> nacitajHned;
  // Starts background work (see PracaNaPozadi).
  std::function<void(PracaNaPozadi)> naPozadi;
};

// A handler of a command or click action: from the state and the arguments to an answer.
using Obsluha = std::function<Odpoved(Kontext&, const Json&)>;

// Runs a command by name; an unknown command or malformed arguments give an answer with `chyba`.
Odpoved vykonajPrikaz(Kontext& k, std::string_view prikaz, const Json& argumenty);

// Opens the page's modal dialog with `obsah` (`trieda`: an extra class of its panel) / closes it; the
// state remembers whether one is open (Escape closes it first).
Odpoved otvorDialog(Stav& s, const Html& obsah, std::string_view trieda = {});
Odpoved zavriDialog(Stav& s);

// The whole page: #app and the first rows of the list window.
Odpoved celaOdpoved(Stav& s, const NastaveniaRelacie& n);
// Appends loaded entries at once and chooses the view: the only entry's detail, the new entry in an
// open detail, else the list.
void pripojNacitane(Stav& s, Nacitane nacitane);

}  // namespace kvadrel::app
