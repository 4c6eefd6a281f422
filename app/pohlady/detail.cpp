/*
 * Renders the detail view of one entry: a bar with the back and previous/next buttons and the
 * tabs, the main area of the chosen tab, and a side panel. The entry comes from s.detailId and its
 * position from the shown list, so stepping between entries follows the current filter and sort.
 * s.detailTab picks both the highlighted tab button and what hlavnaCast shows, and the side panel
 * drops its checks card while the checks tab is open. Every card row is a label/value pair built
 * by riadokKarty.
 */
#include <algorithm>

#include "app/detail.h"
#include "app/pohlady/pohlady.h"
#include "present/formatovanie.h"
#include "present/stranka.h"
#include "present/xmlpohlady.h"
#include "reader/operacie.h"
#include "reader/xml.h"

namespace kvadrel::app {

namespace {

bool maXml(const Zaznam& z) { return !z.xml.empty(); }

// A tab button marked active when s.detailTab equals hodnota; navyse is appended after the label,
// as with the error count badge on the checks tab.
Html tab(const Stav& s, std::string_view hodnota, std::string_view kluc, const Html& navyse = {}) {
  const bool aktivna = s.detailTab == hodnota;
  return "<button type=\"button\"" + Html::atribut("class", aktivna ? "karta-tl aktivna" : "karta-tl") +
         " data-akcia=\"detail-tab\"" + Html::atribut("data-hodnota", hodnota) + ">" + txt(s.jazyk, kluc) + navyse + "</button>";
}

// A label/value row; the value always has class "v", with any extra classes after it.
Html riadokKarty(const Html& popis, const Html& hodnota, std::string_view trieda = {}) {
  return "<div class=\"kv\"><span class=\"k\">" + popis + "</span><span" +
         Html::atribut("class", trieda.empty() ? std::string("v") : "v " + std::string(trieda)) + ">" + hodnota + "</span></div>";
}

// "2026-12-01T10:15:30+01:00" as the language's date followed by the time as written; anything
// else as it stands.
std::string formatujCasObalky(Jazyk j, const std::string& cas) {
  // Needs at least a date, a 'T' and the hours and minutes; a bare "2026-12-01" comes back
  // unchanged.
  if (cas.size() < 16 || cas[10] != 'T') return cas;
  return formatujDatum(j, cas.substr(0, 10)) + " " + cas.substr(11);
}

// The Peppol envelope's header in the file card: participants with their schemes, document type,
// process, creation time, message id and the sender's country.
Html riadkyObalky(Jazyk j, const ObalkaSbdh& o) {
  Html r = riadokKarty(txt(j, "extra.obalka"), Html("Peppol SBDH"));
  // A participant row appears only when its id is present; the scheme, when there is one, follows
  // in muted text.
  auto ucastnik = [&](std::string_view kluc, const Text& id, const Text& schema) {
    if (!id) return;
    Html hodnota = Html::escapuj(*id);
    if (schema) hodnota += " <span class=\"muted\">" + Html::escapuj(*schema) + "</span>";
    r += riadokKarty(txt(j, kluc), hodnota, "mono mala zlom");
  };
  ucastnik("sbdh.odosielatel", o.odosielatel, o.odosielatelSchema);
  ucastnik("sbdh.prijemca", o.prijemca, o.prijemcaSchema);
  if (o.typDokumentu) r += riadokKarty(txt(j, "sbdh.typDokumentu"), Html::escapuj(*o.typDokumentu), "mono mala zlom");
  if (o.proces) r += riadokKarty(txt(j, "sbdh.proces"), Html::escapuj(*o.proces), "mono mala zlom");
  if (o.vytvorena) r += riadokKarty(txt(j, "sbdh.vytvorena"), Html::escapuj(formatujCasObalky(j, *o.vytvorena)));
  if (o.idSpravy) r += riadokKarty(txt(j, "sbdh.idSpravy"), Html::escapuj(*o.idSpravy), "mono mala zlom");
  // The country name comes from nazovKrajiny in the page's language, falling back to the code as
  // given.
  if (o.krajina) r += riadokKarty(txt(j, "sbdh.krajina"), Html::escapuj(nazovKrajiny(o.krajina, kodJazyka(j)).value_or(*o.krajina)));
  return r;
}

// The checks tab: the document checks, then the second level under its own heading with the
// control that turns it on for the session.
Html kontrolyZaznamu(const Stav& s, const Zaznam& z) {
  const auto j = s.jazyk;
  std::vector<Upozornenie> zakladne, pravidla;
  // Checks without a rule set are the document's own checks; those with one belong to the second
  // level.
  for (const auto& u : z.upozornenia) (u.sada.empty() ? zakladne : pravidla).push_back(u);
  Html r = "<div class=\"karta\">" + zoznamKontrol(j, zakladne) + "</div>";
  r += "<section class=\"karta pravidla\" aria-labelledby=\"pravidla-nadpis\"><h3 id=\"pravidla-nadpis\">" +
       txt(j, "pravidla.nadpis") + "</h3>" + ovladacPravidiel(s);
  // Three cases: the entry was checked against a rule set (pass or fail, then its rule findings),
  // the session has a rule set but this entry was not checked with it, or the second level is off.
  if (z.pravidla != SadaPravidiel::ziadna) {
    const auto sada = std::string("pravidla.") + nazovSady(z.pravidla);
    // prechadzaPravidlami is given all of the entry's checks, not only the rule findings.
    const bool prechadza = prechadzaPravidlami(z.upozornenia);
    r += "<p" + Html::atribut("class", prechadza ? "stav ok" : "stav chyba") + ">" +
         txt(j, prechadza ? "pravidla.prechadza" : "pravidla.neprechadza", {{"sada", preklad(j, sada)}}) + "</p>";
    if (!pravidla.empty()) r += zoznamKontrol(j, pravidla);
  } else if (s.pravidla != SadaPravidiel::ziadna) {
    r += "<p class=\"hlaska\">" + txt(j, "pravidla.nehodnotene") + "</p>";
  } else {
    r += "<p class=\"hlaska\">" + txt(j, "pravidla.vypnute") + "</p>";
  }
  return r + "</section>";
}

// The document tab needs a document; without one, and for any other tab name, the XML tree is
// shown.
Html hlavnaCast(const Stav& s, const Zaznam& z) {
  const auto j = s.jazyk;
  if (s.detailTab == "doklad" && z.doklad)
    return stranaZaznamu(j, z);
  if (s.detailTab == "kontrola") return kontrolyZaznamu(s, z);
  if (s.detailTab == "surove")
    return "<div class=\"karta\">" + (maXml(z) ? xmlSurove(z.xml.text()) : "<p class=\"hlaska\">" + txt(j, "prazdnySubor") + "</p>") +
           "</div>";
  return stromSHlaskou(j, z);
}

Html bocnyPanel(const Stav& s, const Zaznam& z) {
  const auto j = s.jazyk;
  Html r("<aside class=\"bocny-panel\">");
  // The checks card is left out while the checks tab is open, so the checks are not shown twice;
  // kKontrolVPaneli is passed on to zoznamKontrol.
  if (s.detailTab != "kontrola") {
    r += "<div class=\"karta\"><h3>" + txt(j, "kontrola") + "</h3>" + zoznamKontrol(j, z.upozornenia, kKontrolVPaneli) + "</div>";
  }
  if (z.zaloha) {
    const auto& zal = *z.zaloha;
    auto integrita = [&](const std::string& hodnota) {
      // Only the value "ok" gets the ok class and every other value is marked as an error; the
      // text comes from "zaloha.integrita." plus the value.
      return std::pair(txt(j, "zaloha.integrita." + hodnota), hodnota == "ok" ? "ok" : "chyba");
    };
    r += "<div class=\"karta\"><h3>" + txt(j, "zaloha.nadpis") + "</h3>";
    if (zal.smer) r += riadokKarty(txt(j, "f.smer"), txt(j, *zal.smer == "prijate" ? "zaloha.prijata" : "zaloha.odoslana"));
    if (zal.stav) {
      const auto kluc = "zaloha.stav." + *zal.stav;
      // A status without a dictionary entry is shown as it stands.
      r += riadokKarty(txt(j, "zaloha.stavPostara"), Html::escapuj(textSlovnika(kluc, j) ? preklad(j, kluc) : *zal.stav));
    }
    const auto [xmlText, xmlTrieda] = integrita(zal.integrita);
    r += riadokKarty(txt(j, "f.integrita"), xmlText, xmlTrieda);
    if (zal.pdf) {
      const auto [pdfText, pdfTrieda] = integrita(zal.pdf->integrita);
      r += riadokKarty(Html("PDF"), pdfText, pdfTrieda);
    }
    if (zal.sha256) r += riadokKarty(Html("SHA-256"), Html::escapuj(*zal.sha256), "mono mala zlom");
    r += "</div>";
  }
  r += "<div class=\"karta\"><h3>" + txt(j, "subor") + "</h3>";
  // z.zdroj must be set, as it is dereferenced here and below without a check; the relative path
  // is preferred over the bare name.
  r += riadokKarty(txt(j, "subor"), Html::escapuj(z.zdroj->relativna.value_or(z.zdroj->nazov)), "zlom");
  if (z.doklad) {
    const auto& d = *z.doklad;
    r += riadokKarty(txt(j, "format"), Html::escapuj(nazovFormatu(d)));
    if (d.profil) r += riadokKarty(txt(j, "profil"), Html::escapuj(*d.profil), "mono mala zlom");
    if (d.proces) r += riadokKarty(txt(j, "proces"), Html::escapuj(*d.proces), "mono mala zlom");
  }
  if (z.zdroj->kodovanie) r += riadokKarty(txt(j, "kodovanie"), Html::escapuj(*z.zdroj->kodovanie));
  r += riadokKarty(txt(j, "velkost"), Html::escapuj(formatujVelkost(j, z.zdroj->velkost)));
  if (z.doklad)
    for (const auto& x : z.doklad->extra)
      if (x.kluc == "formular") r += riadokKarty(txt(j, "extra.formular"), Html::escapuj(x.hodnota));
  if (z.obalka) r += riadkyObalky(j, *z.obalka);
  return r + "</div></aside>";
}

}  // namespace

Html detail(Stav& s) {
  // An unknown id falls back to the start screen.
  const Zaznam* z = s.najdi(s.detailId);
  if (!z) return uvod(s);
  const auto j = s.jazyk;
  const auto& zobr = s.zobrazene();
  const auto it = std::find(zobr.begin(), zobr.end(), z);
  const bool viditelny = it != zobr.end();
  // The position in the shown list; when the entry is filtered out it is not used, and both arrows
  // are disabled.
  const auto pozicia = static_cast<std::size_t>(it - zobr.begin());

  Html r("<div class=\"detail-lista\"><div class=\"detail-vlavo\">");
  // Navigation appears only when the collection holds more than one entry.
  if (s.zbierka.size() > 1) {
    r += "<button type=\"button\" class=\"tl\" data-akcia=\"spat\">← " + txt(j, "spat") + "</button>";
    const bool predDis = !viditelny || pozicia == 0;
    // Example: with 5 shown entries, the first disables the back arrow and the fifth disables the
    // forward arrow, since 4 + 1 >= 5.
    const bool dalDis = !viditelny || pozicia + 1 >= zobr.size();
    r += "<button type=\"button\" class=\"tl\" data-akcia=\"dalsi\" data-hodnota=\"-1\"" + Html::atribut("title", preklad(j, "predosla")) +
         (predDis ? Html(" disabled") : Html()) + ">‹</button>";
    r += "<button type=\"button\" class=\"tl\" data-akcia=\"dalsi\" data-hodnota=\"1\"" + Html::atribut("title", preklad(j, "dalsia")) +
         (dalDis ? Html(" disabled") : Html()) + ">›</button>";
    if (viditelny)
      r += "<span class=\"muted pozicia\">" + Html::cislo(static_cast<std::int64_t>(pozicia + 1)) + " / " +
           Html::cislo(static_cast<std::int64_t>(zobr.size())) + "</span>";
  }
  r += "<nav class=\"karty\">";
  if (z->doklad) {
    const auto chyb = std::count_if(z->upozornenia.begin(), z->upozornenia.end(), [](const Upozornenie& u) { return u.uroven == Uroven::chyba; });
    r += tab(s, "doklad", "doklad") +
         tab(s, "kontrola", "kontrola", chyb ? " <span class=\"stitok chyba\">" + Html::cislo(chyb) + "</span>" : Html());
  }
  // The tree tab is there for entries with XML and for those without a document, so every entry
  // has at least one tab.
  if (maXml(*z) || !z->doklad) r += tab(s, "strom", "stromXml");
  if (maXml(*z)) r += tab(s, "surove", "suroveXml");
  r += "</nav></div><div class=\"detail-vpravo\">";
  if (z->doklad)
    r += "<button type=\"button\" class=\"tl\" data-akcia=\"tlac\">" + txt(j, "tlacit") +
         "</button><button type=\"button\" class=\"tl\" data-akcia=\"pdf-jeden\">" + txt(j, "ulozPdf") + "</button>";
  if (maXml(*z)) r += "<button type=\"button\" class=\"tl\" data-akcia=\"uloz-xml\">" + txt(j, "ulozXml") + "</button>";
  // The anonymized save needs both the XML and a parsed document.
  if (maXml(*z) && z->doklad)
    r += "<button type=\"button\" class=\"tl\" data-akcia=\"uloz-anonym\"" + Html::atribut("title", preklad(j, "ulozAnonymTitul")) +
         ">" + txt(j, "ulozAnonym") + "</button>";
  r += "</div></div><div class=\"detail-telo\"><div class=\"detail-hlavna\">" + hlavnaCast(s, *z) + "</div>" + bocnyPanel(s, *z) +
       "</div>";
  return "<section class=\"detail-pohlad\">" + r + "</section>";
}

}  // namespace kvadrel::app
