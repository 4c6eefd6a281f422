// Any bytes as a ZIP container: expansion with its limits, then reading each entry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "intake/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bajty(reinterpret_cast<const char*>(data), size);
  if (auto vstupy = kvadrel::rozbalZip("fuzz.zip", bajty, {.naPolozku = 16u << 20, .spolu = 64u << 20})) {
    for (const auto& v : *vstupy) (void)v.nacitaj();
  }
  return 0;
}
