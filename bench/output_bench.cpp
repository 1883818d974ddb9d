/*
 * Times JPEG output of a painted chart: the in-process encoder, an external cjpeg process on the
 * same chart, and a year of charts built and saved. PaintedChart feeds the first two, and RunCjpeg
 * serves both process benchmarks, so their difference approximates cjpeg's work without its start.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "bench/bench_support.h"
#include "chart/chart_builder.h"
#include "output/jpeg_writer.h"

namespace {

const numchart::FieldTexts kFields{"15", "8", "1985", "3", "2024", "JAN NOVAK"};

QImage PaintedChart() {
  // A fixed time and locale keep the painted time text, and so the pixels to encode, the same from
  // run to run.
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  (void)builder.Build(kFields);
  // QImage shares its pixels by reference count, so the copy returned stays valid after the
  // builder is destroyed.
  return builder.Chart();
}

void BM_JpegEncode(benchmark::State& state) {
  const QImage chart = PaintedChart();
  for (auto _ : state) {
    const std::vector<unsigned char> jpeg = numchart::EncodeJpeg(chart).Value();
    benchmark::DoNotOptimize(jpeg.data());
  }
}
BENCHMARK(BM_JpegEncode)->Unit(benchmark::kMillisecond);

// Runs cjpeg with the settings of our encoder on a picture file, as a whole
// process; the 1 x 1 picture measures what starting the process costs.
void RunCjpeg(benchmark::State& state, const QImage& picture) {
  QTemporaryDir dir;
  const std::string input = dir.filePath(QStringLiteral("in.ppm")).toStdString();
  // Written before the loop, so converting and saving the input stay out of the measured time.
  picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(input), "PPM");
  const std::string output = dir.filePath(QStringLiteral("out.jpg")).toStdString();
  for (auto _ : state) {
    if (!numchart::bench::RunProcess(
            {"cjpeg", "-dct", "float", "-quality", "90", "-outfile", output, input})) {
      // SkipWithError does not leave the function; the return does, at the first failed process.
      state.SkipWithError("cjpeg failed (Debian package libjpeg-turbo-progs)");
      return;
    }
  }
}

void BM_CjpegProcess(benchmark::State& state) {
  RunCjpeg(state, PaintedChart());
}
// The encoding runs in a child process, whose processor time is not in this process's CPU time, so
// wall time is used.
BENCHMARK(BM_CjpegProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CjpegProcessStartOnly(benchmark::State& state) {
  QImage tiny(1, 1, QImage::Format_RGB32);
  tiny.fill(Qt::white);
  RunCjpeg(state, tiny);
}
BENCHMARK(BM_CjpegProcessStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The twelve months of one year built and saved as JPEG, as whole-year
// stepping and saving each month does.
void BM_YearBuiltAndSaved(benchmark::State& state) {
  numchart::ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German));
  QTemporaryDir dir;
  for (auto _ : state) {
    for (int month = 1; month <= 12; ++month) {
      numchart::FieldTexts fields = kFields;
      fields.PeriodMonth = std::to_string(month);
      (void)builder.Build(fields);
      const numchart::DoneOrMessage saved = numchart::SaveChartJpeg(
          builder.Chart(), dir.filePath(QStringLiteral("month%1.jpg").arg(month)));
      if (!saved) state.SkipWithError(saved.Error().toStdString().c_str());
    }
  }
}
BENCHMARK(BM_YearBuiltAndSaved)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
