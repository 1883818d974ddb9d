// numchart-render with a whole year or a PDF, run as a separate process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "chart/year_charts.h"
#include "output/chart_file.h"
#include "output/messages.h"
#include "output/year_files.h"
#include "render/batch_messages.h"
#include "render/year_messages.h"
#include "tests/chart/render_process.h"
#include "tests/output/cups_fixture.h"
#include "tests/support/result_checks.h"
#include "worksheet/calculate.h"

namespace numchart {
namespace {

using numchart::testing::Finish;
using numchart::testing::Outcome;

// The period's month 99 asks for all twelve months of the year. Two tests edit copies of this
// list: one looks up "--time" and drops the element after it, the other looks up the value
// 14:05:09 itself. The flag must therefore stay directly before its value, and a changed time must
// be changed there too.
const QStringList kJanNovakYear = {"--birth", "15.8.1985", "--period", "99.2024",
                                   "--name",  "Jan Novak", "--time",   "14:05:09"};

// Runs the program as a separate process against a fresh temporary folder, and gives the tests the
// in-process charts to compare its output with.
class RenderYear : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs without a usable
  // folder. Only the copy in env_ is changed, not the test process's own environment. Anything the
  // program leaves in its runtime folder lands in dir_, where Entries() shows it.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
  }

  // Sets no working directory, so callers pass absolute names made with Path(). Tests in which a
  // relative name could be written start their own QProcess inside dir_ instead.
  Outcome Render(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(env_);
    process.start(QStringLiteral(NUMCHART_RENDER), testing::InSlovak(arguments));
    return Finish(process);
  }

  [[nodiscard]] QString Path(const QString& name) const { return dir_.filePath(name); }
  // Hidden entries are included because the program's temporary files start with a dot; without
  // that flag a leftover would go unnoticed.
  [[nodiscard]] QStringList Entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // A file that cannot be opened reads as empty, just like an empty one. Two missing files would
  // compare equal, so a comparison of two reads needs a check that one of them has content.
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The year the window would chart for Jan Novak at the same time.
  static std::vector<QImage> JanNovakYear() {
    const auto prepared = PrepareCalculation({.BirthDay = "15",
                                              .BirthMonth = "8",
                                              .BirthYear = "1985",
                                              .PeriodMonth = "99",
                                              .PeriodYear = "2024",
                                              .Name = "Jan Novak"});
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(prepared.Ok());
    const YearCharts year = BuildYearCharts(prepared.Value().fields, {.time = QTime(14, 5, 9)});
    EXPECT_TRUE(year.Ok());
    std::vector<QImage> charts;
    // If the charts could not be built the vector stays empty, which the callers' check for twelve
    // charts turns into a failure.
    if (year) {
      for (const MonthChart& month : year.Value()) charts.push_back(month.chart);
    }
    return charts;
  }

  QTemporaryDir dir_;
  // setProcessEnvironment replaces the child's whole environment, so this starts from a full copy
  // of the current one and SetUp adds to it.
  QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(RenderYear, PdfHasOnePagePerMonthLikeTheYearsPdf) {
  const Outcome year = Render(kJanNovakYear + QStringList{"-o", Path(QStringLiteral("year.pdf"))});
  ASSERT_EQ(year.status, 0) << year.err;
  EXPECT_EQ(year.err, "");
  const testing::PdfFacts facts =
      testing::ReadPdfFacts(Path(QStringLiteral("year.pdf")).toStdString());
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 12);
  // A4 is 210 by 297 mm: 210 / 25.4 * 72 = 595.28 points and 297 / 25.4 * 72 = 841.89.
  EXPECT_NEAR(facts.pageSizePoints.width(), 595.28, 0.5);
  EXPECT_NEAR(facts.pageSizePoints.height(), 841.89, 0.5);

