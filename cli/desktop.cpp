// `kvadrel` without a subcommand, `kvadrel PATH...` and `kvadrel open PATH...`: the desktop window.
// The wiring between the window, the page and the application shell is here and nowhere else.
#include "desktop.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app/detail.h"
#include "app/nacitanie.h"
#if KVADREL_DESKTOP
#include "gtk/spustenie.h"
#endif
#include "intake/ukazka.h"

namespace kvadrel::cli {

#if KVADREL_DESKTOP
namespace {
// The page until the application shell's own page is built in: the detail of the built-in sample.
// The document's own meta policy (made for opening the file anywhere) is dropped: the window serves it
// under the host's policy.
std::string docasnaStranka() {
  Nacitavac nacitavac;
  const auto n = app::pridajVstupy(nacitavac, {ukazkovyVstup()});
  auto html = app::samostatnyDokument(Jazyk::sk, n.polozky.empty() ? "" : app::detailHtml(Jazyk::sk, n.polozky.front()), "Kvadrel", std::nullopt);
  if (const auto i = html.find("<meta http-equiv=\"Content-Security-Policy\""); i != std::string::npos)
    html.erase(i, html.find('>', i) + 1 - i);
  return html;
}
}  // namespace

int spustiDesktop(int argc, char** argv) {
  // `open` is our word, not the toolkit's: the paths after it are the files to open.
  std::vector<char*> argumenty(argv, argv + argc);
  if (argumenty.size() > 1 && std::string_view(argumenty[1]) == "open") argumenty.erase(argumenty.begin() + 1);
  argumenty.push_back(nullptr);

  desktop::Pripojenie p;
  auto stranka = std::make_shared<const std::string>(docasnaStranka());
  p.aktiva = [stranka](std::string_view cesta) -> std::optional<desktop::Asset> {
    if (cesta == "/index.html" || cesta == "/kvadrel.html") return desktop::Asset{*stranka, "text/html; charset=utf-8"};
    return std::nullopt;
  };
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
