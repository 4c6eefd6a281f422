// Any bytes as an invoice file, then the PDF of each document it yields: the output must be a
// complete PDF. Run with a time limit per input (-timeout), since layout is the slow part.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/triedenie.h"
#include "pdf/pdf.h"
#include "intake/nacitanie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kvadrel::Nacitavac nacitavac("2026-01-15");
  const std::string bajty(reinterpret_cast<const char*>(data), size);
  const auto vstup = kvadrel::Vstup::zBajtov("Faktura, 1.1.2026 Fuzz 1.xml", bajty);
  for (const auto& z : nacitavac.citajSubor(bajty, vstup)) {
    if (!z.doklad) continue;
    const auto pdf = kvadrel::dokladNaPdf(kvadrel::Jazyk::sk, *z.doklad, *z.zdroj);
    if (!pdf.starts_with("%PDF-") || pdf.rfind("%%EOF") == std::string::npos) __builtin_trap();
    const auto meno = kvadrel::nazovPdf(z);
    if (meno.size() > 255 || !meno.ends_with(".pdf") || meno.find('/') != std::string::npos) __builtin_trap();
  }
  return 0;
}