  // The same pages as the window's year PDF at the same time.
  const QString expected = Path(QStringLiteral("expected.pdf"));
  // The expected file is made in this process from the same charts, so a difference points to the
  // program's own path from options to PDF.
  ASSERT_EQ(ErrorOf(SaveChartsPdf(JanNovakYear(), UserFilePath(expected), PaperSize::A4)),
            std::nullopt);
  // The first page, one from the middle and the last are compared as rendered pictures, which
  // ignores differences in the PDF files' bytes that do not show on the page.
  for (const int page : {1, 8, 12}) {
    SCOPED_TRACE(page);
    const QImage rendered =
        testing::RenderPdfPage(Path(QStringLiteral("year.pdf")).toStdString(), page, 72);
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(rendered, testing::RenderPdfPage(expected.toStdString(), page, 72));
  }

  // A single month is one page, on Letter when asked.
  const Outcome month = Render({"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan Novak",
                                "-o", Path(QStringLiteral("month.PDF")), "--page", "letter"});
  ASSERT_EQ(month.status, 0) << month.err;
  // The name ends in upper-case .PDF, so this also checks that the extension's case does not
  // matter.
  const testing::PdfFacts single =
      testing::ReadPdfFacts(Path(QStringLiteral("month.PDF")).toStdString());
  ASSERT_TRUE(single.ok) << single.raw;
  EXPECT_EQ(single.pages, 1);
  // Letter is 8.5 by 11 inches: 8.5 * 72 = 612 and 11 * 72 = 792 points.
  EXPECT_NEAR(single.pageSizePoints.width(), 612, 0.5);
  EXPECT_NEAR(single.pageSizePoints.height(), 792, 0.5);
}

TEST_F(RenderYear, PicturesAreNumberedAndEqualTheWindowsJpegs) {
  const Outcome run = Render(kJanNovakYear + QStringList{"-o", Path(QStringLiteral("rok.jpg"))});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<QImage> charts = JanNovakYear();
  ASSERT_EQ(charts.size(), 12u);
  // Both sets use the base name rok, so the second goes into a folder of its own; otherwise it
  // would overwrite the files it is to be compared with.
  const QString window = Path(QStringLiteral("window/rok"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("window")));
  ASSERT_EQ(ErrorOf(SaveYearJpegs(charts, window)), std::nullopt);
  const QStringList rendered = NumberedFileNames(Path(QStringLiteral("rok.jpg")));
  const QStringList saved = NumberedFileNames(window);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    const QByteArray bytes = ReadAll(rendered.at(i));
    // Without this, two unreadable files would pass the comparison below as two empty arrays.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes, ReadAll(saved.at(i)));
  }

  ASSERT_EQ(Render(kJanNovakYear + QStringList{"-o", Path(QStringLiteral("rok.png"))}).status, 0);
  const QImage june(Path(QStringLiteral("rok-06.png")), "PNG");
  // PNG is lossless, so the pixels must match exactly once both pictures have one format. The
  // charts count from 0, so June is index 5.
  EXPECT_EQ(june.convertToFormat(QImage::Format_RGB32), charts[5]);
}

TEST_F(RenderYear, TextsOfAYearAreTheTwelveMonthsInOrder) {
  const Outcome year = Render(kJanNovakYear + QStringList{"--texts"});
  ASSERT_EQ(year.status, 0) << year.err;
  std::string expected;
  // Each month is a run of its own with the same time. The year's text must equal those twelve
  // outputs joined, each under a line such as "month 3".
  for (int month = 1; month <= 12; ++month) {
    const Outcome single =
        Render({"--birth", "15.8.1985", "--period", QStringLiteral("%1.2024").arg(month), "--name",
                "Jan Novak", "--time", "14:05:09", "--texts"});
    ASSERT_EQ(single.status, 0) << single.err;
    expected += "month " + std::to_string(month) + "\n" + single.out;
  }
  EXPECT_EQ(year.out, expected);
}

