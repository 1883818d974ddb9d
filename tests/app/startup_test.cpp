// What the program loads before its window can show: the print system's
// libraries (libcups and the TLS, Kerberos and Avahi libraries it brings)
// wait for the first print, and SQLite for the register.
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

// The print system and SQLite are opened when first used.
TEST(Startup, TheWindowDoesNotWaitForLibrariesOnlyLaterWorkNeeds) {
  const QStringList loaded = LoadedAtStart(QStringLiteral(NUMCHART_PROGRAM));
  // The window's own libraries are there, so the list is the real one.
  ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6")))
      << loaded.join(u' ').toStdString();
  for (const QString& name : loaded) {
    for (const char* later : {"libcups", "libsqlite3"}) {
      EXPECT_FALSE(name.startsWith(QLatin1String(later))) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace numchart
