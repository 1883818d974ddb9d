// The chart on screen, printing it and saving it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>

#include "app/image_control.h"
#include "app/main_form.h"
#include "chart/chart_assets.h"
#include "output/jpeg_writer.h"
#include "output/messages.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

// ---- The chart on screen

TEST_F(FormTest, ChartIsShownUnscaledAndStaysSharpOnAScaledDisplay) {
  FillJanNovak();
  ClickSpust();
  const QImage chart = form_->Builder().Chart();
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    // One image pixel per device pixel: the size grows with the scale, while the pixel ratio set
    // below keeps the logical size that of the chart.
    QImage shown(kChartWidth * scale, kChartHeight * scale, QImage::Format_RGB32);
    shown.setDevicePixelRatio(scale);
    // A background fill makes unpainted areas show up as differences instead of leaving
    // uninitialised pixels to chance.
    shown.fill(Qt::gray);
    ui_->Image->render(&shown);
    int blurred = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        // Integer division maps each block of scale by scale pixels to one chart pixel: at scale
        // 3, (7, 4) must equal chart pixel (2, 1). Smoothing would change pixels at the edges of
        // lines and letters.
        if (shown.pixel(x, y) != chart.pixel(x / scale, y / scale)) ++blurred;
      }
    }
    EXPECT_EQ(blurred, 0);
  }
}

// ---- Print and save

TEST_F(FormTest, UlozSavesTheCurrentChartUnderTheChosenNameWithJpgAdded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  // Moves from January to February, so saving the first chart of the year instead of the current
  // one would fail the comparison.
  QTest::mouseClick(ui_->Next, Qt::LeftButton);

  dialogs_->saveAnswer = dir.filePath(QStringLiteral("chart"));
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
  // One entry means that the save dialog was shown and no error followed it.
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("save|JPEG Image File (*.jpg)")});
  EXPECT_TRUE(InChartView());

  QFile saved(dir.filePath(QStringLiteral("chart.jpg")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString expected = dir.filePath(QStringLiteral("expected.jpg"));
  // The reference is written by the same encoder from the builder's chart, so the two files can be
  // compared byte for byte.
  ASSERT_FALSE(ErrorOf(SaveChartJpeg(form_->Builder().Chart(), expected)).has_value());
  QFile reference(expected);
  ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), reference.readAll());  // February's chart, as the encoder writes it
  // Saving must not move the display back to another month.
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("2.2024"));

  // A three-letter extension is kept as typed.
  dialogs_->saveAnswer = dir.filePath(QStringLiteral("other.bmp"));
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("other.bmp"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.bmp.jpg"))));
}

TEST_F(FormTest, TlacWithoutADefaultPrinterReportsItAndTheChartStays) {
  // This process's CUPS client asks a server that does not exist: no printer
  // at all, whatever the machine has.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray savedServer = qgetenv("CUPS_SERVER");
  // qgetenv() returns an empty array both for an unset variable and for an empty one, so whether
  // it was set is recorded separately.
  const bool hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
  qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-cupsd.sock")).toLocal8Bit());
  // Declared after dir, so it is destroyed first: the variable is restored before the directory it
  // points into is removed.
  const auto restore = qScopeGuard([&] {
    if (hadServer) {
      qputenv("CUPS_SERVER", savedServer);
    } else {
      qunsetenv("CUPS_SERVER");
    }
  });
  FillJanNovak();
  ClickSpust();
  // Taken before the click, to show that a failed print leaves the picture as it was.
  const QImage chart = ui_->Image->Picture();
  QTest::mouseClick(ui_->Tlac, Qt::LeftButton);
  // The print system is asked off the window's thread; the answer follows.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->Printing(); }, 60000));
  EXPECT_EQ(dialogs_->shown,
            QStringList{QStringLiteral("error|") + QString::fromLatin1(kNoDefaultPrinterMessage)});
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(ui_->Image->Picture(), chart);
  // The message must not cost the button its focus, so the user can try again from the keyboard.
  EXPECT_EQ(Focus(), ui_->Tlac);
}

TEST_F(FormTest, UlozCancelledWritesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FillJanNovak();
  ClickSpust();
  // An empty answer stands for a dialog closed without choosing a name.
  dialogs_->saveAnswer.reset();
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
  // Only the save dialog itself was shown: cancelling is not reported as an error.
  EXPECT_EQ(dialogs_->shown.size(), 1);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(InChartView());
}

TEST_F(FormTest, UlozReportsAFileThatCannotBeCreatedAndTheChartStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FillJanNovak();
  ClickSpust();
  const QImage chart = ui_->Image->Picture();
  // The folder "missing" is never created, so creating the file fails for root as well, which a
  // write-protected folder would not ensure.
  const QString target = dir.filePath(QStringLiteral("missing/chart.jpg"));
  dialogs_->saveAnswer = target;
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
  // The messages come in order, the dialog first and then the error, which names the full path
  // chosen.
  EXPECT_EQ(dialogs_->shown,
            (QStringList{QStringLiteral("save|JPEG Image File (*.jpg)"),
                         QStringLiteral("error|") +
                             QString::fromLatin1(kCannotCreateFileMessage).arg(target)}));
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(ui_->Image->Picture(), chart);
}

TEST_F(FormTest, UlozReportsWhyTheFileCouldNotBeWrittenAndTheChartStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A chosen name that leads to a full device: as root a node of the test's
  // own (a fault could replace only that), else the system's.
  QByteArray device = "/dev/full";
  if (::geteuid() == 0) {
    device = QFile::encodeName(dir.filePath(QStringLiteral("fulldev")));
    // Creating a device node needs root's rights, hence the check above. Character device 1, 7 is
    // Linux's full device: opening it works, and writing fails with ENOSPC.
    ASSERT_EQ(::mknod(device.constData(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  }
  const QString target = dir.filePath(QStringLiteral("chart.jpg"));
  // The chosen name already ends in .jpg, so nothing is appended and the save goes through the
  // link to the device.
  ASSERT_TRUE(QFile::link(QFile::decodeName(device), target));
  FillJanNovak();
  ClickSpust();
  const QImage chart = ui_->Image->Picture();
  dialogs_->saveAnswer = target;
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
  // The file can be opened here, so the write error with the system's reason is expected, not the
  // message about creating a file.
  EXPECT_EQ(dialogs_->shown,
            (QStringList{QStringLiteral("save|JPEG Image File (*.jpg)"),
                         QStringLiteral("error|") + QString::fromLatin1(kCannotWriteMessage)
                                                        .arg(target, qt_error_string(ENOSPC))}));
  // The device must still be a character device: a save that replaced the link's target with a
  // regular file would fail here.
  struct stat st {};
  ASSERT_EQ(::stat(device.constData(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(ui_->Image->Picture(), chart);
}

}  // namespace
}  // namespace numchart