// With --time every byte is fixed, the PDF's too; without it the PDF names
// when it was made.
TEST_F(RenderYear, PdfAtATimeGivenIsTheSameFileEveryRun) {
  // The list ends in -o so that each run only has to append its own file name.
  const QStringList atTime = kJanNovakYear + QStringList{"--page", "letter", "-o"};
  ASSERT_EQ(Render(atTime + QStringList{Path(QStringLiteral("a.pdf"))}).status, 0);
  // Waiting more than a second makes the two runs fall into different seconds, so a clock time
  // stored to the second would make the files differ.
  QThread::msleep(1100);
  ASSERT_EQ(Render(atTime + QStringList{Path(QStringLiteral("b.pdf"))}).status, 0);
  const QByteArray first = ReadAll(Path(QStringLiteral("a.pdf")));
  // Shows that the first file was really written, so the comparison below cannot succeed on two
  // empty reads.
  ASSERT_TRUE(first.startsWith("%PDF-"));
  EXPECT_EQ(ReadAll(Path(QStringLiteral("b.pdf"))), first);
  EXPECT_FALSE(first.contains("/CreationDate"));

  QStringList now = kJanNovakYear;
  // The value goes first, while its flag still marks the place: "--time" is at index 6, so index 7
  // is removed. With the flag removed first, indexOf would return -1 and the birth flag at index 0
  // would go instead.
  now.removeAt(now.indexOf(QStringLiteral("--time")) + 1);
  now.removeAll(QStringLiteral("--time"));
  ASSERT_EQ(Render(now + QStringList{"-o", Path(QStringLiteral("now.pdf"))}).status, 0);
  EXPECT_TRUE(ReadAll(Path(QStringLiteral("now.pdf"))).contains("/CreationDate (D:"));
}

// The text DIR in an argument stands for the test's folder, and problem is the message expected
// after the program's name.
struct RefusedCase {
  const char* label;
  QStringList arguments;
  const char* problem;
};

// The test framework finds this overload by the argument's type and prints the label in its
// messages instead of the object's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.label;
}

class RenderYearRefuses : public RenderYear, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RenderYearRefuses, SaysWhyAndWritesNothing) {
  QStringList arguments = GetParam().arguments;
  // The cases are built before any fixture exists, so the folder's path can only be filled in
  // here, on a copy of the parameter.
  arguments.replaceInStrings(QStringLiteral("DIR"), dir_.path());
  const Outcome run = Render(arguments);
  // Refused options end with status 2, while the tests of names that cannot be written expect 1.
  EXPECT_EQ(run.status, 2);
  // Only the first line of the error output is compared, so further lines may follow the problem.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            std::string("numchart-render: ") + GetParam().problem);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Entries(), QStringList());
}

// The labels become part of the test names, so they may hold only letters, digits and underscores,
// and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Options, RenderYearRefuses,
    ::testing::Values(
        RefusedCase{"PageA5", kJanNovakYear + QStringList{"-o", "DIR/y.pdf", "--page", "a5"},
                    render::kPageValueProblem},
        RefusedCase{"PageForJpeg", kJanNovakYear + QStringList{"-o", "DIR/y.jpg", "--page", "a4"},
                    render::kPageNotPdfProblem},
        RefusedCase{"PageForAMonthWithoutOutput",
                    {"--birth", "1.1.1990", "--period", "3.2024", "--name", "x", "--page", "a4"},
                    render::kPageNotPdfProblem},
        RefusedCase{"YearToStandardOutput", kJanNovakYear + QStringList{"-o", "-"},
                    render::kYearToStdoutProblem}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RenderYear, EmptyOutputNameIsRefusedAsForOneChart) {
  for (const char* period : {"99.2024", "3.2024"}) {
    SCOPED_TRACE(period);
    QProcess process;
    process.setProcessEnvironment(env_);
    // A file written under a relative name would land in this folder and show up in Entries().
    process.setWorkingDirectory(dir_.path());
    process.start(
        QStringLiteral(NUMCHART_RENDER),
        testing::InSlovak({"--birth", "15.8.1985", "--period", period, "--name", "x", "-o", ""}));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    // The whole error output is compared here, so the message must be its one and only line.
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              std::string("numchart-render: ") + kEmptyFileNameMessage + "\n");
    EXPECT_EQ(Entries(), QStringList());
  }
}

