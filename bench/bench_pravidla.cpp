// The second level of checks: loading with the full rule set against loading with the default
// checks only, same files, same run, one thread (runs alternate; medians of wall and CPU time),
// then the time of each rule module on the UBL documents. With --saxon XSLT it also runs the
// official stylesheet with Saxon-HE over the same UBL files in one JVM and compares the throughput
// per core, of the whole load with the rules and of the rule level alone.
//   bench_pravidla [--runs N] [--set en16931|peppol] [--saxon XSLT] DIR...
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"
#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "reader/xml.h"
#include "subory/vstupy.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {
double sekundy(Hodiny::time_point a) { return std::chrono::duration<double>(Hodiny::now() - a).count(); }

// CPU time of the process: on a shared machine it counts only the work done, not the waiting.
double cpuProcesu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double detskeCpu() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}
// Where the rules' time goes: each module alone over the UBL documents (parsed beforehand), CPU
// time per document, median of three passes.
double casyModulov(const std::vector<Vstup>& vstupy) {
  std::vector<std::shared_ptr<XmlStrom>> stromy;
  std::vector<Prvok> doklady;
  for (const auto& v : vstupy) {
    if (stromy.size() >= 500) break;
    const auto precitane = v.nacitaj();
    if (!precitane.ok()) continue;
    std::string text(*precitane.bajty);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (text.starts_with("<?xml")) text.erase(0, text.find("?>") + 2);
    auto t = parsujXml(text);
    auto* s = std::get_if<std::shared_ptr<XmlStrom>>(&t);
    if (!s) continue;
    const auto k = (*s)->koren();
    if (k.lokalneMeno() != "Invoice" && k.lokalneMeno() != "CreditNote") continue;
    stromy.push_back(*s);
    doklady.push_back(k);
  }
  if (doklady.empty()) return 0;
  // One document at a time, as loading does, each step timed on its own.
  using namespace pravidla;
  constexpr int kKrokov = 6;
  const char* nazvy[kKrokov] = {"document index", "EN 16931 business rules", "UBL syntax binding",
                                "EN 16931 code lists", "Peppol and national", "all (skontrolujPravidla)"};
  std::vector<double> spolu(kKrokov, 1e300);
  for (int b = 0; b < 3; ++b) {
    std::vector<double> casy(kKrokov, 0);
    for (const auto& k : doklady) {
      double c = cpuProcesu();
      auto krok = [&](int i) {
        const double teraz = cpuProcesu();
        casy[i] += teraz - c;
        c = teraz;
      };
      const Dokument d(k);
      krok(0);
      Porusenia v;
      en16931Ubl(d, v);
      krok(1);
      syntaxUbl(d, v);
      krok(2);
      kodyUbl(d, v);
      krok(3);
      peppolUbl(d, v);
      krok(4);
      skontrolujPravidla(k, SadaPravidiel::peppol);
      krok(5);
    }
    for (int i = 0; i < kKrokov; ++i) spolu[i] = std::min(spolu[i], casy[i]);
  }
  std::printf("rule modules over %zu UBL documents (CPU, best of three):\n", doklady.size());
  for (int i = 0; i < kKrokov; ++i)
    std::printf("  %-26s %7.1f us a document\n", nazvy[i], spolu[i] / static_cast<double>(doklady.size()) * 1e6);
  return spolu[kKrokov - 1] / static_cast<double>(doklady.size());
}

}  // namespace

