// The second level of checks: loading with the full rule set against loading with the default
// checks only, same files, same run, one thread (runs alternate; medians). With --saxon XSLT it
// also runs the official stylesheet with Saxon-HE over the same UBL files in one JVM and compares
// the throughput per core.
//   bench_pravidla [--runs N] [--set en16931|peppol] [--saxon XSLT] DIR...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "subory/vstupy.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {
double sekundy(Hodiny::time_point a) { return std::chrono::duration<double>(Hodiny::now() - a).count(); }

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
  std::vector<double> zakladne, plne;
  std::size_t ubl = 0, nalezov = 0;
  for (int b = 0; b < behy; ++b) {
    {
      Nacitavac n("2026-01-01");
      const auto a = Hodiny::now();
      const auto z = n.citajVsetky(f, 1);
      zakladne.push_back(sekundy(a));
    }
    {
      Nacitavac n("2026-01-01", sada);
      const auto a = Hodiny::now();
      const auto z = n.citajVsetky(f, 1);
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
  if (saxon.empty()) return 0;
  // Saxon-HE over the UBL files in one JVM, CPU time of the JVM as its per-core cost.
  const auto tmp = fs::temp_directory_path() / ("kvadrel-bench-saxon-" + std::to_string(getpid()));
  fs::create_directories(tmp / "in");
  std::size_t n = 0;
  {
    Nacitavac nac("2026-01-01", sada);
    const auto zaznamy = nac.citajVsetky(f, 1);
    for (std::size_t i = 0; i < zaznamy.size(); ++i)
      if (zaznamy[i].pravidla != SadaPravidiel::ziadna && f[i].cesta) {
        fs::copy_file(*f[i].cesta, tmp / "in" / (std::to_string(n++) + ".xml"));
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
  // Ours on the same UBL files, one thread: the rules' whole load (read, parse, model, both levels).
  const double nasePerSubor = p / static_cast<double>(f.size());
  std::printf("Saxon-HE, %zu UBL files, one JVM: %.2f s wall, %.2f s CPU, %.1f files per CPU-second\n", n, wall, cpu,
              static_cast<double>(n) / cpu);
  std::printf("Kvadrel with the rules: %.1f files per CPU-second: %.0f x Saxon-HE per core\n", 1 / nasePerSubor,
              (cpu / static_cast<double>(n)) / nasePerSubor);
  return 0;
}
