#include "app/pohlady/pohlady.h"
#include "present/formatovanie.h"

namespace kvadrel::app {

namespace {

// The totals a group row shows: its EUR bucket when it has one, else its first currency.
const std::pair<std::string, SuctyMeny>* suctyRiadku(const Sucty& sucty) {
  for (const auto& x : sucty)
    if (x.first == "EUR") return &x;
  return sucty.empty() ? nullptr : &sucty.front();
}

Html karta(Stav& s, std::string_view titul, std::string_view podla, std::size_t najviac) {
  const auto j = s.jazyk;
  const bool firmy = podla == "firma";
  const auto& skupiny = s.skupiny(podla);
  Html r = "<div class=\"karta prehlad-karta\"><h3>" + txt(j, titul) + "</h3><div class=\"tab-obal\"><table class=\"tabulka\"><thead><tr><th>" +
           (firmy ? txt(j, s.popisProtistrany()) : Html()) + "</th><th class=\"n\">" + txt(j, "pocet") + "</th><th class=\"n\">" +
           txt(j, "st.bezDph") + "</th><th class=\"n\">" + txt(j, "st.dph") + "</th><th class=\"n\">" + txt(j, "st.sDph") + "</th>" +
           (firmy ? "<th>" + txt(j, "posledna") + "</th>" : Html()) + "</tr></thead><tbody>";
  for (std::size_t i = 0; i < skupiny.size() && i < najviac; ++i) {
    const auto& g = skupiny[i];
    const auto nazov = podla == "mesiac" ? nazovMesiaca(j, g.kluc) : g.nazov;
    r += "<tr class=\"klikatelny\" data-akcia=\"prehlad-filter\"" + Html::atribut("data-hodnota", std::string(podla) + ":" + g.kluc) +
         "><td>" + Html::escapuj(nazov) + "</td><td class=\"n\">" + Html::cislo(static_cast<std::int64_t>(g.polozky.size())) + "</td>";
    if (const auto* m = suctyRiadku(g.sucty)) {
      r += "<td class=\"n\">" + Html::escapuj(formatujSumu(j, m->second.bezDph, m->first)) + "</td><td class=\"n\">" +
           Html::escapuj(formatujSumu(j, m->second.dph, m->first)) + "</td><td class=\"n tucne\">" +
           Html::escapuj(formatujSumu(j, m->second.sDph, m->first)) + "</td>";
    } else {
      r += "<td class=\"n\"></td><td class=\"n\"></td><td class=\"n\"></td>";
    }
    if (firmy) r += "<td>" + Html::escapuj(formatujDatum(j, g.posledna)) + "</td>";
    r += "</tr>";
  }
  return r + "</tbody></table></div></div>";
}

}  // namespace

Html prehlad(Stav& s) {
  return "<div class=\"rozlozenie\">" + panelFiltrov(s) + "<section class=\"hlavna prehlad\">" + karta(s, "poRokoch", "rok", 400) +
         karta(s, "poMesiacoch", "mesiac", 400) + karta(s, "poFirmach", "firma", 300) + "</section></div>";
}

}  // namespace kvadrel::app
