// The dictionary's data: one entry per key with its Slovak and English text.
#pragma once

#include <span>

namespace kvadrel {

struct HeslaSlovnika {
  const char* kluc;
  const char* sk;
  const char* en;
};

const std::span<const HeslaSlovnika> slovnikData();

}  // namespace kvadrel
