/*
 * Turns an entry into the HTML the application shows. An entry with a document gets its paper page
 * beside a findings panel; an entry without one gets a card with a notice and its parsed XML tree.
 * Read errors of the form "kind:code[:detail]" become translated texts, and other codes have fixed
 * keys. samostatnyDokument wraps any body into a full page with the embedded stylesheet and a
 * content security policy that allows only inline styles and data images.
 */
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

namespace {
// A container's, pack's or envelope's error: "pdf:<code>[:<detail>]", "isdocx:<code>", "pohoda:<code>[:<detail>]"
// or "obalka:<code>[:<detail>]", worded by the key "<kind>.<code>" with the detail as {e}.
std::optional<std::string> textChybyKontajnera(Jazyk jazyk, std::string_view chyba) {
  // Example: "pdf:abc:def" gives key "pdf.abc" with e = "def". "isdocx:abc" has no second colon,
  // so find returns npos, the key takes the whole rest, and the detail is empty. An error without
  // one of these prefixes yields nullopt.
  for (const std::string_view druh : {"pdf:", "isdocx:", "pohoda:", "obalka:"}) {
    if (!chyba.starts_with(druh)) continue;
    const auto zvysok = chyba.substr(druh.size());
    const auto dvojbodka = zvysok.find(':');
    // The prefix loses its trailing colon before the dot is added.
    const auto kluc = std::string(druh.substr(0, druh.size() - 1)) + "." + std::string(zvysok.substr(0, dvojbodka));
    const std::string detail(dvojbodka == std::string_view::npos ? std::string_view() : zvysok.substr(dvojbodka + 1));
    return preklad(jazyk, kluc, {{"e", detail}});
  }
  return std::nullopt;
}
}  // namespace

std::string textChyby(Jazyk jazyk, const std::string& chyba) {
  // "prazdny" is matched exactly before the prefixes are tried. Any error that matches nothing is
  // returned unchanged.
  if (chyba == "prazdny") return preklad(jazyk, "prazdnySubor");
  if (auto t = textChybyKontajnera(jazyk, chyba)) return *t;
  if (chyba.starts_with("xml:")) return preklad(jazyk, "chybaXml", {{"e", chyba.substr(4)}});
  // substr(8) skips the eight characters of "neznamy:", just as substr(4) skips "xml:".
  if (chyba.starts_with("neznamy:")) return preklad(jazyk, "neznamyFormat", {{"koren", chyba.substr(8)}});
  return chyba;
}

std::string hlaskaStromu(Jazyk jazyk, const Zaznam& z) {
  // Container errors come first, so they are shown even when the text is empty. An "xml:" error is
  // always worded, but "neznamy:" only when no document was read. The empty result means the card
  // shows no notice.
  if (z.chyba)
    if (auto t = textChybyKontajnera(jazyk, *z.chyba)) return *t;
  if (z.xml.empty()) return preklad(jazyk, "prazdnySubor");
  if (z.chyba && (z.chyba->starts_with("xml:") || (!z.doklad && z.chyba->starts_with("neznamy:"))))
    return textChyby(jazyk, *z.chyba);
  return {};
}

Doklad dokladSPrilohami(const Zaznam& z) {
  // A copy with the container's files appended after the document's own attachments, so their
  // positions follow those attachments.
  Doklad d = *z.doklad;
  d.prilohy.insert(d.prilohy.end(), z.prilohy.begin(), z.prilohy.end());
  return d;
}

Html stranaZaznamu(Jazyk jazyk, const Zaznam& z) {
  // Without container files the entry's own document is passed and nothing is copied. Both
  // branches dereference doklad and zdroj, so callers pass only an entry that has both.
  return z.prilohy.empty() ? dokladNaHtml(jazyk, *z.doklad, *z.zdroj, z.upozornenia)
                           : dokladNaHtml(jazyk, dokladSPrilohami(z), *z.zdroj, z.upozornenia);
}

Html detailHtml(Jazyk jazyk, const Zaznam& z) {
  if (z.doklad)
    return "<div class=\"detail\">" + stranaZaznamu(jazyk, z) +
           "<aside class=\"bocny-panel karta\"><h3>" + Html::escapuj(preklad(jazyk, "kontrola")) + "</h3>" +
           zoznamKontrol(jazyk, z.upozornenia, kKontrolVPaneli) + "</aside></div>";
  return stromSHlaskou(jazyk, z);
}

Html stromSHlaskou(Jazyk jazyk, const Zaznam& z) {
  Html r("<div class=\"karta\">");
  if (const auto hlaska = hlaskaStromu(jazyk, z); !hlaska.empty()) r += "<p class=\"hlaska\">" + Html::escapuj(hlaska) + "</p>";
  if (!z.xml.empty()) {
    // If the text does not parse, the variant holds no tree and the card keeps only its notice.
    auto vysledok = parsujXml(z.xml.text());
    if (auto* strom = std::get_if<std::shared_ptr<XmlStrom>>(&vysledok)) r += xmlStrom(jazyk, (*strom)->koren());
  }
  return r + "</div>";
}

std::string samostatnyDokument(Jazyk jazyk, const Html& telo, std::string_view titul, const std::optional<std::string>& tema) {
  std::string r = "<!DOCTYPE html>\n<html lang=\"" + std::string(kodJazyka(jazyk)) + "\"";
  // Any other theme value adds no data-theme attribute.
  if (tema && (*tema == "dark" || *tema == "light")) r += " data-theme=\"" + *tema + "\"";
  // With default-src 'none' the page loads no scripts or external resources. The title is escaped
  // because it is plain text.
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
