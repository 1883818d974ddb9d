// The year output against the window stepping through the same year.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "app/image_control.h"
#include "app/main_form.h"
#include "chart/year_charts.h"
#include "output/year_files.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_controls.h"
#include "tests/support/result_checks.h"
#include "worksheet/calculate.h"

namespace numchart {
namespace {

const QTime kJobStart(13, 14, 15);

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real window with a clock that stands still, so that every chart it
// paints carries the time the year job is given.
class YearInTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    auto dialogs = std::make_unique<testing::FakeDialogs>();
    dialogs_ = dialogs.get();
    form_ = std::make_unique<TForm1>(std::move(dialogs), [] { return kJobStart; });
    ui_.emplace(*form_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->FormCreated(); }));
  }

  void Calculate(const QString& periodMonth) {
    ui_->Input1->setText(QStringLiteral("31"));
    ui_->Input2->setText(QStringLiteral("1"));
    ui_->Input3->setText(QStringLiteral("1990"));
    ui_->I_Obdobie1->setText(periodMonth);
    ui_->I_Obdobie2->setText(QStringLiteral("2024"));
    ui_->I_Meno->setText(QStringLiteral("Eva Mala"));
    QTest::mouseClick(ui_->Spust, Qt::LeftButton);
  }

  // What the year job gets from the window: the fields as the calculate
  // command passes them on, and the window's text colour.
  [[nodiscard]] YearCharts YearFromTheWindow() const {
    const auto prepared = PrepareCalculation({.BirthDay = "31",
                                              .BirthMonth = "1",
                                              .BirthYear = "1990",
                                              .PeriodMonth = "99",
                                              .PeriodYear = "2024",
                                              .Name = "Eva Mala"});
    EXPECT_TRUE(prepared.Ok());
    return BuildYearCharts(
        prepared.Value().fields,
        {.time = kJobStart, .windowText = form_->palette().color(QPalette::WindowText).rgb()});
  }

  void ExpectTheWindowShows(const MonthChart& month) {
    EXPECT_EQ(ui_->I_Obdobie1->text().toInt(), month.month);
    EXPECT_EQ(form_->Builder().DisplayList(), month.displayList);
    EXPECT_EQ(ui_->Image->Picture().convertToFormat(QImage::Format_RGB32), month.chart);
  }

  QTemporaryDir dir_;
  testing::FakeDialogs* dialogs_ = nullptr;
  std::unique_ptr<TForm1> form_;
  std::optional<testing::FormControls> ui_;
};

TEST_F(YearInTheWindow, EveryMonthEqualsTheWindowSteppedToItAndUlozSavesTheSameJpeg) {
  // A 29-day February charted first leaves its day count in the window's
  // builder; the year must not depend on what the window did before.
  Calculate(QStringLiteral("2"));
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Calculate(QStringLiteral("99"));
  ASSERT_TRUE(ui_->Next->isVisible());
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join(u'\n').toStdString();

  const YearCharts year = YearFromTheWindow();
  ASSERT_TRUE(year.Ok());
  std::vector<QImage> charts;
  for (const MonthChart& month : year.Value()) charts.push_back(month.chart);
  const QString chosen = dir_.filePath(QStringLiteral("rok"));
  ASSERT_EQ(ErrorOf(SaveYearJpegs(charts, chosen)), std::nullopt);
  const QStringList yearFiles = NumberedFileNames(chosen);

  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    ExpectTheWindowShows(year.Value()[static_cast<std::size_t>(month - 1)]);
    const QString uloz = dir_.filePath(QStringLiteral("uloz%1").arg(month));
    dialogs_->saveAnswer = uloz;
    QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
    const QByteArray saved = ReadAll(uloz + QStringLiteral(".jpg"));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(ReadAll(yearFiles.at(month - 1)), saved);
    QTest::mouseClick(ui_->Next, Qt::LeftButton);
  }
  // Back from December with Prev: the months read "11" .. "1" now, and each
  // still equals the year's month.
  for (int month = 11; month >= 1; --month) {
    SCOPED_TRACE(month);
    QTest::mouseClick(ui_->Prev, Qt::LeftButton);
    ExpectTheWindowShows(year.Value()[static_cast<std::size_t>(month - 1)]);
  }
  EXPECT_EQ(dialogs_->shown.filter(QStringLiteral("error|")), QStringList());
}

}  // namespace
}  // namespace numchart
