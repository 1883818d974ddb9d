// The whole year from the chart's context menu: a PDF, twelve JPEGs, and a
// cancelled job that leaves nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/window_texts.h"
#include "app/year_saves.h"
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
    FillJanNovak(QStringLiteral("99"));
    ClickSpust();
    ASSERT_TRUE(InChartView());
    for (int i = 0; i < 4; ++i) QTest::mouseClick(ui_->Next, Qt::LeftButton);
    ASSERT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("5"));
    dialogs_->shown.clear();
  }

  // The year save dialog as the worked example opens it for the first time.
  [[nodiscard]] static QString FirstYearDialog(const char* filter, const char* name, bool asks) {
    return QStringLiteral("save|") + QString::fromLatin1(filter) + QLatin1Char('|') +
           YearSaveFolder(QString()) + QLatin1Char('|') + QString::fromLatin1(name) +
           (asks ? QStringLiteral("|asks") : QString());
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
  const int jobTick = ticks_;
  Choose("UlozitRokJpeg", QStringLiteral("rok"));
  EXPECT_EQ(dialogs_->shown,
            QStringList{FirstYearDialog(kSaveFilter, "JAN NOVAK 2024.jpg", false)} +
                QStringList{kSaving} + Steps(36, 36));
  QStringList expectedFiles;
  for (int month = 1; month <= 12; ++month) {
    expectedFiles.append(QStringLiteral("rok-%1.jpg").arg(month, 2, 10, QLatin1Char('0')));
  }
  ASSERT_EQ(Files(), expectedFiles);

  // The window's own chart of each month, painted at the job's time.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  ticks_ = jobTick;
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  for (int month = 1; month <= 12; ++month) {
    if (month > 1) {
      ticks_ = jobTick;
      QTest::mouseClick(ui_->Next, Qt::LeftButton);
    }
    const auto shown = EncodeJpeg(ui_->Image->Picture());
    ASSERT_TRUE(shown.Ok());
    QFile file(folder_.filePath(expectedFiles[month - 1]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_EQ(saved, QByteArray(reinterpret_cast<const char*>(shown.Value().data()),
                                static_cast<qsizetype>(shown.Value().size())))
        << "month " << month;
  }
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("12"));
}

TEST_F(YearMenu, PdfHasTwelvePortraitA4PagesAndTheWindowStaysAsItWas) {
  ShowMay();
  const QImage shown = ui_->Image->Picture();
  Choose("UlozitRokPdf", QStringLiteral("rok"));
  EXPECT_EQ(dialogs_->shown, QStringList{FirstYearDialog(kPdfFilter, "JAN NOVAK 2024.pdf", true)} +
                                 QStringList{kSaving} + Steps(25, 25));
  ASSERT_EQ(Files(), QStringList{QStringLiteral("rok.pdf")});
  const testing::PdfFacts facts =
      testing::ReadPdfFacts(folder_.filePath(QStringLiteral("rok.pdf")).toStdString());
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 12);
  // A4 is 595 x 842 points.
  EXPECT_NEAR(facts.pageSizePoints.width(), 595.3, 0.5);
  EXPECT_NEAR(facts.pageSizePoints.height(), 841.9, 0.5);

  EXPECT_EQ(ui_->Image->Picture(), shown);
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("5"));
  EXPECT_TRUE(InChartView());
}

