/*
 * Renders the overview: three cards by year, month and company, each a table of group rows with a
 * count and totals. Groups come from s.skupiny for the grouping name. pocetRiadkovPrehladu caps
 * how many rows a card shows, and riadkyPrehladu serves any slice of them, first for the 40 rows
 * sent with the page and later for the rest.
 */
#include "app/pohlady/pohlady.h"
#include "present/formatovanie.h"

namespace kvadrel::app {

namespace {

// The totals a group row shows: its EUR bucket when it has one, else its first currency.
const std::pair<std::string, SuctyMeny>* suctyRiadku(const Sucty& sucty) {
  // EUR wins wherever it sits; otherwise the first bucket is used, and with no buckets the three
  // total cells stay empty.
  for (const auto& x : sucty)
    if (x.first == "EUR") return &x;
  return sucty.empty() ? nullptr : &sucty.front();
}

// A card's table body carries its first rows and how many it shows; the page asks for the others as
// they come into view (`riadky_prehladu`).
constexpr std::size_t kPrvychRiadkovPrehladu = 40;

Html riadokPrehladu(Jazyk j, std::string_view podla, const Skupina& g) {
  const bool firmy = podla == "firma";
  // Month rows show the month's name made from its key; the other groupings show the group's own
  // name.
  const auto nazov = podla == "mesiac" ? nazovMesiaca(j, g.kluc) : g.nazov;
  // Clicking a row sends "podla:kluc", such as "rok:2024", to the page's prehlad-filter action.
  Html r = "<tr class=\"klikatelny\" data-akcia=\"prehlad-filter\"" + Html::atribut("data-hodnota", std::string(podla) + ":" + g.kluc) +
           "><td>" + Html::escapuj(nazov) + "</td><td class=\"n\">" + Html::cislo(static_cast<std::int64_t>(g.polozky.size())) + "</td>";
  if (const auto* m = suctyRiadku(g.sucty)) {
    r += "<td class=\"n bez-dph\">" + Html::escapuj(formatujSumu(j, m->second.bezDph, m->first)) + "</td><td class=\"n dph\">" +
         Html::escapuj(formatujSumu(j, m->second.dph, m->first)) + "</td><td class=\"n tucne\">" +
         Html::escapuj(formatujSumu(j, m->second.sDph, m->first)) + "</td>";
  } else {
    r += "<td class=\"n bez-dph\"></td><td class=\"n dph\"></td><td class=\"n\"></td>";
  }
  if (firmy) r += "<td class=\"posledna\">" + Html::escapuj(formatujDatum(j, g.posledna)) + "</td>";
  return r + "</tr>";
}

Html karta(Stav& s, std::string_view titul, std::string_view podla) {
  const auto j = s.jazyk;
  const bool firmy = podla == "firma";
  // The first header cell names the counterparty only on the company card, and only that card gets
  // the last-date column.
  Html r = "<div class=\"karta prehlad-karta\"><h3>" + txt(j, titul) + "</h3><div class=\"tab-obal\"><table class=\"tabulka\"><thead><tr><th>" +
           (firmy ? txt(j, s.popisProtistrany()) : Html()) + "</th><th class=\"n\">" + txt(j, "pocet") + "</th><th class=\"n bez-dph\">" +
           txt(j, "st.bezDph") + "</th><th class=\"n dph\">" + txt(j, "st.dph") + "</th><th class=\"n\">" + txt(j, "st.sDph") + "</th>" +
           (firmy ? "<th class=\"posledna\">" + txt(j, "posledna") + "</th>" : Html()) + "</tr></thead><tbody" +
           Html::atribut("id", "preh-" + std::string(podla)) + Html::atribut("data-podla", std::string(podla)) +
           Html::atribut("data-spolu", std::to_string(pocetRiadkovPrehladu(s, podla))) + ">";
  return r + riadkyPrehladu(s, podla, 0, kPrvychRiadkovPrehladu) + "</tbody></table></div></div>";
}

}  // namespace

bool jeZoskupeniePrehladu(std::string_view podla) { return podla == "rok" || podla == "mesiac" || podla == "firma"; }

std::size_t pocetRiadkovPrehladu(Stav& s, std::string_view podla) {
  // Companies are capped at 300 rows, years and months at 400.
  return std::min(s.skupiny(podla).size(), podla == "firma" ? std::size_t{300} : std::size_t{400});
}

Html riadkyPrehladu(Stav& s, std::string_view podla, std::size_t od, std::size_t do_) {
  const auto& skupiny = s.skupiny(podla);
  Html r;
  // The end is clamped to that cap, so a slice beyond it comes back empty.
  for (std::size_t i = od; i < std::min(do_, pocetRiadkovPrehladu(s, podla)); ++i) r += riadokPrehladu(s.jazyk, podla, skupiny[i]);
  return r;
}

Html prehlad(Stav& s) {
  return "<div class=\"rozlozenie siroke\">" + panelFiltrov(s) + "<section class=\"hlavna prehlad\">" + karta(s, "poRokoch", "rok") +
         karta(s, "poMesiacoch", "mesiac") + karta(s, "poFirmach", "firma") + "</section></div>";
}

}  // namespace kvadrel::app
