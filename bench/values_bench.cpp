#include <benchmark/benchmark.h>

#include <QByteArray>

#include "chart/chart_builder.h"
#include "documents/values_output.h"
#include "worksheet/calculate.h"

namespace {

QByteArray Json(const std::vector<numchart::MonthValues>& months) {
  return numchart::ValuesJson(months, true);
}

// numchart-render --values for a whole year, in process: twelve months built
// with one builder (stages and painting, as the command runs them) and their
// values written as JSON, or as CSV with one row per day.
template <QByteArray (*Write)(const std::vector<numchart::MonthValues>&)>
void BM_ValuesYear(benchmark::State& state) {
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  const auto run = numchart::PrepareCalculation({"15", "8", "1985", "99", "2024", "Jan Novak"});
  if (!run) {
    state.SkipWithError("the run was refused");
    return;
  }
  for (auto _ : state) {
    const numchart::ValuesResult months = numchart::BuildValues(builder, run.Value());
    const QByteArray written = Write(months.Value());
    benchmark::DoNotOptimize(written.constData());
  }
}
BENCHMARK(BM_ValuesYear<Json>)->Name("BM_ValuesJsonYear")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesYear<numchart::ValuesCsv>)
    ->Name("BM_ValuesCsvYear")
    ->Unit(benchmark::kMillisecond);

}  // namespace
