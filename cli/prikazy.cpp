#include "prikazy.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/detail.h"
#include "checks/kontroly.h"
#include "intake/json.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/xmlpohlady.h"
#include "present/slovnik.h"
#include "reader/operacie.h"
#include "subory/vstupy.h"

namespace kvadrel::cli {

namespace {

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

// ---- loading from the command line ----

// Loads the paths (or the built-in sample when there is none).
std::vector<Zaznam> nacitaj(const std::vector<std::string>& cesty) {
  std::vector<Vstup> vstupy;
  if (cesty.empty()) vstupy.push_back(ukazkovyVstup());
  else vstupy = subory::vstupyZCiest(cesty);
  auto zozbierane = zozbierajVstupy(std::move(vstupy));
  Nacitavac nacitavac;
  return nacitavac.citajVsetky(zozbierane.faktury);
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
  if (z.chyba) std::cout << "  " << textChyby(*z.chyba) << "\n";
  for (const auto& u : z.upozornenia) {
    std::cout << "  [" << preklad("uroven." + u.uroven) << "] " << textUpozornenia(u);
    if (!u.kod.empty()) std::cout << " (" << u.kod << ")";
    std::cout << "\n";
  }
  std::cout << "\n";
}

// Slovak for a locale of sk or cs, else English; --lang wins.
void zvolJazyk(const Argumenty& a) {
  if (auto it = a.moznosti.find("--lang"); it != a.moznosti.end()) {
    nastavJazyk(it->second);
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

int check(const Argumenty& a) {
  zvolJazyk(a);
  const auto zaznamy = nacitaj(a.cesty);
  bool vsetkyMajuDoklad = true;
  for (const auto& z : zaznamy) {
    vsetkyMajuDoklad = vsetkyMajuDoklad && z.doklad && !z.chyba;
    for (const auto& u : z.upozornenia) vsetkyMajuDoklad = vsetkyMajuDoklad && u.uroven != "chyba";
  }
  if (a.ma("--json")) {
    auto pole = nlohmann::ordered_json::array();
    for (const auto& z : zaznamy) {
      auto j = zaznamNaJson(z);
      if (z.doklad) {
        const auto kod = platobnyKod(*z.doklad);
        j["platobnyKod"] = kod ? nlohmann::ordered_json(kod->payload) : nlohmann::ordered_json();
      }
      pole.push_back(std::move(j));
    }
    std::cout << pole.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  } else {
    for (const auto& z : zaznamy) blok(z);
  }
  if (zaznamy.empty()) std::cerr << "kvadrel: no invoice files found\n";
  return vsetkyMajuDoklad && !zaznamy.empty() ? kOk : kNalezy;
}

int qr(const Argumenty& a) {
  const auto it = a.moznosti.find("-o");
  if (it == a.moznosti.end()) {
    std::cerr << "kvadrel qr: -o FILE.svg is required\n";
    return kPouzitie;
  }
  for (const auto& z : nacitaj(a.cesty)) {
    if (!z.doklad) continue;
    const auto kod = platobnyKod(*z.doklad);
    if (!kod) {
      std::cerr << "kvadrel qr: the first document has no PAY by square code\n";
      return kNalezy;
    }
    std::ofstream f(it->second, std::ios::binary);
    f << kod->svg;
    if (!f.flush()) {
      std::cerr << "kvadrel qr: cannot write " << it->second << "\n";
      return kNalezy;
    }
    std::cout << kod->payload << "\n";
    return kOk;
  }
  std::cerr << "kvadrel qr: no document found\n";
  return kNalezy;
}

int render(const Argumenty& a) {
  zvolJazyk(a);
  std::optional<std::string> tema;
  if (auto it = a.moznosti.find("--theme"); it != a.moznosti.end()) {
    if (it->second != "light" && it->second != "dark") {
      std::cerr << "kvadrel render: --theme takes light or dark\n";
      return kPouzitie;
    }
    tema = it->second;
  }
  const auto zaznamy = nacitaj(a.cesty);
  if (zaznamy.empty()) {
    std::cerr << "kvadrel render: no invoice files found\n";
    return kNalezy;
  }
  const auto& z = zaznamy.front();
  const auto titul = z.doklad && !z.doklad->cislo.empty() ? z.doklad->cislo : z.zdroj->nazov;
  const auto html = app::samostatnyDokument(app::detailHtml(z), titul, tema);
  if (auto it = a.moznosti.find("-o"); it != a.moznosti.end()) {
    std::ofstream f(it->second, std::ios::binary);
    f << html;
    if (!f.flush()) {
      std::cerr << "kvadrel render: cannot write " << it->second << "\n";
      return kNalezy;
    }
  } else {
    std::cout << html;
  }
  return kOk;
}

const std::vector<Prikaz>& prikazy() {
  static const std::vector<Prikaz> t{
      {"check", "[PATH...]",
       "Reads invoice files, folders (recursively) and ZIP containers and prints each entry; "
       "without PATH, the built-in sample invoice.",
       {{"--json", false, "print the entries as a JSON array (findings as keys, codes and parameters)"},
        {"--lang", true, "sk or en: the language of texts (default: from LC_ALL / LC_MESSAGES / LANG)"}},
       check},
      {"qr", "[PATH...] -o FILE.svg",
       "Writes the PAY by square code of the first document as SVG and prints its payload; "
       "without PATH, of the built-in sample. Exit 1 when the document has no code.",
       {{"-o", true, "the SVG file to write"}},
       qr},
      {"render", "[PATH...] [-o FILE.html]",
       "Writes a self-contained HTML page of the first entry as the detail view shows it: its document page "
       "and findings, or its notice and XML structure; without PATH, of the built-in sample.",
       {{"-o", true, "the HTML file to write (default: standard output)"},
        {"--lang", true, "sk or en"},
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
  o << "\nExit status: 0 all entries read, 1 an entry without a document or with an error finding, 2 bad usage.\n";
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
        a.moznosti[std::string(arg)] = argv[++i];
      } else {
        a.moznosti[std::string(arg)] = "";
      }
    } else {
      a.cesty.emplace_back(arg);
    }
  }
  return prikaz->spusti(a);
}

}  // namespace kvadrel::cli
