/*
 * Maps command names and click-action names to handlers that change the session state and build an
 * answer. `vykonajPrikaz` looks the name up in `prikazy()`. The "akcia" command then looks up
 * `akcie()`, a table built once that also takes in the output and batch actions. Most handlers end
 * in `celaOdpoved`, which sends the whole page plus the first list rows. Quicker paths send only
 * some elements, a row window clamped by `vyrezRiadkov`, effects for the page, or raw `data`.
 * Loaded entries come in through `pripojNacitane`, which also picks the view.
 */
#include "app/akcie.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "app/davky.h"
#include "app/pohlad.h"
#include "app/pohlady/pohlady.h"
#include "app/vystup.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "zaklad/base64.h"

namespace kvadrel::app {

namespace {

// Rows sent with a whole page and with a quick update: enough for the tallest list window.
constexpr std::size_t kPrvychRiadkov = 60;
// The most rows one `riadky` call returns.
constexpr std::size_t kNajviacRiadkov = 1000;

// Reads an argument as text: integers become their decimal digits and booleans become
// "true"/"false", so 42 and "42" read alike. A missing key, null, float, array, object, or a
// non-object `a` gives nullopt.
std::optional<std::string> text(const Json& a, const char* kluc) {
  if (!a.is_object()) return std::nullopt;
  const auto it = a.find(kluc);
  if (it == a.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
  return std::nullopt;
}

// Accepts only text that `from_chars` consumes whole as a signed 64-bit number. "-3" gives -3,
// while "12a", "", " 5" and "true" give nullopt.
std::optional<std::int64_t> cislo(const Json& a, const char* kluc) {
  const auto t = text(a, kluc);
  if (!t) return std::nullopt;
  std::int64_t x = 0;
  const auto [p, ec] = std::from_chars(t->data(), t->data() + t->size(), x);
  if (ec != std::errc() || p != t->data() + t->size()) return std::nullopt;
  return x;
}

// True only for the boolean true or the string "true"; 1 and "1" read as "1" and so count as
// false.
bool pravda(const Json& a, const char* kluc) { return text(a, kluc) == "true"; }

// An answer that carries only an error code, such as "argument:hodnota" or "akcia:<name>".
Odpoved chyba(std::string kod) {
  Odpoved o;
  o.chyba = std::move(kod);
  return o;
}

// Rows [od, do) of `spolu`, clamped to them and to one call's most, drawn by `kresli(od, do)`.
template <class Kresli>
Odpoved vyrezRiadkov(std::size_t spolu, std::size_t od, std::size_t do_, Kresli kresli) {
  // Example with spolu=5000: od=100, do=9000 clamps do to min(5000, 1100)=1100. od=7000 becomes
  // 5000 and the window is empty. A `do` below `od` is raised to `od`, which also gives an empty
  // window.
  od = std::min(od, spolu);
  do_ = std::clamp(do_, od, std::min(spolu, od + kNajviacRiadkov));
  Odpoved o;
  o.riadky = Odpoved::Riadky{od, do_, spolu, kresli(od, do_)};
  return o;
}

Odpoved riadkyOdpoved(Stav& s, std::size_t od, std::size_t do_) {
  // Counts and draws over the filtered, sorted list that the list view shows.
  return vyrezRiadkov(s.zobrazene().size(), od, do_, [&](std::size_t a, std::size_t b) { return riadky(s, a, b); });
}

// The `od` and `do` arguments of a rows command, negative ones as 0.
std::pair<std::size_t, std::size_t> rozsah(const Json& a) {
  // A missing or unparseable bound reads as 0, so a call without arguments gets the empty window
  // [0, 0).
  const auto od = std::max<std::int64_t>(cislo(a, "od").value_or(0), 0);
  const auto po = std::max<std::int64_t>(cislo(a, "do").value_or(0), 0);
  return {static_cast<std::size_t>(od), static_cast<std::size_t>(po)};
}

bool zobrazujeZoznam(const Stav& s) {
  // Any view other than the three named ones counts as the list, but only while the collection has
  // entries; this decides whether answers carry rows.
  return !s.zbierka.empty() && s.pohlad != "detail" && s.pohlad != "prehlad" && s.pohlad != "adresar";
}

// Opens the detail of an entry from the current view.
Odpoved otvorDetail(Kontext& k, std::uint64_t id) {
  // An unknown id only redraws the page. `predosly` is kept while already in the detail, so "spat"
  // goes back to the view from before the first detail, not to another detail.
  auto& s = k.stav;
  const Zaznam* z = s.najdi(id);
  if (!z) return celaOdpoved(s, k.nastavenia);
  if (s.pohlad != "detail") s.predosly = s.pohlad;
  s.detailId = id;
  s.pohlad = "detail";
  // Entries with a document open on its tab; the others open on the tree.
  s.detailTab = z->doklad ? "doklad" : "strom";
  auto o = celaOdpoved(s, k.nastavenia);
  // The "hore" effect goes only with a newly opened detail, not with the steps of `krok`.
  o.efekty.push_back({{"typ", "hore"}});
  return o;
}

// Steps the detail by `smer` within the shown list; nothing past either end or for a hidden entry.
Odpoved krok(Kontext& k, std::int64_t smer) {
  // Steps only within the shown list, so an entry hidden by the filter cannot be stepped from. `z`
  // may be null here; the search then fails and the check below returns.
  auto& s = k.stav;
  if (s.pohlad != "detail" || (smer != 1 && smer != -1)) return {};
  const Zaznam* z = s.najdi(s.detailId);
  const auto& zobr = s.zobrazene();
  const auto it = std::find(zobr.begin(), zobr.end(), z);
  if (!z || it == zobr.end()) return {};
  // Example: the entry at index 4 with smer -1 goes to 3. Index 0 with -1 gives -1, and the last
  // index with +1 gives size; both are rejected below.
  const auto i = (it - zobr.begin()) + smer;
  if (i < 0 || i >= static_cast<std::ptrdiff_t>(zobr.size())) return {};
  const Zaznam* dalsi = zobr[static_cast<std::size_t>(i)];
  s.detailId = dalsi->id;
  // Only the document tab falls back, because the next entry may have no document; the check, tree
  // and raw tabs are kept.
  if (!dalsi->doklad && s.detailTab == "doklad") s.detailTab = "strom";
  return celaOdpoved(s, k.nastavenia);
}

Odpoved nacitajUkazku(Kontext& k) {
  // The sample is read at once through `nacitajHned` and appended like any other load.
  pripojNacitane(k.stav, k.nacitajHned({ukazkovyVstup()}));
  return celaOdpoved(k.stav, k.nastavenia);
}

// Stores one filter field: numbers for the amounts, an empty value removes the field, a new year
// removes the month. Nothing for an unknown field.
bool nastavPole(Filter& f, const std::string& pole, const std::string& hodnota) {
  // Free text is stored even when empty, unlike the optional fields below.
  if (pole == "text") {
    f.text = hodnota;
    return true;
  }
  auto volitelne = [&]() -> std::optional<std::string> { return hodnota.empty() ? std::nullopt : std::optional(hodnota); };
  // The amount goes through `filterZPoli` with just this one field, and the bound takes whatever
  // that made of it. An empty value clears the bound without parsing.
  if (pole == "sumaOd" || pole == "sumaDo") {
    auto& ciel = pole == "sumaOd" ? f.sumaOd : f.sumaDo;
    const auto g = hodnota.empty() ? std::nullopt : filterZPoli({{pole, hodnota}});
    ciel = g ? (pole == "sumaOd" ? g->sumaOd : g->sumaDo) : std::nullopt;
    return true;
  }
  std::optional<std::string>* cielovy = nullptr;
  if (pole == "rok") {
    // The month is cleared even when the year is being cleared.
    cielovy = &f.rok;
    f.mesiac.reset();
  } else if (pole == "mesiac") cielovy = &f.mesiac;
  else if (pole == "od") cielovy = &f.od;
  else if (pole == "do") cielovy = &f.do_;
  else if (pole == "firma") cielovy = &f.firma;
  else if (pole == "druh") cielovy = &f.druh;
  else if (pole == "splatnost") cielovy = &f.splatnost;
  else if (pole == "format") cielovy = &f.format;
  else if (pole == "smer") cielovy = &f.smer;
  else if (pole == "integrita") cielovy = &f.integrita;
  else if (pole == "stav") cielovy = &f.stav;
  // An unknown field changes nothing; the "filter" command then answers "argument:pole".
  if (!cielovy) return false;
  *cielovy = volitelne();
  return true;
}

// Narrows the list from an overview row ("rok:2024", "mesiac:2024-03", "firma:<key>").
void filterZPrehladu(Filter& f, std::string_view hodnota) {
  // Text without a colon or with an unknown prefix leaves the filter as it was. For
  // "mesiac:2024-03" the year becomes the first four characters, "2024".
  const auto dvojbodka = hodnota.find(':');
  if (dvojbodka == std::string_view::npos) return;
  const auto podla = hodnota.substr(0, dvojbodka);
  const std::string kluc(hodnota.substr(dvojbodka + 1));
  if (podla == "rok") {
    f.rok = kluc;
    f.mesiac.reset();
  } else if (podla == "mesiac") {
    f.rok = kluc.substr(0, 4);
    f.mesiac = kluc;
  } else if (podla == "firma") {
    f.firma = kluc;
  }
}

// Click actions by their data-akcia value; `hodnota` is the element's data-hodnota.
const std::map<std::string, Obsluha, std::less<>>& akcie() {
  // Built on the first call only; a static local is initialized once even with concurrent callers.
  static const std::map<std::string, Obsluha, std::less<>> tabulka = [] {
    std::map<std::string, Obsluha, std::less<>> t{
      {"otvor-subory", [](Kontext&, const Json&) { Odpoved o; o.efekty.push_back({{"typ", "vyber"}, {"co", "subory"}}); return o; }},
      {"otvor-priecinok", [](Kontext&, const Json&) { Odpoved o; o.efekty.push_back({{"typ", "vyber"}, {"co", "priecinok"}}); return o; }},
      {"ukazka", [](Kontext& k, const Json&) { return nacitajUkazku(k); }},
      {"domov",
       [](Kontext& k, const Json&) {
         // With one entry or none the view stays, so a lone entry stays in its detail.
         if (k.stav.zbierka.size() > 1) k.stav.pohlad = "zoznam";
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"pohlad",
       [](Kontext& k, const Json& a) {
         const auto p = text(a, "hodnota");
         // Only these three views can be picked here; the detail opens only through `otvorDetail`.
         // Any other value just redraws.
         if (p == "zoznam" || p == "prehlad" || p == "adresar") k.stav.pohlad = *p;
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"vymazat",
       [](Kontext& k, const Json&) {
         k.stav.vymaz();
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"o-programe", [](Kontext& k, const Json&) { return otvorDialog(k.stav, oPrograme(k.stav, k.nastavenia)); }},
      {"jazyk",
       [](Kontext& k, const Json&) {
         auto& s = k.stav;
         // The page is told to store the new language under "kvd.jazyk" so a later start can pass
         // it back.
         s.jazyk = s.jazyk == Jazyk::sk ? Jazyk::en : Jazyk::sk;
         s.adresar.reset();
         auto o = celaOdpoved(s, k.nastavenia);
         o.efekty.push_back({{"typ", "nastavenie"}, {"kluc", "kvd.jazyk"}, {"hodnota", kodJazyka(s.jazyk)}});
         return o;
       }},
      {"tema",
       [](Kontext& k, const Json&) {
         auto& s = k.stav;
         // With no chosen theme, the toggle starts from the system's dark flag. Example: no theme
         // and a dark system give "light". The first effect stores the choice and the second
         // applies it.
         const bool tmava = s.tema ? *s.tema == "dark" : s.tmavySystem;
         s.tema = tmava ? "light" : "dark";
         auto o = celaOdpoved(s, k.nastavenia);
         o.efekty.push_back({{"typ", "nastavenie"}, {"kluc", "kvd.tema"}, {"hodnota", *s.tema}});
         o.efekty.push_back({{"typ", "tema"}, {"hodnota", *s.tema}});
         return o;
       }},
      {"web",
       [](Kontext& k, const Json&) {
         Odpoved o;
         // Only an effect for the page; the state is not changed.
         o.efekty.push_back({{"typ", "web"}, {"adresa", adresaWebu(k.stav, k.nastavenia)}, {"jazyk", kodJazyka(k.stav.jazyk)}});
         return o;
       }},
      {"filtre-prepni",
       [](Kontext& k, const Json&) {
         // Only the filter panel is redrawn.
         k.stav.filtreOtvorene = !k.stav.filtreOtvorene;
         Odpoved o;
         o.html.emplace_back("filtre", panelFiltrov(k.stav));
         return o;
       }},
      {"filtre-zrus",
       [](Kontext& k, const Json&) {
         // Clears every field, free text included.
         k.stav.filter = Filter{};
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"zorad",
       [](Kontext& k, const Json& a) {
         const auto stlpec = text(a, "hodnota");
         const auto& stlpce = stlpceZoradenia();
         // A column not in `stlpceZoradenia()` leaves the order unchanged, but the rows are still
         // resent.
         if (stlpec && std::find(stlpce.begin(), stlpce.end(), *stlpec) != stlpce.end())
           k.stav.zoradenie = klikNaStlpec(k.stav.zoradenie, *stlpec);
         if (!zobrazujeZoznam(k.stav)) return celaOdpoved(k.stav, k.nastavenia);
         // In the list only its header and rows change.
         auto o = riadkyOdpoved(k.stav, 0, kPrvychRiadkov);
         o.html.emplace_back("zoz-hlavicka", hlavickaZoznamu(k.stav));
         return o;
       }},
      {"detail",
       [](Kontext& k, const Json& a) {
         const auto id = cislo(a, "hodnota");
         // A missing or non-numeric id is an error; a numeric one goes to `otvorDetail`.
         return id ? otvorDetail(k, static_cast<std::uint64_t>(*id)) : chyba("argument:hodnota");
       }},
      {"vyber",
       [](Kontext& k, const Json& a) {
         auto& s = k.stav;
         const auto id = cislo(a, "hodnota");
         const Zaznam* z = id ? s.najdi(static_cast<std::uint64_t>(*id)) : nullptr;
         if (!z) return chyba("argument:hodnota");
         // `erase` returns 0 when the id was not selected, so the call toggles the selection.
         if (!s.vybrane.erase(z->id)) s.vybrane.insert(z->id);
         Odpoved o;
         o.html.emplace_back("vyber-info", vyberInfo(s));
         // Only the count line and that one row, element "r-<id>", are redrawn.
         o.html.emplace_back("r-" + std::to_string(z->id), riadok(s, *z));
         return o;
       }},
      {"vyber-vsetky",
       [](Kontext& k, const Json&) {
         // Adds every shown entry and keeps earlier selections of entries now hidden.
         for (const auto* z : k.stav.zobrazene()) k.stav.vybrane.insert(z->id);
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"vyber-zrus",
       [](Kontext& k, const Json&) {
         k.stav.vybrane.clear();
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"prehlad-filter",
       [](Kontext& k, const Json& a) {
         // A missing value reads as "", which leaves the filter alone, yet the view still switches
         // to the list.
         filterZPrehladu(k.stav.filter, text(a, "hodnota").value_or(""));
         k.stav.pohlad = "zoznam";
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"adr-dodavatelia",
       [](Kontext& k, const Json&) {
         auto& role = k.stav.adresarRole;
         // Switches between one role and the two roles.
         role = role.size() > 1 ? std::vector<std::string>{"odberatel"} : std::vector<std::string>{"odberatel", "dodavatel"};
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"adr-prijemcovia",
       [](Kontext& k, const Json&) {
         k.stav.adresarPrijemcovia = !k.stav.adresarPrijemcovia;
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"spat",
       [](Kontext& k, const Json&) {
         auto& s = k.stav;
         // A remembered "detail" falls back to the list, so "back" never lands in the detail
         // again.
         s.pohlad = s.predosly == "detail" ? "zoznam" : s.predosly;
         return celaOdpoved(s, k.nastavenia);
       }},
      {"dalsi", [](Kontext& k, const Json& a) { return krok(k, cislo(a, "hodnota").value_or(0)); }},
      {"detail-tab",
       [](Kontext& k, const Json& a) {
         const auto t = text(a, "hodnota");
         // The tab changes only to one of these four names.
         if (t == "doklad" || t == "kontrola" || t == "strom" || t == "surove") k.stav.detailTab = *t;
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"modal-zavri", [](Kontext& k, const Json&) { return zavriDialog(k.stav); }},
      {"pravidla",
       [](Kontext& k, const Json& a) {
         // The second level of checks for the session: none, EN 16931 or Peppol BIS 3.0.
         const auto sada = sadaPravidiel(text(a, "hodnota").value_or(""));
         // A name that `sadaPravidiel` does not know is an error and leaves the rules as they
         // were.
         if (!sada) return chyba("argument:hodnota");
         auto& s = k.stav;
         s.pravidla = *sada;
         // Every entry is judged again under the new set before the filter and the derived data
         // are touched.
         for (auto& z : s.polozky) posudPravidlami(z, s.pravidla);
         // With no rule set, a list filtered to the "pravidla" state is unfiltered.
         if (s.pravidla == SadaPravidiel::ziadna && s.filter.stav == "pravidla") s.filter.stav.reset();
         // Reset after the judgments and the filter have changed, before the page is drawn.
         s.odvodeny.resetuj();
         return celaOdpoved(s, k.nastavenia);
       }},
    };
    // `emplace` does not overwrite, so an action defined above wins over one of the same name from
    // the output or batch tables.
    for (auto& [meno, obsluha] : akcieVystupu()) t.emplace(meno, std::move(obsluha));
    for (auto& [meno, obsluha] : akcieDavok()) t.emplace(meno, std::move(obsluha));
    return t;
  }();
  return tabulka;
}

// A JSON snapshot of the session for the "stav" command. A filter field appears only when set,
// `zobrazene` gives ids in display order, and `nacitavanie` is null when no load runs.
Json stavJson(Stav& s) {
  Json f = Json::object();
  f["text"] = s.filter.text;
  auto pole = [&](const char* meno, const std::optional<std::string>& x) {
    if (x) f[meno] = *x;
  };
  pole("rok", s.filter.rok);
  pole("mesiac", s.filter.mesiac);
  pole("od", s.filter.od);
  pole("do", s.filter.do_);
  pole("firma", s.filter.firma);
  pole("druh", s.filter.druh);
  pole("splatnost", s.filter.splatnost);
  pole("format", s.filter.format);
  pole("smer", s.filter.smer);
  pole("integrita", s.filter.integrita);
  pole("stav", s.filter.stav);
  if (s.filter.sumaOd) f["sumaOd"] = *s.filter.sumaOd;
  if (s.filter.sumaDo) f["sumaDo"] = *s.filter.sumaDo;
  Json polozky = Json::array();
  for (const auto* z : s.zbierka) polozky.push_back(zaznamJson(*z));
  Json zobrazene = Json::array();
  for (const auto* z : s.zobrazene()) zobrazene.push_back(z->id);
  Json j = Json::object();
  j["polozky"] = std::move(polozky);
  j["zobrazene"] = std::move(zobrazene);
  j["filter"] = std::move(f);
  j["zoradenie"] = {{"stlpec", s.zoradenie.stlpec}, {"zostupne", s.zoradenie.zostupne}};
  j["vybrane"] = s.vybrane;
  j["pohlad"] = s.pohlad;
  j["predosly"] = s.predosly;
  j["detailId"] = s.detailId;
  j["detailTab"] = s.detailTab;
  j["nacitavanie"] = s.nacitavanie ? Json{{"n", s.nacitavanie->n}, {"spolu", s.nacitavanie->spolu}} : Json(nullptr);
  j["adresarRole"] = s.adresarRole;
  j["adresarPrijemcovia"] = s.adresarPrijemcovia;
  j["filtreOtvorene"] = s.filtreOtvorene;
  Json zalohy = Json::array();
  for (const auto& z : s.zalohy) zalohy.push_back(suhrnJson(z));
  j["zalohy"] = std::move(zalohy);
  j["jazyk"] = kodJazyka(s.jazyk);
  j["tema"] = s.tema ? Json(*s.tema) : Json(nullptr);
  return j;
}

Odpoved zaciatok(Kontext& k, const Json& a) {
  auto& s = k.stav;
  // A stored language other than "en" means Slovak; without one, the browser's language decides.
  const auto ulozeny = text(a, "jazyk");
  const auto prehliadac = text(a, "jazykPrehliadaca").value_or("");
  auto zacina = [&](std::string_view p) {
    // `| 0x20` makes an ASCII capital lower case. So "SK", "sk-SK" and "cs-CZ" mean Slovak, while
    // "en-US", "de" or "" mean English.
    return prehliadac.size() >= 2 && (prehliadac[0] | 0x20) == p[0] && (prehliadac[1] | 0x20) == p[1];
  };
  if (ulozeny) s.jazyk = *ulozeny == "en" ? Jazyk::en : Jazyk::sk;
  else s.jazyk = zacina("sk") || zacina("cs") ? Jazyk::sk : Jazyk::en;
  const auto tema = text(a, "tema");
  // Anything other than "dark" or "light" leaves no chosen theme, and the page follows the system;
  // the effect then sends null.
  s.tema = tema == "dark" || tema == "light" ? tema : std::nullopt;
  // These flags come only from the page and are read later by the theme toggle and the batch
  // writing.
  s.tmavySystem = pravda(a, "tmavySystem");
  s.vyberPriecinka = pravda(a, "vyberPriecinka");
  auto o = celaOdpoved(s, k.nastavenia);
  o.efekty.push_back({{"typ", "tema"}, {"hodnota", s.tema ? Json(*s.tema) : Json(nullptr)}});
  // The files the page offers in its picker and keeps from a picked or dropped folder.
  Json pripony = Json::array();
  for (const auto p : kPriponyVstupov) pripony.push_back(std::string(p));
  // The extensions and the index name go to the page as data, not in the HTML.
  o.efekty.push_back({{"typ", "vstupy"}, {"pripony", std::move(pripony)}, {"index", std::string(kMenoIndexu)}});
  return o;
}

Odpoved kluc(Kontext& k, const Json& a) {
  auto& s = k.stav;
  const auto klavesa = text(a, "kluc").value_or("");
  // Escape first closes a dialog. Next it leaves a detail for the list, but only when there is a
  // list, that is more than one entry. Otherwise it does nothing.
  if (klavesa == "Escape") {
    if (s.dialogOtvoreny) return zavriDialog(s);
    if (s.pohlad == "detail" && s.zbierka.size() > 1) {
      s.pohlad = "zoznam";
      return celaOdpoved(s, k.nastavenia);
    }
    return {};
  }
  // Arrow keys do nothing while a dialog is open.
  if (s.dialogOtvoreny) return {};
  if (klavesa == "ArrowRight") return krok(k, 1);
  if (klavesa == "ArrowLeft") return krok(k, -1);
  return {};
}

const std::map<std::string, Obsluha, std::less<>>& prikazy() {
  static const std::map<std::string, Obsluha, std::less<>> tabulka{
      {"zaciatok", zaciatok},
      {"akcia",
       [](Kontext& k, const Json& a) {
         // The page may send the system's current dark flag with any click, so the theme toggle
         // starts from the current value.
         if (a.contains("tmavySystem")) k.stav.tmavySystem = pravda(a, "tmavySystem");
         const auto meno = text(a, "akcia").value_or("");
         const auto& t = akcie();
         const auto it = t.find(meno);
         // An unknown or missing action name gives "akcia:<name>"; a missing one gives "akcia:".
         return it == t.end() ? chyba("akcia:" + meno) : it->second(k, a);
       }},
      {"hladaj",
       [](Kontext& k, const Json& a) {
         auto& s = k.stav;
         // A search that leaves the list view redraws the whole page. In the list only rows 0..60,
         // the count and the sums are sent, and `hore` is set.
         s.filter.text = text(a, "text").value_or("");
         if (!zobrazujeZoznam(s)) return celaOdpoved(s, k.nastavenia);
         auto o = riadkyOdpoved(s, 0, kPrvychRiadkov);
         o.html.emplace_back("pocet", pocetDokladov(s));
         o.html.emplace_back("sucty", suctyBox(s));
         o.hore = true;
         return o;
       }},
      {"filter",
       [](Kontext& k, const Json& a) {
         const auto pole = text(a, "pole");
         // A missing or unknown field gives the same error; the value may be empty.
         if (!pole || !nastavPole(k.stav.filter, *pole, text(a, "hodnota").value_or(""))) return chyba("argument:pole");
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"riadky",
       [](Kontext& k, const Json& a) {
         const auto [od, po] = rozsah(a);
         return riadkyOdpoved(k.stav, od, po);
       }},
      {"riadky_adresara",
       [](Kontext& k, const Json& a) {
         const auto [od, po] = rozsah(a);
         // The directory's own row count and drawing go through the same clamp as the list.
         return vyrezRiadkov(pocetRiadkovAdresara(k.stav), od, po, [&](std::size_t x, std::size_t y) { return riadkyAdresara(k.stav, x, y); });
       }},
      {"riadky_prehladu",
       [](Kontext& k, const Json& a) {
         const auto podla = text(a, "podla").value_or("");
         // The grouping is checked before it is used to count or draw.
         if (!jeZoskupeniePrehladu(podla)) return chyba("argument:podla");
         const auto [od, po] = rozsah(a);
         return vyrezRiadkov(pocetRiadkovPrehladu(k.stav, podla), od, po,
                             [&](std::size_t x, std::size_t y) { return riadkyPrehladu(k.stav, podla, x, y); });
       }},
      {"kluc", kluc},
      {"pridaj_cesty",
       [](Kontext& k, const Json& a) {
         // Only sessions that can list paths accept this command. Non-string entries are skipped,
         // and an empty list answers with nothing and starts no load.
         if (!k.nastavenia.vstupyZCiest) return chyba("pridaj_cesty:bez-hostitela");
         std::vector<std::string> cesty;
         if (a.contains("cesty") && a["cesty"].is_array())
           for (const auto& c : a["cesty"])
             if (c.is_string()) cesty.push_back(c.get<std::string>());
         if (cesty.empty()) return Odpoved{};
         const bool rekurzivne = pravda(a, "rekurzivne");
         // The lambda holds its own copy of the paths and of the lister, so the listing can run on
         // the worker. The number of paths is the progress estimate.
         k.nacitajNaPozadi([zoznam = k.nastavenia.vstupyZCiest, cesty, rekurzivne] { return zoznam(cesty, rekurzivne); }, cesty.size());
         return celaOdpoved(k.stav, k.nastavenia);
       }},
      {"ukazka", [](Kontext& k, const Json&) { return nacitajUkazku(k); }},
      {"render", [](Kontext& k, const Json&) { return celaOdpoved(k.stav, k.nastavenia); }},
      {"vysledok", [](Kontext& k, const Json& a) { return vysledokEfektu(k.stav, a); }},
      {"davka", [](Kontext& k, const Json& a) { return castDavky(k.stav, a); }},
      {"davka_zip", [](Kontext& k, const Json& a) { return zipDavky(k.stav, a); }},
      {"subor",
       [](Kontext& k, const Json& a) {
         // A prepared file's bytes as Base64, for the desktop page to hand to the host's save command.
         const Subor* f = k.stav.pripravenySubor(text(a, "id").value_or(""));
         Odpoved o;
         // An unknown id gives null data rather than an error code.
         o.data = f ? Json{{"nazov", f->nazov}, {"typMedia", f->typ}, {"dataB64", kodujBase64(f->data)}} : Json(nullptr);
         return o;
       }},
      {"stav",
       [](Kontext& k, const Json&) {
         Odpoved o;
         o.data = stavJson(k.stav);
         return o;
       }},
      {"kluc_odberatela",
       [](Kontext& k, const Json& a) {
         const auto id = cislo(a, "id");
         // An unknown or non-numeric id gives null data.
         const Zaznam* z = id ? k.stav.najdi(static_cast<std::uint64_t>(*id)) : nullptr;
         Odpoved o;
         o.data = z ? Json(klucOdberatela(*z)) : Json(nullptr);
         return o;
       }},
  };
  return tabulka;
}

}  // namespace

// Each command runs through here. An unknown name gives "prikaz:<name>". Arguments that are not an
// object are replaced by an empty one, so each handler sees an object.
Odpoved vykonajPrikaz(Kontext& k, std::string_view prikaz, const Json& argumenty) {
  const auto& t = prikazy();
  const auto it = t.find(prikaz);
  if (it == t.end()) return chyba("prikaz:" + std::string(prikaz));
  return it->second(k, argumenty.is_object() ? argumenty : Json::object());
}

// Draws #app in full and, in the list view, up to the first 60 rows. Example: 25 shown entries
// give the window 0..25 of 25, and 500 give 0..60 of 500.
Odpoved celaOdpoved(Stav& s, const NastaveniaRelacie& n) {
  Odpoved o;
  o.html.emplace_back("app", celaStranka(s, n));
  if (zobrazujeZoznam(s)) {
    const auto spolu = s.zobrazene().size();
    const auto do_ = std::min(spolu, kPrvychRiadkov);
    o.riadky = Odpoved::Riadky{0, do_, spolu, riadky(s, 0, do_)};
  }
  return o;
}

void pripojNacitane(Stav& s, Nacitane nacitane) {
  // PDFs without an invoice are counted even when nothing else was loaded.
  s.pdfBezFaktury += nacitane.pdfBezFaktury;
  // A load with no entries and no backups leaves the state and view alone.
  if (nacitane.polozky.empty() && nacitane.zalohy.empty()) return;
  const auto novych = nacitane.polozky.size();
  // Read before the move, while the new entries are still in `nacitane`.
  const std::uint64_t prveNove = novych ? nacitane.polozky.front().id : 0;
  s.pripoj(std::move(nacitane.polozky), std::move(nacitane.vstupy), std::move(nacitane.zalohy));
  // Entries loaded while the session's level of checks changed are judged by the current one.
  for (auto it = s.polozky.end() - static_cast<std::ptrdiff_t>(std::min(novych, s.polozky.size())); it != s.polozky.end(); ++it)
    posudPravidlami(*it, s.pravidla);
  // Exactly one entry opens its detail. One new entry while a detail is open replaces the shown
  // entry. Anything else, a backup-only load included, shows the list when the collection has
  // entries.
  if (s.zbierka.size() == 1) {
    const Zaznam* z = s.zbierka.front();
    s.detailId = z->id;
    s.pohlad = "detail";
    s.detailTab = z->doklad ? "doklad" : "strom";
  } else if (novych == 1 && s.pohlad == "detail") {
    s.detailId = prveNove;
  } else if (!s.zbierka.empty()) {
    s.pohlad = "zoznam";
  }
}

Odpoved otvorDialog(Stav& s, const Html& obsah, std::string_view trieda) {
  // The flag makes Escape close the dialog first and makes the arrow keys do nothing until it is
  // closed.
  s.dialogOtvoreny = true;
  Odpoved o;
  o.efekty.push_back({{"typ", "dialog"}, {"html", dialog(s.jazyk, obsah, trieda).text()}});
  return o;
}

Odpoved zavriDialog(Stav& s) {
  // Clears the flag whether or not a dialog was open, and always sends the closing effect.
  s.dialogOtvoreny = false;
  Odpoved o;
  o.efekty.push_back({{"typ", "zavriDialog"}});
  return o;
}

}  // namespace kvadrel::app
