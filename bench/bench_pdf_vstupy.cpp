// Loading hybrid invoices: N copies of the system's PDF of the built-in sample (its XML embedded),
// against the same N XML files, on one thread and on all cores. Prints milliseconds and files/s.
//   bench_pdf_vstupy [N]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "pdf/pdf_xml.h"
#include "intake/ukazka.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;

namespace {
double ms(const std::vector<Vstup>& vstupy, unsigned vlakna, std::size_t& zaznamov) {
  Nacitavac n("2026-01-01");
  const auto a = Hodiny::now();
  zaznamov = n.citajVsetky(vstupy, vlakna).size();
  return std::chrono::duration<double, std::milli>(Hodiny::now() - a).count();
}
}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 2000;
  Nacitavac nacitavac("2026-01-01");
  const auto ukazka = nacitavac.citajVsetky({ukazkovyVstup()});
  const auto pdf = zaznamNaPdf(Jazyk::sk, ukazka[0]);
  const std::string xml(ukazkaXml());
  std::vector<Vstup> pdfka, xmlka;
  for (std::size_t i = 0; i < n; ++i) {
    pdfka.push_back(Vstup::zBajtov("f" + std::to_string(i) + ".pdf", pdf));
    xmlka.push_back(Vstup::zBajtov("f" + std::to_string(i) + ".xml", xml));
  }
  std::printf("%zu files; PDF %zu bytes, XML %zu bytes\n", n, pdf.size(), xml.size());
  for (unsigned vlakna : {1u, 0u}) {
    std::size_t zp = 0, zx = 0;
    const double tp = ms(pdfka, vlakna, zp), tx = ms(xmlka, vlakna, zx);
    std::printf("%-10s PDF %8.1f ms (%6.0f files/s, %zu entries)   XML %8.1f ms (%6.0f files/s)\n",
                vlakna ? "1 thread" : "all cores", tp, n / tp * 1000, zp, tx, n / tx * 1000);
  }
}
