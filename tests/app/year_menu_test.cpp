// The whole year from the chart's context menu: a PDF, twelve JPEGs, and a
// cancelled job that leaves nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/window_texts.h"
#include "output/jpeg_writer.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "tests/output/cups_fixture.h"

namespace numchart {
namespace {

// What the fake dialogs note when the progress opens: it comes after the "save|" line and before
// the first "step|" line.
const QString kSaving = QStringLiteral("progress|") + QString::fromLatin1(kSavingYearText);

class YearMenu : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
  }

  // The worked example in whole-year mode, stepped on to May.
  void ShowMay() {
    // A period month of 99 starts the chart at January, so four clicks on Next lead from 1 to 5.
    // The dialog log is emptied at the end, so that a test sees only what its own job shows.
    FillJanNovak(QStringLiteral("99"));
    ClickSpust();
    ASSERT_TRUE(InChartView());
    for (int i = 0; i < 4; ++i) QTest::mouseClick(form_->Next, Qt::LeftButton);
    ASSERT_EQ(form_->I_Obdobie1->text(), QStringLiteral("5"));
    dialogs_->shown.clear();
  }

  // The answer for the save dialog has to be in place before the trigger, because the job asks for
  // it while the trigger runs. A failed assertion here leaves only this helper; the calling test
  // goes on.
  void Choose(const char* entry, const QString& fileName) {
    dialogs_->saveAnswer = folder_.filePath(fileName);
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(entry));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }

  // Hidden files are listed too, so a leftover whose name starts with a dot is noticed. Sorting by
  // name lets the result be compared with a plain list.
  [[nodiscard]] QStringList Files() const {
    return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // The progress the job reported: steps 1 to `total`, in order.
  [[nodiscard]] static QStringList Steps(int count, int total) {
    // Steps(2, 24) gives "step|1/24" and "step|2/24"; a count below the total describes a job that
    // stopped early.
    QStringList steps;
    for (int done = 1; done <= count; ++done) {
      steps.append(QStringLiteral("step|%1/%2").arg(done).arg(total));
    }
    return steps;
  }

  QTemporaryDir folder_;
};

TEST_F(YearMenu, JpegsAreWhatUlozSavesForEachMonthAtTheTimeTheJobStarted) {
  ShowMay();
  // The clock's count before the job starts. Putting it back before a later paint makes that chart
  // carry the job's time.
  const int jobTick = ticks_;
  Choose("UlozitRokJpeg", QStringLiteral("rok"));
  EXPECT_EQ(dialogs_->shown,
            QStringList{QStringLiteral("save|") + QString::fromLatin1(TForm1::kSaveFilter)} +
                QStringList{kSaving} + Steps(24, 24));
  QStringList expectedFiles;
  for (int month = 1; month <= 12; ++month) {
    // The month is padded to two digits, so 3 gives "rok-03.jpg" and the order by name in Files()
    // is also the order of the months.
    expectedFiles.append(QStringLiteral("rok-%1.jpg").arg(month, 2, 10, QLatin1Char('0')));
  }
  ASSERT_EQ(Files(), expectedFiles);

  // The window's own chart of each month, painted at the job's time.
  QTest::mouseClick(form_->Novy, Qt::LeftButton);
  // Set back before each click that paints, here and in the loop, as the fixture's clock moves on;
  // without it the charts would differ from the files in their time.
  ticks_ = jobTick;
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  for (int month = 1; month <= 12; ++month) {
    // January is already on show after Spust, so Next is clicked only from the second month on:
    // eleven clicks, ending at 12.
    if (month > 1) {
      ticks_ = jobTick;
      QTest::mouseClick(form_->Next, Qt::LeftButton);
    }
    // The window's picture goes through the encoder directly, so no second save dialog is needed
    // to get the bytes to compare.
    const auto shown = EncodeJpeg(form_->Image->Picture());
    ASSERT_TRUE(shown.Ok());
    QFile file(folder_.filePath(expectedFiles[month - 1]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_EQ(saved, QByteArray(reinterpret_cast<const char*>(shown.Value().data()),
                                static_cast<qsizetype>(shown.Value().size())))
        << "month " << month;
  }
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("12"));
}

TEST_F(YearMenu, PdfHasTwelvePortraitA4PagesAndTheWindowStaysAsItWas) {
  ShowMay();
  // A copy of the picture from before the job: QImage shares its pixels only until one side is
  // changed, so painting during the job would show up as a difference.
  const QImage shown = form_->Image->Picture();
  Choose("UlozitRokPdf", QStringLiteral("rok"));
  EXPECT_EQ(dialogs_->shown,
            QStringList{QStringLiteral("save|") + QString::fromLatin1(kPdfFilter)} +
                QStringList{kSaving} + Steps(24, 24));
  ASSERT_EQ(Files(), QStringList{QStringLiteral("rok.pdf")});
  const testing::PdfFacts facts =
      testing::ReadPdfFacts(folder_.filePath(QStringLiteral("rok.pdf")).toStdString());
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 12);
  // A4 is 595 x 842 points.
  EXPECT_NEAR(facts.pageSizePoints.width(), 595.3, 0.5);
  // 210 x 297 mm at 72 points to the inch is 595.28 x 841.89, and half a point is left for
  // rounding.
  EXPECT_NEAR(facts.pageSizePoints.height(), 841.9, 0.5);

  EXPECT_EQ(form_->Image->Picture(), shown);
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("5"));
  EXPECT_TRUE(InChartView());
}

