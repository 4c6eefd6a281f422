#include "app/detail.h"

#include "present/formatovanie.h"
#include "present/slovnik.h"
#include "present/stranka.h"
#include "present/xmlpohlady.h"
#include "reader/xml.h"

namespace kvadrel {
namespace zdroje {
std::string_view stylKvadrel();
}

namespace app {

std::string_view stylesheet() { return zdroje::stylKvadrel(); }

std::optional<std::string> hlaskaKontajnera(std::string_view chyba) {
  for (const std::string_view druh : {"pdf:", "isdocx:"}) {
    if (!chyba.starts_with(druh)) continue;
    const auto zvysok = chyba.substr(druh.size());
    const auto dvojbodka = zvysok.find(':');
    const std::string kluc = std::string(druh.substr(0, druh.size() - 1)) + "." + std::string(zvysok.substr(0, dvojbodka));
    const std::string detail(dvojbodka == std::string_view::npos ? std::string_view() : zvysok.substr(dvojbodka + 1));
    return preklad(kluc, {{"e", detail}});
  }
  return std::nullopt;
}

std::string hlaskaStromu(const Zaznam& z) {
  if (z.chyba)
    if (auto h = hlaskaKontajnera(*z.chyba)) return *h;
  const bool maText = z.xml && !z.xml->empty();
  if (!maText) return preklad("prazdnySubor");
  if (z.chyba && z.chyba->starts_with("xml:")) return preklad("chybaXml", {{"e", z.chyba->substr(4)}});
  if (!z.doklad) {
    if (z.chyba && z.chyba->starts_with("neznamy:")) return preklad("neznamyFormat", {{"koren", z.chyba->substr(8)}});
  }
  return {};
}

std::string detailHtml(const Zaznam& z) {
  std::string r;
  if (z.doklad) {
    // The container's files (the PDF around a hybrid invoice, an ISDOCX's files) follow the XML's own.
    std::optional<Doklad> sPrilohami;
    if (!z.prilohy.empty()) {
      sPrilohami = *z.doklad;
      sPrilohami->prilohy.insert(sPrilohami->prilohy.end(), z.prilohy.begin(), z.prilohy.end());
    }
    r += "<div class=\"detail\">" + dokladNaHtml(sPrilohami ? *sPrilohami : *z.doklad, *z.zdroj, z.upozornenia);
    r += "<aside class=\"bocny-panel karta\"><h3>" + escapujHtml(preklad("kontrola")) + "</h3>" +
         zoznamKontrol(z.upozornenia) + "</aside></div>";
    return r;
  }
  r += "<div class=\"karta\">";
  if (const auto hlaska = hlaskaStromu(z); !hlaska.empty()) r += "<p class=\"hlaska\">" + escapujHtml(hlaska) + "</p>";
  if (z.xml && !z.xml->empty()) {
    auto vysledok = parsujXml(*z.xml);
    if (auto* strom = std::get_if<std::shared_ptr<XmlStrom>>(&vysledok)) r += xmlStrom((*strom)->koren());
  }
  return r + "</div>";
}

std::string samostatnyDokument(std::string_view telo, std::string_view titul, const std::optional<std::string>& tema) {
  std::string r = "<!DOCTYPE html>\n<html lang=\"" + std::string(aktualnyJazyk()) + "\"";
  if (tema && (*tema == "dark" || *tema == "light")) r += " data-theme=\"" + *tema + "\"";
  r += "><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\">"
       "<title>" + escapujHtml(titul) + "</title><style>";
  r += stylesheet();
  r += "</style></head><body><main class=\"obsah\">";
  r += telo;
  return r + "</main></body></html>\n";
}

}  // namespace app
}  // namespace kvadrel
