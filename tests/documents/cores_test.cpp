// The cores numchart-render's batch and numchart-serve start their workers on.
#include <gtest/gtest.h>

#include <sched.h>

#include "core/cores.h"

namespace {

// What taskset -c 0,1 does to the process: the count follows the affinity
// mask, not the machine.
TEST(UsableCores, AreThoseTheAffinityMaskAllows) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "needs a process allowed at least two cores";
  EXPECT_EQ(numchart::UsableCores(), static_cast<std::size_t>(CPU_COUNT(&before)));

  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &two);
      ++taken;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const std::size_t counted = numchart::UsableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(counted, 2U);
}

}  // namespace