// Cancelled while the charts are built, or while the files are encoded: no
// file of the job stays, and a file that was there keeps its bytes.
TEST_F(YearMenu, CancelledJobLeavesNothingBehind) {
  struct Case {
    const char* label;
    const char* entry;
    int cancelAt;
  };
  // Of the 24 steps, 3 and 5 fall while the charts are built, 20 and 24 while the output is
  // written; 24 is the very last chance to cancel.
  const Case cases[] = {{"PdfWhileBuilding", "UlozitRokPdf", 3},
                        {"PdfWhileWritingPages", "UlozitRokPdf", 20},
                        {"JpegsWhileBuilding", "UlozitRokJpeg", 5},
                        {"JpegsWhileEncoding", "UlozitRokJpeg", 24}};
  ShowMay();
  // Named like March of a JPEG job called "rok", so that job would replace it if it got through.
  // For the PDF cases it is simply a file that must stay untouched.
  QFile old(folder_.filePath(QStringLiteral("rok-03.jpg")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  ASSERT_EQ(old.write("old bytes"), 9);
  old.close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dialogs_->shown.clear();
    // The fake dialogs live through all the cases, so the step count starts again from 0 for each;
    // otherwise a later cancel would come at the wrong step.
    dialogs_->steps = 0;
    dialogs_->cancelAtStep = c.cancelAt;
    Choose(c.entry, QStringLiteral("rok"));
    // The save line and the progress line, then one line for each step up to the cancelled one: a
    // cancel at 3 leaves 5 entries, and a message after it would make 6.
    EXPECT_EQ(dialogs_->shown.size(), 2 + c.cancelAt) << "no message after a cancel";
    EXPECT_EQ(Files(), QStringList{QStringLiteral("rok-03.jpg")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old bytes"));
    old.close();
  }
}

TEST_F(YearMenu, FailedSaveIsReportedAndLeavesNoFile) {
  ShowMay();
  // No folder "missing" exists in the temporary folder, so the file cannot be created there.
  dialogs_->saveAnswer = folder_.filePath(QStringLiteral("missing/rok"));
  form_->findChild<QAction*>(QStringLiteral("UlozitRokPdf"))->trigger();
  ASSERT_FALSE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(dialogs_->shown.last().startsWith(QStringLiteral("error|")))
      << dialogs_->shown.last().toStdString();
  // The message names the file the job tried to write, with the ".pdf" that the chosen name
  // lacked.
  EXPECT_TRUE(dialogs_->shown.last().contains(QStringLiteral("missing/rok.pdf")))
      << dialogs_->shown.last().toStdString();
  EXPECT_EQ(Files(), QStringList{});
}

}  // namespace
}  // namespace numchart