TEST_F(RenderYear, NumberedNamesKeepEveryByteOfANameThatIsNotUtf8) {
  // The bytes e9 and, below, f4 do not form valid UTF-8 where they stand. Names are kept as
  // std::string and passed to the POSIX calls, because a trip through QString would not keep such
  // bytes.
  const std::string folder = QFile::encodeName(dir_.path()).toStdString() + "/lat\xe9";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  std::string output;
  const int status =
      testing::RunProgram({NUMCHART_RENDER, "--lang", "sk", "--birth", "15.8.1985", "--period",
                           "99.2024", "--name", "x", "-o", folder + "/r\xf4k.png"},
                          output);
  EXPECT_EQ(status, 0) << output;
  for (int month = 1; month <= 12; ++month) {
    char number[8];
    // Months have two digits: March becomes "03", which gives a name ending in "k-03.png".
    std::snprintf(number, sizeof(number), "%02d", month);
    const std::string file = folder + "/r\xf4k-" + number + ".png";
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << month;
    ::unlink(file.c_str());  // QTemporaryDir cannot remove such a name either
  }
  // rmdir succeeds only on an empty folder, so this also proves that the run left nothing besides
  // the twelve files just removed.
  EXPECT_EQ(::rmdir(folder.c_str()), 0);
}

TEST_F(RenderYear, FailedSetLeavesTheOldYearAsItWas) {
  // May cannot be written: a folder holds its name.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("rok-05.jpg")));
  {
    // The inner block closes the file, so its text is on disk before the program starts.
    QFile february(Path(QStringLiteral("rok-02.jpg")));
    ASSERT_TRUE(february.open(QIODevice::WriteOnly));
    ASSERT_EQ(february.write("an older February"), 17);
  }
  const Outcome run = Render(kJanNovakYear + QStringList{"-o", Path(QStringLiteral("rok"))});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "numchart-render: Cannot create file " +
                         Path(QStringLiteral("rok-05.jpg")).toStdString() + "\n");
  // January to April could have been written, yet none of them may appear: the set is replaced as
  // a whole or not at all.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("rok-02.jpg"), QStringLiteral("rok-05.jpg")}));
  EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-02.jpg"))), "an older February");
}

TEST_F(RenderYear, NameOfAFolderIsRefusedAsForOneChart) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  // The last name, "sub/..", leads back to the test's folder itself, so both that folder and sub
  // are checked for new entries.
  for (const QString& output : {Path(QStringLiteral("sub/")), Path(QStringLiteral("sub/.")),
                                Path(QStringLiteral("sub/.."))}) {
    for (const char* period : {"99.2024", "3.2024"}) {
      SCOPED_TRACE(output.toStdString() + " " + period);
      const Outcome run =
          Render({"--birth", "15.8.1985", "--period", period, "--name", "Jan Novak", "-o", output});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "numchart-render: Cannot create file " + output.toStdString() + "\n");
      EXPECT_EQ(Entries(), QStringList{QStringLiteral("sub")});
      EXPECT_EQ(QDir(Path(QStringLiteral("sub")))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList());
    }
  }
}

// A run that replaces an existing year, with the stem from which NumberedFileNames gives the names
// of its twelve files.
struct FullDiskCase {
  const char* label;
  QStringList arguments;  // DIR stands for the test's folder
  QString stem;           // of the year's files
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
  *os << c.label;
}

class RenderYearFullDisk : public RenderYear, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(RenderYearFullDisk, KeepsTheOldYearWholeAndSaysWhichFile) {
  const FullDiskCase& c = GetParam();
  // The first month that is larger than every month before it: a disk that
  // takes those before it fails there.
  std::vector<qsizetype> sizes;
  for (const QImage& chart : JanNovakYear()) {
    const auto bytes = EncodeChart(chart, ChartFormat::Jpeg);
    ASSERT_TRUE(bytes.Ok());
    sizes.push_back(bytes.Value().size());
  }
  ASSERT_EQ(sizes.size(), 12u);
  // January has no month before it, so the search starts at index 1. With sizes 50, 48, 53, index
  // 1 is skipped because 48 <= 50 and the search stops at index 2 because 53 > 50. The limit below
  // is then 50, which the first two files fit and the third exceeds.
  std::size_t failing = 1;
  while (failing < sizes.size() &&
         sizes[failing] <= *std::max_element(sizes.begin(), sizes.begin() + failing)) {
    ++failing;
  }
  ASSERT_LT(failing, sizes.size()) << "January is the largest month: no month fails after it";
  const auto limit = static_cast<rlim_t>(*std::max_element(sizes.begin(), sizes.begin() + failing));

