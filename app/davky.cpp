#include "app/davky.h"

#include <algorithm>

#include "app/pohlad.h"
#include "app/pohlady/pohlady.h"
#include "app/vystup.h"
#include "export/archiv.h"
#include "export/tabulky.h"
#include "export/triedenie.h"
#include "pdf/modul.h"
#include "pdf/pdf.h"
#include "pdf/pdf_xml.h"
#include "zaklad/base64.h"

namespace kvadrel::app {

namespace {

constexpr const char* kPdf = "application/pdf";
// Sorting reports its progress after every this many files read.
constexpr std::size_t kKrokTriedenia = 60;

const std::vector<std::string>& schemyDialoguPdf() {
  static const std::vector<std::string> s{"plocho", "rokMesiac", "firma", "jedno"};
  return s;
}


// One radio button of a scheme; a click stores the choice in the session (the dialog holds nothing else).
Html volba(std::string_view meno, std::string_view akcia, const std::string& hodnota, const Html& popis, bool zvolena) {
  return "<label class=\"volba\"><input type=\"radio\"" + Html::atribut("name", meno) + Html::atribut("value", hodnota) +
         Html::atribut("data-akcia", akcia) + Html::atribut("data-hodnota", hodnota) + (zvolena ? Html(" checked") : Html()) +
         "> <span>" + popis + "</span></label>";
}

// The dialog's main button; disabled while its batch is prepared or when there is nothing to do.
Html tlacidla(std::string_view id, std::string_view akcia, const Html& popis, bool vypnute) {
  return "<div class=\"dialog-tlacidla modal-tl\"" + Html::atribut("id", id) + "><button type=\"button\" class=\"tl hlavne\"" +
         Html::atribut("data-akcia", akcia) + (vypnute ? Html(" disabled") : Html()) + ">" + popis + "</button></div>";
}

// The progress line of a batch dialog: empty before the run, then the text and a bar.
Html priebehDavky(std::string_view id, const Html& text, std::size_t n, std::size_t spolu) {
  Html r = "<div class=\"davka-priebeh\" role=\"status\"" + Html::atribut("id", id) + ">";
  if (spolu) r += "<div>" + text + "</div>" + pruhPriebehu(n, spolu);
  return r + "</div>";
}

Html priebehPdf(Jazyk j, std::size_t n, std::size_t spolu) {
  return priebehDavky("pdf-priebeh", txt(j, "pdfPrebieha", {{"n", static_cast<double>(n)}, {"spolu", static_cast<double>(spolu)}}), n, spolu);
}
Html priebehTriedenia(Jazyk j, std::size_t n, std::size_t spolu) {
  return priebehDavky("triedenie-priebeh", txt(j, "triediPrebieha", {{"n", static_cast<double>(n)}, {"spolu", static_cast<double>(spolu)}}), n, spolu);
}

void pridajEfekty(Odpoved& o, Odpoved&& d) {
  for (auto& e : d.efekty) o.efekty.push_back(std::move(e));
}

// The done message: title and one paragraph.
Odpoved sprava(Stav& s, const Html& obsah) {
  return otvorDialog(s, "<h2>" + txt(s.jazyk, "hotovo") + "</h2><p class=\"sprava\">" + obsah + "</p>");
}

// The effect that hands the waiting batch to the page; its outcome comes back with its id.
Odpoved efektDavky(Stav& s) {
  Odpoved o;
  if (!s.davka) return o;
  const auto& [id, d] = *s.davka;
  o.efekty.push_back({{"typ", "zapisDoPriecinka"}, {"id", id}, {"zipNazov", d.zipNazov}, {"pocet", d.subory.size()}});
  return o;
}

// A prepared batch goes to the page to be written. The host asks for the folder itself; a browser
// opens its folder picker only right after a click, and a batch may take longer than that click
// counts, so there the dialog shows the batch ready with one button that starts the writing:
// choose the folder, or download the ZIP where no folder can be picked (or there is one file).
Odpoved zapisDoPriecinka(Stav& s, bool hostitel, Davka d, const Html& titul, const Html& hotovyPriebeh) {
  const bool doPriecinka = s.vyberPriecinka && d.subory.size() > 1;
  s.pripravDavku(std::move(d));
  if (hostitel) {
    auto o = zavriDialog(s);
    pridajEfekty(o, efektDavky(s));
    return o;
  }
  return otvorDialog(s, "<h2>" + titul + "</h2>" + hotovyPriebeh +
                            tlacidla("davka-tlacidla", "davka-zapis", txt(s.jazyk, doPriecinka ? "vybratCiel" : "stiahnutZip"), false));
}

// ---- PDF ------------------------------------------------------------------------------------------

Odpoved dialogPdf(Kontext& k, const Json&) {
  auto& s = k.stav;
  const auto j = s.jazyk;
  const auto n = uplneDoklady(s.vyberAleboZobrazene()).size();
  s.schemaPdf = schemyDialoguPdf().front();
  Html volby;
  for (const auto& sch : schemyDialoguPdf())
    volby += volba("pdfSchema", "pdf-schema", sch, sch == "jedno" ? txt(j, "pdfJedno") : txt(j, "pdfSch." + sch), sch == s.schemaPdf);
  return otvorDialog(s, "<h2>" + txt(j, "exportPdf") + "</h2><p><strong>" + txt(j, "dokladov", {{"n", static_cast<double>(n)}}) +
                            "</strong></p><fieldset class=\"volby\"><legend>" + txt(j, "pdfPomenovanie") + "</legend>" + volby +
                            "</fieldset>" + tlacidla("pdf-tlacidla", "pdf-spusti", txt(j, "exportPdf"), n == 0 || s.davkaBezi) +
                            priebehPdf(j, 0, 0));
}

// The PDFs are drawn one after another on a worker; the dialog shows the progress after the first
// and every fifth document and after the last.
Odpoved spustiPdf(Kontext& k, const Json&) {
  auto& s = k.stav;
  if (s.davkaBezi) return {};
  if (const auto chyba = chybaModuluPdf()) return chybaDavky(s, preklad(s.jazyk, "pdfModul", {{"e", *chyba}}));
  std::vector<Zaznam> doklady;  // copies: the collection may be cleared while the worker draws
  for (const auto* z : uplneDoklady(s.vyberAleboZobrazene())) doklady.push_back(*z);
  if (doklady.empty()) return {};
  s.davkaBezi = true;
  const auto jazyk = s.jazyk;
  const auto schema = s.schemaPdf;
  const auto spolu = doklady.size();
  const bool hostitel = k.nastavenia.jeHostitel;
  k.naPozadi([doklady = std::move(doklady), jazyk, schema, spolu, hostitel](const Hlasenie& hlas) -> Dokoncenie {
    std::vector<SuborDavky> subory;
    subory.reserve(spolu);
    for (std::size_t i = 0; i < spolu; ++i) {
      const auto& z = doklady[i];
      subory.push_back({cestaPdf(z, schema == "jedno" ? "plocho" : schema), zaznamNaPdf(jazyk, z)});
      const auto n = i + 1;
      if ((n % 5 == 1 || n == spolu) && !hlas("pdf-priebeh", priebehPdf(jazyk, n, spolu))) return {};
    }
    std::optional<std::string> spojene;
    if (schema == "jedno") {
      std::vector<std::string> pdfka;
      for (auto& f : subory) pdfka.push_back(std::move(f.data));
      spojene = pdfka.size() == 1 ? std::optional(std::move(pdfka.front())) : spojPdf(pdfka);
      subory.clear();
    }
    return [subory = std::move(subory), spojene = std::move(spojene), jednoSpolu = schema == "jedno", hostitel, spolu](Stav& s) mutable {
      s.davkaBezi = false;
      auto o = zavriDialog(s);
      if (jednoSpolu) {
        if (spojene) pridajEfekty(o, ponukniNaUlozenie(s, "faktury-" + s.dnesny() + ".pdf", kPdf, std::move(*spojene)));
        else pridajEfekty(o, sprava(s, txt(s.jazyk, "pdfHotovo", {{"n", 0.0}}) + "<br>" + txt(s.jazyk, "chyby", {{"n", 1.0}})));
      } else if (subory.size() == 1) {
        // One document is offered as a file, not written into a folder.
        auto& f = subory.front();
        pridajEfekty(o, ponukniNaUlozenie(s, f.relativna.substr(f.relativna.rfind('/') + 1), kPdf, std::move(f.data)));
      } else {
        return zapisDoPriecinka(s, hostitel, Davka{"pdf", "faktury-pdf-" + s.dnesny() + ".zip", std::move(subory), {}}, txt(s.jazyk, "exportPdf"),
                                priebehPdf(s.jazyk, spolu, spolu));
      }
      return o;
    };
  });
  // Only the button changes here: the progress line is the events' (an answer may reach the page after
  // the first events, or after the batch is ready).
  Odpoved o;
  o.html.emplace_back("pdf-tlacidla", tlacidla("pdf-tlacidla", "pdf-spusti", txt(jazyk, "exportPdf"), true));
  return o;
}

// ---- sorted copy ------------------------------------------------------------------------------------

Odpoved dialogTriedenia(Kontext& k, const Json&) {
  auto& s = k.stav;
  const auto j = s.jazyk;
  std::size_t n = 0;
  for (const auto* z : s.vyberAleboZobrazene())
    if (!z->xml.empty() || (z->zdroj && z->zdroj->cesta)) ++n;
  s.schemaTriedenia = schemyTriedenia().front();
  Html volby;
  for (const auto& sch : schemyTriedenia())
    volby += volba("schema", "triedenie-schema", sch, txt(j, "schema." + sch), sch == s.schemaTriedenia);
  return otvorDialog(s, "<h2>" + txt(j, "roztriedenie") + "</h2><p>" + txt(j, "roztriedeniePopis") + "</p><p><strong>" +
                            txt(j, "dokladov", {{"n", static_cast<double>(n)}}) + "</strong></p><fieldset class=\"volby\">" + volby +
                            "</fieldset>" +
                            tlacidla("triedenie-tlacidla", "triedenie-spusti", txt(j, k.nastavenia.jeHostitel ? "vybratCiel" : "vytvoritKopiu"),
                                     s.davkaBezi) +
                            priebehTriedenia(j, 0, 0));
}

// Inside the host the host copies the files on disk (an identical copy already there is skipped), so
// the page gets the paths; without it the inputs are read again on a worker and written as a batch.
Odpoved spustiTriedenie(Kontext& k, const Json&) {
  auto& s = k.stav;
  if (s.davkaBezi) return {};
  const auto schema = s.schemaTriedenia;
  const auto ciele = s.vyberAleboZobrazene();
  if (k.nastavenia.jeHostitel) {
    Json polozky = Json::array();
    for (const auto* z : ciele)
      if (z->zdroj && z->zdroj->cesta) polozky.push_back({{"zdroj", *z->zdroj->cesta}, {"relativna", roztriedenaCestaSuboru(*z, schema)}});
    auto o = zavriDialog(s);
    const auto id = s.noveId('k');
    s.davka.reset();
    s.cakajuci = CakajuciVysledok{id, "triedenie", {}};
    o.efekty.push_back({{"typ", "kopirujDoPriecinka"}, {"id", id}, {"polozky", std::move(polozky)}});
    return o;
  }
  struct Citanie {
    Vstup vstup;
    std::string relativna;
  };
  std::vector<Citanie> citania;
  for (const auto* z : ciele) {
    const auto it = s.vstupy.find(z->id);
    if (it != s.vstupy.end() && z->zdroj) citania.push_back({it->second, roztriedenaCestaSuboru(*z, schema)});
  }
  if (citania.empty()) {
    auto o = zavriDialog(s);
    pridajEfekty(o, sprava(s, txt(s.jazyk, "skopirovane", {{"n", 0.0}})));
    return o;
  }
  s.davkaBezi = true;
  const auto jazyk = s.jazyk;
  const auto spolu = citania.size();
  k.naPozadi([citania = std::move(citania), jazyk, spolu](const Hlasenie& hlas) -> Dokoncenie {
    std::vector<SuborDavky> subory;
    std::vector<std::string> chyby;
    for (std::size_t i = 0; i < spolu; ++i) {
      const auto& c = citania[i];
      // A file that cannot be read again is named in the done message; the others go on.
      if (c.vstup.odmietnuty || !c.vstup.nacitaj) {
        chyby.push_back(c.relativna + ": " + c.vstup.odmietnuty.value_or("?"));
      } else if (auto p = c.vstup.nacitaj(); p.ok()) {
        subory.push_back({c.relativna, *p.bajty});
      } else {
        chyby.push_back(c.relativna + ": " + p.chyba);
      }
      const auto n = i + 1;
      if ((n % kKrokTriedenia == 1 || n == spolu) && !hlas("triedenie-priebeh", priebehTriedenia(jazyk, n, spolu))) return {};
    }
    return [subory = std::move(subory), chyby = std::move(chyby), spolu](Stav& s) mutable {
      s.davkaBezi = false;
      return zapisDoPriecinka(s, false, Davka{"triedenie", "roztriedene-" + s.dnesny() + ".zip", std::move(subory), std::move(chyby)},
                              txt(s.jazyk, "roztriedenie"), priebehTriedenia(s.jazyk, spolu, spolu));
    };
  });
  Odpoved o;
  o.html.emplace_back("triedenie-tlacidla", tlacidla("triedenie-tlacidla", "triedenie-spusti", txt(jazyk, "vytvoritKopiu"), true));
  return o;
}

// ---- outcome ----------------------------------------------------------------------------------------

std::uint64_t nezaporne(const Json& v, const char* kluc) {
  const auto it = v.find(kluc);
  if (it == v.end()) return 0;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer()) return static_cast<std::uint64_t>(std::max<std::int64_t>(0, it->get<std::int64_t>()));
  return 0;
}

Html zoznamChyb(const std::vector<std::string>& chyby) {
  Html r;
  for (std::size_t i = 0; i < chyby.size() && i < kChybVSprave; ++i) r += (i ? Html("<br>") : Html()) + Html::escapuj(chyby[i]);
  return r;
}

std::optional<std::string> idArgumentu(const Json& a, const char* kluc) {
  const auto it = a.find(kluc);
  return it != a.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
}

const Davka* cakajucaDavka(const Stav& s, const Json& a) {
  const auto id = idArgumentu(a, "id");
  return id && s.davka && s.davka->first == *id ? &s.davka->second : nullptr;
}

}  // namespace