int main(int argc, char** argv) {
  int behy = 5;
  SadaPravidiel sada = SadaPravidiel::peppol;
  std::string saxon;
  std::vector<std::string> cesty;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) behy = std::max(1, std::atoi(argv[++i]));
    else if (a == "--set" && i + 1 < argc) sada = sadaPravidiel(argv[++i]).value_or(SadaPravidiel::peppol);
    else if (a == "--saxon" && i + 1 < argc) saxon = argv[++i];
    else cesty.push_back(a);
  }
  if (cesty.empty()) {
    std::cerr << "usage: bench_pravidla [--runs N] [--set en16931|peppol] [--saxon XSLT] DIR...\n";
    return 2;
  }
  const auto zozbierane = zozbierajVstupy(subory::vstupyZCiest(cesty));
  const auto& f = zozbierane.faktury;
  std::vector<double> zakladne, plne, zakladneCpu, plneCpu;
  std::size_t ubl = 0, nalezov = 0;
  for (int b = 0; b < behy; ++b) {
    {
      Nacitavac n("2026-01-01");
      const auto a = Hodiny::now();
      const double c = cpuProcesu();
      const auto z = n.citajVsetky(f, 1);
      zakladneCpu.push_back(cpuProcesu() - c);
      zakladne.push_back(sekundy(a));
    }
    {
      Nacitavac n("2026-01-01", sada);
      const auto a = Hodiny::now();
      const double c = cpuProcesu();
      const auto z = n.citajVsetky(f, 1);
      plneCpu.push_back(cpuProcesu() - c);
      plne.push_back(sekundy(a));
      ubl = nalezov = 0;
      for (const auto& x : z) {
        ubl += x.pravidla != SadaPravidiel::ziadna;
        for (const auto& u : x.upozornenia) nalezov += !u.sada.empty();
      }
    }
  }
  const double z = median(zakladne), p = median(plne);
  std::printf("files %zu (judged by %s: %zu, rule findings %zu), runs %d, one thread\n", f.size(), nazovSady(sada), ubl,
              nalezov, behy);
  std::printf("default checks  %8.3f s  %8.1f files/s\n", z, static_cast<double>(f.size()) / z);
  std::printf("with the rules  %8.3f s  %8.1f files/s   added %+.1f %%\n", p, static_cast<double>(f.size()) / p,
              (p / z - 1) * 100);
  const double zc = median(zakladneCpu), pc = median(plneCpu);
  std::printf("CPU time: default %.3f s (%.1f us a file), with the rules %.3f s (%.1f us a file), added %+.1f %%\n", zc,
              zc / static_cast<double>(f.size()) * 1e6, pc, pc / static_cast<double>(f.size()) * 1e6, (pc / zc - 1) * 100);
  const double pravidlaNaDoklad = casyModulov(f);
  if (saxon.empty()) return 0;
  // Saxon-HE over the judged files (UBL or CII, as the stylesheet) in one JVM, CPU time of the JVM as its per-core cost.
  const auto tmp = fs::temp_directory_path() / ("kvadrel-bench-saxon-" + std::to_string(getpid()));
  fs::create_directories(tmp / "in");
  fs::create_directories(tmp / "out");  // Saxon writes a folder of results only into an existing folder
  std::size_t n = 0;
  {
    Nacitavac nac("2026-01-01", sada);
    const auto zaznamy = nac.citajVsetky(f, 1);
    // A container's entries have no file of their own: only plain XML files on disk are copied.
    for (const auto& z : zaznamy)
      if (z.pravidla != SadaPravidiel::ziadna && z.zdroj && z.zdroj->cesta && !z.zdroj->vlozeny) {
        fs::copy_file(*z.zdroj->cesta, tmp / "in" / (std::to_string(n++) + ".xml"));
      }
  }
  const std::string prikaz = "java -cp /usr/share/java/Saxon-HE.jar net.sf.saxon.Transform -s:" + (tmp / "in").string() +
                             " -xsl:" + saxon + " -o:" + (tmp / "out").string() + " >/dev/null 2>&1";
  const double c0 = detskeCpu();
  const auto a = Hodiny::now();
  const int rc = std::system(prikaz.c_str());
  const double wall = sekundy(a), cpu = detskeCpu() - c0;
  fs::remove_all(tmp);
  if (rc != 0) {
    std::printf("Saxon-HE failed (rc %d)\n", rc);
    return 1;
  }
  // Ours on the same files, one thread: the rules' whole load (read, parse, model, both levels).
  const double nasePerSubor = pc / static_cast<double>(f.size());
  std::printf("Saxon-HE, %zu judged files, one JVM: %.2f s wall, %.2f s CPU, %.1f files per CPU-second\n", n, wall, cpu,
              static_cast<double>(n) / cpu);
  std::printf("Kvadrel with the rules: %.1f files per CPU-second: %.0f x Saxon-HE per core\n", 1 / nasePerSubor,
              (cpu / static_cast<double>(n)) / nasePerSubor);
  if (pravidlaNaDoklad > 0)
    std::printf("the rule level alone (every Peppol rule on a parsed UBL document): %.1f documents per CPU-second: %.0f x Saxon-HE\n",
                1 / pravidlaNaDoklad, (cpu / static_cast<double>(n)) / pravidlaNaDoklad);
  return 0;
}
