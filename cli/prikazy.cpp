#include "prikazy.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/detail.h"
#include "app/json.h"
#include "app/nacitanie.h"
#include "app/pohlad.h"
#include "export/tabulky.h"
#include "export/triedenie.h"
#include "intake/ukazka.h"
#include "pdf/pdf.h"
#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "present/xmlpohlady.h"
#include "reader/operacie.h"
#include "server/server.h"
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
Jazyk zvolJazyk(const Argumenty& a) {
  if (auto j = a.hodnota("--lang")) return jazykZKodu(*j);
  for (const char* premenna : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(premenna);
    if (v && *v) {
      const std::string_view s = v;
      return s.starts_with("sk") || s.starts_with("cs") ? Jazyk::sk : Jazyk::en;
    }
  }
  return Jazyk::en;
}

// Loads the paths (or the built-in sample when there is none) with backups verified.
app::Nacitane nacitaj(const std::vector<std::string>& cesty) {
  std::vector<Vstup> vstupy;
  if (cesty.empty()) vstupy.push_back(ukazkovyVstup());
  else vstupy = subory::vstupyZCiest(cesty);
  Nacitavac nacitavac;
  return app::pridajVstupy(nacitavac, std::move(vstupy));
}

std::string textZalohy(Jazyk jazyk, const ZalohaDokladu& z) {
  std::vector<std::string> c;
  if (z.smer) c.push_back(preklad(jazyk, *z.smer == "prijate" ? "zaloha.prijata" : "zaloha.odoslana"));
  if (z.stav) {
    const auto k = "zaloha.stav." + *z.stav;
    c.push_back(textSlovnika(k, jazyk) ? preklad(jazyk, k) : *z.stav);
  }
  c.push_back(preklad(jazyk, "zaloha.integrita." + z.integrita));
  if (z.pdf && z.pdf->integrita != "ok") c.push_back(preklad(jazyk, "zaloha.integrita.pdf"));
  std::string r;
  for (const auto& x : c) r += (r.empty() ? "" : " · ") + x;
  return r;
}

void blok(Jazyk jazyk, const Zaznam& z) {
  auto riadok = [&](std::string_view kluc, const std::string& hodnota) {
    if (!hodnota.empty()) std::cout << "  " << preklad(jazyk, kluc) << ": " << hodnota << "\n";
  };
  auto strana = [&](std::string_view kluc, const Strana& s) {
    std::string t = s.nazov.value_or("—");
    if (s.ico) t += ", " + preklad(jazyk, "ico") + " " + *s.ico;
    if (s.dic) t += ", " + preklad(jazyk, "dic") + " " + *s.dic;
    if (s.icDph) t += ", " + preklad(jazyk, "icDph") + " " + *s.icDph;
    riadok(kluc, t);
  };
  std::cout << z.zdroj->relativna.value_or(z.zdroj->nazov) << "\n";
  riadok("kodovanie", z.zdroj->kodovanie.value_or(""));
  if (const auto& d = z.doklad) {
    riadok("format", nazovFormatu(*d));
    riadok("f.typ", preklad(jazyk, "druh." + d->druh));
    riadok("cislo", d->cislo);
    riadok("datumVystavenia", formatujDatum(jazyk, d->datumVystavenia));
    riadok("datumSplatnosti", formatujDatum(jazyk, d->datumSplatnosti));
    riadok("datumDodania", formatujDatum(jazyk, d->datumDodania));
    riadok("datumDanovy", formatujDatum(jazyk, d->datumDanovy));
    strana("dodavatel", d->dodavatel);
    strana("odberatel", d->odberatel);
    riadok("mena", d->mena);
    const auto& s = d->sumy;
    riadok("sum.bezDph", formatujSumu(jazyk, s.bezDph, d->mena));
    riadok("sum.dph", formatujSumu(jazyk, s.dph, d->mena));
    riadok("sum.sDph", formatujSumu(jazyk, s.sDph, d->mena));
    riadok("sum.naUhradu", formatujSumu(jazyk, s.naUhradu, d->mena));
  }
  if (z.zaloha) riadok("zaloha.nadpis", textZalohy(jazyk, *z.zaloha));
  if (z.chyba) std::cout << "  " << app::textChyby(jazyk, *z.chyba) << "\n";
  for (const auto& u : z.upozornenia) {
    std::cout << "  [" << preklad(jazyk, std::string("uroven.") + nazovUrovne(u.uroven)) << "] " << textUpozornenia(jazyk, u);
    if (!u.kod.empty()) std::cout << " (" << u.kod << ")";
    std::cout << "\n";
  }
  std::cout << "\n";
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

void vypisBanery(Jazyk jazyk, const std::vector<SuhrnZalohy>& zalohy) {
  for (const auto& s : zalohy) {
    for (const auto& r : app::banerZalohy(jazyk, s)) std::cout << r << "\n";
    std::cout << "\n";
  }
}

// ---- commands ----

int check(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
  const auto n = nacitaj(a.cesty);
  bool chyby = n.polozky.empty();
  for (const auto& z : n.polozky) chyby = chyby || maChybu(z);
  if (a.ma("--json")) {
    auto pole = J::array();
    for (const auto& z : n.polozky) pole.push_back(app::zaznamJson(z));
    vypisJson(pole);
  } else {
    vypisBanery(jazyk, n.zalohy);
    for (const auto& z : n.polozky) blok(jazyk, z);
  }
  if (n.polozky.empty()) std::cerr << "kvadrel: no invoice files found\n";
  return chyby ? kNalezy : kOk;
}

int verify(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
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
    for (const auto& s : n.zalohy) pole.push_back(app::suhrnJson(s));
    vypisJson(pole);
  } else {
    vypisBanery(jazyk, n.zalohy);
  }
  return zle ? kNalezy : kOk;
}