std::vector<std::pair<std::string, Obsluha>> akcieDavok() {
  auto vyber = [](std::string Stav::*pole, const std::vector<std::string>& (*schemy)()) -> Obsluha {
    return [=](Kontext& k, const Json& a) {
      const auto it = a.find("hodnota");
      if (it != a.end() && it->is_string() && std::find(schemy().begin(), schemy().end(), it->get<std::string>()) != schemy().end())
        k.stav.*pole = it->get<std::string>();
      return Odpoved{};
    };
  };
  return {
      {"pdf-dialog", dialogPdf},
      {"pdf-schema", vyber(&Stav::schemaPdf, schemyDialoguPdf)},
      {"pdf-spusti", spustiPdf},
      {"triedenie-dialog", dialogTriedenia},
      {"triedenie-schema", vyber(&Stav::schemaTriedenia, schemyTriedenia)},
      {"triedenie-spusti", spustiTriedenie},
      {"davka-zapis",
       [](Kontext& k, const Json&) {
         if (!k.stav.davka) return Odpoved{};
         auto o = zavriDialog(k.stav);
         pridajEfekty(o, efektDavky(k.stav));
         return o;
       }},
  };
}

Odpoved chybaDavky(Stav& s, const std::string& chyba) {
  s.davkaBezi = false;
  return sprava(s, txt(s.jazyk, "chyby", {{"n", 1.0}}) + "<br><span class=\"mala\">" + Html::escapuj(chyba) + "</span>");
}

