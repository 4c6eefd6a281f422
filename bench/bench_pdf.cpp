// Time to draw the PDF of the sample invoice whose first line name is one word of N characters, and
// one of N characters in short words: wrapping and cutting must grow linearly with N.
//   bench_pdf [N...]   (default 10000 100000 1000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pdf/pdf.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;

int main(int argc, char** argv) {
  std::vector<std::size_t> velkosti;
  for (int i = 1; i < argc; ++i) velkosti.push_back(std::strtoull(argv[i], nullptr, 10));
  if (velkosti.empty()) velkosti = {10'000, 100'000, 1'000'000};
  Nacitavac n("2026-01-01");
  const auto vzor = n.citajVsetky({ukazkovyVstup()})[0];
  dokladNaPdf(Jazyk::sk, *vzor.doklad, *vzor.zdroj);  // fonts loaded outside the timing
  for (const auto velkost : velkosti) {
    for (const bool slova : {false, true}) {
      auto d = *vzor.doklad;
      std::string meno;
      meno.reserve(velkost);
      while (meno.size() < velkost) meno += slova && meno.size() % 8 == 7 ? ' ' : static_cast<char>('a' + meno.size() % 26);
      d.polozky[0].nazov = std::move(meno);
      const auto t0 = Hodiny::now();
      const auto pdf = dokladNaPdf(Jazyk::sk, d, *vzor.zdroj);
      const double s = std::chrono::duration<double>(Hodiny::now() - t0).count();
      std::printf("name of %zu characters (%s): %.3f s, PDF %.1f MB\n", velkost, slova ? "words of 7" : "one word", s,
                  pdf.size() / 1e6);
    }
  }
}