  const QStringList names = NumberedFileNames(Path(c.stem));
  for (int i = 0; i < 12; ++i) {
    QSaveFile old(names.at(i));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArrayLiteral("older month ") + QByteArray::number(i + 1));
    ASSERT_TRUE(old.commit());
  }
  // The list is written for both cases and before the folder is recorded, so it belongs to the
  // entries that must be unchanged afterwards.
  QSaveFile list(Path(QStringLiteral("list.csv")));  // for the batch
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("meno;datum narodenia\nJan Novak;15.8.1985\n");
  ASSERT_TRUE(list.commit());
  const QStringList before = Entries();

  QStringList arguments = c.arguments;
  arguments.replaceInStrings(QStringLiteral("DIR"), dir_.path());
  QProcess process;
  process.setProcessEnvironment(env_);
  process.setWorkingDirectory(dir_.path());
  // The program itself must turn the limit's SIGXFSZ into a reported error.
  process.setChildProcessModifier([limit] {
    // This runs in the child between fork and exec, so the limit binds the program and not the
    // test process. Only calls that are allowed at that point may be made here.
    rlimit fsize{};
    ::getrlimit(RLIMIT_FSIZE, &fsize);
    // Only the soft limit is lowered; the hard limit goes back as getrlimit reported it.
    fsize.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &fsize);
  });
  process.start(QStringLiteral(NUMCHART_RENDER), testing::InSlovak(arguments));
  const Outcome run = Finish(process);

  // The default action of SIGXFSZ would end the process, and that would show here as a signal
  // number.
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  // failing counts from 0, as names does, so it picks the very file that exceeds the limit; EFBIG
  // is the error of a write past that limit.
  const std::string line =
      "numchart-render: " + QString::fromLatin1(kCannotWriteMessage)
                                .arg(names.at(static_cast<int>(failing)), qt_error_string(EFBIG))
                                .toStdString();
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), line) << run.err;
  EXPECT_EQ(Entries(), before);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ReadAll(names.at(i)), QByteArrayLiteral("older month ") + QByteArray::number(i + 1))
        << names.at(i).toStdString();
  }
}

