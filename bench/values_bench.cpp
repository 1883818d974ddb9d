#include <benchmark/benchmark.h>

#include <QByteArray>

#include "chart/chart_builder.h"
#include "render/values_output.h"
#include "worksheet/calculate.h"

namespace {

// numchart-render --values json for a whole year, in process: twelve months
// built with one builder (stages and painting, as the command runs them) and
// their JSON written.
void BM_ValuesJsonYear(benchmark::State& state) {
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  const auto run = numchart::PrepareCalculation({"15", "8", "1985", "99", "2024", "Jan Novak"});
  if (!run) {
    state.SkipWithError("the run was refused");
    return;
  }
  for (auto _ : state) {
    const numchart::ValuesResult months = numchart::BuildValues(builder, run.Value());
    const QByteArray json = numchart::ValuesJson(months.Value(), true);
    benchmark::DoNotOptimize(json.constData());
  }
}
BENCHMARK(BM_ValuesJsonYear)->Unit(benchmark::kMillisecond);

// The same year as CSV, one row per day.
void BM_ValuesCsvYear(benchmark::State& state) {
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  const auto run = numchart::PrepareCalculation({"15", "8", "1985", "99", "2024", "Jan Novak"});
  if (!run) {
    state.SkipWithError("the run was refused");
    return;
  }
  for (auto _ : state) {
    const numchart::ValuesResult months = numchart::BuildValues(builder, run.Value());
    const QByteArray csv = numchart::ValuesCsv(months.Value());
    benchmark::DoNotOptimize(csv.constData());
  }
}
BENCHMARK(BM_ValuesCsvYear)->Unit(benchmark::kMillisecond);

}  // namespace
