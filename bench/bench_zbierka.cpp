// The collection engine on 100,000 generated entries (3,000 companies): a search keystroke, the
// session's kept view (typing, deleting back, a sort click), sorts,
// totals, the three groupings and the company directory. Prints milliseconds per operation: the
// median and the fastest of R runs (wall and this thread's CPU time).
//   bench_zbierka [N [R]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "meranie.h"
#include "collection/adresar.h"
#include "collection/zbierka.h"

using namespace kvadrel;

// Builds n synthetic entries, derives their search texts and sort keys once, then times searches,
// the kept view, sorts, totals, groupings and the directory over one shared list of pointers.
int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;
  const std::size_t behov = argc > 2 ? std::stoul(argv[2]) : 5;
  const char* slova[] = {"Alfa", "Beta", "Gama", "Delta", "Žilina", "Košice", "Trade", "Stav", "Servis", "Účtovníctvo"};
  // The fixed seed makes every run generate the same entries, so timings from different runs
  // compare.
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
    // Month is 10 to 12 and day 10 to 27, so both always have two digits; for example draws 3, 1
    // and 15 give "2023-11-25".
    d.datumVystavenia = "202" + std::to_string(g() % 6) + "-" + std::to_string(10 + g() % 3) + "-" + std::to_string(10 + g() % 18);
    // The company number is 0 to 2999 and picks two words; for example 1234 gives slova[4] and
    // slova[123 % 10 = 3], "Žilina Delta 1234 s.r.o.", with ico 30001234.
    const auto firma = g() % 3000;
    d.odberatel.nazov = std::string(slova[firma % 10]) + " " + slova[(firma / 10) % 10] + " " + std::to_string(firma) + " s.r.o.";
    d.odberatel.ico = std::to_string(30000000 + firma);
    d.odberatel.adresa = Adresa{{"Hlavná " + std::to_string(firma % 90)}, slova[firma % 7], "81101", std::nullopt, "SK"};
    d.dodavatel.nazov = "Dodávateľ s.r.o.";
    d.dodavatel.ico = "12345679";
    d.mena = g() % 20 ? "EUR" : "CZK";
    // About one entry in 50 gets no total with VAT, and then bezDph and naUhradu stay empty as
    // well.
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
    // Keys are built before any timed operation, so the measurements below start with them already
    // present.
    for (auto& z : zaznamy) z.kluce = std::make_shared<const KluceZaznamu>(kluceZaznamu(z));
  });
  // p points into zaznamy, which must not be resized while p is used.
  std::vector<const Zaznam*> p;
  for (const auto& z : zaznamy) p.push_back(&z);

  Filter f;
  f.text = "zilina 12";
  std::printf("%zu entries\n", n);
  std::printf("search texts and sort keys at load, one thread: %.1f ms (%.2f us per entry)\n", kluceMs,
              kluceMs * 1000 / static_cast<double>(n));
  std::printf("first search: %.1f ms\n", ms([&] { filtruj(p, f, "2026-01-01"); }));
  f.text = "gama s";
  // Runs op behov times (at least one is needed) and prints the median wall time, the fastest wall
  // time and the median CPU time; with behov 5 the median is the sorted element at index 2.
  auto meraj = [&](const std::string& nazov, auto&& op) {
    std::vector<double> wall, cpu;
    for (std::size_t i = 0; i < behov; ++i) {
      const double c0 = cpuMs();
      wall.push_back(ms(op));
      cpu.push_back(cpuMs() - c0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s: %.1f ms (fastest %.1f; cpu %.1f)\n", nazov.c_str(), wall[wall.size() / 2], wall[0], cpu[cpu.size() / 2]);
  };
  meraj("search keystroke, two tokens", [&] { filtruj(p, f, "2026-01-01"); });
  {
    // The session's kept view: the first letter, typing on, deleting back, a sort click on a column
    // already sorted once, and the totals of the new list.
    OdvodenyPohlad pohlad;
    // This g is a Filter and hides the random generator of the same name inside this block.
    Filter g;
    const double prvyPohlad = ms([&] { pohlad.zobrazene(p, g, {}, "2026-01-01"); });
    std::printf("kept view, first list (builds the date order): %.1f ms\n", prvyPohlad);
    std::string text;
    std::vector<double> pisanie;
    // "zilina 12" has nine characters, so pisanie gets nine times; the slowest is taken from the
    // second on, leaving the first letter apart.
    for (const char c : std::string("zilina 12")) {
      text += c;
      g.text = text;
      pisanie.push_back(ms([&] { pohlad.zobrazene(p, g, {}, "2026-01-01"); pohlad.sucty(); }));
    }
    std::printf("kept view, first letter with totals: %.1f ms; typing on: %.1f ms (slowest)\n", pisanie[0],
                *std::max_element(pisanie.begin() + 1, pisanie.end()));
    double mazanie = 0;
    while (!text.empty()) {
      text.pop_back();
      g.text = text;
      mazanie = std::max(mazanie, ms([&] { pohlad.zobrazene(p, g, {}, "2026-01-01"); pohlad.sucty(); }));
    }
    std::printf("kept view, deleting back: %.1f ms (slowest)\n", mazanie);
    g.text = "gama";
    pohlad.zobrazene(p, g, {}, "2026-01-01");
    // Unsorted, then sorted by counterparty, then unsorted again, so the timed click below repeats
    // a sort the view has already done once.
    pohlad.zobrazene(p, g, {"odberatel", false}, "2026-01-01");
    pohlad.zobrazene(p, g, {}, "2026-01-01");
    std::printf("kept view, sort click on a column sorted before: %.1f ms\n",
                ms([&] { pohlad.zobrazene(p, g, {"odberatel", false}, "2026-01-01"); pohlad.sucty(); }));
  }
  meraj("sort by counterparty", [&] { zoradPolozky(p, {"odberatel", false}); });
  meraj("sort by amount", [&] { zoradPolozky(p, {"sDph", true}); });
  meraj("sort by date", [&] { zoradPolozky(p, {"datum", true}); });
  meraj("totals", [&] { spocitajSucty(p); });
  for (const char* podla : {"rok", "mesiac", "firma"})
    meraj(std::string("grouping by ") + podla, [&] { zoskup(p, podla); });
  std::vector<const Doklad*> doklady;
  for (const auto& z : zaznamy) doklady.push_back(&*z.doklad);
  std::size_t firiem = 0;
  meraj("directory with suppliers and places", [&] {
    // firiem keeps the count of the last run only.
    firiem = zostavAdresar(doklady, {"odberatel", "dodavatel", "prijemca"}).size();
  });
  std::printf("(%zu records)\n", firiem);
  return 0;
}
