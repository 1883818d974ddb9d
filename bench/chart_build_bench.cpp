#include <benchmark/benchmark.h>

#include <QImage>

#include "chart/chart_builder.h"

namespace {

// One full run as the calculate command makes it: template copy, worksheet,
// stages and painting, with the clock fixed so every run paints the same.
void BM_ChartBuild(benchmark::State& state) {
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  const numchart::FieldTexts fields{"15", "8", "1985", "3", "2024", "JAN NOVAK"};
  for (auto _ : state) {
    const numchart::BuildResult result = builder.Build(fields);
    benchmark::DoNotOptimize(result.Ok());
    benchmark::DoNotOptimize(builder.Chart().constBits());
  }
}
BENCHMARK(BM_ChartBuild)->Unit(benchmark::kMicrosecond);

// The same run while the caller keeps the previous chart, as the window does
// with the picture it shows: the builder then starts from a whole new copy of
// the template instead of restoring what it painted last time.
void BM_ChartBuildWhileShown(benchmark::State& state) {
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  const numchart::FieldTexts fields{"15", "8", "1985", "3", "2024", "JAN NOVAK"};
  QImage shown;
  for (auto _ : state) {
    const numchart::BuildResult result = builder.Build(fields);
    shown = builder.Chart();
    benchmark::DoNotOptimize(result.Ok());
    benchmark::DoNotOptimize(shown.constBits());
  }
}
BENCHMARK(BM_ChartBuildWhileShown)->Unit(benchmark::kMicrosecond);

}  // namespace
