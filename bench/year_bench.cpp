#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTemporaryDir>
#include <vector>

#include "chart/year_charts.h"
#include "output/year_files.h"

namespace {

const numchart::FieldTexts kYear{"15", "8", "1985", "01", "2024", "JAN NOVAK"};
const QTime kTime(14, 5, 9);

// The twelve months of a year built by a builder kept between jobs, as the
// window keeps it.
void BM_YearCharts(benchmark::State& state) {
  numchart::YearBuilder builder(QLocale::German);
  for (auto _ : state) {
    const numchart::YearCharts year = builder.Build(kYear, kTime, numchart::kBlack);
    if (!year) state.SkipWithError("the year was not built");
    benchmark::DoNotOptimize(&year);
  }
}
BENCHMARK(BM_YearCharts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a new builder for every year (its template, font and text
// layouts made afresh), as one numchart-render run does.
void BM_YearChartsNewBuilder(benchmark::State& state) {
  for (auto _ : state) {
    const numchart::YearCharts year =
        numchart::BuildYearCharts(kYear, {.time = kTime, .locale = QLocale::German});
    if (!year) state.SkipWithError("the year was not built");
    benchmark::DoNotOptimize(&year);
  }
}
BENCHMARK(BM_YearChartsNewBuilder)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole year as one PDF, from the fields to the file saved: what
// "Ulozit cely rok ako PDF" does.
void BM_YearAsPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const numchart::FilePath target = numchart::UserFilePath(dir.filePath(QStringLiteral("y.pdf")));
  numchart::YearBuilder builder(QLocale::German);
  for (auto _ : state) {
    const numchart::YearCharts year = builder.Build(kYear, kTime, numchart::kBlack);
    if (!year) state.SkipWithError("the year was not built");
    std::vector<QImage> charts;
    for (const numchart::MonthChart& month : year.Value()) charts.push_back(month.chart);
    const numchart::JobResult saved =
        numchart::SaveChartsPdf(charts, target, numchart::PaperSize::A4);
    if (!saved) state.SkipWithError(saved.Error().message.toStdString().c_str());
  }
}
BENCHMARK(BM_YearAsPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PDF alone: twelve pages encoded, nothing written.
void BM_YearPdfEncode(benchmark::State& state) {
  numchart::YearBuilder builder(QLocale::German);
  const numchart::YearCharts year = builder.Build(kYear, kTime, numchart::kBlack);
  std::vector<QImage> charts;
  for (const numchart::MonthChart& month : year.Value()) charts.push_back(month.chart);
  for (auto _ : state) {
    const auto pdf = numchart::EncodeChartsPdf(charts, numchart::PaperSize::A4);
    if (!pdf) state.SkipWithError("the PDF was not made");
    benchmark::DoNotOptimize(&pdf);
  }
}
BENCHMARK(BM_YearPdfEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
