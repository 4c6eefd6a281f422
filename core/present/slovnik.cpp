/*
 * Looks up dictionary texts by key and fills their "{name}" placeholders from parameters. Two maps
 * are built lazily on first use: one over `slovnikData()`, and one over the rule sets whose keys
 * start with "k.pravidlo.". `textSlovnika` picks the map by that prefix. `preklad` combines the
 * lookup with placeholder replacement, and `hodnota` formats each inserted value.
 */
#include "present/slovnik.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <unordered_map>

#include "checks/pravidla.h"
#include "present/slovnik_data.h"
#include "zaklad/cisla.h"

namespace kvadrel {

namespace {

// Built once, on first call, by a function-local static, so C++ makes the initialisation happen
// exactly once. The keys are views into the entries' own `kluc` strings. With a duplicate key,
// `emplace` keeps the first entry.
const std::unordered_map<std::string_view, const HeslaSlovnika*>& mapa() {
  static const auto m = [] {
    std::unordered_map<std::string_view, const HeslaSlovnika*> r;
    for (const auto& h : slovnikData()) r.emplace(h.kluc, &h);
    return r;
  }();
  return m;
}

// The messages of the rule sets, under "k." + klucPravidla(id); a rule without a Slovak text reads
// in English in both languages. Built the first time one is asked for: most runs judge no such rule.
constexpr std::string_view kPredponaPravidiel = "k.pravidlo.";
// Deques, not vectors, because `emplace_back` on a deque never moves existing elements. The key
// views in `podlaKluca` and the `c_str()` pointers stored in `hesla` therefore stay valid as later
// rules are added.
struct MapaPravidiel {
  std::unordered_map<std::string_view, const HeslaSlovnika*> podlaKluca;
  std::deque<std::string> kluce;
  std::deque<HeslaSlovnika> hesla;
  MapaPravidiel() {
    for (const auto& p : vsetkyPravidla()) {
      const auto& k = kluce.emplace_back("k." + klucPravidla(p.id));
      const auto& h = hesla.emplace_back(HeslaSlovnika{k.c_str(), p.sk.empty() ? p.en.c_str() : p.sk.c_str(), p.en.c_str()});
      podlaKluca.emplace(k, &h);
    }
  }
};
const MapaPravidiel& mapaPravidiel() {
  static const MapaPravidiel m;
  return m;
}

// Numbers go through `najkratsieCislo`. A "kto" parameter is itself translated as key "kto_" +
// value, falling back to that key text when it is not in the dictionary. For example, value "x" is
// looked up as "kto_x".
std::string hodnota(const std::string& meno, const HodnotaParametra& h, Jazyk jazyk) {
  if (const auto* d = std::get_if<double>(&h)) return najkratsieCislo(*d);
  const auto& s = std::get<std::string>(h);
  if (meno == "kto") {
    const auto kluc = "kto_" + s;
    if (const char* t = textSlovnika(kluc, jazyk)) return t;
    return kluc;
  }
  return s;
}
}  // namespace

// A key with the rule prefix is searched only in the rule map and never falls back to the main
// map. Any language other than English gets the Slovak text.
const char* textSlovnika(std::string_view kluc, Jazyk jazyk) {
  const auto& m = kluc.starts_with(kPredponaPravidiel) ? mapaPravidiel().podlaKluca : mapa();
  const auto it = m.find(kluc);
  if (it == m.end()) return nullptr;
  return jazyk == Jazyk::en ? it->second->en : it->second->sk;
}

std::vector<std::string_view> klucSlovnika() {
  std::vector<std::string_view> r;
  for (const auto& h : slovnikData()) r.emplace_back(h.kluc);
  return r;
}

std::string najkratsieCislo(double x) {
  if (x == 0) return "0";  // also for -0
  return cisla::naText(x, cisla::Zapis::pevny);  // fixed notation, never an exponent
}

// Only "{name}" with a closing brace and a matching parameter is replaced; an unknown name or an
// unclosed brace is copied one character at a time. The index then jumps past the brace, so
// inserted text is never rescanned. For example, "{n} errors" with n = 3.0 gives "3 errors". With
// duplicate names, the first parameter wins.
std::string preklad(Jazyk jazyk, std::string_view kluc, const Parametre& param) {
  const char* t = textSlovnika(kluc, jazyk);
  const std::string_view text = t ? std::string_view(t) : kluc;
  if (param.empty()) return std::string(text);
  std::string r;
  r.reserve(text.size() + 32);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      const auto koniec = text.find('}', i + 1);
      if (koniec != std::string_view::npos) {
        const auto meno = text.substr(i + 1, koniec - i - 1);
        const auto it = std::find_if(param.begin(), param.end(), [&](const auto& p) { return p.first == meno; });
        if (it != param.end()) {
          r += hodnota(it->first, it->second, jazyk);
          i = koniec + 1;
          continue;
        }
      }
    }
    r += text[i++];
  }
  return r;
}

}  // namespace kvadrel
