// A whole year printed as one job, and the year's PDF against Tlac's print.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>
#include <vector>

#include "chart/year_charts.h"
#include "output/printing.h"
#include "output/year_files.h"
#include "tests/output/cups_fixture.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

using namespace std::chrono_literals;
using testing::ActiveCups;
using testing::PrivateCups;

// Pages are compared at this resolution.
constexpr int kCompareDpi = 150;

// Holds the month charts of one year and the test's print queue, whose output is a PDF file. A
// print is checked in three steps: read the number of finished jobs, print, then pass that number
// to TakePrintedPdf.
class YearOnPdfPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    cups_ = ActiveCups();
    ASSERT_NE(cups_, nullptr);
    ASSERT_TRUE(dir_.isValid());
    // The period month 99 is the text that stands for the whole year.
    const YearCharts year = BuildYearCharts({.BirthDay = "29",
                                             .BirthMonth = "11",
                                             .BirthYear = "1999",
                                             .PeriodMonth = "99",
                                             .PeriodYear = "2024",
                                             .Name = "EVA MALA"},
                                            {.time = QTime(8, 30, 0)});
    // A fatal failure in SetUp keeps the test body from running, so the body can rely on a
    // successful build.
    ASSERT_TRUE(year.Ok());
    for (const MonthChart& month : year.Value()) charts_.push_back(month.chart);
  }

  // Waits for the job given before and copies what the printer wrote.
  std::string TakePrintedPdf(int finishedBefore, const QString& name) {
    if (!cups_->WaitForFinishedJobs(finishedBefore + 1, 120s)) {
      ADD_FAILURE() << "the print job did not finish\n" << cups_->ErrorLogTail();
      return {};
    }
    // The wait ends at one more job or beyond, so this catches a print that was split into
    // several.
    EXPECT_EQ(cups_->FinishedJobs(), finishedBefore + 1);
    const QString copy = dir_.filePath(name);
    // QFile::copy refuses to overwrite, and the test takes "tlac.pdf" three times.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(QString::fromStdString(cups_->OutputPdf()), copy));
    return copy.toStdString();
  }

  PrivateCups* cups_ = nullptr;
  QTemporaryDir dir_;
  std::vector<QImage> charts_;
};

// The chart area of a rendered page: the top half, where Tlac puts it.
QImage TopHalf(const QImage& page) {
  // A null page stays null when copied, so a failed rendering still shows in the caller's check.
  return page.copy(0, 0, page.width(), page.height() / 2);
}

TEST_F(YearOnPdfPrinter, AYearIsOneJobOfTwelvePagesAndThePdfPagesMatchTlacsPrints) {
  // The PDF printer's device pixels are those the year's PDF is laid out in.
  ASSERT_EQ(QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution).resolution(),
            kPdfResolution);

  ChartPrinter printer;
  std::vector<std::optional<QString>> results;
  QObject::connect(&printer, &ChartPrinter::Finished, [&results](const DoneOrMessage& printed) {
    results.push_back(ErrorOf(printed));
  });
  // Must be read before the job is given; read later, it could already count the job it is meant
  // to wait for.
  const int before = cups_->FinishedJobs();
  printer.PrintJob(charts_);
  // The whole list of charts counts as one pending job, not one for each month.
  EXPECT_EQ(printer.Pending(), 1);
  // qWaitFor keeps the event loop running, so Finished can arrive while the test waits.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 120000));
  // Compares the whole list: exactly one Finished, and that one without an error.
  EXPECT_EQ(results, std::vector<std::optional<QString>>{std::nullopt});
  EXPECT_EQ(printer.Pending(), 0);
  const std::string yearPrint = TakePrintedPdf(before, QStringLiteral("year-print.pdf"));
  const testing::PdfFacts printed = testing::ReadPdfFacts(yearPrint);
  ASSERT_TRUE(printed.ok) << printed.raw;
  EXPECT_EQ(printed.pages, 12) << printed.raw;

  const QString yearPdf = dir_.filePath(QStringLiteral("year.pdf"));
  ASSERT_EQ(ErrorOf(SaveChartsPdf(charts_, UserFilePath(yearPdf), PaperSize::A4)), std::nullopt);
  const testing::PdfFacts saved = testing::ReadPdfFacts(yearPdf.toStdString());
  ASSERT_TRUE(saved.ok) << saved.raw;
  EXPECT_EQ(saved.pages, 12);
  EXPECT_EQ(saved.pageSizePoints, printed.pageSizePoints);

  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    const QImage savedPage =
        TopHalf(testing::RenderPdfPage(yearPdf.toStdString(), month, kCompareDpi));
    // Two null images compare equal, so without this check two failed renderings would pass as a
    // match.
    ASSERT_FALSE(savedPage.isNull());
    EXPECT_EQ(savedPage, TopHalf(testing::RenderPdfPage(yearPrint, month, kCompareDpi)));
    // Tlac prints one month at a time; three of them stand for all.
    if (month == 1 || month == 2 || month == 12) {
      // Read again for each single print, because every job raises the count.
      const int single = cups_->FinishedJobs();
      // Pages count from 1 and charts_ from 0: month 12 is page 12 and charts_[11].
      ASSERT_EQ(ErrorOf(PrintChart(charts_[static_cast<std::size_t>(month - 1)])), std::nullopt);
      const std::string tlac = TakePrintedPdf(single, QStringLiteral("tlac.pdf"));
      EXPECT_EQ(savedPage, TopHalf(testing::RenderPdfPage(tlac, 1, kCompareDpi)));
    }
  }
}

}  // namespace
}  // namespace numchart
