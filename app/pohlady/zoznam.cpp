/*
 * Builds the HTML of the list view: the filter panel with its totals, the backup banners, the
 * action bar, the sortable column header and the rows. `zoznam` draws the frame with an empty
 * `zoz-telo` body; `riadky` renders the rows separately for a range of indices into
 * `s.zobrazene()`. The count, totals, selection info and header are separate functions, each
 * tagged with an id (pocet, sucty, vyber-info, zoz-hlavicka). Filter controls are named after the
 * filter fields they show, and their options come from `s.volbyFiltra()`. Each option is matched
 * against the current value in `s.filter` to mark it selected.
 */
#include <algorithm>

#include "app/nacitanie.h"
#include "app/pohlady/pohlady.h"
#include "present/formatovanie.h"

namespace kvadrel::app {

namespace {

// An option is marked selected only when a value is chosen and equals `hodnota`. With no choice
// nothing is selected, so the browser shows the first option, which `vyber` makes the empty
// "vsetko" one.
Html moznost(std::string_view hodnota, const Html& popis, const std::optional<std::string>& zvolena) {
  return "<option" + Html::atribut("value", hodnota) + (zvolena && *zvolena == hodnota ? Html(" selected") : Html()) + ">" +
         popis + "</option>";
}

// A labelled select of a filter field, with the empty choice first.
Html vyber(Jazyk j, std::string_view popisKluc, std::string_view pole, const std::optional<std::string>& hodnota,
           const Html& moznosti, bool zakazany = false) {
  // The id is "f-" plus the field name, e.g. "f-rok". The label's `for` points at it, and `name`
  // carries the bare field name.
  const std::string id = "f-" + std::string(pole);
  return "<label class=\"f-pole\"" + Html::atribut("for", id) + "><span>" + txt(j, popisKluc) + "</span><select" +
         Html::atribut("id", id) + Html::atribut("name", pole) + (zakazany ? Html(" disabled") : Html()) + ">" +
         moznost("", txt(j, "vsetko"), hodnota) + moznosti + "</select></label>";
}

Html sumaPola(const std::optional<double>& x) {
  // An unset amount leaves the input without a value, so its placeholder shows.
  return x ? Html::atribut("value", najkratsieCislo(*x)) : Html();
}

Html bunka(Html::Literal trieda, const Html& obsah) { return "<span" + Html::atribut("class", trieda.text) + ">" + obsah + "</span>"; }

}  // namespace

Html pocetDokladov(Stav& s) {
  // Counts the entries shown after filtering, not the whole collection.
  return "<span id=\"pocet\" class=\"pocet\">" + txt(s.jazyk, "dokladov", {{"n", static_cast<double>(s.zobrazene().size())}}) +
         "</span>";
}

Html suctyBox(Stav& s) {
  const auto j = s.jazyk;
  const auto& sucty = s.sucty();
  Html r("<div id=\"sucty\" class=\"sucty\">");
  // The heading appears only when at least one currency has totals. Each currency then gets a
  // block with its count, net, VAT and gross, the gross in bold. Amounts are formatted in that
  // currency.
  if (!sucty.empty()) r += "<h3>" + txt(j, "sucty") + "</h3>";
  for (const auto& [mena, m] : sucty) {
    auto riadok = [&](std::string_view kluc, const Html& hodnota, bool tucny = false) {
      return "<div" + Html::atribut("class", tucny ? "sum-r tucne" : "sum-r") + "><span>" + txt(j, kluc) + "</span><span>" +
             hodnota + "</span></div>";
    };
    r += "<div class=\"sucty-mena\">" + riadok("pocet", Html::cislo(static_cast<std::int64_t>(m.pocet))) +
         riadok("st.bezDph", Html::escapuj(formatujSumu(j, m.bezDph, mena))) +
         riadok("st.dph", Html::escapuj(formatujSumu(j, m.dph, mena))) +
         riadok("st.sDph", Html::escapuj(formatujSumu(j, m.sDph, mena)), true) + "</div>";
  }
  return r + "</div>";
}

Html ovladacPravidiel(const Stav& s) {
  const auto j = s.jazyk;
  Html r = "<div class=\"prepinac pravidla-volba\" role=\"group\"" + Html::atribut("aria-label", preklad(j, "pravidla.uroven")) + ">";
  // The active set gets "aktivna" and aria-pressed "true". The set's name is both its
  // `data-hodnota` and its label key ("pravidla." plus name); an empty name uses
  // "pravidla.ziadne".
  for (const auto sada : {SadaPravidiel::ziadna, SadaPravidiel::en16931, SadaPravidiel::peppol}) {
    const std::string hodnota = nazovSady(sada);
    const bool zvolena = s.pravidla == sada;
    r += "<button type=\"button\"" + Html::atribut("class", zvolena ? "tl maly aktivna" : "tl maly") +
         " data-akcia=\"pravidla\"" + Html::atribut("data-hodnota", hodnota) +
         Html::atribut("aria-pressed", zvolena ? "true" : "false") + ">" +
         txt(j, hodnota.empty() ? "pravidla.ziadne" : "pravidla." + hodnota) + "</button>";
  }
  return r + "</div>";
}

Html panelFiltrov(Stav& s) {
  const auto j = s.jazyk;
  const auto& f = s.filter;
  const auto& volby = s.volbyFiltra();
  // The panel gets "otvorene", and the toggle's aria-expanded is "true", only while
  // `filtreOtvorene` is set.
  Html r = "<aside id=\"filtre\"" + Html::atribut("class", s.filtreOtvorene ? "filtre otvorene" : "filtre") +
           "><button type=\"button\" class=\"tl filtre-prepni\" data-akcia=\"filtre-prepni\"" +
           Html::atribut("aria-expanded", s.filtreOtvorene ? "true" : "false") + ">" + txt(j, "filtre") +
           "</button><div class=\"filtre-obsah\">";
  r += "<label class=\"f-pole\" for=\"f-text\"><span>" + txt(j, "hladat") +
       "</span><input id=\"f-text\" name=\"text\" type=\"search\" autocomplete=\"off\"" +
       Html::atribut("placeholder", preklad(j, "hladat")) + Html::atribut("value", f.text) + "></label>";
  Html roky, mesiace, firmy, druhy, formaty;
  for (const auto& x : volby.roky) roky += moznost(x, Html::escapuj(x), f.rok);
  // Months show their names from `nazovMesiaca` while keeping the raw value. Kinds below are
  // translated under "druh." plus the kind, and firms show their description with their key as the
  // value.
  for (const auto& x : volby.mesiace) mesiace += moznost(x, Html::escapuj(nazovMesiaca(j, x)), f.mesiac);
  for (const auto& [kluc, popis] : volby.firmy) firmy += moznost(kluc, Html::escapuj(popis), f.firma);
  for (const auto& x : volby.druhy) druhy += moznost(x, txt(j, "druh." + x), f.druh);
  for (const auto& x : volby.formaty) formaty += moznost(x, Html::escapuj(x), f.format);
  // The month select stays disabled until a year is chosen.
  r += vyber(j, "f.rok", "rok", f.rok, roky) + vyber(j, "f.mesiac", "mesiac", f.mesiac, mesiace, !f.rok);
  r += "<div class=\"f-dvojica\"><label class=\"f-pole\" for=\"f-od\"><span>" + txt(j, "obdobieOd") +
       "</span><input id=\"f-od\" name=\"od\" type=\"date\"" + Html::atribut("value", f.od.value_or("")) +
       "></label><label class=\"f-pole\" for=\"f-do\"><span>" + txt(j, "obdobieDo") +
       "</span><input id=\"f-do\" name=\"do\" type=\"date\"" + Html::atribut("value", f.do_.value_or("")) + "></label></div>";
  // The firm label key is supplied by `volby.popisFirmy` rather than fixed here.
  r += vyber(j, volby.popisFirmy, "firma", f.firma, firmy) + vyber(j, "f.typ", "druh", f.druh, druhy);
  r += vyber(j, "f.splatnost", "splatnost", f.splatnost,
             moznost("uplynula", txt(j, "f.splatnost.uplynula"), f.splatnost) + moznost("buduca", txt(j, "f.splatnost.buduca"), f.splatnost));
  r += "<div class=\"f-pole\"><span>" + txt(j, "f.suma") + "</span><div class=\"f-dvojica\">" +
       "<input name=\"sumaOd\" type=\"number\" step=\"any\"" + Html::atribut("placeholder", preklad(j, "f.sumaOd")) +
       Html::atribut("aria-label", preklad(j, "f.sumaOd")) + sumaPola(f.sumaOd) + ">" +
       "<input name=\"sumaDo\" type=\"number\" step=\"any\"" + Html::atribut("placeholder", preklad(j, "f.sumaDo")) +
       Html::atribut("aria-label", preklad(j, "f.sumaDo")) + sumaPola(f.sumaDo) + "></div></div>";
  // The format filter appears only when there are formats to choose from. The direction and
  // integrity filters appear only when `volby.zalohy` is set.
  if (!volby.formaty.empty()) r += vyber(j, "f.format", "format", f.format, formaty);
  if (volby.zalohy) {
    r += vyber(j, "f.smer", "smer", f.smer,
               moznost("odoslane", txt(j, "zaloha.odoslane"), f.smer) + moznost("prijate", txt(j, "zaloha.prijate"), f.smer));
    r += vyber(j, "f.integrita", "integrita", f.integrita, moznost("problem", txt(j, "f.integrita.problem"), f.integrita));
  }
  r += vyber(j, "f.stav", "stav", f.stav,
             moznost("chyby", txt(j, "f.stav.chyby"), f.stav) + moznost("ok", txt(j, "f.stav.ok"), f.stav) +
                 (s.pravidla != SadaPravidiel::ziadna ? moznost("pravidla", txt(j, "f.stav.pravidla"), f.stav) : Html()));
  r += "<div class=\"f-pole\"><span>" + txt(j, "pravidla.uroven") + "</span>" + ovladacPravidiel(s) + "</div>";
  r += "<button type=\"button\" class=\"tl\" data-akcia=\"filtre-zrus\">" + txt(j, "zrusitFiltre") + "</button>";
  // The totals box sits inside the panel, after the filters.
  return r + suctyBox(s) + "</div></aside>";
}

Html vyberInfo(Stav& s) {
  const auto j = s.jazyk;
  Html r = "<div id=\"vyber-info\" class=\"vyber-info\">" + pocetDokladov(s);
  // With a selection, the selected count and a clear button follow the total; without one, a
  // select-all button does.
  if (!s.vybrane.empty())
    r += " · <span class=\"vybrane\">" + txt(j, "vybrane", {{"n", static_cast<double>(s.vybrane.size())}}) +
         "</span> <button type=\"button\" class=\"tl maly\" data-akcia=\"vyber-zrus\">" + txt(j, "zrusitVyber") + "</button>";
  else
    r += " <button type=\"button\" class=\"tl maly\" data-akcia=\"vyber-vsetky\">" + txt(j, "vybratVsetky") + "</button>";
  return r + "</div>";
}

namespace {

Html banerZalohyHtml(Jazyk j, const SuhrnZalohy& z) {
  // All texts come from `castiBaneraZalohy`. `b.zlych` switches the banner and status to their
  // error classes. It also adds a collapsible list of the affected files.
  const auto b = castiBaneraZalohy(j, z);
  Html r = "<section" + Html::atribut("class", b.zlych ? "baner-zalohy zle" : "baner-zalohy") + "><div class=\"baner-titul\"><b>" +
           Html::escapuj(b.titul) + "</b>";
  for (const auto& i : b.info) r += " <span class=\"muted\">· " + Html::escapuj(i) + "</span>";
  r += "</div><div><span" + Html::atribut("class", b.zlych ? "baner-stav chyba" : "baner-stav ok") + ">" + Html::escapuj(b.stav) +
       "</span>";
  if (!b.mimo.empty()) r += " · " + Html::escapuj(b.mimo);
  r += "</div>";
  if (b.zlych) {
    r += "<details><summary>" + Html::escapuj(b.ktore) + "</summary><ul class=\"mono mala\">";
    for (const auto& riadok : b.subory) r += "<li>" + Html::escapuj(riadok) + "</li>";
    r += "</ul></details>";
  }
  return r + "</section>";
}

Html tlacidlo(Jazyk j, Html::Literal akcia, std::string_view kluc) {
  return "<button type=\"button\" class=\"tl\"" + Html::atribut("data-akcia", akcia.text) + ">" + txt(j, kluc) + "</button>";
}

}  // namespace

Html stavovyStitok(Jazyk j, const Zaznam& z) {
  Html r;
  // An entry with no document but an error shows "0 B" when the error is "prazdny", "XML" for any
  // other error. A document marked `neuplny` gets a warning "0 B".
  if (!z.doklad && z.chyba) {
    r = "<span class=\"stitok chyba\">" + (*z.chyba == "prazdny" ? Html("0 B") : Html("XML")) + "</span>";
  } else if (z.doklad && z.doklad->neuplny.value_or(false)) {
    r = Html("<span class=\"stitok varovanie\">0 B</span>");
  } else {
    // Only notices at level `chyba` are counted; when there are none, a check mark is shown.
    const auto chyb = std::count_if(z.upozornenia.begin(), z.upozornenia.end(), [](const Upozornenie& u) { return u.uroven == Uroven::chyba; });
    r = chyb ? "<span class=\"stitok chyba\">" + Html::cislo(chyb) + "</span>" : Html("<span class=\"stitok ok\">✓</span>");
  }
  if (z.zaloha) {
    const auto& zal = *z.zaloha;
    const bool xmlZle = zal.integrita != "ok";
    const bool pdfZle = zal.pdf && zal.pdf->integrita != "ok";
    // A bad XML hash is explained first, by its own key ("zaloha.integrita." plus the value);
    // otherwise the title names the PDF.
    if (xmlZle || pdfZle)
      r += " <span class=\"stitok chyba\"" +
           Html::atribut("title", preklad(j, xmlZle ? "zaloha.integrita." + zal.integrita : std::string("zaloha.integrita.pdf"))) +
           ">SHA</span>";
  }
  return r;
}

Html riadok(Stav& s, const Zaznam& z) {
  const auto j = s.jazyk;
  const bool vybrany = s.vybrane.contains(z.id);
  const auto id = std::to_string(z.id);
  // The whole row opens the detail of the entry id; the checkbox inside carries its own "vyber"
  // action. The row id is "r-" plus the entry id. `z.zdroj` is dereferenced without a check, so
  // each entry passed in must have a source.
  Html r = "<div" + Html::atribut("class", vybrany ? "riadok vybrany" : "riadok") + Html::atribut("id", "r-" + id) +
           " role=\"row\" tabindex=\"-1\" data-akcia=\"detail\"" + Html::atribut("data-hodnota", id) + ">";
  r += bunka("b-vyber", "<input type=\"checkbox\" data-akcia=\"vyber\"" + Html::atribut("data-hodnota", id) +
                            Html::atribut("aria-label", z.zdroj->nazov) + (vybrany ? Html(" checked") : Html()) + ">");
  const Doklad* d = z.doklad ? &*z.doklad : nullptr;
  // Shows the document number in bold, or the file name when there is no document or its number is
  // empty.
  Html cislo = d && !d->cislo.empty() ? "<b>" + Html::escapuj(d->cislo) + "</b>"
                                       : "<span class=\"nazov-suboru\">" + Html::escapuj(z.zdroj->nazov) + "</span>";
  // Kinds other than "faktura" get a badge, and backup entries with a direction get a sent or
  // received badge.
  if (d && d->druh != "faktura") cislo += " <span class=\"stitok\">" + txt(j, "druh." + d->druh) + "</span>";
  if (z.zaloha && z.zaloha->smer)
    cislo += " <span class=\"stitok info\">" + txt(j, *z.zaloha->smer == "prijate" ? "zaloha.prijata" : "zaloha.odoslana") + "</span>";
  r += bunka("b-cislo", cislo);
  r += bunka("b-datum", Html::escapuj(d ? formatujDatum(j, d->datumVystavenia) : std::string()));
  Html firma;
  // The counterparty's name, with its ico when known. Failing that, a failed entry shows its file
  // name; otherwise the cell stays empty.
  if (const Strana* p = protistrana(z); p && p->nazov) {
    firma = "<span class=\"firma-meno\"" + Html::atribut("title", *p->nazov) + ">" + Html::escapuj(*p->nazov) + "</span>";
    if (p->ico) firma += " <span class=\"muted mala\">" + Html::escapuj(*p->ico) + "</span>";
  } else if (z.chyba) {
    firma = Html::escapuj(z.zdroj->nazov);
  }
  r += bunka("b-firma", firma);
  r += bunka("b-bez n", Html::escapuj(d ? formatujSumu(j, d->sumy.bezDph) : std::string()));
  Html s_dph;
  if (d && d->sumy.sDph) {
    // A dobropis with a positive gross amount gets a minus sign, so it reads as a reduction. A
    // credit note already negative is shown as stored.
    const bool minus = d->druh == "dobropis" && *d->sumy.sDph > 0;
    s_dph = "<b>" + (minus ? Html("−") : Html()) + Html::escapuj(formatujSumu(j, d->sumy.sDph, d->mena)) + "</b>";
  }
  r += bunka("b-s n", s_dph);
  r += bunka("b-splat", Html::escapuj(d ? formatujDatum(j, d->datumSplatnosti) : std::string()));
  r += bunka("b-stav", stavovyStitok(j, z));
  return r + "</div>";
}

Html riadky(Stav& s, std::size_t od, std::size_t do_) {
  const auto& z = s.zobrazene();
  Html r;
  // The end is clamped to the number of shown entries. With 50 shown, od=40 and do_=60 render
  // entries 40 to 49. An `od` at or past the end renders nothing.
  for (std::size_t i = od; i < std::min(do_, z.size()); ++i) r += riadok(s, *z[i]);
  return r;
}

Html hlavickaZoznamu(Stav& s) {
  const auto j = s.jazyk;
  Html r("<div id=\"zoz-hlavicka\" class=\"zoz-hlavicka\" role=\"row\"><span class=\"b-vyber\"></span>");
  struct Stlpec {
    Html::Literal trieda;
    std::string kluc;
    std::string zoradenie;
  };
  // The firm column takes its label key from `popisProtistrany()` but sorts by "odberatel". The
  // status column, with no sort key, is a plain label.
  const Stlpec stlpce[] = {{"b-cislo", "st.cislo", "cislo"},         {"b-datum", "st.datum", "datum"},
                           {"b-firma", s.popisProtistrany(), "odberatel"},
                           {"b-bez n", "st.bezDph", "bezDph"},       {"b-s n", "st.sDph", "sDph"},
                           {"b-splat", "st.splatnost", "splatnost"}, {"b-stav", "st.stav", ""}};
  for (const auto& c : stlpce) {
    if (c.zoradenie.empty()) {
      r += bunka(c.trieda, txt(j, c.kluc));
      continue;
    }
    // Only the active sort column gets "zoradene" and aria-sort. Its arrow is ▾ for descending and
    // ▴ for ascending.
    const bool aktivny = s.zoradenie.stlpec == c.zoradenie;
    r += "<button type=\"button\"" + Html::atribut("class", std::string(c.trieda.text) + (aktivny ? " zoradene" : "")) +
         " data-akcia=\"zorad\"" + Html::atribut("data-hodnota", c.zoradenie) +
         (aktivny ? Html::atribut("aria-sort", s.zoradenie.zostupne ? "descending" : "ascending") : Html()) + ">" + txt(j, c.kluc) +
         (aktivny ? (s.zoradenie.zostupne ? Html(" <span class=\"smer\">▾</span>") : Html(" <span class=\"smer\">▴</span>")) : Html()) +
         "</button>";
  }
  return r + "</div>";
}

Html zoznam(Stav& s) {
  const auto j = s.jazyk;
  Html r("<div class=\"rozlozenie\">" + panelFiltrov(s) + "<section class=\"hlavna\">");
  // One banner per backup summary. The note about PDFs without an invoice appears only when their
  // count is nonzero.
  for (const auto& z : s.zalohy) r += banerZalohyHtml(j, z);
  if (s.pdfBezFaktury)
    r += "<p class=\"muted mala pdf-bez-faktur\">" +
         Html::escapuj(preklad(j, "pdfBezFaktury", {{"n", static_cast<double>(s.pdfBezFaktury)}})) + "</p>";
  r += "<div class=\"akcie-lista\">" + vyberInfo(s) + "<div class=\"akcie-vpravo\">" + tlacidlo(j, "export-csv", "exportCsv") +
       tlacidlo(j, "export-xlsx", "exportXlsx") + tlacidlo(j, "pdf-dialog", "exportPdf") +
       tlacidlo(j, "tlac-vybrane", "tlacitVybrane") + tlacidlo(j, "triedenie-dialog", "roztriedit") +
       "<button type=\"button\" class=\"tl\" data-akcia=\"export-mksoft\">MK Soft XML</button></div></div>";
  r += "<div class=\"zoznam\">" + hlavickaZoznamu(s);
  // The body is left empty here; rows for it come from `riadky`.
  return r + "<div id=\"zoz-okno\" class=\"zoz-okno\"><div id=\"zoz-telo\" class=\"zoz-telo\"></div></div></div></section></div>";
}

}  // namespace kvadrel::app
