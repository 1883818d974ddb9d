// The register of clients with 100,000 people in a SQLite file: the
// completer's search on a keystroke, the dialog's first page, its narrowing
// search, and recording a calculation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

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

}  // namespace
}  // namespace numchart

int main(int argc, char** argv) {
  // The register and its folder go while the application still exists.
  return numchart::bench::RunOffscreenBenchmarks(argc, argv, [] {
    numchart::ResetDialogBench();
    numchart::ResetFilled();
  });
}
