// numchart-render run as a separate process, as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "tests/chart/render_process.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace {

using numchart::testing::Finish;
using numchart::testing::InSlovak;
using numchart::testing::Outcome;

using numchart::kBadDayMessage;
using numchart::kBadMonthMessage;
using numchart::kBadPeriodMonthMessage;
using numchart::kEmptyNameMessage;
using numchart::NotAnIntegerMessage;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class RenderCli : public ::testing::Test {
 protected:
  RenderCli() {
    env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    // The C library would translate its reasons (strerror) into the first
    // language of LANGUAGE it has, whatever LC_ALL says.
    env_.remove(QStringLiteral("LANGUAGE"));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
  }

  Outcome Render(const QStringList& arguments) {
    return Run(QStringLiteral(NUMCHART_RENDER), InSlovak(arguments));
  }

  // Runs the program from a shell that first runs `setup` (redirections, a
  // ulimit), as a user's script would.
  Outcome RenderFromShell(const QString& setup, const QStringList& arguments) {
    const QString script = setup + QStringLiteral("; exec \"$0\" \"$@\"");
    return Run(QStringLiteral("/bin/sh"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral(NUMCHART_RENDER)} +
                   InSlovak(arguments));
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir_;
  QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();

 private:
  Outcome Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(env_);
    process.start(program, arguments);
    return Finish(process);
  }
};

const QStringList kJanNovak = {"--birth", "15.8.1985", "--period", "3.2024",
                               "--name",  "Jan Novak", "--time",   "14:05:09"};