Odpoved castDavky(Stav& s, const Json& a) {
  Odpoved o;
  const Davka* d = cakajucaDavka(s, a);
  if (!d) return o;
  const auto spolu = d->subory.size();
  const auto od = std::min<std::uint64_t>(nezaporne(a, "od"), spolu);
  const auto po = std::min<std::uint64_t>({a.contains("do") ? nezaporne(a, "do") : spolu, spolu, od + kSuborovNaCast});
  Json subory = Json::array();
  for (auto i = od; i < std::max(od, po); ++i) subory.push_back({{"relativna", d->subory[i].relativna}, {"data_b64", kodujBase64(d->subory[i].data)}});
  o.data = {{"spolu", spolu}, {"subory", std::move(subory)}};
  return o;
}

Odpoved zipDavky(Stav& s, const Json& a) {
  Odpoved o;
  const Davka* d = cakajucaDavka(s, a);
  if (!d) return o;
  // The archive takes the paths the way a folder would: cleaned, one copy of identical bytes at a
  // path, the next free "stem (k).ext" for different bytes, so no entry hides another.
  std::vector<PolozkaArchivu> polozky;
  for (const auto& f : d->subory) polozky.push_back({f.relativna, f.data});
  const auto plan = naplanujArchiv(polozky);
  std::vector<SuborZipu> subory;
  for (std::size_t i = 0; i < polozky.size(); ++i)
    if (plan.cesty[i]) subory.push_back({*plan.cesty[i], d->subory[i].data, std::nullopt});
  auto zip = zapisZip(subory);
  Json vysledok = {{"zapisane", zip ? plan.zapisane : 0}, {"preskocene", zip ? plan.preskocene : 0}, {"chyby", plan.chyby}, {"zip", true}};
  if (!zip) {
    vysledok["chyby"] = Json::array({preklad(s.jazyk, "zipPrilisVelky", {{"s", d->zipNazov}})});
    o.data = {{"vysledok", std::move(vysledok)}};
    return o;
  }
  const auto nazov = d->zipNazov;
  const auto id = s.pripravSubor(Subor{nazov, "application/zip", std::move(*zip)});
  o.data = {{"id", id}, {"nazov", nazov}, {"typMedia", "application/zip"}, {"vysledok", std::move(vysledok)}};
  return o;
}

