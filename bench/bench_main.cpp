#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

namespace {

// Keeps the median (or the single) real time of every benchmark, in ms.
class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double ms =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      // Process benchmarks measure real time and carry that in their names.
      std::string name = run.benchmark_name();
      if (const auto mark = name.find("/real_time"); mark != std::string::npos) {
        name.erase(mark, std::string("/real_time").size());
      }
      const std::string suffix = "_median";
      if (name.size() > suffix.size() && name.ends_with(suffix)) {
        medians_[name.substr(0, name.size() - suffix.size())] = ms;
      } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        medians_[name] = ms;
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
  PrintRatio("start to first shown window: numchart vs bare Qt",
             reporter.Get("BM_StartNumchartWindow"), reporter.Get("BM_StartBareWindow"), 1.3);
  PrintRatio("  the same against a window with one label", reporter.Get("BM_StartNumchartWindow"),
             reporter.Get("BM_StartLabelWindow"), 1.3);
  const double year = reporter.Get("BM_YearBuiltAndSaved");
  if (year > 0) {
    std::printf("%-44s %8.3f ms  (goal: under 100 ms) %s\n", "twelve months built and saved", year,
                year < 100 ? "met" : "NOT met");
  }
  return 0;
}
