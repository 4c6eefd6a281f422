// Any bytes as an invoice file: decoding, recognition, reading into documents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "intake/nacitanie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kvadrel::Nacitavac nacitavac;
  const std::string bajty(reinterpret_cast<const char*>(data), size);
  auto vstup = kvadrel::Vstup::zBajtov("Faktura, 1.1.2026 Fuzz 1.xml", bajty);
  const auto zaznamy = nacitavac.citajSubor(bajty, vstup);
  if (zaznamy.empty()) __builtin_trap();  // every file yields an entry
  return 0;
}
