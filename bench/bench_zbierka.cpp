// The collection engine on 100,000 generated entries (3,000 companies): a search keystroke, sorts,
// totals, the three groupings and the company directory. Prints milliseconds per operation.
//   bench_zbierka [N]
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "meranie.h"
#include "collection/adresar.h"
#include "collection/zbierka.h"

using namespace kvadrel;

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;
  const char* slova[] = {"Alfa", "Beta", "Gama", "Delta", "Žilina", "Košice", "Trade", "Stav", "Servis", "Účtovníctvo"};
  std::mt19937 g(7);
  std::vector<Zaznam> zaznamy(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto& z = zaznamy[i];
    auto zdroj = std::make_shared<Zdroj>();
    zdroj->nazov = "faktura-" + std::to_string(i) + ".xml";
    z.zdroj = zdroj;
    z.id = i + 1;
    Doklad d;
    d.format = "ubl";
    d.cislo = "FA" + std::to_string(2020000 + g() % 900000);
    d.datumVystavenia = "202" + std::to_string(g() % 6) + "-" + std::to_string(10 + g() % 3) + "-" + std::to_string(10 + g() % 18);
    const auto firma = g() % 3000;
    d.odberatel.nazov = std::string(slova[firma % 10]) + " " + slova[(firma / 10) % 10] + " " + std::to_string(firma) + " s.r.o.";
    d.odberatel.ico = std::to_string(30000000 + firma);
    d.odberatel.adresa = Adresa{{"Hlavná " + std::to_string(firma % 90)}, slova[firma % 7], "81101", std::nullopt, "SK"};
    d.dodavatel.nazov = "Dodávateľ s.r.o.";
    d.dodavatel.ico = "12345679";
    d.mena = g() % 20 ? "EUR" : "CZK";
    if (g() % 50) d.sumy.sDph = (g() % 1000000) / 100.0;
    d.sumy.bezDph = d.sumy.sDph ? Cislo(*d.sumy.sDph / 1.23) : std::nullopt;
    d.sumy.naUhradu = d.sumy.sDph;
    for (int l = 0; l < 3; ++l) {
      Polozka p;
      p.nazov = std::string(slova[g() % 10]) + " položka";
      d.polozky.push_back(p);
    }
    z.doklad = std::move(d);
  }
  // Search texts and sort keys, as the loading threads build them for every entry.
  const double kluceMs = ms([&] {
    for (auto& z : zaznamy) z.kluce = std::make_shared<const KluceZaznamu>(kluceZaznamu(z));
  });
  std::vector<const Zaznam*> p;
  for (const auto& z : zaznamy) p.push_back(&z);

  Filter f;
  f.text = "zilina 12";
  std::printf("%zu entries\n", n);
  std::printf("search texts and sort keys at load, one thread: %.1f ms (%.2f us per entry)\n", kluceMs,
              kluceMs * 1000 / static_cast<double>(n));
  std::printf("first search: %.1f ms\n", ms([&] { filtruj(p, f, "2026-01-01"); }));
  f.text = "gama s";
  std::printf("search keystroke, two tokens: %.1f ms\n", ms([&] { filtruj(p, f, "2026-01-01"); }));
  std::printf("sort by counterparty: %.1f ms\n", ms([&] { zoradPolozky(p, {"odberatel", false}); }));
  std::printf("sort by amount: %.1f ms\n", ms([&] { zoradPolozky(p, {"sDph", true}); }));
  std::printf("sort by date: %.1f ms\n", ms([&] { zoradPolozky(p, {"datum", true}); }));
  std::printf("totals: %.1f ms\n", ms([&] { spocitajSucty(p); }));
  for (const char* podla : {"rok", "mesiac", "firma"})
    std::printf("grouping by %s: %.1f ms\n", podla, ms([&] { zoskup(p, podla); }));
  std::vector<const Doklad*> doklady;
  for (const auto& z : zaznamy) doklady.push_back(&*z.doklad);
  std::size_t firiem = 0;
  std::printf("directory with suppliers and places: %.1f ms", ms([&] {
                firiem = zostavAdresar(doklady, {"odberatel", "dodavatel", "prijemca"}).size();
              }));
  std::printf(" (%zu records)\n", firiem);
  return 0;
}
