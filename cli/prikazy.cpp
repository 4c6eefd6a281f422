#include "prikazy.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/detail.h"
#include "app/zbierka.h"
#include "checks/kontroly.h"
#include "collection/adresar.h"
#include "collection/zbierka.h"
#include "export/mksoft.h"
#include "export/pdf.h"
#include "export/tabulky.h"
#include "export/triedenie.h"
#include "intake/jadra.h"
#include "intake/json.h"
#include "intake/ukazka.h"
#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "present/xmlpohlady.h"
#include "reader/operacie.h"
#include "subory/vstupy.h"
#include "subory/zapis.h"

namespace kvadrel::cli {

namespace {
using J = nlohmann::ordered_json;

struct Moznost {
  std::string_view meno;
  bool sHodnotou;
  std::string_view pomoc;
};

struct Prikaz {
  std::string_view meno;
  std::string_view parametre;
  std::string_view popis;
  std::vector<Moznost> moznosti;
  int (*spusti)(const Argumenty&);
};

// Options shared by several commands.
const Moznost kJson{"--json", false, "print JSON"};
const Moznost kJazyk{"--lang", true, "sk or en: the language of texts (default: from LC_ALL / LC_MESSAGES / LANG)"};

void vypisJson(const J& j) { std::cout << j.dump(2, ' ', false, J::error_handler_t::replace) << "\n"; }

// Slovak for a locale of sk or cs, else English; --lang wins.
void zvolJazyk(const Argumenty& a) {
  if (auto j = a.hodnota("--lang")) {
    nastavJazyk(*j);
    return;
  }
  for (const char* premenna : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(premenna);
    if (v && *v) {
      const std::string_view s = v;
      nastavJazyk(s.starts_with("sk") || s.starts_with("cs") ? "sk" : "en");
      return;
    }
  }
  nastavJazyk("en");
}

// Loads the paths (or the built-in sample when there is none) with backups verified.
app::Nacitane nacitaj(const std::vector<std::string>& cesty) {
  std::vector<Vstup> vstupy;
  if (cesty.empty()) vstupy.push_back(ukazkovyVstup());
  else vstupy = subory::vstupyZCiest(cesty);
  Nacitavac nacitavac;
  return app::pridajVstupy(nacitavac, std::move(vstupy));
}

std::vector<const Zaznam*> ukazovatele(const std::vector<Zaznam>& z) {
  std::vector<const Zaznam*> r;
  for (const auto& x : z) r.push_back(&x);
  return r;
}

void riadok(std::string_view kluc, const std::string& hodnota) {
  if (!hodnota.empty()) std::cout << "  " << preklad(kluc) << ": " << hodnota << "\n";
}

void strana(std::string_view kluc, const Strana& s) {
  std::string t = s.nazov.value_or("—");
  if (s.ico) t += ", " + preklad("ico") + " " + *s.ico;
  if (s.dic) t += ", " + preklad("dic") + " " + *s.dic;
  if (s.icDph) t += ", " + preklad("icDph") + " " + *s.icDph;
  riadok(kluc, t);
}

// The entry error as the detail view words it.
std::string textChyby(const std::string& chyba) {
  if (chyba == "prazdny") return preklad("prazdnySubor");
  if (chyba.starts_with("xml:")) return preklad("chybaXml", {{"e", chyba.substr(4)}});
  if (chyba.starts_with("neznamy:")) return preklad("neznamyFormat", {{"koren", chyba.substr(8)}});
  return chyba;
}

std::string textZalohy(const ZalohaDokladu& z) {
  std::vector<std::string> c;
  if (z.smer) c.push_back(preklad(*z.smer == "prijate" ? "zaloha.prijata" : "zaloha.odoslana"));
  if (z.stav) {
    const auto k = "zaloha.stav." + *z.stav;
    c.push_back(textSlovnika(k, aktualnyJazyk()) ? preklad(k) : *z.stav);
  }
  c.push_back(preklad("zaloha.integrita." + z.integrita));
  if (z.pdf && z.pdf->integrita != "ok") c.push_back(preklad("zaloha.integrita.pdf"));
  std::string r;
  for (const auto& x : c) r += (r.empty() ? "" : " · ") + x;
  return r;
}

void blok(const Zaznam& z) {
  std::cout << z.zdroj->relativna.value_or(z.zdroj->nazov) << "\n";
  riadok("kodovanie", z.zdroj->kodovanie.value_or(""));
  if (const auto& d = z.doklad) {
    riadok("format", nazovFormatu(*d));
    riadok("f.typ", preklad("druh." + d->druh));
    riadok("cislo", d->cislo);
    riadok("datumVystavenia", formatujDatum(d->datumVystavenia));
    riadok("datumSplatnosti", formatujDatum(d->datumSplatnosti));
    riadok("datumDodania", formatujDatum(d->datumDodania));
    riadok("datumDanovy", formatujDatum(d->datumDanovy));
    strana("dodavatel", d->dodavatel);
    strana("odberatel", d->odberatel);
    riadok("mena", d->mena);
    const auto& s = d->sumy;
    riadok("sum.bezDph", formatujSumu(s.bezDph, d->mena));
    riadok("sum.dph", formatujSumu(s.dph, d->mena));
    riadok("sum.sDph", formatujSumu(s.sDph, d->mena));
    riadok("sum.naUhradu", formatujSumu(s.naUhradu, d->mena));
  }
  if (z.zaloha) riadok("zaloha.nadpis", textZalohy(*z.zaloha));
  if (z.chyba) std::cout << "  " << textChyby(*z.chyba) << "\n";
  for (const auto& u : z.upozornenia) {
    std::cout << "  [" << preklad("uroven." + u.uroven) << "] " << textUpozornenia(u);
    if (!u.kod.empty()) std::cout << " (" << u.kod << ")";
    std::cout << "\n";
  }
  std::cout << "\n";
}

J zaznamJson(const Zaznam& z) {
  auto j = zaznamNaJson(z);
  if (z.doklad) {
    const auto payload = payloadPlatobnehoKodu(*z.doklad);
    j["platobnyKod"] = payload ? J(*payload) : J();
  }
  return j;
}

// Prints the entries as one JSON array, byte for byte what `vypisJson` prints for it, without
// holding the whole tree: entries are serialised in windows, each window on all cores, and
// written in order.
void vypisZaznamyJson(const std::vector<Zaznam>& zaznamy) {
  if (zaznamy.empty()) {
    vypisJson(J::array());
    return;
  }
  const unsigned vlakna = pocetJadier();
  const std::size_t okno = std::size_t{64} * vlakna;
  std::vector<std::string> texty;
  std::cout << "[\n";
  for (std::size_t od = 0; od < zaznamy.size(); od += okno) {
    const std::size_t po = std::min(zaznamy.size(), od + okno);
    texty.assign(po - od, {});
    std::atomic<std::size_t> dalsi{od};
    auto pracuj = [&] {
      for (auto i = dalsi++; i < po; i = dalsi++) {
        // One level deeper than on its own: every line break gains the array's indentation.
        const auto samostatne = zaznamJson(zaznamy[i]).dump(2, ' ', false, J::error_handler_t::replace);
        auto& t = texty[i - od];
        t.reserve(samostatne.size() + samostatne.size() / 8);
        t += "  ";
        for (char c : samostatne) {
          t += c;
          if (c == '\n') t += "  ";
        }
      }
    };
    {
      std::vector<std::jthread> pool;
      for (unsigned k = 1; k < vlakna && k < po - od; ++k) pool.emplace_back(pracuj);
      pracuj();
    }
    for (std::size_t i = 0; i < texty.size(); ++i) {
      std::cout << texty[i];
      if (od + i + 1 < zaznamy.size()) std::cout << ",\n";
    }
  }
  std::cout << "\n]\n";
}

J suhrnJson(const SuhrnZalohy& s) {
  J j = {{"firma", s.firma}};
  if (s.od) j["od"] = *s.od;
  if (s.do_) j["do"] = *s.do_;
  if (s.vytvorene) j["vytvorene"] = *s.vytvorene;
  j["dokladov"] = s.dokladov;
  j["suborov"] = s.suborov;
  j["ok"] = s.ok;
  j["zmenene"] = s.zmenene;
  j["chybajuce"] = s.chybajuce;
  j["mimoIndexu"] = s.mimoIndexu;
  return j;
}

J suctyJson(const Sucty& sucty) {
  J j = J::object();
  for (const auto& [mena, s] : sucty) j[mena] = {{"pocet", s.pocet}, {"bezDph", s.bezDph}, {"dph", s.dph}, {"sDph", s.sDph}};
  return j;
}

bool maChybu(const Zaznam& z) {
  if (!z.doklad || z.chyba) return true;
  for (const auto& u : z.upozornenia)
    if (u.uroven == "chyba") return true;
  return false;
}

// Writes a whole output file; false (with a message) when it cannot.
bool zapis(std::string_view prikaz, const std::string& cesta, std::string_view obsah) {
  std::ofstream f(cesta, std::ios::binary);
  f << obsah;
  if (!f.flush()) {
    std::cerr << "kvadrel " << prikaz << ": cannot write " << cesta << "\n";
    return false;
  }
  return true;
}

// A folder given on the command line, made absolute against the working directory (the host's
// write commands take absolute targets only).
std::string absolutna(const std::string& cesta) {
  if (cesta.starts_with("/")) return cesta;
  char pwd[4096];
  return getcwd(pwd, sizeof pwd) ? std::string(pwd) + "/" + cesta : cesta;
}

// ---- commands ----

int check(const Argumenty& a) {
  zvolJazyk(a);
  const auto n = nacitaj(a.cesty);
  bool chyby = n.polozky.empty();
  for (const auto& z : n.polozky) chyby = chyby || maChybu(z);
  if (a.ma("--json")) {
    vypisZaznamyJson(n.polozky);
  } else {
    for (const auto& s : n.zalohy) {
      for (const auto& r : app::banerZalohy(s)) std::cout << r << "\n";
      std::cout << "\n";
    }
    for (const auto& z : n.polozky) blok(z);
  }
  if (n.polozky.empty()) std::cerr << "kvadrel: no invoice files found\n";
  return chyby ? kNalezy : kOk;
}

int verify(const Argumenty& a) {
  zvolJazyk(a);
  if (a.cesty.empty()) {
    std::cerr << "kvadrel verify: give the backup folder or ZIP\n";
    return kPouzitie;
  }
  const auto n = nacitaj(a.cesty);
  if (n.zalohy.empty()) {
    std::cerr << "kvadrel verify: no backup index found\n";
    return kBezZalohy;
  }
  bool zle = false;
  for (const auto& s : n.zalohy) zle = zle || !s.zmenene.empty() || !s.chybajuce.empty();
  if (a.ma("--json")) {
    auto pole = J::array();
    for (const auto& s : n.zalohy) pole.push_back(suhrnJson(s));
    vypisJson(pole);
  } else {
    for (const auto& s : n.zalohy) {
      for (const auto& r : app::banerZalohy(s)) std::cout << r << "\n";
      std::cout << "\n";
    }
  }
  return zle ? kNalezy : kOk;
}

// "--filter FIELD=VALUE" into the engine's filter record.
std::optional<Filter> filterZ(const Argumenty& a) {
  Filter f;
  const auto it = a.moznosti.find("--filter");
  if (it == a.moznosti.end()) return f;
  for (const auto& x : it->second) {
    const auto rovna = x.find('=');
    if (rovna == std::string::npos) return std::nullopt;
    const auto pole = x.substr(0, rovna), hodnota = x.substr(rovna + 1);
    if (pole == "text") f.text = hodnota;
    else if (pole == "rok") f.rok = hodnota;
    else if (pole == "mesiac") f.mesiac = hodnota;
    else if (pole == "od") f.od = hodnota;
    else if (pole == "do") f.do_ = hodnota;
    else if (pole == "firma") f.firma = hodnota;
    else if (pole == "druh") f.druh = hodnota;
    else if (pole == "splatnost") f.splatnost = hodnota;
    else if (pole == "format") f.format = hodnota;
    else if (pole == "smer") f.smer = hodnota;
    else if (pole == "integrita") f.integrita = hodnota;
    else if (pole == "stav") f.stav = hodnota;
    else if (pole == "sumaOd" || pole == "sumaDo") {
      const auto c = parsujCislo(std::string_view(hodnota));
      if (!c) return std::nullopt;
      (pole == "sumaOd" ? f.sumaOd : f.sumaDo) = c;
    } else {
      return std::nullopt;
    }
  }
  return f;
}

std::string stav(const Zaznam& z) {
  if (z.chyba && !z.doklad) return textChyby(*z.chyba);
  std::size_t chyb = 0, varovani = 0;
  for (const auto& u : z.upozornenia) {
    chyb += u.uroven == "chyba";
    varovani += u.uroven == "varovanie";
  }
  if (chyb) return preklad("stavChyby", {{"n", static_cast<double>(chyb)}});
  if (varovani) return preklad("stavVarovania", {{"n", static_cast<double>(varovani)}});
  return "✓";
}

void vypisSucty(const Sucty& sucty) {
  for (const auto& [mena, s] : sucty)
    std::cout << "  " << (mena.empty() ? "—" : mena) << ": " << preklad("pocet") << " " << s.pocet << " · "
              << preklad("st.bezDph") << " " << formatujSumu(s.bezDph, mena) << " · " << preklad("st.dph") << " "
              << formatujSumu(s.dph, mena) << " · " << preklad("st.sDph") << " " << formatujSumu(s.sDph, mena) << "\n";
}

// The filter and sort records from --filter, --sort, --asc and --desc; nothing (with a message) when wrong.
std::optional<std::pair<Filter, Zoradenie>> pohladZ(std::string_view prikaz, const Argumenty& a) {
  const auto f = filterZ(a);
  if (!f) {
    std::cerr << "kvadrel " << prikaz << ": --filter takes FIELD=VALUE with a field of the filter record\n";
    return std::nullopt;
  }
  Zoradenie zor;
  if (auto s = a.hodnota("--sort")) {
    static const std::vector<std::string> stlpce{"cislo", "datum", "odberatel", "sDph", "naUhradu", "bezDph", "splatnost", "subor"};
    if (std::find(stlpce.begin(), stlpce.end(), *s) == stlpce.end()) {
      std::cerr << "kvadrel " << prikaz << ": unknown sort column '" << *s << "'\n";
      return std::nullopt;
    }
    zor = klikNaStlpec(Zoradenie{"", false}, *s);
  }
  if (a.ma("--asc")) zor.zostupne = false;
  if (a.ma("--desc")) zor.zostupne = true;
  return std::pair{*f, zor};
}

std::vector<std::string> roleAdresara(const Argumenty& a) {
  std::vector<std::string> role{"odberatel"};
  if (a.ma("--suppliers")) role.emplace_back("dodavatel");
  if (!a.ma("--no-places")) role.emplace_back("prijemca");
  return role;
}

std::vector<const Doklad*> dokladyAdresara(const std::vector<const Zaznam*>& zaznamy) {
  std::vector<const Doklad*> r;
  for (const auto* z : zaznamy)
    if (z->doklad && !z->doklad->neuplny.value_or(false)) r.push_back(&*z->doklad);
  return r;
}

int list(const Argumenty& a) {
  zvolJazyk(a);
  const auto pohlad = pohladZ("list", a);
  if (!pohlad) return kPouzitie;
  const auto n = nacitaj(a.cesty);
  const auto zobrazene = zoradPolozky(filtruj(ukazovatele(n.polozky), pohlad->first, dnesUtc()), pohlad->second);
  const auto sucty = spocitajSucty(zobrazene);
  if (a.ma("--json")) {
    J j = {{"zobrazene", J::array()}};
    for (const auto* z : zobrazene) j["zobrazene"].push_back(zaznamJson(*z));
    j["sucty"] = suctyJson(sucty);
    vypisJson(j);
    return kOk;
  }
  for (const auto* z : zobrazene) {
    const auto* d = z->doklad ? &*z->doklad : nullptr;
    const auto* p = protistrana(*z);
    std::cout << (d && !d->cislo.empty() ? d->cislo : z->zdroj->nazov) << "\t"
              << (d ? formatujDatum(d->datumVystavenia) : "") << "\t" << (p ? p->nazov.value_or("") : "") << "\t"
              << (d ? formatujSumu(d->sumy.sDph, d->mena) : "") << "\t" << (d ? formatujDatum(d->datumSplatnosti) : "")
              << "\t" << stav(*z) << "\n";
  }
  std::cout << "\n" << preklad("sucty") << " (" << preklad("dokladov", {{"n", static_cast<double>(zobrazene.size())}}) << ")\n";
  vypisSucty(sucty);
  return kOk;
}

int overview(const Argumenty& a) {
  zvolJazyk(a);
  const auto podla = a.hodnota("--by").value_or("");
  if (podla != "rok" && podla != "mesiac" && podla != "firma") {
    std::cerr << "kvadrel overview: --by takes rok, mesiac or firma\n";
    return kPouzitie;
  }
  const auto n = nacitaj(a.cesty);
  const auto skupiny = zoskup(ukazovatele(n.polozky), podla);
  if (a.ma("--json")) {
    auto pole = J::array();
    for (const auto& s : skupiny) {
      J j = {{"kluc", s.kluc}, {"nazov", s.nazov}, {"pocet", s.polozky.size()}, {"sucty", suctyJson(s.sucty)}};
      j["prva"] = s.prva ? J(*s.prva) : J();
      j["posledna"] = s.posledna ? J(*s.posledna) : J();
      pole.push_back(j);
    }
    vypisJson(pole);
    return kOk;
  }
  std::cout << preklad(podla == "rok" ? "poRokoch" : podla == "mesiac" ? "poMesiacoch" : "poFirmach") << "\n";
  for (const auto& s : skupiny) {
    std::cout << (podla == "mesiac" ? nazovMesiaca(s.kluc) : s.nazov) << " · " << preklad("pocet") << " "
              << s.polozky.size();
    if (podla == "firma" && s.posledna) std::cout << " · " << preklad("posledna") << " " << formatujDatum(s.posledna);
    std::cout << "\n";
    vypisSucty(s.sucty);
  }
  return kOk;
}

int directory(const Argumenty& a) {
  zvolJazyk(a);
  const auto n = nacitaj(a.cesty);
  const auto firmy = zostavAdresar(dokladyAdresara(ukazovatele(n.polozky)), roleAdresara(a));
  if (a.ma("--json")) {
    const auto riadky = riadkyAdresara(firmy);
    auto pole = J::array();
    for (std::size_t i = 1; i < riadky.size(); ++i) {
      J j = J::object();
      for (std::size_t k = 0; k < riadky[0].size(); ++k)
        std::visit(
            [&](const auto& h) {
              using T = std::decay_t<decltype(h)>;
              auto& bunka = j[std::get<std::string>(riadky[0][k])];
              if constexpr (std::is_same_v<T, std::monostate>) {
                bunka = "";
              } else if constexpr (std::is_same_v<T, double>) {
                if (h == static_cast<double>(static_cast<long long>(h))) bunka = static_cast<long long>(h);
                else bunka = h;
              } else {
                bunka = h;
              }
            },
            riadky[i][k]);
      pole.push_back(j);
    }
    vypisJson(pole);
    return kOk;
  }
  std::cout << preklad("adresar") << " (" << firmy.size() << ")\n";
  for (const auto& f : firmy) {
    std::string role;
    for (const auto& r : f.role) role += (role.empty() ? "" : ", ") + preklad("rola." + r);
    std::cout << f.nazov << (f.nazov2.empty() ? "" : " (" + f.nazov2 + ")") << "\t" << f.ico << "\t" << f.dic << "\t"
              << f.icDph << "\t" << f.ulica << "\t" << f.psc << " " << f.mesto << "\t" << preklad("a.pocet") << " "
              << f.pocet << "\t" << formatujSumu(f.obrat) << "\t" << role;
    if (!f.prevadzky.empty()) std::cout << "\t" << preklad("a.prevadzky") << ": " << f.prevadzky.size();
    if (f.zmeny) std::cout << "\t" << preklad("a.zmeny") << ": " << f.zmeny;
    std::cout << "\n";
  }
  return kOk;
}

int exportuj(const Argumenty& a) {
  zvolJazyk(a);
  const auto subor = a.hodnota("-o");
  auto koncovka = [&](std::string_view k) { return subor && subor->size() > k.size() && subor->ends_with(k); };
  if (!subor || !(koncovka(".csv") || koncovka(".xlsx") || koncovka(".xml"))) {
    std::cerr << "kvadrel export: -o FILE.csv, FILE.xlsx or FILE.xml (MK Soft) is required\n";
    return kPouzitie;
  }
  const auto pohlad = pohladZ("export", a);
  if (!pohlad) return kPouzitie;
  const auto n = nacitaj(a.cesty);
  const auto zobrazene = zoradPolozky(filtruj(ukazovatele(n.polozky), pohlad->first, dnesUtc()), pohlad->second);
  std::string bajty;
  if (a.ma("--directory")) {
    const auto firmy = zostavAdresar(dokladyAdresara(zobrazene), roleAdresara(a));
    if (koncovka(".xml")) {
      bajty = mksoftAdresar(firmy);
    } else if (koncovka(".xlsx")) {
      bajty = zostavXlsx({{"Adresar", riadkyAdresara(firmy),
                           std::vector<double>(std::begin(kSirkyStlpcovAdresara), std::end(kSirkyStlpcovAdresara))}});
    } else {
      const auto csv = zostavCsv(riadkyAdresara(firmy));
      bajty = a.ma("--win1250") ? kodujWin1250(csv) : utf8SBom(csv);
    }
  } else if (koncovka(".xml")) {
    bajty = mksoftFaktury(dokladyAdresara(zobrazene));
  } else if (koncovka(".xlsx")) {
    bajty = zostavXlsx({{"Doklady", riadkyDokladov(zobrazene), {}}});
  } else {
    const auto csv = zostavCsv(riadkyDokladov(zobrazene));
    bajty = a.ma("--win1250") ? kodujWin1250(csv) : utf8SBom(csv);
  }
  if (!zapis("export", *subor, bajty)) return kNalezy;
  std::cerr << "kvadrel export: " << zobrazene.size() << " entries written to " << *subor << "\n";
  return kOk;
}

int triedenie(const Argumenty& a) {
  zvolJazyk(a);
  const auto schema = a.hodnota("--scheme").value_or("rokMesiac");
  if (!jeSchemaTriedenia(schema)) {
    std::cerr << "kvadrel sort: --scheme takes rokMesiac, rokMesiacFirma, rokFirma, firmaRok or typRokMesiac\n";
    return kPouzitie;
  }
  const auto ciel = a.hodnota("--to");
  const auto zip = a.hodnota("--zip");
  if (!ciel == !zip) {
    std::cerr << "kvadrel sort: give the target folder with --to, or a ZIP file with --zip\n";
    return kPouzitie;
  }
  const auto pohlad = pohladZ("sort", a);
  if (!pohlad) return kPouzitie;
  const auto n = nacitaj(a.cesty);
  const auto zobrazene = zoradPolozky(filtruj(ukazovatele(n.polozky), pohlad->first, dnesUtc()), pohlad->second);
  std::vector<std::string> riadky;
  if (ciel) {
    // Files from disk are copied; files read from inside a container have no path and are left out.
    std::vector<subory::PolozkaKopie> polozky;
    for (const auto* z : zobrazene)
      if (z->zdroj->cesta) polozky.push_back({*z->zdroj->cesta, roztriedenaCesta(*z, schema)});
    const auto r = subory::kopirujSubory(absolutna(*ciel), polozky);
    riadky.push_back(preklad("skopirovane", {{"n", static_cast<double>(r.skopirovane)}}));
    if (r.preskocene) riadky.push_back(preklad("preskocene", {{"n", static_cast<double>(r.preskocene)}}));
    if (!r.chyby.empty()) {
      riadky.push_back(preklad("chyby", {{"n", static_cast<double>(r.chyby.size())}}));
      for (std::size_t i = 0; i < r.chyby.size() && i < 10; ++i) riadky.push_back("  " + r.chyby[i]);
    }
    for (const auto& x : riadky) std::cout << x << "\n";
    return r.chyby.empty() ? kOk : kNalezy;
  }
  std::vector<SuborZipu> subory;
  for (const auto* z : zobrazene) {
    if (!z->xml || z->xml->empty()) continue;
    subory.push_back({roztriedenaCesta(*z, schema), *z->xml, {}});
  }
  const auto bajty = zapisZip(subory);
  if (!bajty) {
    std::cerr << "kvadrel sort: too much for one ZIP file\n";
    return kNalezy;
  }
  if (!zapis("sort", *zip, *bajty)) return kNalezy;
  std::cout << preklad("skopirovane", {{"n", static_cast<double>(subory.size())}}) << "\n";
  return kOk;
}

int pdf(const Argumenty& a) {
  zvolJazyk(a);
  const auto subor = a.hodnota("-o");
  const auto ciel = a.hodnota("--to");
  const auto schema = a.hodnota("--scheme").value_or(ciel ? "plocho" : "jedno");
  if (schema != "plocho" && schema != "rokMesiac" && schema != "firma" && schema != "jedno") {
    std::cerr << "kvadrel pdf: --scheme takes plocho, rokMesiac, firma or jedno\n";
    return kPouzitie;
  }
  if (!subor == !ciel || (ciel && schema == "jedno")) {
    std::cerr << "kvadrel pdf: give -o FILE.pdf (the first document, or --all of them joined) or --to DIR with a folder scheme\n";
    return kPouzitie;
  }
  const auto pohlad = pohladZ("pdf", a);
  if (!pohlad) return kPouzitie;
  const auto n = nacitaj(a.cesty);
  std::vector<const Zaznam*> doklady;
  for (const auto* z : zoradPolozky(filtruj(ukazovatele(n.polozky), pohlad->first, dnesUtc()), pohlad->second))
    if (z->doklad && !z->doklad->neuplny.value_or(false)) doklady.push_back(z);
  if (doklady.empty()) {
    std::cerr << "kvadrel pdf: no document found\n";
    return kNalezy;
  }
  if (subor) {
    if (!a.ma("--all")) return zapis("pdf", *subor, dokladNaPdf(*doklady[0]->doklad, *doklady[0]->zdroj)) ? kOk : kNalezy;
    std::vector<std::string> pdfka;
    for (const auto* z : doklady) pdfka.push_back(dokladNaPdf(*z->doklad, *z->zdroj));
    const auto spojene = spojPdf(pdfka);
    return spojene && zapis("pdf", *subor, *spojene) ? kOk : kNalezy;
  }
  std::vector<subory::SuborNaZapis> subory;
  for (const auto* z : doklady) {
    const auto meno = nazovPdf(*z);
    std::string cesta = meno;
    if (schema == "rokMesiac") {
      const auto d = z->doklad->datumVystavenia.value_or("");
      cesta = (d.size() >= 4 ? d.substr(0, 4) : "bez-datumu") + "/" + (d.size() >= 7 ? d.substr(0, 7) : "bez-datumu") + "/" + meno;
    } else if (schema == "firma") {
      const auto* p = protistrana(*z);
      cesta = (p && p->nazov && !p->nazov->empty() ? bezpecnyNazov(*p->nazov, 60) : "bez-odberatela") + "/" + meno;
    }
    subory.push_back({cesta, dokladNaPdf(*z->doklad, *z->zdroj)});
  }
  const auto r = subory::zapisSubory(absolutna(*ciel), subory);
  std::cout << preklad("pdfHotovo", {{"n", static_cast<double>(r.zapisane)}}) << "\n";
  if (!r.chyby.empty()) {
    std::cout << preklad("chyby", {{"n", static_cast<double>(r.chyby.size())}}) << "\n";
    for (std::size_t i = 0; i < r.chyby.size() && i < 10; ++i) std::cout << "  " << r.chyby[i] << "\n";
  }
  return r.chyby.empty() ? kOk : kNalezy;
}

int qr(const Argumenty& a) {
  const auto subor = a.hodnota("-o");
  if (!subor) {
    std::cerr << "kvadrel qr: -o FILE.svg is required\n";
    return kPouzitie;
  }
  for (const auto& z : nacitaj(a.cesty).polozky) {
    if (!z.doklad) continue;
    const auto kod = platobnyKod(*z.doklad);
    if (!kod) {
      std::cerr << "kvadrel qr: the first document has no PAY by square code\n";
      return kNalezy;
    }
    if (!zapis("qr", *subor, kod->svg)) return kNalezy;
    std::cout << kod->payload << "\n";
    return kOk;
  }
  std::cerr << "kvadrel qr: no document found\n";
  return kNalezy;
}

int render(const Argumenty& a) {
  zvolJazyk(a);
  std::optional<std::string> tema = a.hodnota("--theme");
  if (tema && *tema != "light" && *tema != "dark") {
    std::cerr << "kvadrel render: --theme takes light or dark\n";
    return kPouzitie;
  }
  const auto n = nacitaj(a.cesty);
  if (n.polozky.empty()) {
    std::cerr << "kvadrel render: no invoice files found\n";
    return kNalezy;
  }
  const auto& z = n.polozky.front();
  const auto titul = z.doklad && !z.doklad->cislo.empty() ? z.doklad->cislo : z.zdroj->nazov;
  const auto html = app::samostatnyDokument(app::detailHtml(z), titul, tema);
  if (const auto subor = a.hodnota("-o")) {
    if (!zapis("render", *subor, html)) return kNalezy;
  } else {
    std::cout << html;
  }
  return kOk;
}

const std::vector<Prikaz>& prikazy() {
  static const std::vector<Prikaz> t{
      {"check", "[PATH...]",
       "Reads invoice files, folders (recursively) and ZIP containers and prints each entry with its findings "
       "and backup verdict; without PATH, the built-in sample invoice.",
       {kJson, kJazyk},
       check},
      {"verify", "PATH...", "Verifies backup archives (index.json with SHA-256 digests) and prints each backup's banner.",
       {kJson, kJazyk},
       verify},
      {"list", "PATH...", "Prints the filtered and sorted list with the totals per currency.",
       {{"--filter", true, "FIELD=VALUE, repeatable: text rok mesiac od do firma druh splatnost sumaOd sumaDo format smer integrita stav"},
        {"--sort", true, "cislo datum odberatel sDph naUhradu bezDph splatnost subor"},
        {"--asc", false, "ascending"},
        {"--desc", false, "descending"},
        kJson,
        kJazyk},
       list},
      {"overview", "PATH... --by rok|mesiac|firma", "Prints the overview groups with their counts and totals.",
       {{"--by", true, "rok, mesiac or firma"}, kJson, kJazyk},
       overview},
      {"directory", "PATH...", "Prints the company directory; --json gives the 25-column export table.",
       {{"--suppliers", false, "include sellers"}, {"--no-places", false, "leave out delivery places"}, kJson, kJazyk},
       directory},
      {"export", "PATH... -o FILE.csv|FILE.xlsx|FILE.xml",
       "Exports the filtered and sorted list, or with --directory its company directory, as CSV (UTF-8 with BOM, "
       "or windows-1250), XLSX or MK Soft XML (by the file's ending).",
       {{"-o", true, "the file to write; its ending picks the format"},
        {"--directory", false, "export the company directory instead of the documents"},
        {"--win1250", false, "CSV in windows-1250 without BOM"},
        {"--suppliers", false, "directory: include sellers"},
        {"--no-places", false, "directory: leave out delivery places"},
        {"--filter", true, "FIELD=VALUE, repeatable, as for list"},
        {"--sort", true, "as for list"},
        {"--asc", false, "ascending"},
        {"--desc", false, "descending"},
        kJazyk},
       exportuj},
      {"sort", "PATH... --to DIR | --zip FILE.zip",
       "Copies the source files of the list into a folder tree by year, month, company or kind; an identical copy "
       "already there is skipped and nothing is overwritten. With --zip, the texts go into one ZIP file instead.",
       {{"--to", true, "the target folder"},
        {"--zip", true, "write a ZIP file instead of copying"},
        {"--scheme", true, "rokMesiac (default), rokMesiacFirma, rokFirma, firmaRok, typRokMesiac"},
        {"--filter", true, "FIELD=VALUE, repeatable, as for list"},
        kJazyk},
       triedenie},
      {"pdf", "[PATH...] -o FILE.pdf [--all] | --to DIR [--scheme plocho|rokMesiac|firma]",
       "Draws the PDF of the first document (of the sample without PATH); --all joins every document of the list into "
       "one file; --to writes one PDF per document into a folder tree.",
       {{"-o", true, "the PDF file to write"},
        {"--all", false, "every document of the list, joined into one PDF"},
        {"--to", true, "write one PDF per document into this folder"},
        {"--scheme", true, "plocho (default), rokMesiac, firma"},
        {"--filter", true, "FIELD=VALUE, repeatable, as for list"},
        {"--sort", true, "as for list"},
        kJazyk},
       pdf},
      {"qr", "[PATH...] -o FILE.svg",
       "Writes the PAY by square code of the first document as SVG and prints its payload; "
       "without PATH, of the built-in sample. Exit 1 when the document has no code.",
       {{"-o", true, "the SVG file to write"}},
       qr},
      {"render", "[PATH...] [-o FILE.html]",
       "Writes a self-contained HTML page of the first entry as the detail view shows it: its document page "
       "and findings, or its notice and XML structure; without PATH, of the built-in sample.",
       {{"-o", true, "the HTML file to write (default: standard output)"}, kJazyk,
        {"--theme", true, "light or dark (default: follow the system)"}},
       render},
  };
  return t;
}

void pomoc(std::ostream& o) {
  o << "Usage: kvadrel COMMAND [OPTIONS] [PATH...]\n\nCommands:\n";
  for (const auto& p : prikazy()) {
    o << "  " << p.meno << " " << p.parametre << "\n      " << p.popis << "\n";
    for (const auto& m : p.moznosti)
      o << "      " << m.meno << (m.sHodnotou ? " VALUE" : "") << "  " << m.pomoc << "\n";
  }
  o << "\nExit status: 0 success; 1 an entry without a document, an error finding, a bad backup or a missing code;\n"
       "2 bad usage; 3 (verify) no backup index found.\n";
}

}  // namespace

int spusti(int argc, char** argv) {
  if (argc < 2) {
    pomoc(std::cerr);
    return kPouzitie;
  }
  const std::string_view meno = argv[1];
  if (meno == "--help" || meno == "-h" || meno == "help") {
    pomoc(std::cout);
    return kOk;
  }
  const Prikaz* prikaz = nullptr;
  for (const auto& p : prikazy())
    if (p.meno == meno) prikaz = &p;
  if (!prikaz) {
    std::cerr << "kvadrel: unknown command '" << meno << "'\n";
    pomoc(std::cerr);
    return kPouzitie;
  }
  Argumenty a;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("-") && arg.size() > 1) {
      const Moznost* m = nullptr;
      for (const auto& x : prikaz->moznosti)
        if (x.meno == arg) m = &x;
      if (!m) {
        std::cerr << "kvadrel " << prikaz->meno << ": unknown option '" << arg << "'\n";
        return kPouzitie;
      }
      if (m->sHodnotou) {
        if (i + 1 >= argc) {
          std::cerr << "kvadrel " << prikaz->meno << ": option '" << arg << "' needs a value\n";
          return kPouzitie;
        }
        a.moznosti[std::string(arg)].emplace_back(argv[++i]);
      } else {
        a.moznosti[std::string(arg)].emplace_back();
      }
    } else {
      a.cesty.emplace_back(arg);
    }
  }
  return prikaz->spusti(a);
}

}  // namespace kvadrel::cli