TEST_F(RenderCli, PrintsTheDisplayListOfAValidRun) {
  const Outcome run = Render(kJanNovak + QStringList{"--texts"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, StartsWith("text 31 7 #000000 JAN NOVAK\n"
                                  "text 185 23 #000000 15.8.1985\n"
                                  "text 200 40 #000000 3.2024\n"
                                  "text 400 23 #ff0000 14:05:09\n"
                                  "text 238 77 #000000 1(10)\n"));
  EXPECT_THAT(run.out, HasSubstr("\nrect 623 230 623 340 #ffffff #ffffff\n"
                                 "rect 316 235 318 335 #000000 #000000\n"));
}

TEST_F(RenderCli, FieldTextsAsTyped) {
  // Leading zeros, whole-year mode (99 starts at month 1), an empty period
  // year.
  const Outcome run = Render({"--birth", "05.03.1970", "--period", "99.", "--name", "eva", "--time",
                              "09:05:03", "--texts"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("month 1\n"
                                  "text 31 7 #000000 EVA #\n"
                                  "text 185 23 #000000 5.3.1970\n"
                                  "text 200 40 #000000 1.0\n"
                                  "text 400 23 #ff0000 09:05:03\n"));
}

TEST_F(RenderCli, WritesPngOrJpeg) {
  const QStringList valid = {"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan Novak"};
  ASSERT_EQ(Render(valid + QStringList{"-o", Path("chart.png")}).status, 0);
  const QImage png(Path("chart.png"), "PNG");
  EXPECT_EQ(png.size(), QSize(640, 480));

  ASSERT_EQ(Render(valid + QStringList{"-o", Path("chart.jpg")}).status, 0);
  QFile jpeg(Path("chart.jpg"));
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(jpeg.read(3) == QByteArray("\xFF\xD8\xFF", 3));
  EXPECT_EQ(QImage(Path("chart.jpg"), "JPEG").size(), QSize(640, 480));
}

struct RefusedCase {
  const char* label;
  QStringList arguments;
  std::string messages;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.arguments.join(QLatin1Char(' ')).toStdString();
}

class RenderRefuses : public RenderCli, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RenderRefuses, PrintsTheMessagesAndWritesNothing) {
  const Outcome run =
      Render(QStringList{"--texts", "-o", Path("chart.png")} + GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr(GetParam().messages));
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(QFile::exists(Path("chart.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RenderRefuses,
    ::testing::Values(
        RefusedCase{"BadMonth",
                    {"--birth", "15.13.1985", "--period", "3.2024", "--name", "Jan Novak"},
                    std::string(kBadMonthMessage) + "\n"},
        RefusedCase{"AllZero",
                    {"--birth", "0.0.0", "--period", "0.0", "--name", "Jan Novak"},
                    std::string(kBadMonthMessage) + "\n" + kBadDayMessage + "\n" +
                        kBadPeriodMonthMessage + "\n"},
        RefusedCase{"EmptyPeriodMonth",
                    {"--birth", "15.8.1985", "--period", ".2024", "--name", "Jan Novak"},
                    NotAnIntegerMessage("") + "\n"},
        RefusedCase{"EmptyName",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", ""},
                    std::string(kEmptyNameMessage) + "\n"},
        // Bad usage: the usage line follows the complaint.
        RefusedCase{"MissingName",
                    {"--birth", "15.8.1985", "--period", "3.2024"},
                    "Usage: numchart-render"},
        RefusedCase{"DayTooLong",
                    {"--birth", "015.8.1985", "--period", "3.2024", "--name", "X"},
                    "Usage: numchart-render"},
        RefusedCase{"TwoBirthParts",
                    {"--birth", "15.8", "--period", "3.2024", "--name", "X"},
                    "Usage: numchart-render"},
        RefusedCase{"NotDigits",
                    {"--birth", "15.8.1985", "--period", "-3.2024", "--name", "X"},
                    "Usage: numchart-render"},
        RefusedCase{
            "BadTime",
            {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--time", "25:00:00"},
            "Usage: numchart-render"},
        RefusedCase{"UnknownOption",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--colour"},
                    "Usage: numchart-render"},
        RefusedCase{
            "QtOption",
            {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "-platform", "xcb"},
            "Usage: numchart-render"},
        RefusedCase{"StrayArgument",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan", "Novak"},
                    "numchart-render: unknown argument Novak\nUsage: numchart-render"},
        RefusedCase{
            "GivenTwice",
            {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--birth", "1.1.1990"},
            "numchart-render: --birth given twice\nUsage: numchart-render"},
        RefusedCase{"MissingValue",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--time"},
                    "Usage: numchart-render"},
        RefusedCase{"ProgressWithoutBatch",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--progress"},
                    "numchart-render: --progress is for --batch\nUsage: numchart-render"}),
    [](const auto& info) { return std::string(info.param.label); });

// A good run says nothing on standard error whatever the environment: cron and
// containers have no runtime directory, a desktop session may name a platform
// that needs a display.
struct EnvironmentCase {
  const char* label;
  std::vector<std::pair<const char*, const char*>> set;
  std::vector<const char*> unset;
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) {
  *out << c.label;
}

class RenderIsQuiet : public RenderCli, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(RenderIsQuiet, PrintsNothingOnStandardError) {
  // The program's own temporary files go here, so the test sees what is left.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("tmp")));
  env_.insert(QStringLiteral("TMPDIR"), Path("tmp"));
  for (const auto& [name, value] : GetParam().set) {
    env_.insert(QString::fromLatin1(name), QString::fromLatin1(value));
  }
  for (const char* name : GetParam().unset) env_.remove(QString::fromLatin1(name));

  const Outcome run = Render(kJanNovak + QStringList{"--texts", "-o", Path("chart.png")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, StartsWith("text 31 7 #000000 JAN NOVAK\n"));
  EXPECT_EQ(QImage(Path("chart.png"), "PNG").size(), QSize(640, 480));
  EXPECT_THAT(QDir(Path("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Environments, RenderIsQuiet,
    ::testing::Values(EnvironmentCase{"RuntimeDirSet", {}, {}},
                      EnvironmentCase{"NoRuntimeDir", {}, {"XDG_RUNTIME_DIR"}},
                      EnvironmentCase{"EmptyRuntimeDir", {{"XDG_RUNTIME_DIR", ""}}, {}},
                      EnvironmentCase{"Cron",
                                      {{"PATH", "/usr/bin:/bin"}},
                                      {"XDG_RUNTIME_DIR", "LC_ALL", "LANG", "DISPLAY",
                                       "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}},
                      EnvironmentCase{"DesktopPlatformWithoutDisplay",
                                      {{"QT_QPA_PLATFORM", "xcb"}},
                                      {"DISPLAY", "WAYLAND_DISPLAY"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Standard output that cannot take what is printed fails the run, with the
// system's reason: a full disk and a descriptor the program was started
// without (which Qt would otherwise reuse for one of its own files).
struct UnwritableCase {
  const char* label;
  const char* redirect;
  QStringList arguments;
  std::string reason;  // in the C locale
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
  *out << c.redirect << ' ' << c.arguments.join(QLatin1Char(' ')).toStdString();
}

class RenderUnwritable : public RenderCli, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(RenderUnwritable, ExitsOneWithTheReason) {
  env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  const Outcome run =
      RenderFromShell(QString::fromLatin1(GetParam().redirect), GetParam().arguments);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "numchart-render: cannot write to standard output: " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, RenderUnwritable,
    ::testing::Values(
        UnwritableCase{"TextsToFullDisk", "exec >/dev/full", kJanNovak + QStringList{"--texts"},
                       "No space left on device"},
        UnwritableCase{"TextsToClosedStdout", "exec >&-", kJanNovak + QStringList{"--texts"},
                       "Bad file descriptor"},
        UnwritableCase{"HelpToFullDisk", "exec >/dev/full", {"--help"}, "No space left on device"},
        UnwritableCase{"VersionToClosedStdout", "exec >&-", {"--version"}, "Bad file descriptor"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RenderCli, HelpDescribesEveryOptionWithAnExample) {
  const Outcome run = Render({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, StartsWith("Usage: numchart-render --birth D.M.Y"));

  // Each option's entry runs from its line to the next option's line.
  const QString help = QString::fromStdString(run.out);
  for (const char* option : {"--birth <D.M.Y>", "--period <M.Y>", "--name <TEXT>",
                             "--time <HH:MM:SS>", "--texts", "-o <FILE>", "--page <a4|letter>"}) {
    SCOPED_TRACE(option);
    const qsizetype start = help.indexOf(QStringLiteral("\n  ") + QString::fromLatin1(option));
    ASSERT_GE(start, 0);
    const qsizetype next = help.indexOf(QStringLiteral("\n  -"), start + 1);
    const QString entry = help.mid(start, next < 0 ? -1 : next - start);
    EXPECT_TRUE(entry.contains(QStringLiteral("Example: "))) << entry.toStdString();
  }
  EXPECT_THAT(run.out, HasSubstr("-h, --help"));
  EXPECT_THAT(run.out, HasSubstr("-v, --version"));
  EXPECT_THAT(run.out, HasSubstr("\nExit status:\n  0  "));
  EXPECT_THAT(run.out, HasSubstr("\n  1  standard output or the file could not be written"));
  EXPECT_THAT(run.out, HasSubstr("\n  2  bad usage"));
}

TEST_F(RenderCli, VersionPrintsTheProjectVersion) {
  for (const char* option : {"--version", "-v"}) {
    const Outcome run = Render({option});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "numchart-render " NUMCHART_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(RenderCli, OutOfMemoryEndsWithAMessageAndStatusOne) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit";
  const QStringList arguments = kJanNovak + QStringList{"--texts"};
  const Outcome full = Render(arguments);
  ASSERT_EQ(full.status, 0) << full.err;

  // fontconfig that runs out of memory while loading its caches scans the font
  // folders again, finds nothing and writes the empty result as the cache of
  // each folder: as root, into the machine's own cache, which leaves every
  // later program without fonts. The runs here keep their caches in the test's
  // folder.
  QFile fontConfig(Path("fonts.conf"));
  ASSERT_TRUE(fontConfig.open(QIODevice::WriteOnly));
  fontConfig.write(
      QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                     "\"fonts.dtd\">\n<fontconfig>\n  <cachedir>%1</cachedir>\n"
                     "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                     "</fontconfig>\n")
          .arg(Path("fontcache"))
          .toUtf8());
  fontConfig.close();
  env_.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig.fileName());

  const auto limited = [&](int kib, const QStringList& args) {
    return RenderFromShell(QStringLiteral("ulimit -v %1").arg(kib), args);
  };
  // Below this much address space the program does not even reach its main
  // (the loader and the libraries' own start-up fail), which no program can
  // report on: found as the least that lets a bad birth date be refused, which
  // happens before Qt's GUI starts. Every run with more must end in a chart or a
  // clear failure.
  QStringList refused = arguments;
  refused[1] = QStringLiteral("1x.8.1985");
  int low = 4 * 1024;
  int high = 1024 * 1024;
  ASSERT_EQ(limited(high, refused).status, 2);
  while (high - low > 64) {
    const int middle = (low + high) / 2;
    (limited(middle, refused).status == 2 ? high : low) = middle;
  }

  int outOfMemory = 0;
  bool succeeded = false;
  for (int kib = high + 128; kib < high + 64 * 1024 && !succeeded; kib += 128) {
    SCOPED_TRACE(kib);
    const Outcome run = limited(kib, arguments);
    // Two libraries dereference a null pointer when an allocation fails:
    // fontconfig reading its configuration (FcRuleDestroy) and Qt's font
    // database, built without exceptions (QtFontFamily::foundry). No program
    // can turn those into a message; an abort, though, is always this
    // program's fault (an exception not caught, a fatal Qt error not handled).
    if (run.signal == SIGSEGV) continue;
    ASSERT_TRUE(run.status == 0 || run.status == 1)
        << "status " << run.status << ", signal " << run.signal << "\n"
        << run.err;
    if (run.status == 0) {
      // Never a half-made chart: the whole display list, and no painter that
      // failed to start.
      EXPECT_EQ(run.out, full.out);
      EXPECT_EQ(run.err, "");
      succeeded = true;
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_THAT(run.err, ::testing::ContainsRegex("(^|\n)numchart-render: [^\n]+\n$"));
      if (run.err.find("numchart-render: out of memory\n") != std::string::npos) ++outOfMemory;
    }
  }
  EXPECT_TRUE(succeeded);
  EXPECT_GT(outOfMemory, 0);
}

}  // namespace
