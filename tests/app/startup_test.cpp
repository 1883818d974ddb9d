// What the program loads before its window can show: SQLite waits for the
// register; libcups is linked as any program links it. What it answers on the
// terminal without a window.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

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

// --help and --version are answered on standard output, with no display to
// open a window on: a window tried would end the program with Qt's failure
// to connect (or, on a display, stay open for ever).
TEST(Startup, HelpAndVersionAnswerOnTheTerminalWithoutAWindow) {
  struct Case {
    QStringList arguments;
    const char* language;  // LANGUAGE, with no language chosen in the window before
    QString firstLine;
    const char* alsoSays;
  };
  const QString version = QStringLiteral("numchart " NUMCHART_VERSION);
  const Case cases[] = {
      {{QStringLiteral("--help")},
       "sk",
       QStringLiteral("Pouzitie: numchart [--help | --version | Qt-ove volby]"),
       "-v, --version"},
      {{QStringLiteral("-h")},
       "sk",
       QStringLiteral("Pouzitie: numchart [--help | --version | Qt-ove volby]"),
       "Vypise verziu programu a skonci."},
      {{QStringLiteral("--help")},
       "en",
       QStringLiteral("Usage: numchart [--help | --version | Qt's options]"),
       "Show the version and exit."},
      // Qt's own options around it are no reason to open the window.
      {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")},
       "sk",
       QStringLiteral("Pouzitie: numchart [--help | --version | Qt-ove volby]"),
       "-h, --help"},
      {{QStringLiteral("--version")}, "sk", version, ""},
      {{QStringLiteral("-v")}, "en", version, ""},
  };
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " " + c.language);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(NUMCHART_PROGRAM), c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(out.section(u'\n', 0, 0), c.firstLine) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.alsoSays))) << out.toStdString();
    EXPECT_TRUE(out.endsWith(u'\n'));
  }
}

}  // namespace
}  // namespace numchart
