#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>

#include "chart/canvas.h"
#include "output/messages.h"
#include "output/printing.h"
#include "tests/app/qt_printers.h"
#include "tests/output/colour_checks.h"
#include "tests/output/cups_fixture.h"
#include "tests/output/sample_chart.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

using namespace std::chrono_literals;
using testing::ActiveCups;
using testing::ClearlyGreen;
using testing::ClearlyRed;
using testing::PrivateCups;
using testing::ShareOf;

// The page is checked at this resolution: device pixels of 1200 dpi would
// make a picture of half a gigabyte.
constexpr int kRenderDpi = 300;

// The chart with a blue frame on its outermost pixels, so that its edges show
// on the page whatever the chart has there.
QImage FramedChart(const QImage& chart) {
  QImage framed = chart.convertToFormat(QImage::Format_RGB32);
  for (int x = 0; x < framed.width(); ++x) {
    framed.setPixel(x, 0, kBlue);
    framed.setPixel(x, framed.height() - 1, kBlue);
  }
  for (int y = 0; y < framed.height(); ++y) {
    framed.setPixel(0, y, kBlue);
    framed.setPixel(framed.width() - 1, y, kBlue);
  }
  return framed;
}

std::string ThisUser() {
  const passwd* user = ::getpwuid(::geteuid());
  return user != nullptr ? user->pw_name : "root";
}

bool IsWhite(QRgb c) {
  return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}

QRect NonWhiteBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (!IsWhite(page.pixel(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where a chart pixel's centre lands when the chart fills the rectangle.
QPoint OnPage(const QRectF& area, QPoint chartPixel) {
  return QPoint(static_cast<int>(area.left() + (chartPixel.x() + 0.5) * area.width() / 640.0),
                static_cast<int>(area.top() + (chartPixel.y() + 0.5) * area.height() / 480.0));
}

class PrintOnPdfPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    cups_ = ActiveCups();
    ASSERT_NE(cups_, nullptr);
    // The device pixels of the print are those of Qt's high resolution for
    // this printer, never the screen's.
    deviceDpi_ = QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution).resolution();
    ASSERT_GE(deviceDpi_, 300);
    sample_ = testing::MakeSampleChart();
    ASSERT_FALSE(sample_.image.isNull());
  }

  // Prints and waits for the job; the rendered page, or a null image.
  QImage PrintAndRender(const QImage& chart) {
    const int before = cups_->FinishedJobs();
    const std::optional<QString> error = ErrorOf(PrintChart(chart));
    EXPECT_EQ(error, std::nullopt) << error.value_or(QString()).toStdString();
    if (error) return {};
    if (!cups_->WaitForFinishedJobs(before + 1, 120s)) {
      ADD_FAILURE() << "the print job did not finish\n" << cups_->ErrorLogTail();
      return {};
    }
    EXPECT_EQ(cups_->FinishedJobs(), before + 1);
    facts_ = testing::ReadPdfFacts(cups_->OutputPdf());
    if (!facts_.ok) {
      ADD_FAILURE() << "no PDF came out: " << facts_.raw << "\n" << cups_->ErrorLogTail();
      return {};
    }
    return testing::RenderPdfPage(cups_->OutputPdf(), 1, kRenderDpi);
  }

  // The rectangle the chart must fill, in pixels of the page rendered at
  // kRenderDpi. In the printer's device pixels it is 150 from the left, top
  // and right edges of the printable area (here the whole page) and ends 150
  // above the middle of the page (page height div 2 - 150).
  QRectF ExpectedArea() const {
    const double toDevice = deviceDpi_ / 72.0;
    const int width = qRound(facts_.pageSizePoints.width() * toDevice);
    const int height = qRound(facts_.pageSizePoints.height() * toDevice);
    const double toRender = static_cast<double>(kRenderDpi) / deviceDpi_;
    return QRectF(QPointF(150 * toRender, 150 * toRender),
                  QPointF((width - 150) * toRender, (height / 2 - 150) * toRender));
  }

  void ExpectOnePortraitPageWithTheChartOnTop(const QImage& page) {
    EXPECT_EQ(facts_.pages, 1) << facts_.raw;
    EXPECT_EQ(facts_.rotation, 0) << facts_.raw;
    EXPECT_LT(facts_.pageSizePoints.width(), facts_.pageSizePoints.height()) << facts_.raw;
    // Within two pixels of the page rendered at 300 dpi.
    const QRectF area = ExpectedArea();
    const QRect box = NonWhiteBox(page);
    EXPECT_NEAR(box.left(), area.left(), 2.0);
    EXPECT_NEAR(box.top(), area.top(), 2.0);
    EXPECT_NEAR(box.right() + 1, area.right(), 2.0);
    EXPECT_NEAR(box.bottom() + 1, area.bottom(), 2.0);
  }

  PrivateCups* cups_ = nullptr;
  int deviceDpi_ = 0;
  testing::SampleChart sample_;
  testing::PdfFacts facts_;
};

