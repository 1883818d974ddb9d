// What the program loads before its window can show: SQLite waits for the
// register; libcups is linked as any program links it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace numchart {
namespace {

// The shared objects the dynamic loader maps when `program` starts, by name.
QStringList LoadedAtStart(const QString& program) {
  QProcess ldd;
  ldd.start(QStringLiteral("ldd"), {program});
  if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0) return {};
  QStringList names;
  for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n')) {
    const QString name = line.trimmed().section(u' ', 0, 0);
    if (!name.isEmpty()) names << name.section(u'/', -1);
  }
  return names;
}

// SQLite is opened when first used. libcups is not: opening it on the first
// print gained less than 3% of the window's start on X.
TEST(Startup, TheWindowDoesNotWaitForSqliteAndPrintingLinksLibcups) {
  const QStringList loaded = LoadedAtStart(QStringLiteral(NUMCHART_PROGRAM));
  // The window's own libraries are there, so the list is the real one.
  ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6")))
      << loaded.join(u' ').toStdString();
  EXPECT_TRUE(loaded.contains(QStringLiteral("libcups.so.2"))) << loaded.join(u' ').toStdString();
  for (const QString& name : loaded) {
    EXPECT_FALSE(name.startsWith(QLatin1String("libsqlite3"))) << name.toStdString();
  }
}

}  // namespace
}  // namespace numchart
