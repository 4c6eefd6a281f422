// How many threads a parallel step should run: the cores this process may run on.
#pragma once

namespace kvadrel {

// The CPUs in the process's affinity mask (taskset, cgroups cpusets), at least 1. Unlike
// std::thread::hardware_concurrency it does not count cores the process may not use.
unsigned pocetJadier();

}  // namespace kvadrel
