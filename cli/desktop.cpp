// `kvadrel` without a subcommand, `kvadrel PATH...` and `kvadrel open PATH...`: the desktop window.
// The wiring between the window, the page and the application shell is here and nowhere else.
#include "desktop.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app/relacia.h"
#if KVADREL_DESKTOP
#include "gtk/spustenie.h"
#endif
#include "subory/vstupy.h"
#include "web/web.h"

namespace kvadrel::cli {

#if KVADREL_DESKTOP
int spustiDesktop(int argc, char** argv) {
  // `open` is our word, not the toolkit's: the paths after it are the files to open.
  std::vector<char*> argumenty(argv, argv + argc);
  if (argumenty.size() > 1 && std::string_view(argumenty[1]) == "open") argumenty.erase(argumenty.begin() + 1);
  argumenty.push_back(nullptr);

  desktop::Pripojenie p;
  // The page from inside the executable, the same files `kvadrel serve` gives a browser.
  p.aktiva = [](std::string_view cesta) -> std::optional<desktop::Asset> {
    const auto a = web::najdiAsset(cesta);
    if (!a) return std::nullopt;
    return desktop::Asset{std::string(a->data), std::string(a->typ)};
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
#else
int spustiDesktop(int, char**) {
  std::cerr << "kvadrel: this build has no desktop window (KVADREL_DESKTOP=OFF); see kvadrel --help\n";
  return 2;
}
#endif

bool jeDesktop(int argc, char** argv, bool znamyPrikaz) {
  if (argc < 2) return true;
  const std::string_view prvy = argv[1];
  if (prvy == "open" || prvy == "--automation") return true;
  if (znamyPrikaz || prvy.starts_with("-")) return false;
  return std::filesystem::exists(prvy);  // `kvadrel faktura.xml`
}

}  // namespace kvadrel::cli
