#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs numchart-render to its end; its exit status (-1 when it did not run),
// peak resident memory in KiB and processor time (user and system) in
// seconds, which on a machine shared with other work says more than the
// wall time.
struct Ended {
  int status = -1;
  long peakKib = 0;
  double cpuSeconds = 0;
};

// `quiet`: its standard error goes to /dev/null (a million skipped rows).
Ended RunRender(std::vector<std::string> args, bool quiet = false) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return {};
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {WEXITSTATUS(status), usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// A list of `people` with different names and birth dates.
void WriteList(const fs::path& file, int people) {
  std::ofstream list(file, std::ios::binary);
  list << "meno;datum narodenia\r\n";
  for (int i = 0; i < people; ++i) {
    list << "Osoba " << i << " Novakova;" << (i % 28 + 1) << '.' << (i % 12 + 1) << '.'
         << (1940 + i % 70) << "\r\n";
  }
}

// The whole year of every person of the list in the format (twelve JPEG
// files each, or one PDF each), by the program as a user runs it; the files
// are replaced on every iteration.
void BatchYear(benchmark::State& state, const std::string& format) {
  const int people = static_cast<int>(state.range(0));
  const fs::path dir =
      fs::temp_directory_path() / ("numchart-batch-bench-" + format + "-" + std::to_string(people));
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  WriteList(dir / "people.csv", people);
  long peakKib = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const Ended ended =
        RunRender({NUMCHART_RENDER, "--batch", (dir / "people.csv").string(), "--period", "99.2024",
                   "-o", (dir / "out").string(), "--time", "10:20:30", "--format", format});
    if (ended.status != 0) {
      state.SkipWithError("numchart-render --batch failed");
      break;
    }
    peakKib = std::max(peakKib, ended.peakKib);
    cpuSeconds += ended.cpuSeconds;
  }
  state.counters["charts"] = people * 12.0;
  state.counters["charts_per_s"] =
      benchmark::Counter(people * 12.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["render_cpu_s"] =
      benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKib) / 1024.0;
  state.counters["cores"] = std::thread::hardware_concurrency();
  fs::remove_all(dir);
}

void BM_BatchYearJpeg(benchmark::State& state) {
  BatchYear(state, "jpg");
}
BENCHMARK(BM_BatchYearJpeg)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_BatchYearPdf(benchmark::State& state) {
  BatchYear(state, "pdf");
}
BENCHMARK(BM_BatchYearPdf)
    ->Arg(1000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The peak memory of a batch as its list grows: every row is read and given
// a file name of its own (the stems of the run, FileStems), then refused by
// the chart for its birth day 40, so that a million rows run in seconds and
// the names are what grows. Measured here (15 cores): 70 MiB at 1,000 rows
// and 79 MiB at 1,000,000 (the stems' 8 MiB page cache), where the stems
// in memory took 69 and 278 MiB.
void BM_BatchStemsPeakMemory(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const fs::path dir =
      fs::temp_directory_path() / ("numchart-batch-stems-" + std::to_string(people));
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  {
    std::ofstream list(dir / "people.csv", std::ios::binary);
    list << "meno;datum narodenia\r\n";
    for (int i = 0; i < people; ++i) list << "Osoba " << i << " Novakova;40.1.1990\r\n";
  }
  long peakKib = 0;
  for (auto _ : state) {
    const Ended ended = RunRender({NUMCHART_RENDER, "--batch", (dir / "people.csv").string(),
                                   "--period", "3.2024", "-o", (dir / "out").string()},
                                  true);
    if (ended.status != 3) {  // every row skipped
      state.SkipWithError("numchart-render --batch did not skip every row");
      break;
    }
    peakKib = std::max(peakKib, ended.peakKib);
  }
  state.counters["rows"] = people;
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKib) / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_BatchStemsPeakMemory)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
