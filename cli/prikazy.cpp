#include "prikazy.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "intake/json.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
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

std::string cislo(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", d);
  return buf;
}

void riadok(std::string_view nazov, const std::optional<std::string>& hodnota) {
  if (hodnota && !hodnota->empty()) std::cout << "  " << nazov << ": " << *hodnota << "\n";
}

void strana(std::string_view rola, const Strana& s) {
  std::string t = s.nazov.value_or("—");
  if (s.ico) t += ", IČO " + *s.ico;
  if (s.dic) t += ", DIČ " + *s.dic;
  if (s.icDph) t += ", IČ DPH " + *s.icDph;
  std::cout << "  " << rola << ": " << t << "\n";
}

void blok(const Zaznam& z) {
  std::cout << z.zdroj->relativna.value_or(z.zdroj->nazov) << "\n";
  riadok("encoding", z.zdroj->kodovanie);
  if (const auto& d = z.doklad) {
    riadok("format", nazovFormatu(*d));
    riadok("kind", d->druh);
    riadok("number", d->cislo);
    riadok("issued", d->datumVystavenia);
    riadok("due", d->datumSplatnosti);
    riadok("delivered", d->datumDodania);
    riadok("tax point", d->datumDanovy);
    strana("seller", d->dodavatel);
    strana("buyer", d->odberatel);
    riadok("currency", d->mena);
    const auto& s = d->sumy;
    auto suma = [](const Cislo& c) { return c ? std::optional<std::string>(cislo(*c)) : std::nullopt; };
    riadok("without VAT", suma(s.bezDph));
    riadok("VAT", suma(s.dph));
    riadok("with VAT", suma(s.sDph));
    riadok("due amount", suma(s.naUhradu));
  }
  riadok("error", z.chyba);
  std::cout << "\n";
}

int check(const Argumenty& a) {
  const auto zaznamy = nacitaj(a.cesty);
  bool vsetkyMajuDoklad = true;
  for (const auto& z : zaznamy) vsetkyMajuDoklad = vsetkyMajuDoklad && z.doklad && !z.chyba;
  if (a.ma("--json")) {
    auto pole = nlohmann::ordered_json::array();
    for (const auto& z : zaznamy) pole.push_back(zaznamNaJson(z));
    std::cout << pole.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  } else {
    for (const auto& z : zaznamy) blok(z);
  }
  if (zaznamy.empty()) std::cerr << "kvadrel: no invoice files found\n";
  return vsetkyMajuDoklad && !zaznamy.empty() ? kOk : kNalezy;
}

const std::vector<Prikaz>& prikazy() {
  static const std::vector<Prikaz> t{
      {"check", "[PATH...]",
       "Reads invoice files, folders (recursively) and ZIP containers and prints each entry; "
       "without PATH, the built-in sample invoice.",
       {{"--json", false, "print the entries as a JSON array"}},
       check},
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
  o << "\nExit status: 0 all entries read, 1 an entry without a document or with errors, 2 bad usage.\n";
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
    if (arg.starts_with("--")) {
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
