/*
 * Counts the CPUs in the process's affinity mask and falls back to hardware_concurrency, floored
 * at 1, when the call fails or reports none.
 */
#include "intake/jadra.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace kvadrel {

unsigned pocetJadier() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;  // a WebAssembly build without threads
#else
  cpu_set_t mnozina;
  CPU_ZERO(&mnozina);
  if (sched_getaffinity(0, sizeof mnozina, &mnozina) == 0) {
    const int n = CPU_COUNT(&mnozina);
    if (n > 0) return static_cast<unsigned>(n);
  }
  // hardware_concurrency may return 0, hence the floor.
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace kvadrel
