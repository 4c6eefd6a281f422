/*
 * Renders the company directory view: the filter panel, a card with the role checkboxes and export
 * buttons, and a table whose body starts with its first rows. Rows come from s.adresarFiriem(),
 * capped at kRiadkovAdresara. riadkyAdresara serves any slice of that capped range, both for the
 * first rows sent with the page and for later requests. The data-spolu attribute tells the page
 * how many rows there are in all.
 */
#include "app/pohlady/pohlady.h"
#include "present/formatovanie.h"

namespace kvadrel::app {

namespace {

// Upper bound on the directory rows the page shows, however many companies there are.
constexpr std::size_t kRiadkovAdresara = 3000;
// Rows sent with the whole page: more than the tallest first screen; the page asks for the others
// as they come into view (`riadky_adresara`).
constexpr std::size_t kPrvychRiadkovAdresara = 40;

// A checkbox whose data-akcia names the action the page runs when it changes; the label text comes
// from the dictionary.
Html zaskrtavatko(Jazyk j, Html::Literal akcia, std::string_view kluc, bool zaskrtnute) {
  return "<label class=\"zaskrt\"><input type=\"checkbox\"" + Html::atribut("data-akcia", akcia.text) +
         (zaskrtnute ? Html(" checked") : Html()) + "> " + txt(j, kluc) + "</label>";
}

Html tlacidlo(Html::Literal akcia, const Html& popis) {
  return "<button type=\"button\" class=\"tl\"" + Html::atribut("data-akcia", akcia.text) + ">" + popis + "</button>";
}

// One table row; the name cell gets a small muted block with the second name line, the number of
// delivery places and the number of changes, but only when at least one of these is present.
Html riadokAdresara(Jazyk j, const Firma& f) {
  Html meno = "<b>" + Html::escapuj(f.nazov) + "</b>";
  Html pod;
  if (!f.nazov2.empty()) pod += "<div>" + Html::escapuj(f.nazov2) + "</div>";
  if (!f.prevadzky.empty())
    pod += "<div>" + txt(j, "a.prevadzky") + ": " + Html::cislo(static_cast<std::int64_t>(f.prevadzky.size())) + "</div>";
  if (f.zmeny > 0) pod += "<div>" + txt(j, "a.zmeny") + ": " + Html::cislo(static_cast<std::int64_t>(f.zmeny)) + "</div>";
  if (!pod.empty()) meno += "<div class=\"muted mala\">" + pod + "</div>";
  std::string role;
  // Each role is translated through "rola." plus its name, and the translations are joined with ",
  // ".
  for (const auto& x : f.role) role += (role.empty() ? "" : ", ") + preklad(j, "rola." + x);
  // Each cell names its column, so that narrow screens can show the rows as labelled cards.
  auto bunka = [&](std::string_view kluc, std::string_view trieda, const Html& obsah) {
    return "<td" + (trieda.empty() ? Html() : Html::atribut("class", trieda)) + Html::atribut("data-l", preklad(j, kluc)) + ">" +
           obsah + "</td>";
  };
  return "<tr><td>" + meno + "</td>" + bunka("a.ico", "mono", Html::escapuj(f.ico)) + bunka("a.dic", "mono", Html::escapuj(f.dic)) +
         bunka("a.icDph", "mono", Html::escapuj(f.icDph)) + bunka("a.ulica", "", Html::escapuj(f.ulica)) +
         bunka("a.psc", "", Html::escapuj(f.psc)) + bunka("a.mesto", "", Html::escapuj(f.mesto)) +
         bunka("a.telefon", "", Html::escapuj(f.telefon)) + bunka("a.email", "", Html::escapuj(f.email)) +
         bunka("a.pocet", "n", Html::cislo(static_cast<std::int64_t>(f.pocet))) +
         bunka("a.posledna", "datum", Html::escapuj(formatujDatum(j, f.posledna))) +
         bunka("a.obrat", "n", Html::escapuj(formatujSumu(j, f.obrat))) + bunka("a.rola", "", Html::escapuj(role)) + "</tr>";
}

}  // namespace

// Example: 5000 companies give 3000 rows, 12 give 12.
std::size_t pocetRiadkovAdresara(Stav& s) { return std::min(s.adresarFiriem().size(), kRiadkovAdresara); }

Html riadkyAdresara(Stav& s, std::size_t od, std::size_t do_) {
  const auto& firmy = s.adresarFiriem();
  Html r;
  // The end is clamped to the capped count, so asking for [40, 100) of 60 rows returns rows 40 to
  // 59, and a start past the end returns nothing.
  for (std::size_t i = od; i < std::min(do_, pocetRiadkovAdresara(s)); ++i) r += riadokAdresara(s.jazyk, firmy[i]);
  return r;
}

Html adresar(Stav& s) {
  const auto j = s.jazyk;
  const auto& firmy = s.adresarFiriem();
  // The heading shows the full number of companies, which can be more than the rows the table
  // holds.
  Html r = "<div class=\"rozlozenie\">" + panelFiltrov(s) + "<section class=\"hlavna adresar\"><div class=\"karta\"><h2>" +
           txt(j, "adresar") + " <span class=\"muted\">(" + Html::cislo(static_cast<std::int64_t>(firmy.size())) + ")</span></h2><p class=\"muted\">" +
           txt(j, "adresarPopis") + "</p><div class=\"adresar-volby\">" +
           zaskrtavatko(j, "adr-dodavatelia", "zahrnutDodavatelov", s.adresarRole.size() > 1) +
           zaskrtavatko(j, "adr-prijemcovia", "zahrnutPrijemcov", s.adresarPrijemcovia) + "</div><div class=\"adresar-tlacidla\">" +
           tlacidlo("adr-csv1250", txt(j, "exportCsv1250")) + tlacidlo("adr-csv", txt(j, "exportCsvUtf8")) +
           tlacidlo("adr-xlsx", txt(j, "exportXlsxAdr")) + tlacidlo("adr-mksoft", Html("MK Soft XML")) + "</div></div>";
  r += "<div class=\"karta tab-obal\"><table class=\"tabulka adresar-tabulka\"><thead><tr>";
  for (const auto* k : {"a.nazov", "a.ico", "a.dic", "a.icDph", "a.ulica", "a.psc", "a.mesto", "a.telefon", "a.email"})
    r += "<th>" + txt(j, k) + "</th>";
  // data-spolu carries the capped count, so the page knows when it has asked for every row.
  r += "<th class=\"n\">" + txt(j, "a.pocet") + "</th><th>" + txt(j, "a.posledna") + "</th><th class=\"n\">" + txt(j, "a.obrat") +
       "</th><th>" + txt(j, "a.rola") + "</th></tr></thead><tbody id=\"adr-telo\"" +
       Html::atribut("data-spolu", std::to_string(pocetRiadkovAdresara(s))) + ">";
  r += riadkyAdresara(s, 0, kPrvychRiadkovAdresara);
  return r + "</tbody></table></div></section></div>";
}

}  // namespace kvadrel::app