TEST_F(PrintOnPdfPrinter, StretchesTheChartOverTheTopHalfOfOnePortraitPage) {
  const QImage chart = FramedChart(sample_.image);
  const QImage page = PrintAndRender(chart);
  ASSERT_FALSE(page.isNull());
  ExpectOnePortraitPageWithTheChartOnTop(page);

  // Stretched independently across and down: every chart pixel inside a
  // patch of its own colour shows at the place the stretch puts it.
  const QRectF area = ExpectedArea();
  int checked = 0;
  int matched = 0;
  for (int y = 1; y < 479; ++y) {
    for (int x = 1; x < 639; ++x) {
      const QRgb c = chart.pixel(x, y);
      bool uniform = true;
      for (int dy = -1; dy <= 1 && uniform; ++dy) {
        for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = chart.pixel(x + dx, y + dy) == c;
      }
      if (!uniform) continue;
      ++checked;
      matched += Near(page.pixel(OnPage(area, QPoint(x, y))), c, 40) ? 1 : 0;
    }
  }
  ASSERT_GT(checked, 100000);
  EXPECT_GE(matched, checked - checked / 1000) << checked - matched << " of " << checked;

  // The day-table texts keep their colours.
  ASSERT_FALSE(sample_.redTextPixels.empty());
  ASSERT_FALSE(sample_.greenTextPixels.empty());
  auto onPage = [&area](QPoint p) { return OnPage(area, p); };
  // Where a stroke's edge blends with the white around it the red channel
  // stays full; a lossy copy of the chart would darken it.
  auto fullRed = [](QRgb c) { return ClearlyRed(c) && qRed(c) >= 240; };
  EXPECT_GE(ShareOf(page, sample_.redTextPixels, fullRed, onPage), 0.95);
  EXPECT_GE(ShareOf(page, sample_.greenTextPixels, ClearlyGreen, onPage), 0.95);
  EXPECT_EQ(ShareOf(page, sample_.redTextPixels, ClearlyGreen, onPage), 0.0);
  EXPECT_EQ(ShareOf(page, sample_.greenTextPixels, ClearlyRed, onPage), 0.0);
}

TEST_F(PrintOnPdfPrinter, PortraitEvenWhenThePrinterDefaultsToLandscape) {
  std::string output;
  ASSERT_TRUE(cups_->Lpadmin(
      {"-p", PrivateCups::kPdfPrinter, "-o", "orientation-requested-default=4"}, output))
      << output;
  const QImage page = PrintAndRender(FramedChart(sample_.image));
  EXPECT_TRUE(cups_->Lpadmin(
      {"-p", PrivateCups::kPdfPrinter, "-o", "orientation-requested-default=3"}, output))
      << output;
  ASSERT_FALSE(page.isNull());
  ExpectOnePortraitPageWithTheChartOnTop(page);
}

TEST_F(PrintOnPdfPrinter, PrintingTwiceGivesTwoIdenticalJobs) {
  const QImage chart = FramedChart(sample_.image);
  const QImage first = PrintAndRender(chart);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(facts_.pages, 1);
  const QImage second = PrintAndRender(chart);
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(facts_.pages, 1);
  EXPECT_TRUE(first == second);
}

TEST_F(PrintOnPdfPrinter, FailureOfThePrintSystemIsReportedAndNothingPrints) {
  // Qt spools the job to a temporary file first; without a folder for it the
  // print cannot start.
  const QByteArray previous = qgetenv("TMPDIR");
  const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
  qputenv("TMPDIR", "/nonexistent-numchart-folder");
  const int before = cups_->FinishedJobs();
  const std::optional<QString> error = ErrorOf(PrintChart(sample_.image));
  if (hadTmpdir) {
    qputenv("TMPDIR", previous);
  } else {
    qunsetenv("TMPDIR");
  }
  EXPECT_EQ(error, QString::fromLatin1(kCannotStartPrintingMessage).arg(PrivateCups::kPdfPrinter));
  EXPECT_TRUE(cups_->WaitForFinishedJobs(before, 5s));
  EXPECT_EQ(cups_->FinishedJobs(), before);
}

