// Any bytes as a backup archive's index.json.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "intake/zaloha.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bajty(reinterpret_cast<const char*>(data), size);
  if (auto idx = kvadrel::citajIndexZalohy(bajty)) {
    kvadrel::Zaloha z;
    z.index = std::move(*idx);
    z.vsetky["a.xml"].push_back(kvadrel::Vstup::zBajtov("a.xml", "<a/>"));
    // Two inputs under one path, as "x/b.xml" beside "x\\b.xml" give.
    z.vsetky["b.xml"].push_back(kvadrel::Vstup::zBajtov("b.xml", "<b/>"));
    z.vsetky["b.xml"].push_back(kvadrel::Vstup::zBajtov("b.xml", "<c/>"));
    (void)kvadrel::overZalohu(z);
  }
  return 0;
}
