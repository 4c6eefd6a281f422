// `kvadrel-okno`: the desktop window as its own executable, so that only a window loads GTK and
// WebKit. `kvadrel` (no subcommand, `open`, or paths alone) starts it with its own arguments.
// The wiring between the window, the page and the application shell is here and nowhere else.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/jazyk.h"
#include "app/relacia.h"
#include "gtk/spustenie.h"
#include "subory/vstupy.h"
#include "web/web.h"

using namespace kvadrel;

namespace {
// The window's one text outside the page: why it could not start, and what works without it.
std::string textBezDispleja(Jazyk j) {
  return j == Jazyk::en ? "error starting the application: cannot open the display\n"
                          "Without a window: “kvadrel --help” lists the commands and “kvadrel serve” runs the "
                          "application in a browser."
                        : "chyba pri spúšťaní appky: nedá sa otvoriť displej\n"
                          "Bez okna: „kvadrel --help“ vypíše príkazy a „kvadrel serve“ otvorí aplikáciu v prehliadači.";
}
}  // namespace

int main(int argc, char** argv) {
  // `open` and `--lang` are our words, not the toolkit's: the paths after `open` are the files to open.
  std::vector<char*> argumenty{argv[0]};
  Jazyk jazyk = app::jazykProstredia();
  bool koniecMoznosti = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (koniecMoznosti) {
      argumenty.push_back(argv[i]);
    } else if (argumenty.size() == 1 && arg == "open") {
      continue;
    } else if (arg == "--lang" && i + 1 < argc) {
      jazyk = jazykZKodu(argv[++i]);
    } else if (arg.starts_with("--lang=")) {
      jazyk = jazykZKodu(arg.substr(7));
    } else {
      koniecMoznosti = arg == "--";
      argumenty.push_back(argv[i]);
    }
  }
  argumenty.push_back(nullptr);

  desktop::Pripojenie p;
  p.bezDispleja = textBezDispleja(jazyk);
  // The page from inside the executable, the same files `kvadrel serve` gives a browser.
  p.aktiva = [](std::string_view cesta) -> std::optional<desktop::Asset> {
    const auto a = web::najdiAsset(cesta);
    if (!a) return std::nullopt;
    // The standalone page keeps its own policy (its worker and module need it); the window's page gets
    // the host's, derived from its scripts.
    return desktop::Asset{std::string(a->data), std::string(a->typ), cesta == "/kvadrel.html" ? std::string(a->politika) : ""};
  };
  // One page session for the window; files chosen in the host's panels are read from disk directly.
  app::NastaveniaRelacie n;
  n.jeHostitel = true;
  n.webSk = p.nastavenia.webSk;
  n.webEn = p.nastavenia.webEn;
  n.vstupyZCiest = [](const std::vector<std::string>& cesty, bool rekurzivne) { return subory::vstupyZCiest(cesty, rekurzivne); };
  auto relacia = std::make_shared<app::Relacia>(std::move(n));
  p.prikaz = [relacia](std::string_view prikaz, std::string_view argumenty) { return relacia->vykonaj(prikaz, argumenty); };
  p.nastavOdber = [relacia](std::function<void(std::string)> odber) { relacia->nastavOdber(std::move(odber)); };
  return desktop::spusti(static_cast<int>(argumenty.size() - 1), argumenty.data(), std::move(p));
}
