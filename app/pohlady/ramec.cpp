/*
 * Builds the HTML of the page frame: the top bar, the start screen, the load progress, the footer,
 * the modal shell and the about panel. `celaStranka` joins these with the current view into the
 * whole page. Every function reads the shared `Stav` (language, collection, view, loading
 * progress, theme) and returns `Html`. Visible text goes through `txt`, which escapes a
 * translation, and attribute values go through `Html::atribut`. Buttons carry a `data-akcia`, and
 * sometimes a `data-hodnota`, naming the action the page sends back.
 */
#include "app/pohlady/pohlady.h"
#include "app/relacia.h"
#include "present/formatovanie.h"

namespace kvadrel::app {

namespace {

// The product icon: a sheet in the accent colour with three white lines and a green circle.
const Html kIkonaDokladu = Html::doveryhodne(
    "<svg class=\"ikona-doklad\" viewBox=\"0 0 32 32\" width=\"24\" height=\"24\" aria-hidden=\"true\">"
    "<path d=\"M7 3h13l6 6v20H7z\" fill=\"var(--acc)\"/><path d=\"M11 13h11M11 18h11M11 23h7\" stroke=\"#fff\" stroke-width=\"2\"/>"
    "<circle cx=\"24\" cy=\"25\" r=\"5\" fill=\"var(--ok)\"/></svg>");
// Info icon for the about button.
const Html kIkonaInfo = Html::doveryhodne(
    "<svg viewBox=\"0 0 24 24\" width=\"18\" height=\"18\" aria-hidden=\"true\"><circle cx=\"12\" cy=\"12\" r=\"10\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\"/><path d=\"M12 11v6M12 7v.5\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\"/></svg>");
// Drawn on the theme button while the dark theme is on, next to the `temaSvetla` label. The moon
// below is drawn otherwise.
const Html kIkonaSlnko = Html::doveryhodne(
    "<svg viewBox=\"0 0 24 24\" width=\"18\" height=\"18\" aria-hidden=\"true\"><circle cx=\"12\" cy=\"12\" r=\"4.5\" "
    "fill=\"currentColor\"/><path d=\"M12 1.5v3M12 19.5v3M1.5 12h3M19.5 12h3M4.6 4.6l2.1 2.1M17.3 17.3l2.1 2.1M4.6 19.4l2.1-2.1M17.3 6.7l2.1-2.1\" "
    "stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\"/></svg>");
const Html kIkonaMesiac = Html::doveryhodne(
    "<svg viewBox=\"0 0 24 24\" width=\"18\" height=\"18\" aria-hidden=\"true\"><path d=\"M20 14.5A8.5 8.5 0 0 1 9.5 4 "
    "8.5 8.5 0 1 0 20 14.5z\" fill=\"currentColor\"/></svg>");

// The label is the translation of `kluc`, and `akcia` becomes the button's `data-akcia`. `trieda`
// defaults to "tl"; the start screen passes "tl hlavne" instead.
Html tlacidlo(Jazyk jazyk, Html::Literal akcia, std::string_view kluc, Html::Literal trieda = "tl") {
  return "<button type=\"button\"" + Html::atribut("class", trieda.text) + Html::atribut("data-akcia", akcia.text) + ">" +
         txt(jazyk, kluc) + "</button>";
}

// An explicit choice in `s.tema` wins, and any value other than "dark" means light. Only when no
// choice is set does `tmavySystem` decide.
bool tmava(const Stav& s) { return s.tema ? *s.tema == "dark" : s.tmavySystem; }

// The host part of a web address ("https://www.example.sk/x" -> "www.example.sk").
std::string_view domena(std::string_view adresa) {
  // Without "://" the text is used from its start. The host ends at the first '/', '?' or '#'. If
  // none occurs, `find_first_of` gives npos and `substr` keeps the rest.
  if (const auto p = adresa.find("://"); p != std::string_view::npos) adresa.remove_prefix(p + 3);
  return adresa.substr(0, adresa.find_first_of("/?#"));
}

// The link to the product's web page: `odTesmer` followed by the maker's web domain.
Html odkazWebu(const Stav& s, const NastaveniaRelacie& n) {
  // When the address is empty, the link has no href and `domena` yields empty text, so only the
  // `odTesmer` text shows.
  const auto& adresa = adresaWebu(s, n);
  Html a("<a class=\"odkaz-web\" data-akcia=\"web\" target=\"_blank\" rel=\"noopener noreferrer\"");
  if (!adresa.empty()) a += Html::atribut("href", adresa);
  return a + ">" + txt(s.jazyk, "odTesmer") + Html::escapuj(domena(adresa)) + "</a>";
}

}  // namespace

Html txt(Jazyk jazyk, std::string_view kluc, const Parametre& param) { return Html::escapuj(preklad(jazyk, kluc, param)); }

// English pages use `webEn`, every other language `webSk`. The result refers into `n`, so `n` must
// outlive its use.
const std::string& adresaWebu(const Stav& s, const NastaveniaRelacie& n) { return s.jazyk == Jazyk::en ? n.webEn : n.webSk; }

Html lista(Stav& s) {
  const auto j = s.jazyk;
  Html r = "<header class=\"lista\"><div class=\"lista-vlavo\"><button type=\"button\" class=\"logo\" data-akcia=\"domov\">" +
           kIkonaDokladu + "<span>" + txt(j, "appNazov") + "</span></button>";
  // Tabs appear only when the collection holds more than one entry.
  if (s.zbierka.size() > 1) {
    r += "<nav class=\"karty\">";
    for (const auto* p : {"zoznam", "prehlad", "adresar"}) {
      // A detail opened from the list (`predosly` == "zoznam") keeps the list tab marked. A detail
      // reached from another view leaves every tab unmarked.
      const bool aktivna = s.pohlad == p || (std::string_view(p) == "zoznam" && s.pohlad == "detail" && s.predosly == "zoznam");
      r += "<button type=\"button\"" + Html::atribut("class", aktivna ? "karta-tl aktivna" : "karta-tl") +
           " data-akcia=\"pohlad\"" + Html::atribut("data-hodnota", p) + ">" + txt(j, p) + "</button>";
    }
    r += "</nav>";
  }
  r += "</div><div class=\"lista-vpravo\">" + tlacidlo(j, "otvor-subory", "otvorSubory") +
       tlacidlo(j, "otvor-priecinok", "otvorPriecinok");
  // The clear button is offered only when something is loaded.
  if (!s.zbierka.empty()) r += tlacidlo(j, "vymazat", "vymazat");
  r += "<button type=\"button\" class=\"tl ikonove\" data-akcia=\"o-programe\"" +
       Html::atribut("title", preklad(j, "oProgrameNadpis")) + Html::atribut("aria-label", preklad(j, "oProgrameNadpis")) + ">" +
       kIkonaInfo + "</button>";
  // Shows the language the button switches to: "EN" on a Slovak page, "SK" otherwise.
  r += "<button type=\"button\" class=\"tl\" data-akcia=\"jazyk\"" + Html::atribut("title", preklad(j, "jazyk")) + ">" +
       (j == Jazyk::sk ? Html("EN") : Html("SK")) + "</button>";
  const bool t = tmava(s);
  r += "<button type=\"button\" class=\"tl\" data-akcia=\"tema\"" + Html::atribut("title", preklad(j, "tema")) + ">" +
       (t ? kIkonaSlnko : kIkonaMesiac) + "<span class=\"slovo\">" + txt(j, t ? "temaSvetla" : "temaTmava") + "</span></button>";
  return r + "</div></header>";
}

Html uvod(Stav& s) {
  const auto j = s.jazyk;
  return "<section class=\"uvod\"><div id=\"drop\" class=\"drop\">" + kIkonaDokladu + "<h1>" + txt(j, "appNazov") +
         "</h1><p>" + txt(j, "pretiahni") + "</p><div class=\"uvod-tlacidla\">" +
         tlacidlo(j, "otvor-subory", "otvorSubory", "tl hlavne") + tlacidlo(j, "otvor-priecinok", "otvorPriecinok", "tl hlavne") +
         tlacidlo(j, "ukazka", "nacitajVzorku") + "</div></div><p class=\"muted podporovane\">" + txt(j, "podporovane") +
         "</p><p class=\"odznak\">" + txt(j, "sukromie") + "</p></section>";
}

Html pruhPriebehu(std::size_t n, std::size_t spolu) {
  // When `spolu` is zero the ratio is 0, which avoids dividing by zero. The width is rounded to
  // tenths of a percent: for n=1, spolu=3, 333.8 truncates to 333, giving "33.3%"; for n=2,
  // spolu=3, 667.2 gives "66.7%".
  const double podiel = spolu ? static_cast<double>(n) / static_cast<double>(spolu) : 0.0;
  const auto promile = static_cast<std::int64_t>(podiel * 1000 + 0.5);
  return "<div class=\"pruh\"><span style=\"width:" + Html::cislo(promile / 10) + "." + Html::cislo(promile % 10) +
         "%\"></span></div>";
}

Html priebeh(const Stav& s) {
  // With no load running, the text and bar are drawn from a default `Nacitavanie`.
  const auto p = s.nacitavanie.value_or(Nacitavanie{});
  return "<div id=\"priebeh\" class=\"priebeh\" role=\"status\"><div class=\"priebeh-text\">" +
         txt(s.jazyk, "naciatavam", {{"n", static_cast<double>(p.n)}, {"spolu", static_cast<double>(p.spolu)}}) + "</div>" +
         pruhPriebehu(p.n, p.spolu) + "</div>";
}

Html pata(const Stav& s, const NastaveniaRelacie& n) {
  return "<footer class=\"pata\">" + txt(s.jazyk, "verziaProgramu") + " " + Html::escapuj(kVerzia) + " · " + odkazWebu(s, n) +
         "</footer>";
}

Html dialog(Jazyk jazyk, const Html& obsah, std::string_view trieda) {
  // The panel class is "modal-panel", plus `trieda` when it is given. The close button's tooltip
  // and accessible label share one translation.
  return "<div id=\"modal\" class=\"modal\"><div" + Html::atribut("class", trieda.empty() ? "modal-panel" : "modal-panel " + std::string(trieda)) +
         " role=\"dialog\" aria-modal=\"true\"><button type=\"button\" class=\"modal-zavri\" data-akcia=\"modal-zavri\"" +
         Html::atribut("aria-label", preklad(jazyk, "zavriet")) + Html::atribut("title", preklad(jazyk, "zavriet")) +
         ">×</button>" + obsah + "</div></div>";
}

Html oPrograme(const Stav& s, const NastaveniaRelacie& n) {
  const auto j = s.jazyk;
  return Html("<div class=\"o-programe\"><h2>") + txt(j, "appNazov") + " <span class=\"muted mala\">" + Html::escapuj(kVerzia) +
                       "</span></h2><p>" + txt(j, "oProgrameText") + "</p><p class=\"muted\">" + txt(j, "podporovane") +
                       "</p><p class=\"odznak\">" + txt(j, "sukromie") + "</p><p>" + txt(j, "oProgrameSiet") +
                       "</p><p class=\"muted mala\">" + txt(j, "oProgramePisma") + "</p><p>" + odkazWebu(s, n) + "</p></div>";
}

Html celaStranka(Stav& s, const NastaveniaRelacie& n) {
  Html r = lista(s);
  // With an empty collection, the progress replaces the start screen while a load runs, inside the
  // same "uvod" section.
  if (s.zbierka.empty()) {
    r += "<main class=\"obsah\">" + (s.nacitavanie ? "<section class=\"uvod\">" + priebeh(s) + "</section>" : uvod(s)) + "</main>";
  } else {
    if (s.nacitavanie) r += priebeh(s);
    Html hlavna;
    // Any view name other than detail, prehlad or adresar falls back to the list.
    if (s.pohlad == "detail") hlavna = detail(s);
    else if (s.pohlad == "prehlad") hlavna = prehlad(s);
    else if (s.pohlad == "adresar") hlavna = adresar(s);
    else hlavna = zoznam(s);
    r += "<main class=\"obsah\">" + hlavna + "</main>";
  }
  return r + pata(s, n);
}

}  // namespace kvadrel::app
