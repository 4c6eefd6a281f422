// Timing helpers shared by the benchmarks.
#pragma once

#include <chrono>
#include <ctime>

using Hodiny = std::chrono::steady_clock;

// Milliseconds that `f` takes.
template <class F>
double ms(F&& f) {
  const auto a = Hodiny::now();
  f();
  return std::chrono::duration<double, std::milli>(Hodiny::now() - a).count();
}

// CPU milliseconds of the calling thread so far.
inline double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
