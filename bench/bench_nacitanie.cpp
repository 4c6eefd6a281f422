// Loads folders of invoices the way the application does (listing, reading, decoding, parsing,
// reading into documents, checks, search texts) and, in the same run and on the same files, reads
// and parses them with bare expat (no tree, no documents) as the yardstick. Per core count the
// process is pinned to that many CPUs of its affinity mask; both sides then run one thread per core.
// Runs alternate (Kvadrel, expat, pugixml, Kvadrel, ...) and the median of each is printed with the
// ratios. pugixml parses in place into its DOM, the speed a parser near the machine's limit reaches.
// With --kvadrel the same comparison runs as whole processes: the `kvadrel list` command against
// this program reading and parsing the same files with bare expat or pugixml and exiting, each
// process pinned to the cores, its wall time from start to exit and its CPU time as the kernel counts it.
//   bench_nacitanie [--cores 1,2,4,8] [--runs N] [--only-kvadrel] [--kvadrel KVADREL] DIR...
// --only-kvadrel loads once on the given cores, for /usr/bin/time -v (peak memory).
#include <expat.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// Bare pugixml on `vlakna` threads: each reads a file, copies it into its buffer and parses it in
// place into pugixml's tree (its fastest mode; it neither resolves namespaces nor checks as much).
void cistyPugixml(const std::vector<Vstup>& vstupy, unsigned vlakna) {
  std::atomic<std::size_t> dalsi{0};
  auto pracuj = [&] {
    pugi::xml_document d;
    std::vector<char> buffer;
    for (auto i = dalsi++; i < vstupy.size(); i = dalsi++) {
      const auto p = vstupy[i].nacitaj();
      if (!p.ok()) continue;
      buffer.assign(p.bajty->begin(), p.bajty->end());
      d.load_buffer_inplace(buffer.data(), buffer.size());
    }
  };
  std::vector<std::jthread> pool;
  for (unsigned k = 1; k < vlakna; ++k) pool.emplace_back(pracuj);
  pracuj();
}