// Cancelled while the charts are built, while the files are encoded, or
// while they are written aside (the last step: every file ready, none
// renamed yet): no file of the job stays, and a file that was there keeps
// its bytes.
TEST_F(YearMenu, CancelledJobLeavesNothingBehind) {
  struct Case {
    const char* label;
    const char* entry;
    int cancelAt;
    int questions;  // the replace question: rok-03.jpg is one of the twelve
  };
  const Case cases[] = {{"PdfWhileBuilding", "UlozitRokPdf", 3, 0},
                        {"PdfWhileWritingPages", "UlozitRokPdf", 20, 0},
                        {"JpegsWhileBuilding", "UlozitRokJpeg", 5, 1},
                        {"PdfWhenTheFileIsReady", "UlozitRokPdf", 25, 0},
                        {"JpegsWhileEncoding", "UlozitRokJpeg", 24, 1},
                        {"JpegsWhileWritingFiles", "UlozitRokJpeg", 30, 1},
                        {"JpegsWhenEveryFileIsReady", "UlozitRokJpeg", 36, 1}};
  dialogs_->questionAnswer = true;
  ShowMay();
  QFile old(folder_.filePath(QStringLiteral("rok-03.jpg")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  ASSERT_EQ(old.write("old bytes"), 9);
  old.close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dialogs_->shown.clear();
    dialogs_->steps = 0;
    dialogs_->cancelAtStep = c.cancelAt;
    Choose(c.entry, QStringLiteral("rok"));
    EXPECT_EQ(dialogs_->shown.size(), 2 + c.questions + c.cancelAt) << "no message after a cancel";
    EXPECT_EQ(Files(), QStringList{QStringLiteral("rok-03.jpg")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old bytes"));
    old.close();
  }
}

// The error comes once the progress dialog has gone: shown late, the
// progress would come up on top of the error box and hide it.
TEST_F(YearMenu, FailedSaveIsReportedAfterItsProgressAndLeavesNoFile) {
  struct Case {
    const char* entry;
    const char* named;
  };
  const Case cases[] = {{"UlozitRokPdf", "missing/rok.pdf"},
                        {"UlozitRokJpeg", "missing/rok-01.jpg"}};
  ShowMay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    dialogs_->shown.clear();
    Choose(c.entry, QStringLiteral("missing/rok"));
    ASSERT_FALSE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(dialogs_->shown.last().startsWith(QStringLiteral("error|")))
        << dialogs_->shown.last().toStdString();
    EXPECT_TRUE(dialogs_->shown.last().contains(QString::fromLatin1(c.named)))
        << dialogs_->shown.last().toStdString();
    EXPECT_EQ(dialogs_->shownOverProgress, QStringList{});
    EXPECT_EQ(dialogs_->progressOpen, 0);
    EXPECT_EQ(Files(), QStringList{});
  }
}

// Counts the paint events of a widget.
class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

// A month that must be written in place (it has a second name) waits for
// the lock another program holds on it (flock(1)): meanwhile the window
// repaints and the progress dialog is up, and its Zrusit stops the save with
// every old file whole and no file of the job, temporary or new, left; the
// lock let go instead, the save goes on and writes all twelve.
TEST_F(YearMenu, SaveWaitingForTheDiskLeavesTheWindowLiveAndCanBeCancelled) {
  ShowMay();
  dialogs_->questionAnswer = true;
  dialogs_->progressOnScreen = std::make_unique<QtFormDialogs>(form_.get());
  const QString march = folder_.filePath(QStringLiteral("rok-03.jpg"));
  const QString second = folder_.filePath(QStringLiteral("also-march.jpg"));
  PaintCounter counter;
  form_->installEventFilter(&counter);
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "the lock let go");
    QFile::remove(second);
    for (const QString& name : Files()) QFile::remove(folder_.filePath(name));
    QFile old(march);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write("old March"), 9);
    old.close();
    // A hard link: QFile::link makes a symbolic one.
    ASSERT_EQ(::link(march.toLocal8Bit().constData(), second.toLocal8Bit().constData()), 0);
    QProcess holder;
    // One process holds the lock, so that ending it lets the lock go; the
    // bound only ends a holder the test has failed to end.
    holder.start(
        QStringLiteral("flock"),
        {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"), march, QStringLiteral("sh"),
         QStringLiteral("-c"), QStringLiteral("echo locked; exec sleep 20")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput(), QByteArray("locked\n"));

    bool upWhileLocked = false;
    bool repaintedWhileLocked = false;
    QTimer::singleShot(0, form_.get(), [&] {
      QProgressDialog* dialog = nullptr;
      const bool up = QTest::qWaitFor(
          [&] {
            dialog = form_->findChild<QProgressDialog*>();
            return dialog && dialog->isVisible();
          },
          10000);
      upWhileLocked = up && holder.state() == QProcess::Running;
      const int before = counter.paints;
      form_->update();
      repaintedWhileLocked = QTest::qWaitFor([&] { return counter.paints > before; }, 10000) &&
                             holder.state() == QProcess::Running;
      if (!up) return;
      if (cancel) {
        auto* zrusit = dialog->findChild<QPushButton*>();
        if (zrusit) QTest::mouseClick(zrusit, Qt::LeftButton);
      } else {
        holder.kill();
      }
    });
    Choose("UlozitRokJpeg", QStringLiteral("rok"));
    EXPECT_TRUE(upWhileLocked);
    EXPECT_TRUE(repaintedWhileLocked);
    EXPECT_EQ(dialogs_->shown.filter(QStringLiteral("error|")), QStringList{});
    QFile written(march);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    if (cancel) {
      EXPECT_EQ(Files(), (QStringList{QStringLiteral("also-march.jpg"), march.section(u'/', -1)}));
      EXPECT_EQ(bytes, QByteArray("old March"));
      EXPECT_EQ(holder.state(), QProcess::Running) << "the save gave up, not the lock holder";
    } else {
      EXPECT_EQ(Files().size(), 13);
      EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "a JPEG now";
    }
    QFile other(second);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), bytes) << "one file of two names, written in place";
    holder.kill();
    holder.waitForFinished();
  }
}