Odpoved vysledokEfektu(Stav& s, const Json& a) {
  const auto id = idArgumentu(a, "efekt");
  // A single file the page could not save: the done message says which and why.
  if (const auto it = a.find("vysledok"); id && it != a.end() && it->is_object() && it->contains("chyba")) {
    if (const Subor* f = s.pripravenySubor(*id)) {
      const auto& chyba = (*it)["chyba"];
      return sprava(s, txt(s.jazyk, "ulozenieZlyhalo", {{"s", f->nazov}}) + "<br><span class=\"mala\">" +
                           zoznamChyb({chyba.is_string() ? chyba.get<std::string>() : chyba.dump()}) + "</span>");
    }
  }
  if (!id || !s.cakajuci || s.cakajuci->id != *id) return {};
  auto c = std::move(*s.cakajuci);
  s.cakajuci.reset();
  if (s.davka && s.davka->first == *id) s.davka.reset();
  const auto it = a.find("vysledok");
  // Cancelled: no message, nothing was written.
  if (it == a.end() || !it->is_object() || it->value("zrusene", false)) return {};
  const auto& v = *it;
  auto chyby = std::move(c.chyby);
  if (const auto ch = v.find("chyby"); ch != v.end() && ch->is_array())
    for (const auto& e : *ch)
      if (e.is_string()) chyby.push_back(e.get<std::string>());
  const auto j = s.jazyk;
  auto n = [](std::uint64_t x) { return static_cast<double>(x); };
  Html obsah;
  if (c.druh == "pdf") {
    obsah = txt(j, "pdfHotovo", {{"n", n(nezaporne(v, "zapisane"))}});
  } else {
    const auto skopirovane = v.contains("skopirovane") ? nezaporne(v, "skopirovane") : nezaporne(v, "zapisane");
    obsah = txt(j, "skopirovane", {{"n", n(skopirovane)}});
    if (const auto p = nezaporne(v, "preskocene")) obsah += "<br>" + txt(j, "preskocene", {{"n", n(p)}});
  }
  if (!chyby.empty())
    obsah += "<br>" + txt(j, "chyby", {{"n", n(chyby.size())}}) + "<br><span class=\"mala\">" + zoznamChyb(chyby) + "</span>";
  return sprava(s, obsah);
}

}  // namespace kvadrel::app