void vypisSucty(Jazyk jazyk, const Sucty& sucty) {
  for (const auto& [mena, s] : sucty)
    std::cout << "  " << (mena.empty() ? "—" : mena) << ": " << preklad(jazyk, "pocet") << " " << s.pocet << " · "
              << preklad(jazyk, "st.bezDph") << " " << formatujSumu(jazyk, s.bezDph, mena) << " · " << preklad(jazyk, "st.dph")
              << " " << formatujSumu(jazyk, s.dph, mena) << " · " << preklad(jazyk, "st.sDph") << " "
              << formatujSumu(jazyk, s.sDph, mena) << "\n";
}

// The filter and sort records from --filter, --sort, --asc and --desc; nothing (with a message) when wrong.
std::optional<std::pair<Filter, Zoradenie>> pohladZ(std::string_view prikaz, const Argumenty& a) {
  std::vector<app::PoleFiltra> polia;
  bool zle = false;
  if (const auto it = a.moznosti.find("--filter"); it != a.moznosti.end())
    for (const auto& x : it->second) {
      const auto rovna = x.find('=');
      if (rovna == std::string::npos) zle = true;
      else polia.emplace_back(x.substr(0, rovna), x.substr(rovna + 1));
    }
  const auto f = zle ? std::nullopt : app::filterZPoli(polia);
  if (!f) {
    std::cerr << "kvadrel " << prikaz << ": --filter takes FIELD=VALUE with a field of the filter record\n";
    return std::nullopt;
  }
  std::optional<bool> zostupne;
  if (a.ma("--asc")) zostupne = false;
  if (a.ma("--desc")) zostupne = true;
  const auto sort = a.hodnota("--sort");
  const auto zor = app::zoradenieZ(sort, zostupne);
  if (!zor) {
    std::cerr << "kvadrel " << prikaz << ": unknown sort column '" << *sort << "'\n";
    return std::nullopt;
  }
  return std::pair{*f, *zor};
}

// The shown list of the loaded entries under the command's filter and sort.
std::vector<const Zaznam*> zobrazene(const app::Nacitane& n, const std::pair<Filter, Zoradenie>& pohlad) {
  return app::zobrazene(n.polozky, pohlad.first, pohlad.second);
}

std::vector<std::string> roleAdresara(const Argumenty& a) {
  return app::roleAdresara(a.ma("--suppliers"), !a.ma("--no-places"));
}

int list(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
  const auto pohlad = pohladZ("list", a);
  if (!pohlad) return kPouzitie;
  const auto n = nacitaj(a.cesty);
  const auto zoznam = zobrazene(n, *pohlad);
  const auto sucty = spocitajSucty(zoznam);
  if (a.ma("--json")) {
    J j = {{"zobrazene", J::array()}};
    for (const auto* z : zoznam) j["zobrazene"].push_back(app::zaznamJson(*z));
    j["sucty"] = app::suctyJson(sucty);
    vypisJson(j);
    return kOk;
  }
  for (const auto* z : zoznam) {
    const auto* d = z->doklad ? &*z->doklad : nullptr;
    const auto* p = protistrana(*z);
    std::cout << (d && !d->cislo.empty() ? d->cislo : z->zdroj->nazov) << "\t"
              << (d ? formatujDatum(jazyk, d->datumVystavenia) : "") << "\t" << (p ? p->nazov.value_or("") : "") << "\t"
              << (d ? formatujSumu(jazyk, d->sumy.sDph, d->mena) : "") << "\t"
              << (d ? formatujDatum(jazyk, d->datumSplatnosti) : "") << "\t" << app::stavZaznamu(jazyk, *z) << "\n";
  }
  std::cout << "\n" << preklad(jazyk, "sucty") << " ("
            << preklad(jazyk, "dokladov", {{"n", static_cast<double>(zoznam.size())}}) << ")\n";
  vypisSucty(jazyk, sucty);
  return kOk;
}

