// numchart-render writes the very file that Uloz saves for the same fields and
// time of day.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/app/form_fixture.h"

namespace numchart {
namespace {

// A file that cannot be opened reads as empty, so two missing files would compare equal; the size
// check before the last comparison rules that out.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(FormTest, RenderWritesTheSameJpegAsUloz) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FillJanNovak();
  ClickSpust();  // the fixture's clock paints 09:00:00 first
  ASSERT_TRUE(InChartView());
  ASSERT_EQ(Painted(kTimeAt), LongTimeText(QTime(9, 0, 0), QLocale::system()));
  dialogs_->saveAnswer = dir.filePath(QStringLiteral("uloz"));
  QTest::mouseClick(ui_->Uloz, Qt::LeftButton);

  QProcess render;
  // The window is Slovak whoever runs the test; so is numchart-render.
  render.start(QStringLiteral(NUMCHART_RENDER),
               {"--lang", "sk", "--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan Novak",
                "--time", "09:00:00", "-o", dir.filePath(QStringLiteral("render.jpg"))});
  ASSERT_TRUE(render.waitForFinished(60000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();

  const QByteArray saved = Contents(dir.filePath(QStringLiteral("uloz.jpg")));
  ASSERT_GT(saved.size(), 1000);
  EXPECT_EQ(Contents(dir.filePath(QStringLiteral("render.jpg"))), saved);
}

}  // namespace
}  // namespace numchart
