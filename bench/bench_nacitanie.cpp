// Loads folders of invoices the way the application does (listing, reading, decoding, parsing,
// reading into documents) and prints files/s, MB/s and peak memory; then parses the same bytes with
// bare expat on one thread, without building anything, as the reference.
//   bench_nacitanie DIR...
#include <expat.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "subory/subory.h"
#include "subory/vstupy.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_nacitanie DIR...\n";
    return 2;
  }
  const std::vector<std::string> cesty(argv + 1, argv + argc);

  const auto t0 = Hodiny::now();
  auto zozbierane = zozbierajVstupy(subory::vstupyZCiest(cesty));
  std::uint64_t bajtov = 0;
  for (const auto& v : zozbierane.faktury) bajtov += v.velkost.value_or(0);
  Nacitavac n;
  const auto zaznamy = n.citajVsetky(zozbierane.faktury);
  const double s = std::chrono::duration<double>(Hodiny::now() - t0).count();
  std::size_t dokladov = 0, chyb = 0;
  for (const auto& z : zaznamy) {
    dokladov += z.doklad.has_value();
    chyb += z.chyba.has_value();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("kvadrel: %zu files, %.1f MB, %zu entries (%zu documents, %zu errors) in %.2f s: %.0f files/s, %.0f MB/s, "
              "peak RSS %.0f MB\n",
              zozbierane.faktury.size(), bajtov / 1e6, zaznamy.size(), dokladov, chyb, s,
              zozbierane.faktury.size() / s, bajtov / 1e6 / s, ru.ru_maxrss / 1024.0);

  // Reference: bare expat, one thread, no tree; files read one by one.
  double cistyCas = 0;
  for (const auto& v : zozbierane.faktury) {
    const auto p = v.nacitaj();
    if (!p.ok()) continue;
    const auto a = Hodiny::now();
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
    XML_Parse(parser, p.bajty->data(), static_cast<int>(p.bajty->size()), 1);
    XML_ParserFree(parser);
    cistyCas += std::chrono::duration<double>(Hodiny::now() - a).count();
  }
  std::printf("bare expat (1 thread, parse only): %.2f s, %.0f MB/s\n", cistyCas, bajtov / 1e6 / cistyCas);
  return 0;
}
