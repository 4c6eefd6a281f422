// Timing helpers shared by the benchmarks.
#pragma once

#include <chrono>

using Hodiny = std::chrono::steady_clock;

// Milliseconds that `f` takes.
template <class F>
double ms(F&& f) {
  const auto a = Hodiny::now();
  f();
  return std::chrono::duration<double, std::milli>(Hodiny::now() - a).count();
}
