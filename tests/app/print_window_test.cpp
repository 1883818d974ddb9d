// Pressing Tlac in the real window prints on a real (private) CUPS server whose
// default printer writes PDF files.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <chrono>

#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "tests/output/colour_checks.h"
#include "tests/output/cups_fixture.h"

namespace numchart {
namespace {

using namespace std::chrono_literals;

constexpr int kRenderDpi = 100;
constexpr int kGenerousMs = 120000;

class PrintWindow : public FormTest {
 protected:
  // Charts the worked example, presses Tlac and waits for the print system's
  // answer.
  void PrintJanNovak() {
    FillJanNovak();
    ClickSpust();
    ASSERT_TRUE(InChartView());
    QTest::mouseClick(ui_->Tlac, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->Printing(); }, kGenerousMs));
  }
};

TEST_F(PrintWindow, TlacPrintsTheChartOnTheTopHalfOfOnePortraitPage) {
  testing::PrivateCups* cups = testing::ActiveCups();
  ASSERT_NE(cups, nullptr);
  const int before = cups->FinishedJobs();
  ASSERT_NO_FATAL_FAILURE(PrintJanNovak());
  EXPECT_EQ(dialogs_->shown, QStringList{}) << "no error report";
  ASSERT_TRUE(cups->WaitForFinishedJobs(before + 1, 120s)) << cups->ErrorLogTail();

  const testing::PdfFacts facts = testing::ReadPdfFacts(cups->OutputPdf());
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 1);
  EXPECT_EQ(facts.rotation, 0);
  EXPECT_LT(facts.pageSizePoints.width(), facts.pageSizePoints.height()) << "portrait";

  // The chart's own outermost marks: the grid's left line (x 0), the emblem
  // (x 639 and y 0) and the day table's bottom line (y 335).
  const int dpi = QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution).resolution();
  const double toRender = static_cast<double>(kRenderDpi) / dpi;
  const int pageWidth = qRound(facts.pageSizePoints.width() * dpi / 72.0);
  const int pageHeight = qRound(facts.pageSizePoints.height() * dpi / 72.0);
  const QRectF area(QPointF(150 * toRender, 150 * toRender),
                    QPointF((pageWidth - 150) * toRender, (pageHeight / 2 - 150) * toRender));
  const QImage page = testing::RenderPdfPage(cups->OutputPdf(), 1, kRenderDpi);
  ASSERT_FALSE(page.isNull());
  QRect ink;
  int red = 0;
  int green = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200) ink |= QRect(x, y, 1, 1);
      red += testing::ClearlyRed(c) ? 1 : 0;
      green += testing::ClearlyGreen(c) ? 1 : 0;
    }
  }
  EXPECT_NEAR(ink.left(), area.left(), 2.0);
  EXPECT_NEAR(ink.top(), area.top(), 2.0);
  EXPECT_NEAR(ink.right() + 1, area.right(), 2.0);
  EXPECT_NEAR(ink.bottom() + 1, area.top() + area.height() * 336 / 480, 2.0);
  EXPECT_LT(ink.bottom(), page.height() / 2) << "all on the top half";
  // The time of day and the day aspects in red, the daily cycles in green.
  EXPECT_GT(red, 200);
  EXPECT_GT(green, 200);
}

// From the chart's context menu: the twelve months as one job, and the
// window goes on showing its month meanwhile.
TEST_F(PrintWindow, TlacitCelyRokPrintsTwelvePagesAsOneJob) {
  testing::PrivateCups* cups = testing::ActiveCups();
  ASSERT_NE(cups, nullptr);
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  const QImage shown = ui_->Image->Picture();
  const int before = cups->FinishedJobs();
  QTest::keyClick(form_.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->Printing(); }, kGenerousMs));
  EXPECT_EQ(dialogs_->shown.filter(QStringLiteral("error|")), QStringList{});
  ASSERT_TRUE(cups->WaitForFinishedJobs(before + 1, 120s)) << cups->ErrorLogTail();
  EXPECT_EQ(cups->FinishedJobs(), before + 1) << "one job";

  const testing::PdfFacts facts = testing::ReadPdfFacts(cups->OutputPdf());
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 12);
  EXPECT_EQ(ui_->Image->Picture(), shown);
}

TEST_F(PrintWindow, TlacOnARejectingQueueNamesThePrinterAndTheReason) {
  testing::PrivateCups* cups = testing::ActiveCups();
  ASSERT_NE(cups, nullptr);
  std::string output;
  ASSERT_TRUE(cups->QueueCommand("cupsreject", {"-r", "Out of paper until Monday"},
                                 testing::PrivateCups::kPdfPrinter, output))
      << output;
  const int before = cups->FinishedJobs();
  ASSERT_NO_FATAL_FAILURE(PrintJanNovak());
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("error|Printer numchart-pdf does not "
                                                        "accept jobs: Out of paper until Monday")});
  EXPECT_EQ(cups->PendingJobs(), 0);
  EXPECT_EQ(cups->FinishedJobs(), before);
  EXPECT_TRUE(InChartView());
}

}  // namespace
}  // namespace numchart
