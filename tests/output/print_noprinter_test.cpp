/*
 * Checks that printing a blank chart fails with kNoDefaultPrinterMessage and leaves no finished
 * job, first on a print server without a default printer and then with a queue added but not made
 * the default.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "output/messages.h"
#include "output/printing.h"
#include "tests/app/qt_printers.h"
#include "tests/output/cups_fixture.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

using testing::ActiveCups;
using testing::PrivateCups;

QImage WhiteChart() {
  QImage chart(640, 480, QImage::Format_RGB32);
  chart.fill(Qt::white);
  return chart;
}

TEST(PrintWithoutDefaultPrinter, ReportsItAndPrintsNothing) {
  PrivateCups* cups = ActiveCups();
  ASSERT_NE(cups, nullptr);
  EXPECT_EQ(ErrorOf(PrintChart(WhiteChart())), QString::fromLatin1(kNoDefaultPrinterMessage));
  EXPECT_EQ(cups->FinishedJobs(), 0);
  EXPECT_TRUE(cups->WaitForFinishedJobs(0, std::chrono::seconds(5)));

  // A printer that is not the default does not become one.
  std::string output;
  // Here -E enables the queue and lets it accept jobs, so the missing default is what stops the
  // print.
  ASSERT_TRUE(cups->Lpadmin({"-p", "other", "-E", "-v", "file:///dev/null", "-m", "raw"}, output))
      << output;
  EXPECT_EQ(ErrorOf(PrintChart(WhiteChart())), QString::fromLatin1(kNoDefaultPrinterMessage));
  EXPECT_TRUE(cups->Lpadmin({"-x", "other"}, output)) << output;
  EXPECT_EQ(cups->FinishedJobs(), 0);
}

}  // namespace
}  // namespace numchart