// A queue that refuses jobs (cupsreject) is reported with the reason the
// administrator gave, and no job comes into being.
TEST_F(PrintOnPdfPrinter, ARejectingQueueIsReportedWithItsReason) {
  struct Case {
    const char* label;
    std::vector<std::string> rejectArgs;
    QString reason;
  };
  const Case cases[] = {
      {"reason given", {"-r", "Toner low, back on Monday"}, "Toner low, back on Monday"},
      {"no reason given", {}, "Rejecting Jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string output;
    ASSERT_TRUE(cups_->QueueCommand("cupsreject", c.rejectArgs, PrivateCups::kPdfPrinter, output))
        << output;
    const int before = cups_->FinishedJobs();
    EXPECT_EQ(ErrorOf(PrintChart(sample_.image)),
              QString::fromLatin1(kNotAcceptingJobsMessage)
                  .arg(QString::fromLatin1(PrivateCups::kPdfPrinter), c.reason));
    EXPECT_EQ(cups_->PendingJobs(), 0);
    EXPECT_EQ(cups_->FinishedJobs(), before);
    ASSERT_TRUE(cups_->QueueCommand("cupsaccept", {}, PrivateCups::kPdfPrinter, output)) << output;
  }
  // Accepting again, it prints.
  EXPECT_FALSE(PrintAndRender(sample_.image).isNull());
}

// A queue whose printing is stopped (cupsdisable) still takes the job, which
// waits until the printer is started again; that is no error.
TEST_F(PrintOnPdfPrinter, AStoppedQueueKeepsTheJobUntilStarted) {
  std::string output;
  ASSERT_TRUE(
      cups_->QueueCommand("cupsdisable", {"-r", "Paper jam"}, PrivateCups::kPdfPrinter, output))
      << output;
  const int before = cups_->FinishedJobs();
  EXPECT_EQ(ErrorOf(PrintChart(sample_.image)), std::nullopt);
  EXPECT_EQ(cups_->PendingJobs(), 1);
  EXPECT_EQ(cups_->FinishedJobs(), before);
  ASSERT_TRUE(cups_->QueueCommand("cupsenable", {}, PrivateCups::kPdfPrinter, output)) << output;
  ASSERT_TRUE(cups_->WaitForFinishedJobs(before + 1, 120s)) << cups_->ErrorLogTail();
  facts_ = testing::ReadPdfFacts(cups_->OutputPdf());
  EXPECT_TRUE(facts_.ok) << facts_.raw;
  EXPECT_EQ(facts_.pages, 1);
}

// A server that answers every question about the printer but refuses the
// job itself: the refusal reaches the user instead of vanishing.
TEST_F(PrintOnPdfPrinter, AJobTheServerRefusesIsReported) {
  std::string output;
  ASSERT_TRUE(cups_->Lpadmin({"-p", PrivateCups::kPdfPrinter, "-u", "deny:" + ThisUser()}, output))
      << output;
  const int before = cups_->FinishedJobs();
  const std::optional<QString> error = ErrorOf(PrintChart(sample_.image));
  EXPECT_EQ(cups_->PendingJobs(), 0);
  EXPECT_EQ(cups_->FinishedJobs(), before);
  // The reason is the server's, as lp shows it ("lp: <reason>").
  QTemporaryFile text;
  ASSERT_TRUE(text.open());
  text.write("a job\n");
  text.flush();
  std::string lpSays;
  ASSERT_NE(testing::RunProgram({"lp", "-h", cups_->Socket(), "-d", PrivateCups::kPdfPrinter,
                                 text.fileName().toStdString()},
                                lpSays),
            0);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error,
            QString::fromLatin1(kPrintingFailedReasonMessage)
                .arg(PrivateCups::kPdfPrinter,
                     QString::fromStdString(lpSays).trimmed().remove(QStringLiteral("lp: "))));
}

// The printer that works for the window: the chart is copied when the print
// is asked for, so what the window paints meanwhile does not reach the page,
// and two prints asked for at once make two jobs.
TEST_F(PrintOnPdfPrinter, ChartPrinterPrintsTheChartAsItWasWhenAsked) {
  ChartPrinter printer;
  std::vector<std::optional<QString>> results;
  QObject::connect(&printer, &ChartPrinter::Finished, [&results](const DoneOrMessage& printed) {
    results.push_back(ErrorOf(printed));
  });
  const int before = cups_->FinishedJobs();
  QImage chart = FramedChart(sample_.image);
  printer.Print(chart);
  chart.fill(Qt::black);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 120000));
  EXPECT_EQ(results[0], std::nullopt) << results[0].value_or(QString()).toStdString();
  ASSERT_TRUE(cups_->WaitForFinishedJobs(before + 1, 120s)) << cups_->ErrorLogTail();
  facts_ = testing::ReadPdfFacts(cups_->OutputPdf());
  ASSERT_TRUE(facts_.ok) << facts_.raw;
  const QImage page = testing::RenderPdfPage(cups_->OutputPdf(), 1, kRenderDpi);
  ASSERT_FALSE(page.isNull());
  ExpectOnePortraitPageWithTheChartOnTop(page);
  const QRectF area = ExpectedArea();
  auto onPage = [&area](QPoint p) { return OnPage(area, p); };
  EXPECT_GE(ShareOf(page, sample_.redTextPixels, ClearlyRed, onPage), 0.95);
  EXPECT_GE(ShareOf(page, sample_.greenTextPixels, ClearlyGreen, onPage), 0.95);

  printer.Print(sample_.image);
  printer.Print(sample_.image);
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 3; }, 240000));
  EXPECT_EQ(results[1], std::nullopt);
  EXPECT_EQ(results[2], std::nullopt);
  EXPECT_TRUE(cups_->WaitForFinishedJobs(before + 3, 120s)) << cups_->ErrorLogTail();
  EXPECT_EQ(cups_->FinishedJobs(), before + 3);
}

}  // namespace
}  // namespace numchart
