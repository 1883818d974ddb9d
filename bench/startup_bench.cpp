#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value a tenth of the starts were faster than: on a machine whose speed
// changes from one start to the next it tells the programs' own work apart
// better than the median does.
double TenthPercentile(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 10];
}

// Each probe is a process that shows its window on `platform` and quits on
// the first paint: the program's window, a bare QWidget, and a QWidget with
// one label. Every iteration starts all three in turn, each iteration with
// the next one first, so that the load of other work on the machine (and
// what the display server still does for the window before) falls on them
// alike. The counters are the medians of the repetition's starts in ms, as
// wall time and as the processor time of the probe alone (which other work
// on a shared machine disturbs less), and the wall time's 10th percentile
// (of six starts, the fastest); the time shown is the program's start.
void BM_StartWindows(benchmark::State& state, const char* platform) {
  struct Probe {
    const char* program;
    const char* name;
    std::vector<double> ms;
    std::vector<double> cpuMs;
  };
  Probe probes[] = {{NUMCHART_FORM_PROBE, "numchart", {}, {}},
                    {NUMCHART_BARE_PROBE, "bare", {}, {}},
                    {NUMCHART_LABEL_PROBE, "label", {}, {}}};
  std::size_t first = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < std::size(probes); ++i) {
      Probe& probe = probes[(first + i) % std::size(probes)];
      const Clock::time_point start = Clock::now();
      const std::optional<double> cpuSeconds =
          numchart::bench::RunProcessCpuSeconds({probe.program, "-platform", platform});
      if (!cpuSeconds) {
        state.SkipWithError("a probe did not start or quit cleanly (no X display?)");
        return;
      }
      probe.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      probe.cpuMs.push_back(*cpuSeconds * 1e3);
    }
    state.SetIterationTime(probes[0].ms.back() / 1e3);
    first = (first + 1) % std::size(probes);
  }
  for (const Probe& probe : probes) {
    state.counters[std::string(probe.name) + "_ms"] = Median(probe.ms);
    state.counters[std::string(probe.name) + "_cpu_ms"] = Median(probe.cpuMs);
    state.counters[std::string(probe.name) + "_p10_ms"] = TenthPercentile(probe.ms);
  }
  state.counters["cores"] = std::thread::hardware_concurrency();
  double load = 0;
  if (getloadavg(&load, 1) == 1) state.counters["load"] = load;
}
BENCHMARK_CAPTURE(BM_StartWindows, xcb, "xcb")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK_CAPTURE(BM_StartWindows, offscreen, "offscreen")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

}  // namespace