// The second year save opens where the first was answered, each with the
// person and the year offered; Uloz keeps its own dialog.
TEST_F(YearMenu, SaveDialogsOpenInTheFolderUsedLastWithTheNameOfThePersonAndYear) {
  ShowMay();
  const QString documents = YearSaveFolder(QString());
  Choose("UlozitRokPdf", QStringLiteral("rok"));
  dialogs_->saveAnswer = std::nullopt;
  form_->findChild<QAction*>(QStringLiteral("UlozitRokJpeg"))->trigger();
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
  const QString pdfFilter = QString::fromLatin1(kPdfFilter);
  const QString jpegFilter = QString::fromLatin1(kSaveFilter);
  const QStringList dialogs =
      dialogs_->shown.filter(QRegularExpression(QStringLiteral("^save\\|")));
  EXPECT_EQ(dialogs,
            (QStringList{
                QStringLiteral("save|%1|%2|JAN NOVAK 2024.pdf|asks").arg(pdfFilter, documents),
                QStringLiteral("save|%1|%2|JAN NOVAK 2024.jpg").arg(jpegFilter, folder_.path()),
                QStringLiteral("save|%1").arg(jpegFilter),
            }));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("rok.pdf")});
}

// One question for the twelve pictures when some exist, naming how many;
// Nie leaves every file as it was and starts no work.
TEST_F(YearMenu, JpegsAskOnceBeforeReplacingFilesThatExist) {
  ShowMay();
  for (const char* name : {"rok-03.jpg", "rok-11.jpg"}) {
    QFile old(folder_.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write("old bytes"), 9);
  }
  const QString question = QStringLiteral(
      "question|Nahradit subory|Subory, ktore uz existuju: 2 z 12 (prvy z nich "
      "rok-03.jpg). Nahradit ich?");

  dialogs_->questionAnswer = false;
  Choose("UlozitRokJpeg", QStringLiteral("rok"));
  EXPECT_EQ(dialogs_->shown.mid(1), QStringList{question});
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("rok-03.jpg"), QStringLiteral("rok-11.jpg")}));
  QFile kept(folder_.filePath(QStringLiteral("rok-11.jpg")));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old bytes"));
  kept.close();

  dialogs_->shown.clear();
  dialogs_->questionAnswer = true;
  Choose("UlozitRokJpeg", QStringLiteral("rok.jpg"));
  EXPECT_EQ(dialogs_->shown.mid(1, 2), (QStringList{question, kSaving}));
  EXPECT_EQ(Files().size(), 12);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_TRUE(kept.readAll().startsWith("\xFF\xD8")) << "a JPEG now";

  // Into an empty folder nothing is asked.
  dialogs_->shown.clear();
  Choose("UlozitRokJpeg", QStringLiteral("ina"));
  EXPECT_EQ(dialogs_->shown.filter(QStringLiteral("question|")), QStringList{});
  EXPECT_EQ(Files().size(), 24);
}

}  // namespace
}  // namespace numchart
