#include "app/nacitanie.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <span>

#include "present/formatovanie.h"
#include "present/slovnik.h"

namespace kvadrel::app {

namespace {

// Remembers each entry's input. The entries keep their inputs' order; an input may give several entries
// (a pack of invoices) or none (a PDF without an invoice, a PDF beside its own XML), and an entry read
// from a container's embedded file is named "container › inner".
void priradVstupy(const std::vector<Zaznam>& zaznamy, std::span<const Vstup> vstupy, Nacitane& r) {
  // Files of one name in different folders are told apart by their relative path.
  auto jeho = [](const Zdroj& z, const Vstup& v) {
    auto s = [&](const std::string& t) { return z.vlozeny ? t + " › " + *z.vlozeny : t; };
    const bool relativna = z.relativna == v.relativna || (v.relativna && z.relativna == s(*v.relativna));
    return z.cesta == v.cesta && relativna && (z.nazov == v.nazov || (z.vlozeny && z.nazov == s(v.nazov)));
  };
  std::size_t i = 0;
  for (const auto& z : zaznamy) {
    std::size_t j = i;
    while (j < vstupy.size() && !jeho(*z.zdroj, vstupy[j])) ++j;
    if (j == vstupy.size()) continue;  // not found ahead: leave this entry without an input
    i = j;
    auto v = vstupy[i];
    // An input held in memory (an upload, a file inside a ZIP container) is read again from the
    // entry's kept copy of the same bytes, so that the collection does not keep them twice.
    if (!v.cesta && !v.odmietnuty && !z.zdroj->vlozeny && z.bajty)
      v.nacitaj = [kopia = z.bajty] { return Precitane{std::make_shared<const std::string>(kopia.text()), {}}; };
    r.vstupy.emplace_back(z.id, std::move(v));
  }
}

}  // namespace

void posudPravidlami(Zaznam& z, SadaPravidiel sada) {
  // Already judged as the asked set judges this document (formats other than UBL and CII not at
  // all): nothing to do.
  if (z.pravidla == sada || (z.doklad && z.pravidla == sadaPreFormat(z.doklad->format, sada))) return;
  std::erase_if(z.upozornenia, [](const Upozornenie& u) { return !u.sada.empty(); });
  z.pravidla = SadaPravidiel::ziadna;
  if (sada == SadaPravidiel::ziadna || !z.doklad || z.xml.empty()) return;
  if (auto posudok = skontrolujPravidlaTextu(z.xml.text(), sada)) {
    z.upozornenia.insert(z.upozornenia.end(), posudok->nalezy.begin(), posudok->nalezy.end());
    z.pravidla = posudok->sada;
  }
}

Nacitane pridajVstupy(Nacitavac& nacitavac, std::vector<Vstup> vstupy, const PriebehNacitania& priebeh) {
  Nacitane r;
  if (vstupy.empty()) return r;
  auto zozbierane = zozbierajVstupy(std::move(vstupy));
  const auto& faktury = zozbierane.faktury;
  r.faktur = faktury.size();
  // One read over every file (so that a hybrid PDF meets its XML wherever both lie); progress is
  // reported after every batch of files. A "stop" leaves the backups unverified.
  std::atomic<bool> pokracuj = !priebeh || faktury.empty() || priebeh(0, faktury.size());
  Nacitavac::Priebeh poSuboroch;
  if (priebeh)
    poSuboroch = [&](std::size_t n, std::size_t spolu) {
      if ((n % kDavkaNacitania == 0 || n == spolu) && !priebeh(n, spolu)) pokracuj = false;
    };
  r.polozky = nacitavac.citajVsetky(faktury, 0, poSuboroch, &r.pdfBezFaktury);
  priradVstupy(r.polozky, faktury, r);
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
