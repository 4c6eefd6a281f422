// Any bytes as an input container: as a PDF (the embedded invoice through qpdf, then reading it) and,
// when they look like a ZIP, as an ISDOCX.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "intake/nacitanie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bajty(reinterpret_cast<const char*>(data), size);
  static kvadrel::Nacitavac nacitavac("2026-01-01");
  (void)nacitavac.citajSubor(bajty, kvadrel::Vstup::zBajtov("fuzz.pdf", std::string(bajty)));
  if (bajty.starts_with("PK")) (void)nacitavac.citajSubor(bajty, kvadrel::Vstup::zBajtov("fuzz.isdocx", std::string(bajty)));
  return 0;
}