int overview(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
  const auto podla = a.hodnota("--by").value_or("");
  if (podla != "rok" && podla != "mesiac" && podla != "firma") {
    std::cerr << "kvadrel overview: --by takes rok, mesiac or firma\n";
    return kPouzitie;
  }
  const auto n = nacitaj(a.cesty);
  const auto skupiny = zoskup(app::ukazovatele(n.polozky), podla);
  if (a.ma("--json")) {
    vypisJson(app::skupinyJson(skupiny));
    return kOk;
  }
  std::cout << preklad(jazyk, podla == "rok" ? "poRokoch" : podla == "mesiac" ? "poMesiacoch" : "poFirmach") << "\n";
  for (const auto& s : skupiny) {
    std::cout << (podla == "mesiac" ? nazovMesiaca(jazyk, s.kluc) : s.nazov) << " · " << preklad(jazyk, "pocet") << " "
              << s.polozky.size();
    if (podla == "firma" && s.posledna) std::cout << " · " << preklad(jazyk, "posledna") << " " << formatujDatum(jazyk, s.posledna);
    std::cout << "\n";
    vypisSucty(jazyk, s.sucty);
  }
  return kOk;
}

int directory(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
  const auto n = nacitaj(a.cesty);
  const auto firmy = app::adresarZoznamu(app::ukazovatele(n.polozky), roleAdresara(a));
  if (a.ma("--json")) {
    vypisJson(app::tabulkaJson(riadkyAdresara(firmy)));
    return kOk;
  }
  std::cout << preklad(jazyk, "adresar") << " (" << firmy.size() << ")\n";
  for (const auto& f : firmy) {
    std::string role;
    for (const auto& r : f.role) role += (role.empty() ? "" : ", ") + preklad(jazyk, "rola." + r);
    std::cout << f.nazov << (f.nazov2.empty() ? "" : " (" + f.nazov2 + ")") << "\t" << f.ico << "\t" << f.dic << "\t"
              << f.icDph << "\t" << f.ulica << "\t" << f.psc << " " << f.mesto << "\t" << preklad(jazyk, "a.pocet") << " "
              << f.pocet << "\t" << formatujSumu(jazyk, f.obrat) << "\t" << role;
    if (!f.prevadzky.empty()) std::cout << "\t" << preklad(jazyk, "a.prevadzky") << ": " << f.prevadzky.size();
    if (f.zmeny) std::cout << "\t" << preklad(jazyk, "a.zmeny") << ": " << f.zmeny;
    std::cout << "\n";
  }
  return kOk;
}

int exportuj(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
  const auto subor = a.hodnota("-o");
  const auto format = subor ? app::formatExportu(*subor) : std::nullopt;
  if (!format) {
    std::cerr << "kvadrel export: -o FILE.csv, FILE.xlsx or FILE.xml (MK Soft) is required\n";
    return kPouzitie;
  }
  const auto pohlad = pohladZ("export", a);
  if (!pohlad) return kPouzitie;
  const auto n = nacitaj(a.cesty);
  const auto zoznam = zobrazene(n, *pohlad);
  const bool win1250 = a.ma("--win1250");
  const auto bajty = a.ma("--directory")
                         ? app::exportAdresara(app::adresarZoznamu(zoznam, roleAdresara(a)), *format, win1250)
                         : app::exportDokladov(jazyk, zoznam, *format, win1250);
  if (!zapis("export", *subor, bajty)) return kNalezy;
  std::cerr << "kvadrel export: " << zoznam.size() << " entries written to " << *subor << "\n";
  return kOk;
}

