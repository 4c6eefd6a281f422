#include "app/nacitanie.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "present/formatovanie.h"
#include "present/slovnik.h"

namespace kvadrel::app {

namespace {

// Remembers each entry's input: every file yields at least one entry, and the entries of one file
// share its source record.
void priradVstupy(const std::vector<Zaznam>& zaznamy, std::span<const Vstup> vstupy, Nacitane& r) {
  std::size_t i = 0;
  const Zdroj* predosly = nullptr;
  for (const auto& z : zaznamy) {
    if (predosly && z.zdroj.get() != predosly) ++i;
    predosly = z.zdroj.get();
    if (i < vstupy.size()) r.vstupy.emplace_back(z.id, vstupy[i]);
  }
}

}  // namespace

Nacitane pridajVstupy(Nacitavac& nacitavac, std::vector<Vstup> vstupy, const PriebehNacitania& priebeh) {
  Nacitane r;
  if (vstupy.empty()) return r;
  auto zozbierane = zozbierajVstupy(std::move(vstupy));
  const auto& faktury = zozbierane.faktury;
  r.faktur = faktury.size();
  const std::size_t davka = priebeh ? kDavkaNacitania : std::max<std::size_t>(faktury.size(), 1);
  bool pokracuj = !priebeh || faktury.empty() || priebeh(0, faktury.size());
  for (std::size_t od = 0; pokracuj && od < faktury.size(); od += davka) {
    const auto koniec = std::min(od + davka, faktury.size());
    const std::vector<Vstup> cast(faktury.begin() + static_cast<std::ptrdiff_t>(od), faktury.begin() + static_cast<std::ptrdiff_t>(koniec));
    auto zaznamy = nacitavac.citajVsetky(cast);
    priradVstupy(zaznamy, cast, r);
    std::move(zaznamy.begin(), zaznamy.end(), std::back_inserter(r.polozky));
    if (priebeh) pokracuj = priebeh(koniec, faktury.size());
  }
  if (!pokracuj) return r;
  for (const auto& z : zozbierane.zalohy) {
    auto overena = overZalohu(z);
    priradVerdikty(overena.verdikty, r.polozky);
    r.zalohy.push_back(std::move(overena.suhrn));
  }
  return r;
}

BanerZalohy castiBaneraZalohy(Jazyk jazyk, const SuhrnZalohy& s) {
  BanerZalohy b;
  b.titul = preklad(jazyk, "zaloha.nadpis");
  if (!s.firma.empty()) b.titul += " — " + s.firma;
  if (s.od || s.do_) b.info.push_back(formatujDatum(jazyk, s.od) + " – " + formatujDatum(jazyk, s.do_));
  b.info.push_back(preklad(jazyk, "zaloha.dokladov", {{"n", static_cast<double>(s.dokladov)}}));
  if (s.vytvorene) b.info.push_back(preklad(jazyk, "zaloha.vytvorena") + " " + formatujDatum(jazyk, s.vytvorene->substr(0, 10)));
  b.zlych = s.zmenene.size() + s.chybajuce.size();
  b.stav = b.zlych ? preklad(jazyk, "zaloha.nesedi", {{"n", static_cast<double>(b.zlych)}, {"spolu", static_cast<double>(s.suborov)}})
                   : preklad(jazyk, "zaloha.sedi", {{"n", static_cast<double>(s.suborov)}});
  if (s.mimoIndexu) b.mimo = preklad(jazyk, "zaloha.mimo", {{"n", static_cast<double>(s.mimoIndexu)}});
  if (b.zlych) {
    b.ktore = preklad(jazyk, "zaloha.ktore");
    for (const auto& c : s.zmenene)
      if (b.subory.size() < 50) b.subory.push_back(c + " — " + preklad(jazyk, "zaloha.integrita.zmena"));
    for (const auto& c : s.chybajuce)
      if (b.subory.size() < 50) b.subory.push_back(c + " — " + preklad(jazyk, "zaloha.integrita.chyba"));
  }
  return b;
}

std::vector<std::string> banerZalohy(Jazyk jazyk, const SuhrnZalohy& s) {
  const auto b = castiBaneraZalohy(jazyk, s);
  std::string titul = b.titul;
  for (const auto& i : b.info) titul += " · " + i;
  std::vector<std::string> r{titul, b.mimo.empty() ? b.stav : b.stav + " · " + b.mimo};
  if (b.zlych) {
    r.push_back(b.ktore + ":");
    for (const auto& x : b.subory) r.push_back("  " + x);
  }
  return r;
}

}  // namespace kvadrel::app
