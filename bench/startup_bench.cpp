#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

// Each iteration starts a process that shows its window and quits on the
// first paint.
void RunProbe(benchmark::State& state, const char* probe) {
  for (auto _ : state) {
    if (!numchart::bench::RunProcess({probe})) {
      state.SkipWithError("the probe did not start or quit cleanly");
      return;
    }
  }
}

void BM_StartNumchartWindow(benchmark::State& state) {
  RunProbe(state, NUMCHART_FORM_PROBE);
}
BENCHMARK(BM_StartNumchartWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartBareWindow(benchmark::State& state) {
  RunProbe(state, NUMCHART_BARE_PROBE);
}
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartLabelWindow(benchmark::State& state) {
  RunProbe(state, NUMCHART_LABEL_PROBE);
}
BENCHMARK(BM_StartLabelWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
