// The register of clients as the window uses it, with 100,000 people in the
// file: a keystroke in the name field until the popup's rows are filled from
// the register's thread, and a calculation with recording on and off.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "app/image_control.h"
#include "app/main_form.h"
#include "bench/client_people.h"
#include "bench/no_dialogs.h"
#include "bench/offscreen_main.h"
#include "clients/clients_service.h"

namespace numchart {
namespace {

constexpr int kPeople = 100000;

using bench::NoDialogs;

// The file with its people, made once for all the benchmarks.
const QString& RegisterFile() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.path() + "/klienti.sqlite";
    auto opened = ClientRegister::OpenFile(file);
    if (!opened || !opened.Value()->RecordAll(bench::ManyPeople(kPeople))) std::abort();
    return file;
  }();
  return path;
}

// A control of the window by its object name; the form keeps its widgets to
// itself.
template <class Control>
Control* Find(const TForm1& form, const char* name) {
  auto* control = form.findChild<Control*>(QString::fromLatin1(name));
  if (!control) std::abort();
  return control;
}

// The window, shown, on the register file.
std::unique_ptr<TForm1> Window(bool recording) {
  auto form = std::make_unique<TForm1>(std::make_unique<NoDialogs>());
  RegisterSettings settings;
  settings.recording = recording;
  form->UseClients(std::make_unique<ClientsService>(settings, RegisterFile()));
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) std::abort();
  if (!QTest::qWaitFor([&] { return form->FormCreated(); })) std::abort();
  return form;
}

// Waits until the register has done everything asked of it so far (a search
// that stops at its first match, most names have an "a").
void Settle(TForm1& form) {
  bool settled = false;
  QObject receiver;
  form.Clients().Find("a", 1, &receiver, [&](const std::vector<Client>&) { settled = true; });
  while (!settled) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One key typed into the name field (a letter more, then Backspace) until the
// popup holds the register's answer for the new text: "nov" has thousands of
// matches, "stefko 12" a few, "xq" none (the whole register is read).
void BM_ClientsPopupAfterKeystroke(benchmark::State& state) {
  const QString texts[] = {"nov", "stefko 12", "xq"};
  const QString& text = texts[state.range(0)];
  auto form = Window(true);
  QLineEdit* name = Find<QLineEdit>(*form, "I_Meno");
  name->setFocus();
  // The popup is made with the first answer that has people in it.
  QTest::keyClicks(name, "nov");
  while (!form->findChild<QCompleter*>()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  name->clear();
  QTest::keyClicks(name, text.chopped(1));
  Settle(*form);
  // The popup's rows are replaced (a model reset) when an answer arrives.
  int answers = 0;
  const QMetaObject::Connection counted = QObject::connect(
      form->findChild<QCompleter*>()->model(), &QAbstractItemModel::modelReset, [&] { ++answers; });
  bool letter = true;
  for (auto _ : state) {
    const int before = answers;
    if (letter) {
      QTest::keyClick(name, text.back().toLatin1());
    } else {
      QTest::keyClick(name, Qt::Key_Backspace);
    }
    letter = !letter;
    while (answers == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QObject::disconnect(counted);
}
BENCHMARK(BM_ClientsPopupAfterKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Spust with recording off (0) and on (1), back to the entry form after each:
// the time the window is busy. Recording on the register's thread runs
// meanwhile and is waited for outside the measured time.
void BM_ClientsCalculation(benchmark::State& state) {
  auto form = Window(state.range(0) == 1);
  Find<QLineEdit>(*form, "Input1")->setText("15");
  Find<QLineEdit>(*form, "Input2")->setText("8");
  Find<QLineEdit>(*form, "Input3")->setText("1985");
  Find<QLineEdit>(*form, "I_Obdobie1")->setText("3");
  Find<QLineEdit>(*form, "I_Obdobie2")->setText("2024");
  Find<QLineEdit>(*form, "I_Meno")->setText("Jan Novak");
  const ImageControl* chart = Find<ImageControl>(*form, "Image");
  for (auto _ : state) {
    form->SpustClick();
    state.PauseTiming();
    if (!chart->isVisible()) state.SkipWithError("no chart");
    form->NovyClick();
    Settle(*form);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClientsCalculation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numchart

int main(int argc, char** argv) {
  return numchart::bench::RunOffscreenBenchmarks(argc, argv);
}
