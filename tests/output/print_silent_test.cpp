// Printing while the print server takes the connection and never answers.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "output/messages.h"
#include "output/printing.h"
#include "tests/app/qt_printers.h"
#include "tests/output/cups_fixture.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

using testing::ActiveSilentServer;
using testing::SilentServer;

// Far beyond the print's own deadline: only a print that never gives up
// runs into it.
constexpr int kGenerousMs = 60000;

QImage WhiteChart() {
  QImage chart(640, 480, QImage::Format_RGB32);
  chart.fill(Qt::white);
  return chart;
}

QString DoesNotAnswer(const SilentServer& server) {
  return QString::fromLatin1(kServerSilentMessage).arg(QString::fromStdString(server.Address()));
}

TEST(PrintOnSilentServer, GivesUpAndNamesTheServer) {
  SilentServer* server = ActiveSilentServer();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(ErrorOf(PrintChart(WhiteChart())), DoesNotAnswer(*server));
  EXPECT_GE(server->Accepted(), 1) << "the print asked this server";
  // The print hung up rather than leaving the connection behind.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server->ClosedByClient() == server->Accepted(); }));
}

TEST(PrintOnSilentServer, ChartPrinterLeavesTheEventLoopRunning) {
  SilentServer* server = ActiveSilentServer();
  ASSERT_NE(server, nullptr);
  ChartPrinter printer;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(20);
  std::vector<std::optional<QString>> results;
  int ticksAtResult = -1;
  QObject::connect(&printer, &ChartPrinter::Finished, [&](const DoneOrMessage& printed) {
    results.push_back(ErrorOf(printed));
    ticksAtResult = ticks;
  });

  // Two prints asked for in a row are both reported, in order.
  printer.Print(WhiteChart());
  printer.Print(WhiteChart());
  EXPECT_EQ(printer.Pending(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 2 * kGenerousMs));
  EXPECT_EQ(results[0], DoesNotAnswer(*server));
  EXPECT_EQ(results[1], DoesNotAnswer(*server));
  EXPECT_EQ(printer.Pending(), 0);
  // The timer went on firing while the server was being asked.
  EXPECT_GT(ticksAtResult, 10);
}

TEST(PrintOnSilentServer, DroppingTheChartPrinterStopsWaiting) {
  SilentServer* server = ActiveSilentServer();
  ASSERT_NE(server, nullptr);
  const int before = server->Accepted();
  int reports = 0;
  {
    ChartPrinter printer;
    QObject::connect(&printer, &ChartPrinter::Finished, [&reports] { ++reports; });
    printer.Print(WhiteChart());
    printer.Print(WhiteChart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Accepted() > before; }, kGenerousMs));
  }
  // Its thread is gone, so its connection is closed and nothing more comes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server->ClosedByClient() == server->Accepted(); }));
  QTest::qWait(100);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(server->Accepted(), before + 1) << "the second chart was never started";
}

}  // namespace
}  // namespace numchart