int triedenie(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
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
  const auto zoznam = zobrazene(n, *pohlad);
  if (ciel) {
    // Files from disk are copied; files read from inside a container have no path and are left out.
    std::vector<subory::PolozkaKopie> polozky;
    for (const auto* z : zoznam)
      if (z->zdroj->cesta) polozky.push_back({*z->zdroj->cesta, roztriedenaCesta(*z, schema)});
    const auto r = subory::kopirujSubory(absolutna(*ciel), polozky);
    std::cout << preklad(jazyk, "skopirovane", {{"n", static_cast<double>(r.skopirovane)}}) << "\n";
    if (r.preskocene) std::cout << preklad(jazyk, "preskocene", {{"n", static_cast<double>(r.preskocene)}}) << "\n";
    if (!r.chyby.empty()) {
      std::cout << preklad(jazyk, "chyby", {{"n", static_cast<double>(r.chyby.size())}}) << "\n";
      for (std::size_t i = 0; i < r.chyby.size() && i < 10; ++i) std::cout << "  " << r.chyby[i] << "\n";
    }
    return r.chyby.empty() ? kOk : kNalezy;
  }
  std::vector<SuborZipu> subory;
  for (const auto* z : zoznam) {
    if (!z->xml || z->xml->empty()) continue;
    subory.push_back({roztriedenaCesta(*z, schema), *z->xml, {}});
  }
  const auto bajty = zapisZip(subory);
  if (!bajty) {
    std::cerr << "kvadrel sort: too much for one ZIP file\n";
    return kNalezy;
  }
  if (!zapis("sort", *zip, *bajty)) return kNalezy;
  std::cout << preklad(jazyk, "skopirovane", {{"n", static_cast<double>(subory.size())}}) << "\n";
  return kOk;
}

int pdf(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
  const auto subor = a.hodnota("-o");
  const auto ciel = a.hodnota("--to");
  const auto schema = a.hodnota("--scheme").value_or(ciel ? "plocho" : "jedno");
  if (!jeSchemaPdf(schema) && schema != "jedno") {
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
  const auto doklady = app::uplneDoklady(zobrazene(n, *pohlad));
  if (doklady.empty()) {
    std::cerr << "kvadrel pdf: no document found\n";
    return kNalezy;
  }
  auto pdfDokladu = [&](const Zaznam* z) { return dokladNaPdf(jazyk, *z->doklad, *z->zdroj); };
  if (subor) {
    if (!a.ma("--all")) return zapis("pdf", *subor, pdfDokladu(doklady[0])) ? kOk : kNalezy;
    std::vector<std::string> pdfka;
    for (const auto* z : doklady) pdfka.push_back(pdfDokladu(z));
    const auto spojene = spojPdf(pdfka);
    return spojene && zapis("pdf", *subor, *spojene) ? kOk : kNalezy;
  }
  std::vector<subory::SuborNaZapis> subory;
  for (const auto* z : doklady) subory.push_back({cestaPdf(*z, schema), pdfDokladu(z)});
  const auto r = subory::zapisSubory(absolutna(*ciel), subory);
  std::cout << preklad(jazyk, "pdfHotovo", {{"n", static_cast<double>(r.zapisane)}}) << "\n";
  if (!r.chyby.empty()) {
    std::cout << preklad(jazyk, "chyby", {{"n", static_cast<double>(r.chyby.size())}}) << "\n";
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
    if (!zapis("qr", *subor, kod->svg.text())) return kNalezy;
    std::cout << kod->payload << "\n";
    return kOk;
  }
  std::cerr << "kvadrel qr: no document found\n";
  return kNalezy;
}

int render(const Argumenty& a) {
  const auto jazyk = zvolJazyk(a);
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
  const auto html = app::samostatnyDokument(jazyk, app::detailHtml(jazyk, z), titul, tema);
  if (const auto subor = a.hodnota("-o")) {
    if (!zapis("render", *subor, html)) return kNalezy;
  } else {
    std::cout << html;
  }
  return kOk;
}

// The page in a browser: 127.0.0.1 only; PATHs are loaded into every new page session.
int serve(const Argumenty& a) {
  server::NastaveniaServera n;
  if (const auto port = a.hodnota("--port")) {
    char* koniec = nullptr;
    const long p = std::strtol(port->c_str(), &koniec, 10);
    if (port->empty() || *koniec || p < 0 || p > 65535) {
      std::cerr << "kvadrel serve: --port takes a number from 0 to 65535\n";
      return kPouzitie;
    }
    n.port = static_cast<int>(p);
  }
  if (!a.cesty.empty()) n.relacia.predvolene = subory::vstupyZCiest(a.cesty, true);
  if (a.ma("--sample")) n.relacia.predvolene.push_back(ukazkovyVstup());
  return server::spustiServe(std::move(n), a.ma("--open"));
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
      {"serve", "[PATH...] [--port N] [--open] [--sample]",
       "Serves the application to a browser on 127.0.0.1 and prints the address to open (with its access token) "
       "as the first line; PATHs are loaded into every new page. Ends on Ctrl-C.",
       {{"--port", true, "the port (default 0: any free port)"}, {"--open", false, "open the address with xdg-open"},
        {"--sample", false, "load the built-in sample invoice into every new page too"}},
       serve},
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
