// The window with a test application shell: a page with an inline script, an application command that
// echoes its arguments, and one that sends its arguments back as a shell event.
#include <memory>
#include <nlohmann/json.hpp>

#include "gtk/spustenie.h"

int main(int argc, char** argv) {
  using kvadrel::desktop::Asset;
  kvadrel::desktop::Pripojenie p;
  p.aktiva = [](std::string_view cesta) -> std::optional<Asset> {
    if (cesta == "/index.html")
      return Asset{"<!doctype html><title>spojenie</title><script>window.__skript = 1;</script><p>spojenie</p>",
                   "text/html; charset=utf-8", ""};
    return std::nullopt;
  };
  auto odber = std::make_shared<std::function<void(std::string)>>();
  p.nastavOdber = [odber](std::function<void(std::string)> f) { *odber = std::move(f); };
  p.prikaz = [odber](std::string_view prikaz, std::string_view argumenty) -> std::string {
    if (prikaz == "udalost") {
      (*odber)(std::string(argumenty));
      return "{}";
    }
    return nlohmann::json{{"prikaz", prikaz}, {"argumenty", nlohmann::json::parse(argumenty)}}.dump();
  };
  return kvadrel::desktop::spusti(argc, argv, std::move(p));
}
