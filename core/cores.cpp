/*
 * Counts the CPUs in the kernel's affinity mask, or asks the standard library if that call fails.
 */
#include "core/cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace numchart {

std::size_t UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cores)));
  }
  // hardware_concurrency() may return 0 for unknown, which becomes 1 here.
  return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace numchart
