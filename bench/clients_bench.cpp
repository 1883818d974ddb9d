// The register of clients with 100,000 people in a SQLite file: the
// completer's search on a keystroke, the dialog's first page, its narrowing
// search, and recording a calculation; and the peak memory of an export of
// 1,000,000 people.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/client_people.h"
#include "bench/clients_bench.h"
#include "bench/offscreen_main.h"
#include "clients/client_register.h"

namespace numchart {
namespace {

constexpr int kPeople = 100000;

struct Register {
  QTemporaryDir folder;
  std::unique_ptr<ClientRegister> reg;
};

std::unique_ptr<Register> filled;
std::unique_ptr<Register> million;

// Built once for all the benchmarks that use it.
Register& Built(std::unique_ptr<Register>& built, int people) {
  if (!built) {
    built = std::make_unique<Register>();
    Register* r = built.get();
    auto opened = ClientRegister::OpenFile(r->folder.path() + "/klienti.sqlite");
    if (!opened) {
      std::fprintf(stderr, "%s\n", qPrintable(opened.Error()));
      std::abort();
    }
    r->reg = std::move(opened).Value();
    if (!r->reg->RecordAll(bench::ManyPeople(people))) std::abort();
  }
  return *built;
}

Register& Filled() {
  return Built(filled, kPeople);
}

}  // namespace

QString FilledRegisterPath() {
  return Filled().folder.path() + "/klienti.sqlite";
}

QString MillionRegisterPath() {
  return Built(million, 1000000).folder.path() + "/klienti.sqlite";
}

void ResetFilled() {
  filled.reset();
  million.reset();
}

namespace {

// One keystroke in the name field: the popup's twenty most recent matches,
// for a common piece of a name, a rare one and one that matches no one (the
// whole register is read).
void BM_ClientsCompleterFind(benchmark::State& state) {
  ClientRegister& reg = *Filled().reg;
  const QString texts[] = {"nov", "stefko 12", "xq"};
  const QString& text = texts[state.range(0)];
  for (auto _ : state) {
    auto found = reg.Find(text, 20);
    if (!found) state.SkipWithError("find failed");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ClientsCompleterFind)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The dialog opens: the first page, most recent first, and the counts.
void BM_ClientsFirstPage(benchmark::State& state) {
  ClientRegister& reg = *Filled().reg;
  for (auto _ : state) {
    auto page = reg.Page({}, 0, 200, ClientRegister::Count::kYes);
    if (!page || page.Value().total < kPeople) state.SkipWithError("page failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_ClientsFirstPage)->Unit(benchmark::kMillisecond);

// Typing in the dialog's search field: the first page of the people found
// and their count, one letter more each time.
const QString kNarrowing[] = {"n", "no", "nov", "nova", "novak 1"};

void BM_ClientsNarrowingSearch(benchmark::State& state) {
  ClientRegister& reg = *Filled().reg;
  const ClientQuery query{.search = kNarrowing[state.range(0)]};
  for (auto _ : state) {
    auto page = reg.Page(query, 0, 200, ClientRegister::Count::kYes);
    if (!page) state.SkipWithError("page failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_ClientsNarrowingSearch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The first page sorted by each column, ascending.
void BM_ClientsSortedPage(benchmark::State& state) {
  ClientRegister& reg = *Filled().reg;
  const ClientQuery query{
      .search = {}, .order = static_cast<ClientOrder>(state.range(0)), .descending = false};
  for (auto _ : state) {
    auto page = reg.Page(query, 0, 200, ClientRegister::Count::kYes);
    if (!page) state.SkipWithError("page failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_ClientsSortedPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same searches asked of the database, for comparison.
void BM_ClientsFindEveryMatch(benchmark::State& state) {
  ClientRegister& reg = *Filled().reg;
  const QString& text = kNarrowing[state.range(0)];
  for (auto _ : state) {
    auto found = reg.Find(text, 0);
    if (!found) state.SkipWithError("find failed");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ClientsFindEveryMatch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A calculation recorded: a new person, and one charted before again.
void BM_ClientsRecord(benchmark::State& state) {
  ClientRegister& reg = *Filled().reg;
  int i = 0;
  for (auto _ : state) {
    const QString name = state.range(0) == 0 ? QStringLiteral("NOVÝ KLIENT %1").arg(i++)
                                             : QStringLiteral("EVA NOVÁK 7");
    auto recorded = reg.Record({.name = name,
                                .birthDay = "5",
                                .birthMonth = "3",
                                .birthYear = "1970",
                                .periodMonth = "4",
                                .periodYear = "2025",
                                .charted = QDateTime::currentDateTimeUtc()});
    if (!recorded) state.SkipWithError("record failed");
  }
}
BENCHMARK(BM_ClientsRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The export as the window makes it, in a process of its own so that its
// memory is the export's alone: "stream" as it is written now, "whole" as it
// was (every row read into memory and the whole list built before writing),
// for comparison. The process writes into <csv>.memory, as /proc/self/status
// gives them at the export's end in KiB, its peak resident memory (VmHWM),
// and of what is resident then, the program's own memory (RssAnon) and the
// register file's pages that SQLite maps (RssFile, the system's file cache
// shown in the process, given back whenever the system needs it).
constexpr char kExportChild[] = "NUMCHART_BENCH_EXPORT";

void WriteMemory(const QString& to) {
  QFile status(QStringLiteral("/proc/self/status"));
  QFile memory(to);
  if (!status.open(QIODevice::ReadOnly) || !memory.open(QIODevice::WriteOnly)) return;
  for (const QByteArray& line : status.readAll().split('\n')) {
    for (const char* key : {"VmHWM:", "RssAnon:", "RssFile:"}) {
      if (line.startsWith(key)) memory.write(line.simplified().split(' ').value(1) + '\n');
    }
  }
}

int ExportInChild(const QString& job) {
  const QStringList parts = job.split(u'|');
  auto opened = ClientRegister::OpenFile(parts.value(0));
  if (!opened) return 2;
  const QString csvPath = parts.value(1);
  if (parts.value(2) == "whole") {
    auto all = opened.Value()->Page({}, 0, 0);
    if (!all) return 3;
    QFile file(csvPath);
    const QByteArray csv = RegisterCsv(all.Value().clients);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size()) return 4;
    WriteMemory(csvPath + ".memory");
    return 0;
  }
  if (!opened.Value()->ExportCsv(csvPath)) return 4;
  WriteMemory(csvPath + ".memory");
  return 0;
}

constexpr int kExportPeople = 1000000;

// 1,000,000 people in a file of their own, built once.
const QString& MillionRegister() {
  static QTemporaryDir folder;
  static QString path;
  if (path.isEmpty()) {
    path = folder.path() + "/klienti.sqlite";
    auto opened = ClientRegister::OpenFile(path);
    if (!opened || !opened.Value()->RecordAll(bench::ManyPeople(kExportPeople))) std::abort();
  }
  return path;
}

void BM_ClientsExportMemory(benchmark::State& state) {
  const QString path = MillionRegister();
  const char* mode = state.range(0) == 0 ? "stream" : "whole";
  std::vector<double> memory;  // VmHWM, RssAnon, RssFile in KiB
  for (auto _ : state) {
    const std::string job = std::string(kExportChild) + "=" + path.toStdString() + "|" +
                            path.toStdString() + ".csv|" + mode;
    std::vector<char*> env;
    std::string jobCopy = job;
    env.push_back(jobCopy.data());
    std::string platform = "QT_QPA_PLATFORM=offscreen";
    env.push_back(platform.data());
    env.push_back(nullptr);
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0) {
      state.SkipWithError("the export could not be started");
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the export failed");
      break;
    }
    QFile written(path + ".csv.memory");
    if (!written.open(QIODevice::ReadOnly)) {
      state.SkipWithError("the export did not say its memory");
      break;
    }
    memory.clear();
    for (const QByteArray& kib : written.readAll().split('\n')) {
      if (!kib.isEmpty()) memory.push_back(kib.toDouble());
    }
  }
  if (memory.size() != 3) return;
  state.counters["people"] = kExportPeople;
  state.counters["peak_rss_MiB"] = memory[0] / 1024.0;
  state.counters["own_MiB"] = memory[1] / 1024.0;
  state.counters["mapped_file_MiB"] = memory[2] / 1024.0;
}
BENCHMARK(BM_ClientsExportMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numchart

int main(int argc, char** argv) {
  if (const QByteArray job = qgetenv(numchart::kExportChild); !job.isEmpty()) {
    QCoreApplication app(argc, argv);
    return numchart::ExportInChild(QString::fromUtf8(job));
  }
  // The register and its folder go while the application still exists.
  return numchart::bench::RunOffscreenBenchmarks(argc, argv, [] {
    numchart::ResetDialogBench();
    numchart::ResetFilled();
  });
}