// Both cases chart the same person, year and time as JanNovakYear(), so the sizes measured there
// hold for both. In the batch the files are named after the person in the list, in capitals.
INSTANTIATE_TEST_SUITE_P(
    Runs, RenderYearFullDisk,
    ::testing::Values(FullDiskCase{"Output", kJanNovakYear + QStringList{"-o", "DIR/x.jpg"},
                                   "x.jpg"},
                      FullDiskCase{"Batch",
                                   {"--batch", "DIR/list.csv", "--period", "99.2024", "--format",
                                    "jpg", "-o", "DIR/", "--time", "14:05:09"},
                                   "JAN NOVAK"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace numchart

namespace numchart {
namespace {

// A run of -o NAME.jpg for a year or -o NAME.pdf ended by a signal at any
// point, over the files of an older run at another time: the twelve months
// (or the PDF) are all the older ones or all new, no temporary file is left,
// and the run ends by the signal. A SIGKILL's leftovers go at the next run
// into the folder.
class RenderYearSignal : public RenderYear, public ::testing::WithParamInterface<const char*> {};

TEST_P(RenderYearSignal, LeavesTheOldFilesOrTheNewOnesAndNoTemporaryFile) {
  const QString output = Path(QString::fromLatin1(GetParam()));
  const bool pdf = output.endsWith(QLatin1String(".pdf"));
  QStringList names;
  if (pdf) {
    names << output;
  } else {
    for (const QString& name : NumberedFileNames(output)) names << name;
  }
  // Reads the files anew at each call; a missing file counts as empty and so differs from the
  // older run's.
  const auto read = [&] {
    std::vector<QByteArray> files;
    for (const QString& name : names) files.push_back(ReadAll(name));
    return files;
  };
  const Outcome older = Render(kJanNovakYear + QStringList{"-o", output});
  ASSERT_EQ(older.status, 0) << older.err;
  const std::vector<QByteArray> before = read();
  QStringList newerRun = kJanNovakYear;
  // Another time makes the newer files' bytes differ from the older ones, which is how the two
  // sets are told apart.
  newerRun[newerRun.indexOf(QStringLiteral("14:05:09"))] = QStringLiteral("23:59:58");
  newerRun << QStringLiteral("-o") << output;

  // The newer run's files, learnt from the first run that finishes or first changes the files. The
  // time is fixed, so every later newer set must have the same bytes.
  std::vector<QByteArray> after;
  int ended = 0;
  // Each signal gets 52 runs: 41 with delays from 0 to 80 ms in steps of 2, and 11 from 100 to 300
  // ms in steps of 20.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A year is written some 30 to 60 ms into a run here: finely there,
    // coarsely after, for a slower machine.
    for (int delayMs = 0; delayMs <= 300; delayMs += delayMs < 80 ? 2 : 20) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(delayMs) +
                   " ms");
      QProcess process;
      process.setProcessEnvironment(env_);
      process.start(QStringLiteral(NUMCHART_RENDER), testing::InSlovak(newerRun));
      // The process number is valid only once the program has started; with 0, kill would signal
      // the test's own process group.
      ASSERT_TRUE(process.waitForStarted());
      QThread::msleep(static_cast<unsigned long>(delayMs));
      ::kill(static_cast<pid_t>(process.processId()), signal);
      const Outcome run = Finish(process);
      // Status 0 means that the run finished before the signal could end it, so its files are a
      // complete newer set.
      if (run.status == 0) {
        if (after.empty()) after = read();
      } else {
        EXPECT_EQ(run.signal, signal) << run.status << run.err;
        ++ended;
      }
      // A temporary file left behind, hidden or not, would raise the count above that of the
      // output files.
      EXPECT_EQ(Entries().size(), names.size()) << Entries().join(u' ').toStdString();
      const std::vector<QByteArray> now = read();
      // Files equal to the older ones are a valid result of an early signal. Any other state must
      // be the full newer set, so a mixture of the two fails.
      if (now != before) {
        if (after.empty()) after = now;
        EXPECT_TRUE(now == after) << "the files are neither the older run's nor the newer's";
      }
    }
  }
  // If every run finished first, the checks above would have shown nothing about interrupted runs.
  EXPECT_GT(ended, 0) << "no signal came before a run was done";
}

// The parameters contain a dot, which test names may not, so the names are chosen by index.
INSTANTIATE_TEST_SUITE_P(Outputs, RenderYearSignal, ::testing::Values("rok.jpg", "rok.pdf"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "Pictures" : "Pdf");
                         });

TEST_F(RenderYear, LeftoversOfAKilledRunGoAtTheNextRunIntoTheFolder) {
  const QString output = Path(QStringLiteral("rok.jpg"));
  // Both names look like temporary files, but only the first has the form that the program clears
  // away; the second must survive.
  for (const char* leftover : {".~numchart-abcd1234.rok-01.jpg", ".rok-02.jpg.abcd1234"}) {
    QFile file(Path(QLatin1String(leftover)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const Outcome run = Render(kJanNovakYear + QStringList{"-o", output});
  ASSERT_EQ(run.status, 0) << run.err;
  // Given a bare file name, this yields names without a folder, as Entries() does.
  QStringList expected = NumberedFileNames(QStringLiteral("rok.jpg"));
  expected << QStringLiteral(".rok-02.jpg.abcd1234");  // not of this program's pattern
  // The kept leftover was appended last, while Entries() is ordered by name.
  expected.sort();
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
}  // namespace numchart
