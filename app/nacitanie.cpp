#include "app/nacitanie.h"

#include "present/formatovanie.h"
#include "present/slovnik.h"

namespace kvadrel::app {

Nacitane pridajVstupy(Nacitavac& nacitavac, std::vector<Vstup> vstupy) {
  Nacitane r;
  if (vstupy.empty()) return r;
  auto zozbierane = zozbierajVstupy(std::move(vstupy));
  r.faktur = zozbierane.faktury.size();
  r.polozky = nacitavac.citajVsetky(zozbierane.faktury);
  for (const auto& z : zozbierane.zalohy) {
    auto overena = overZalohu(z);
    priradVerdikty(overena.verdikty, r.polozky);
    r.zalohy.push_back(std::move(overena.suhrn));
  }
  return r;
}

std::vector<std::string> banerZalohy(Jazyk jazyk, const SuhrnZalohy& s) {
  std::vector<std::string> r;
  std::string titul = preklad(jazyk, "zaloha.nadpis");
  if (!s.firma.empty()) titul += " — " + s.firma;
  std::vector<std::string> info;
  if (s.od || s.do_) info.push_back(formatujDatum(jazyk, s.od) + " – " + formatujDatum(jazyk, s.do_));
  info.push_back(preklad(jazyk, "zaloha.dokladov", {{"n", static_cast<double>(s.dokladov)}}));
  if (s.vytvorene) info.push_back(preklad(jazyk, "zaloha.vytvorena") + " " + formatujDatum(jazyk, s.vytvorene->substr(0, 10)));
  for (const auto& i : info) titul += " · " + i;
  r.push_back(titul);
  const auto zle = s.zmenene.size() + s.chybajuce.size();
  std::string stav = zle ? preklad(jazyk, "zaloha.nesedi", {{"n", static_cast<double>(zle)}, {"spolu", static_cast<double>(s.suborov)}})
                         : preklad(jazyk, "zaloha.sedi", {{"n", static_cast<double>(s.suborov)}});
  if (s.mimoIndexu) stav += " · " + preklad(jazyk, "zaloha.mimo", {{"n", static_cast<double>(s.mimoIndexu)}});
  r.push_back(stav);
  if (zle) {
    r.push_back(preklad(jazyk, "zaloha.ktore") + ":");
    std::size_t n = 0;
    for (const auto& c : s.zmenene)
      if (n++ < 50) r.push_back("  " + c + " — " + preklad(jazyk, "zaloha.integrita.zmena"));
    for (const auto& c : s.chybajuce)
      if (n++ < 50) r.push_back("  " + c + " — " + preklad(jazyk, "zaloha.integrita.chyba"));
  }
  return r;
}

}  // namespace kvadrel::app
