// Any bytes as an invoice file, then its anonymised copy (amounts kept and multiplied): a copy that is
// made is well-formed XML in the same encoding and holds as many documents as the original.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/anonymizacia.h"
#include "intake/dekodovanie.h"
#include "intake/nacitanie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bajty(reinterpret_cast<const char*>(data), size);
  const auto povodny = kvadrel::dekoduj(bajty);
  const auto dokladov = kvadrel::rozpoznaj(povodny.text).doklady.size();
  for (const bool sumy : {false, true}) {
    const auto kopia = kvadrel::anonymizuj(bajty, {.sumy = sumy});
    if (kopia.chyba) continue;
    const auto d = kvadrel::dekoduj(kopia.bajty);
    if (d.kodovanie != povodny.kodovanie) __builtin_trap();
    const auto r = kvadrel::rozpoznaj(d.text);
    if (r.chyba && r.chyba->starts_with("xml:")) __builtin_trap();
    if (r.doklady.size() != dokladov) __builtin_trap();
  }
  return 0;
}
