// Loads folders of invoices the way the application does (listing, reading, decoding, parsing,
// reading into documents, checks, search texts) and, in the same run and on the same files, reads
// and parses them with bare expat (no tree, no documents) as the yardstick. Per core count the
// process is pinned to that many CPUs of its affinity mask; both sides then run one thread per core.
// Runs alternate (Kvadrel, expat, Kvadrel, ...) and the median of each is printed with the ratio.
//   bench_nacitanie [--cores 1,2,4,8] [--runs N] [--only-kvadrel] DIR...
// --only-kvadrel loads once on the given cores, for /usr/bin/time -v (peak memory).
#include <expat.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "subory/subory.h"
#include "subory/vstupy.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;

namespace {
double cpuSekundy() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct Meranie {
  double wall = 0, cpu = 0;
};

template <class F>
Meranie zmeraj(F&& f) {
  const double c = cpuSekundy();
  const auto a = Hodiny::now();
  f();
  return {std::chrono::duration<double>(Hodiny::now() - a).count(), cpuSekundy() - c};
}

// The first `n` CPUs of the mask the process started with.
bool pripni(const cpu_set_t& povodna, unsigned n) {
  cpu_set_t m;
  CPU_ZERO(&m);
  unsigned pridanych = 0;
  for (int c = 0; c < CPU_SETSIZE && pridanych < n; ++c)
    if (CPU_ISSET(c, &povodna)) {
      CPU_SET(c, &m);
      ++pridanych;
    }
  return pridanych == n && sched_setaffinity(0, sizeof m, &m) == 0;
}

// Bare expat on `vlakna` threads: each reads a file and parses it namespace-aware, building nothing.
void cistyExpat(const std::vector<Vstup>& vstupy, unsigned vlakna) {
  std::atomic<std::size_t> dalsi{0};
  auto pracuj = [&] {
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
    for (auto i = dalsi++; i < vstupy.size(); i = dalsi++) {
      const auto p = vstupy[i].nacitaj();
      if (!p.ok()) continue;
      XML_ParserReset(parser, nullptr);
      XML_Parse(parser, p.bajty->data(), static_cast<int>(p.bajty->size()), 1);
    }
    XML_ParserFree(parser);
  };
  std::vector<std::jthread> pool;
  for (unsigned k = 1; k < vlakna; ++k) pool.emplace_back(pracuj);
  pracuj();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned> jadra{1, 2, 4, 8};
  int behov = 3;
  bool lenKvadrel = false;
  std::vector<std::string> cesty;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cores" && i + 1 < argc) {
      jadra.clear();
      for (const char* s = argv[++i]; *s;) {
        char* k = nullptr;
        jadra.push_back(static_cast<unsigned>(std::strtoul(s, &k, 10)));
        s = *k == ',' ? k + 1 : k;
      }
    } else if (a == "--runs" && i + 1 < argc) {
      behov = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--only-kvadrel") {
      lenKvadrel = true;
    } else {
      cesty.push_back(a);
    }
  }
  if (cesty.empty()) {
    std::cerr << "usage: bench_nacitanie [--cores 1,2,4,8] [--runs N] [--only-kvadrel] DIR...\n";
    return 2;
  }
  cpu_set_t povodna;
  sched_getaffinity(0, sizeof povodna, &povodna);

  auto zozbierane = zozbierajVstupy(subory::vstupyZCiest(cesty));
  std::uint64_t bajtov = 0;
  for (const auto& v : zozbierane.faktury) bajtov += v.velkost.value_or(0);
  const double mb = static_cast<double>(bajtov) / 1e6;
  std::printf("%zu files, %.1f MB\n", zozbierane.faktury.size(), mb);

  if (lenKvadrel) {
    if (!pripni(povodna, jadra.front())) return 1;
    Nacitavac n;
    const auto m = zmeraj([&] { n.citajVsetky(zozbierane.faktury); });
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("kvadrel on %u cores: %.2f s, cpu %.2f s, peak RSS %.0f MB (%.2f x the bytes loaded)\n", jadra.front(),
                m.wall, m.cpu, ru.ru_maxrss / 1024.0, ru.ru_maxrss * 1024.0 / static_cast<double>(bajtov));
    return 0;
  }

  std::printf("%5s %10s %10s %10s %10s %8s %7s %9s  %s\n", "cores", "kvadrel s", "cpu s", "expat s", "cpu s",
              "MB/s", "ratio", "cpu ratio", "scaling (kvadrel, expat)");
  double kvadrel1 = 0, expat1 = 0;
  for (const unsigned k : jadra) {
    if (!pripni(povodna, k)) {
      std::printf("%5u  (not available in the affinity mask)\n", k);
      continue;
    }
    std::vector<double> kw, kc, ew, ec;
    std::size_t zaznamov = 0;
    for (int b = 0; b < behov; ++b) {
      Nacitavac n;
      std::vector<Zaznam> zaznamy;
      const auto m = zmeraj([&] { zaznamy = n.citajVsetky(zozbierane.faktury); });
      zaznamov = zaznamy.size();
      zaznamy = {};  // freed outside the measured time
      kw.push_back(m.wall);
      kc.push_back(m.cpu);
      const auto e = zmeraj([&] { cistyExpat(zozbierane.faktury, k); });
      ew.push_back(e.wall);
      ec.push_back(e.cpu);
    }
    const double w = median(kw), e = median(ew);
    if (!kvadrel1) kvadrel1 = w, expat1 = e;
    std::printf("%5u %10.3f %10.3f %10.3f %10.3f %8.0f %6.0f%% %8.0f%%  %5.2fx %5.2fx  (%zu entries)\n", k, w,
                median(kc), e, median(ec), mb / w, 100 * e / w, 100 * median(ec) / median(kc), kvadrel1 / w, expat1 / e,
                zaznamov);
    std::fflush(stdout);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("ratio: bare expat's wall time / Kvadrel's on the same cores (100%% = as fast as bare expat);\n"
              "cpu ratio: the same for CPU seconds (steadier on a shared machine)\n"
              "peak RSS of the whole run %.0f MB\n", ru.ru_maxrss / 1024.0);
  return 0;
}