// One whole process, pinned to `maska`, its output thrown away: wall time from fork to exit, and
// its CPU time.
Meranie proces(const std::vector<std::string>& argumenty, const cpu_set_t& maska) {
  std::vector<char*> a;
  for (const auto& x : argumenty) a.push_back(const_cast<char*>(x.c_str()));
  a.push_back(nullptr);
  const auto zaciatok = Hodiny::now();
  const pid_t pid = fork();
  if (pid == 0) {
    sched_setaffinity(0, sizeof maska, &maska);
    const int nic = open("/dev/null", O_WRONLY);
    dup2(nic, 1);
    dup2(nic, 2);
    execv(a[0], a.data());
    _exit(127);
  }
  int stav = 0;
  rusage ru{};
  wait4(pid, &stav, 0, &ru);
  const double wall = std::chrono::duration<double>(Hodiny::now() - zaciatok).count();
  if (!WIFEXITED(stav) || (WEXITSTATUS(stav) != 0 && WEXITSTATUS(stav) != 1))
    std::fprintf(stderr, "%s exited with %d\n", a[0], WIFEXITED(stav) ? WEXITSTATUS(stav) : -1);
  return {wall, static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                    static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6};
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
  std::string kvadrel, sam;  // --kvadrel: the command to run as a process; --sam: this process is one baseline run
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
    } else if (a == "--kvadrel" && i + 1 < argc) {
      kvadrel = argv[++i];
    } else if (a == "--sam" && i + 1 < argc) {
      sam = argv[++i];
    } else {
      cesty.push_back(a);
    }
  }
  if (cesty.empty()) {
    std::cerr << "usage: bench_nacitanie [--cores 1,2,4,8] [--runs N] [--only-kvadrel] [--kvadrel KVADREL] DIR...\n";
    return 2;
  }
  if (!sam.empty()) {  // a whole-process baseline: list, read and parse on the given cores, then exit
    const auto faktury = zozbierajVstupy(subory::vstupyZCiest(cesty)).faktury;
    if (sam == "expat") cistyExpat(faktury, jadra.front());
    else cistyPugixml(faktury, jadra.front());
    return 0;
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

  std::printf("%5s %10s %10s %10s %10s %10s %8s %7s %9s %9s  %s\n", "cores", "kvadrel s", "cpu s", "expat s", "cpu s",
              "pugixml s", "MB/s", "ratio", "cpu ratio", "vs pugixml", "scaling (kvadrel, expat)");
  double kvadrel1 = 0, expat1 = 0;
  for (const unsigned k : jadra) {
    if (!pripni(povodna, k)) {
      std::printf("%5u  (not available in the affinity mask)\n", k);
      continue;
    }
    std::vector<double> kw, kc, ew, ec, pw;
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
      pw.push_back(zmeraj([&] { cistyPugixml(zozbierane.faktury, k); }).wall);
    }
    const double w = median(kw), e = median(ew), pu = median(pw);
    if (!kvadrel1) kvadrel1 = w, expat1 = e;
    std::printf("%5u %10.3f %10.3f %10.3f %10.3f %10.3f %8.0f %6.0f%% %8.0f%% %8.0f%%  %5.2fx %5.2fx  (%zu entries)\n", k,
                w, median(kc), e, median(ec), pu, mb / w, 100 * e / w, 100 * median(ec) / median(kc), 100 * pu / w,
                kvadrel1 / w, expat1 / e, zaznamov);
    std::fflush(stdout);
  }
  if (!kvadrel.empty()) {
    // Whole processes, alternating, each pinned to the first `k` CPUs of the mask.
    std::printf("\nwhole processes: `kvadrel list` against bare expat and pugixml processes\n");
    std::printf("%5s %10s %10s %10s %10s %10s %10s %7s %9s %9s\n", "cores", "kvadrel s", "cpu s", "expat s", "cpu s",
                "pugixml s", "cpu s", "ratio", "cpu ratio", "vs pugixml");
    const std::string ja = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const unsigned k : jadra) {
      cpu_set_t m;
      CPU_ZERO(&m);
      unsigned pridanych = 0;
      for (int c = 0; c < CPU_SETSIZE && pridanych < k; ++c)
        if (CPU_ISSET(c, &povodna)) CPU_SET(c, &m), ++pridanych;
      if (pridanych < k) continue;
      std::vector<std::string> prikazK{kvadrel, "list"}, prikazE{ja, "--sam", "expat", "--cores", std::to_string(k)},
          prikazP{ja, "--sam", "pugixml", "--cores", std::to_string(k)};
      for (const auto& c : cesty) prikazK.push_back(c), prikazE.push_back(c), prikazP.push_back(c);
      std::vector<double> kw, kc, ew, ec, pw, pc;
      for (int b = 0; b < behov; ++b) {
        const auto x = proces(prikazK, m), y = proces(prikazE, m), z = proces(prikazP, m);
        kw.push_back(x.wall), kc.push_back(x.cpu), ew.push_back(y.wall), ec.push_back(y.cpu), pw.push_back(z.wall),
            pc.push_back(z.cpu);
      }
      std::printf("%5u %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %6.0f%% %8.0f%% %8.0f%%\n", k, median(kw), median(kc),
                  median(ew), median(ec), median(pw), median(pc), 100 * median(ew) / median(kw),
                  100 * median(ec) / median(kc), 100 * median(pw) / median(kw));
      std::fflush(stdout);
    }
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("ratio: bare expat's wall time / Kvadrel's on the same cores (100%% = as fast as bare expat);\n"
              "cpu ratio: the same for CPU seconds (steadier on a shared machine); vs pugixml: pugixml's\n"
              "wall time / Kvadrel's\n"
              "peak RSS of the whole run %.0f MB\n", ru.ru_maxrss / 1024.0);
  return 0;
}
