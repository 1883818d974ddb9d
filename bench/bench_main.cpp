#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

// Keeps the median (or the single) real time of every benchmark, in ms, and
// the median of each of its counters as "name.counter".
class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double ms =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      // The function and its arguments ("BM_StartWindows/xcb"), without the
      // timing and iteration settings.
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                            : !medians_.count(name)) {
        medians_[name] = ms;
        for (const auto& [counter, value] : run.counters) medians_[name + "." + counter] = value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  [[nodiscard]] double Get(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? 0.0 : found->second;
  }

 private:
  std::map<std::string, double> medians_;
};

void PrintRatio(const char* what, double ours, double theirs, double goal) {
  if (ours <= 0 || theirs <= 0) return;
  std::printf("%-44s %8.3f ms vs %8.3f ms  ratio %.2fx  (goal: within %.1fx) %s\n", what, ours,
              theirs, ours / theirs, goal, ours / theirs <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  // The chart font needs a QGuiApplication; no window is shown here.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colours only on a terminal, not in a file the figures are kept in.
  CapturingReporter reporter(isatty(STDOUT_FILENO) != 0
                                 ? benchmark::ConsoleReporter::OO_ColorTabular
                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n");
  const double cjpeg = reporter.Get("BM_CjpegProcess");
  const double cjpegStart = reporter.Get("BM_CjpegProcessStartOnly");
  PrintRatio("JPEG encode: ours vs cjpeg (whole process)", reporter.Get("BM_JpegEncode"), cjpeg,
             1.1);
  PrintRatio("JPEG encode: ours vs cjpeg (less its start)", reporter.Get("BM_JpegEncode"),
             cjpeg - cjpegStart, 1.1);
  // On an X display and on Qt's offscreen platform, which has no server to
  // wait for and so shows the program's own share of the start more plainly.
  for (const auto& [platform, goal] : {std::pair{"xcb", 1.1}, std::pair{"offscreen", 1.3}}) {
    const std::string name = std::string("BM_StartWindows/") + platform;
    const auto get = [&](const char* counter) { return reporter.Get(name + "." + counter); };
    if (get("numchart_ms") <= 0) continue;
    std::printf("start to first shown window on %s (%.0f cores, load average %.2f):\n", platform,
                get("cores"), get("load"));
    PrintRatio("  numchart vs bare Qt", get("numchart_ms"), get("bare_ms"), goal);
    PrintRatio("  the same in processor time", get("numchart_cpu_ms"), get("bare_cpu_ms"), goal);
    PrintRatio("  the same at the 10th percentile", get("numchart_p10_ms"), get("bare_p10_ms"),
               goal);
    PrintRatio("  numchart vs a window with one label", get("numchart_ms"), get("label_ms"), goal);
  }
  const double yearPdf = reporter.Get("BM_YearAsPdf");
  if (yearPdf > 0) {
    std::printf("%-44s %8.3f ms  (goal: under 60 ms) %s\n", "a year built and saved as PDF",
                yearPdf, yearPdf < 60 ? "met" : "NOT met");
  }
  PrintRatio("a batch's years: PDF vs JPEG (1,000 people)", reporter.Get("BM_BatchYearPdf/1000"),
             reporter.Get("BM_BatchYearJpeg/1000"), 1.5);
  const double year = reporter.Get("BM_YearBuiltAndSaved");
  if (year > 0) {
    std::printf("%-44s %8.3f ms  (goal: under 100 ms) %s\n", "twelve months built and saved", year,
                year < 100 ? "met" : "NOT met");
  }
  return 0;
}
