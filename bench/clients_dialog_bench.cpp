// The "Klienti" dialog over a register of 100,000 people: opening it until its
// table is filled and painted, a keystroke in its search field and a click on
// a column's heading until the register's answer is in the table and painted;
// and narrowing keystrokes over 1,000,000 people sorted by birth date.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <memory>

#include "app/client_table.h"
#include "app/clients_dialog.h"
#include "bench/clients_bench.h"
#include "bench/no_dialogs.h"
#include "clients/clients_service.h"

namespace numchart {
namespace {

using bench::NoDialogs;

// The window the dialog belongs to and the register's service as the window
// keeps it.
struct Owner {
  QWidget window;
  NoDialogs dialogs;
  std::unique_ptr<ClientsService> service;
  std::unique_ptr<ClientsDialog> open;
};

std::unique_ptr<Owner> owner;

Owner& TheOwner() {
  if (!owner) {
    owner = std::make_unique<Owner>();
    owner->window.resize(683, 579);
    owner->window.show();
    owner->service = std::make_unique<ClientsService>(RegisterSettings{}, FilledRegisterPath());
  }
  return *owner;
}

ClientsDialog::Links LinksOf(Owner& o) {
  return {.service = *o.service,
          .dialogs = o.dialogs,
          .load = [](const Client&) {},
          .keepSettings = [](const RegisterSettings&) {}};
}

// Waits for the list to come back from the register's thread, then paints
// the rows the table shows, as the first frame on screen would.
bool Filled(ClientsDialog& dialog) {
  QElapsedTimer waited;
  waited.start();
  while (dialog.Loading()) {
    if (waited.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  dialog.Table->viewport()->repaint();
  return dialog.Model().rowCount() > 0;
}

// Waits for the rows of the latest search or sort, then paints them.
void Answered(ClientsDialog& dialog) {
  while (dialog.Model().Waiting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  dialog.Table->viewport()->repaint();
}

// From the call to the shown, filled table. With the register open already
// (the window has charted or offered names before), and on its first use
// (the register's thread starts and the file is opened).
void BM_ClientsDialogOpens(benchmark::State& state) {
  Owner& o = TheOwner();
  const bool firstUse = state.range(0) == 1;
  // Opened once before: the register's connection and the file's pages are
  // in the state a second opening finds them.
  {
    ClientsDialog warm(LinksOf(o), &o.window);
    if (!Filled(warm)) state.SkipWithError("the list did not come");
  }
  for (auto _ : state) {
    if (firstUse) {
      state.PauseTiming();
      o.service = std::make_unique<ClientsService>(RegisterSettings{}, FilledRegisterPath());
      state.ResumeTiming();
    }
    auto dialog = std::make_unique<ClientsDialog>(LinksOf(o), &o.window);
    dialog->show();
    if (!Filled(*dialog)) state.SkipWithError("the list did not come");
    state.PauseTiming();
    dialog.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClientsDialogOpens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

ClientsDialog& OpenDialog() {
  Owner& o = TheOwner();
  if (!o.open) {
    o.open = std::make_unique<ClientsDialog>(LinksOf(o), &o.window);
    o.open->show();
    if (!Filled(*o.open)) std::abort();
  }
  return *o.open;
}

// Typing in the search field, one letter more each time, and the table
// painted: each iteration types the letter (from the text one letter
// shorter) and takes it back again, two keystrokes.
const QString kNarrowing[] = {"n", "no", "nov", "nova", "novak 1"};

void BM_ClientsDialogNarrows(benchmark::State& state) {
  ClientsDialog& dialog = OpenDialog();
  const QString& longer = kNarrowing[state.range(0)];
  const QString shorter = longer.chopped(1);
  dialog.Search->setText(shorter);
  Answered(dialog);
  for (auto _ : state) {
    dialog.Search->setText(longer);
    Answered(dialog);
    dialog.Search->setText(shorter);
    Answered(dialog);
  }
  dialog.Search->clear();
  Answered(dialog);
}
BENCHMARK(BM_ClientsDialogNarrows)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A click on a column's heading: everyone sorted by it, and the table
// painted. Each iteration sorts one way and back.
void BM_ClientsDialogSorts(benchmark::State& state) {
  ClientsDialog& dialog = OpenDialog();
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      dialog.Table->sortByColumn(column, order);
      Answered(dialog);
    }
  }
  dialog.Table->sortByColumn(ClientTable::kChartedColumn, Qt::DescendingOrder);
  Answered(dialog);
}
BENCHMARK(BM_ClientsDialogSorts)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A million people sorted by birth date, as a practice's register grows:
// each keystroke of "99999" (which finds a handful) until its rows are in
// the table and painted, and the five typed at once until the last one's
// rows are.
std::unique_ptr<Owner> millionOwner;

ClientsDialog& MillionDialog() {
  if (!millionOwner) {
    millionOwner = std::make_unique<Owner>();
    Owner& o = *millionOwner;
    o.window.resize(683, 579);
    o.window.show();
    o.service = std::make_unique<ClientsService>(RegisterSettings{}, MillionRegisterPath());
    o.open = std::make_unique<ClientsDialog>(LinksOf(o), &o.window);
    o.open->show();
    if (!Filled(*o.open)) std::abort();
    o.open->Table->sortByColumn(ClientTable::kBirthColumn, Qt::AscendingOrder);
    Answered(*o.open);
  }
  return *millionOwner->open;
}

void BM_ClientsDialogNarrowsAMillion(benchmark::State& state) {
  ClientsDialog& dialog = MillionDialog();
  const QString longer = QString(static_cast<int>(state.range(0)), u'9');
  const QString shorter = longer.chopped(1);
  dialog.Search->setText(shorter);
  Answered(dialog);
  int found = 0;
  for (auto _ : state) {
    dialog.Search->setText(longer);
    Answered(dialog);
    state.PauseTiming();
    found = dialog.Model().Matching();
    dialog.Search->setText(shorter);
    Answered(dialog);
    state.ResumeTiming();
  }
  state.counters["found"] = found;
  dialog.Search->clear();
  Answered(dialog);
}
BENCHMARK(BM_ClientsDialogNarrowsAMillion)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ClientsDialogTypedAtOnceOverAMillion(benchmark::State& state) {
  ClientsDialog& dialog = MillionDialog();
  for (auto _ : state) {
    for (const char* typed : {"9", "99", "999", "9999", "99999"}) {
      dialog.Search->setText(QString::fromLatin1(typed));
      QCoreApplication::processEvents();
    }
    Answered(dialog);
    state.PauseTiming();
    dialog.Search->clear();
    Answered(dialog);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClientsDialogTypedAtOnceOverAMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

void ResetDialogBench() {
  owner.reset();
  millionOwner.reset();
}

}  // namespace numchart
