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

std::string textChyby(Jazyk jazyk, const std::string& chyba) {
  if (chyba == "prazdny") return preklad(jazyk, "prazdnySubor");
  if (chyba.starts_with("xml:")) return preklad(jazyk, "chybaXml", {{"e", chyba.substr(4)}});
  if (chyba.starts_with("neznamy:")) return preklad(jazyk, "neznamyFormat", {{"koren", chyba.substr(8)}});
  return chyba;
}

std::string hlaskaStromu(Jazyk jazyk, const Zaznam& z) {
  if (!z.xml || z.xml->empty()) return preklad(jazyk, "prazdnySubor");
  if (z.chyba && (z.chyba->starts_with("xml:") || (!z.doklad && z.chyba->starts_with("neznamy:"))))
    return textChyby(jazyk, *z.chyba);
  return {};
}

Html detailHtml(Jazyk jazyk, const Zaznam& z) {
  if (z.doklad)
    return "<div class=\"detail\">" + dokladNaHtml(jazyk, *z.doklad, *z.zdroj, z.upozornenia) +
           "<aside class=\"bocny-panel karta\"><h3>" + Html::escapuj(preklad(jazyk, "kontrola")) + "</h3>" +
           zoznamKontrol(jazyk, z.upozornenia) + "</aside></div>";
  return stromSHlaskou(jazyk, z);
}

Html stromSHlaskou(Jazyk jazyk, const Zaznam& z) {
  Html r("<div class=\"karta\">");
  if (const auto hlaska = hlaskaStromu(jazyk, z); !hlaska.empty()) r += "<p class=\"hlaska\">" + Html::escapuj(hlaska) + "</p>";
  if (z.xml && !z.xml->empty()) {
    auto vysledok = parsujXml(*z.xml);
    if (auto* strom = std::get_if<std::shared_ptr<XmlStrom>>(&vysledok)) r += xmlStrom(jazyk, (*strom)->koren());
  }
  return r + "</div>";
}

std::string samostatnyDokument(Jazyk jazyk, const Html& telo, std::string_view titul, const std::optional<std::string>& tema) {
  std::string r = "<!DOCTYPE html>\n<html lang=\"" + std::string(kodJazyka(jazyk)) + "\"";
  if (tema && (*tema == "dark" || *tema == "light")) r += " data-theme=\"" + *tema + "\"";
  r += "><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\">"
       "<title>" + escapujHtml(titul) + "</title><style>";
  r += stylesheet();
  r += "</style></head><body><main class=\"obsah\">";
  r += telo.text();
  return r + "</main></body></html>\n";
}

}  // namespace app
}  // namespace kvadrel
