// numchart-render --batch run as a separate process, as a user runs it, on
// the real file system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/messages.h"
#include "output/chart_page.h"
#include "output/messages.h"
#include "render/batch.h"
#include "render/batch_messages.h"
#include "render/year_messages.h"
#include "tests/chart/render_process.h"
#include "tests/output/cups_fixture.h"
#include "worksheet/messages.h"

namespace {

using numchart::testing::Finish;
using numchart::testing::Outcome;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// The message with its %1, %2, %3 filled.
std::string Filled(const char* message, const QString& a1 = {}, const QString& a2 = {},
                   const QString& a3 = {}) {
  QString text = QString::fromLatin1(message);
  if (!a1.isNull()) text = text.arg(a1);
  if (!a2.isNull()) text = text.arg(a2);
  if (!a3.isNull()) text = text.arg(a3);
  return text.toStdString();
}

// "numchart-render: " and the message with its %1, %2, %3 filled.
std::string Line(const char* message, const QString& a1 = {}, const QString& a2 = {},
                 const QString& a3 = {}) {
  return "numchart-render: " + Filled(message, a1, a2, a3) + "\n";
}

// A skipped row's line.
std::string Skipped(int row, const std::string& reason) {
  return Line(numchart::kSkippedRowMessage, QStringLiteral("people.csv"), QString::number(row),
              QString::fromStdString(reason));
}

class RenderBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running, so no program is started without
    // its folder.
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("out")));
    // The child processes get the test's folder as runtime directory instead of depending on the
    // one of the session that runs the tests.
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
  }
  void TearDown() override {
    // Runs before dir_ is destroyed, because the temporary folder cannot be removed while a file
    // system is mounted inside it. MNT_DETACH takes the mount out of the tree even if something
    // still uses it.
    if (mounted_) ::umount2(mounted_->constData(), MNT_DETACH);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Out() const { return Path(QStringLiteral("out")); }

  // Opening for writing empties an earlier list, so a test can call this repeatedly. The file is
  // flushed and closed when the function returns, before a program is started on it.
  void WriteList(const QByteArray& bytes) {
    QFile file(Path(QStringLiteral("people.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // Runs in the test's folder, so that the list is named "people.csv".
  Outcome Run(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(env_);
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral(NUMCHART_RENDER), numchart::testing::InSlovak(arguments));
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    return Finish(process, 120000);
  }

  // Starts a batch of the list into out/ at a time of its own, without
  // waiting for it.
  std::unique_ptr<QProcess> StartBatch(const QString& period, const QString& time,
                                       const QString& list = QStringLiteral("people.csv"),
                                       const QStringList& more = {}) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env_);
    process->setWorkingDirectory(dir_.path());
    process->start(QStringLiteral(NUMCHART_RENDER),
                   numchart::testing::InSlovak(
                       QStringList{QStringLiteral("--batch"), list, QStringLiteral("--period"),
                                   period, QStringLiteral("-o"), QStringLiteral("out/"),
                                   QStringLiteral("--time"), time} +
                       more));
    EXPECT_TRUE(process->waitForStarted());
    return process;
  }

  // The time is fixed to the same value as in Single. It is drawn on the chart, so two runs at
  // different times would not give equal bytes. The extra options go last.
  Outcome Batch(const QString& period, const QStringList& more = {}) {
    return Run(QStringList{QStringLiteral("--batch"), QStringLiteral("people.csv"),
                           QStringLiteral("--period"), period, QStringLiteral("-o"),
                           QStringLiteral("out/"), QStringLiteral("--time"),
                           QStringLiteral("10:20:30")} +
               more);
  }

  // The chart numchart-render draws for one person, as a file's bytes.
  QByteArray Single(const char* birth, const char* period, const QByteArray& name,
                    const char* extension = ".jpg", const QStringList& more = {}) {
    const QString file = Path(QStringLiteral("single") + QLatin1String(extension));
    QProcess process;
    process.setProcessEnvironment(env_);
    process.start(
        QStringLiteral(NUMCHART_RENDER),
        numchart::testing::InSlovak(
            QStringList{QStringLiteral("--birth"), QLatin1String(birth), QStringLiteral("--period"),
                        QLatin1String(period), QStringLiteral("--name"), QString::fromUtf8(name),
                        QStringLiteral("--time"), QStringLiteral("10:20:30"), QStringLiteral("-o"),
                        file} +
            more));
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return Bytes(file);
  }

  // A file that cannot be opened gives empty bytes, so a missing chart shows up as a failed
  // comparison with the expected one.
  static QByteArray Bytes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  QByteArray OutBytes(const char* name) const {
    return Bytes(Out() + QLatin1Char('/') + QString::fromUtf8(name));
  }
  // Every entry of the output folder, hidden ones too.
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    // Hidden entries are included so that a leftover temporary file with a leading dot is seen.
    // Subfolders are not listed. Sorting by name gives the tests a fixed order to compare with.
    for (const QString& name :
         QDir(Out()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
      names.push_back(name.toStdString());
    }
    return names;
  }

  // Mounts a small tmpfs on the output folder: `options` as mount(8) takes
  // them. False when it cannot (not root).
  bool MountOnOut(unsigned long flags, const char* options) {
    const QByteArray folder = QFile::encodeName(Out());
    // Mounting needs root, so other users get false without an attempt. After a failed mount,
    // errno still holds the reason for the caller's skip message.
    if (::geteuid() != 0) return false;
    if (::mount("tmpfs", folder.constData(), "tmpfs", flags, options) != 0) return false;
    // Set only after the mount succeeded, because TearDown unmounts whatever is recorded here.
    mounted_ = folder;
    return true;
  }

  QTemporaryDir dir_;
  // A copy of the tests' own environment. Changes to it reach the programs started from the
  // fixture, not the test process.
  QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
  std::optional<QByteArray> mounted_;
};

// A list as a Slovak spreadsheet saves it: BOM, semicolons, CRLF, quotes.
const QByteArray kSlovakList =
    "\xEF\xBB\xBF"
    "Meno;Poznamka;Datum narodenia\r\n"
    "Jan Novak;;15.8.1985\r\n"
    "\"Novak; \"\"Janko\"\"\";\"two\r\nlines\";15. 8. 1985\r\n"
    "Eva;;5.13.1970\r\n"
    ";;\r\n"
    "Jan Novak;;1.1.1990\r\n"
    "Peter;;15-8-1985\r\n"
    "  ;;1.1.1990\r\n"
    "\xC5\xBD"
    "ofia \xC4\x8C"
    "ern\xC3\xA1;;3.3.1990\r\n"
    "a/b:c;;3.3.1990\r\n"
    "..con;;3.3.1990\r\n"
    "Mark;;40.1.1990\r\n";

// Row numbers count the header as row 1 and a quoted field with a line break as part of one row.
// That makes the row with month 13 number 4, the empty one 5 and the last one 12: six charts, four
// skipped rows, one empty row and the header.
TEST_F(RenderBatch, GoodRowsChartedBadRowsNamedAndSkipped) {
  WriteList(kSlovakList);
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, numchart::kBatchRowsSkipped);
  // The names show the rules for file names: letters become capitals without accents, characters
  // such as / : and the double quote become an underscore, leading dots go, and "con", a reserved
  // device name on Windows, gets an underscore. A repeated name gets a number.
  EXPECT_THAT(OutFiles(), ElementsAre("A_B_C.jpg", "CON_.jpg", "JAN NOVAK (2).jpg", "JAN NOVAK.jpg",
                                      "NOVAK; _JANKO_.jpg", "ZOFIA CERNA.jpg"));
  EXPECT_THAT(run.err, HasSubstr(Skipped(4, numchart::kBadMonthMessage)));
  EXPECT_THAT(run.err, HasSubstr(Skipped(7, numchart::kBadBirthMessage)));
  EXPECT_THAT(run.err, HasSubstr(Skipped(8, numchart::kEmptyNameMessage)));
  EXPECT_THAT(run.err, HasSubstr(Skipped(12, numchart::kBadDayMessage)));
  // Four skipped rows and six charts. With one line for each skipped row and this summary,
  // standard error has five lines.
  EXPECT_THAT(run.err, HasSubstr(Line(numchart::kSkippedSummaryMessage, QStringLiteral("4"),
                                      QStringLiteral("6"))));
  // Nothing else is said: the empty row 5 is no error.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 5);

  // Each file is the chart numchart-render draws for that person alone.
  EXPECT_EQ(OutBytes("JAN NOVAK.jpg"), Single("15.8.1985", "3.2024", "Jan Novak"));
  // The number goes to the later row: the person born 15.8.1985 comes first in the list and keeps
  // the plain name.
  EXPECT_EQ(OutBytes("JAN NOVAK (2).jpg"), Single("1.1.1990", "3.2024", "Jan Novak"));
  EXPECT_EQ(OutBytes("NOVAK; _JANKO_.jpg"), Single("15.8.1985", "3.2024", "Novak; \"Janko\""));
  EXPECT_EQ(OutBytes("ZOFIA CERNA.jpg"), Single("3.3.1990", "3.2024",
                                                "\xC5\xBD"
                                                "ofia \xC4\x8C"
                                                "ern\xC3\xA1"));
}

TEST_F(RenderBatch, EveryRowChartedAsPngFromACommaList) {
  // The last row has no line end and must still be charted, and the comma inside the quotes must
  // not split the name. With no row skipped there is no summary line either.
  WriteList("name,birth\nEva,5.3.1970\n\"Novak, Jan\",15.8.1985");
  const Outcome run =
      Batch(QStringLiteral("12.2023"), {QStringLiteral("--format"), QStringLiteral("png")});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, IsEmpty());
  EXPECT_THAT(OutFiles(), ElementsAre("EVA.png", "NOVAK, JAN.png"));
  EXPECT_EQ(OutBytes("NOVAK, JAN.png"), Single("15.8.1985", "12.2023", "Novak, Jan", ".png"));
}

TEST_F(RenderBatch, AWholeYearGivesTwelveFilesAPerson) {
  // Two people with one name, so the number that tells them apart has to combine with the month:
  // "EVA (2)-07.jpg".
  WriteList("meno;datum narodenia\nEva;5.3.1970\nEva;15.8.1985\n");
  const Outcome run = Batch(QStringLiteral("99.2024"));
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected;
  for (const char* stem : {"EVA (2)", "EVA"}) {
    for (int month = 1; month <= 12; ++month) {
      // Months have two digits: 1 gives "-01" and 12 gives "-12".
      expected.push_back(std::string(stem) + (month < 10 ? "-0" : "-") + std::to_string(month) +
                         ".jpg");
    }
  }
  // OutFiles returns sorted names and ElementsAreArray compares in order, so the expected names
  // must be sorted as well.
  std::sort(expected.begin(), expected.end());
  EXPECT_THAT(OutFiles(), ElementsAreArray(expected));
  // The first month as the calculate command starts a whole year ("01"), the
  // others as the window's Dalsi steps to them.
  EXPECT_EQ(OutBytes("EVA-01.jpg"), Single("5.3.1970", "01.2024", "Eva"));
  EXPECT_EQ(OutBytes("EVA (2)-07.jpg"), Single("15.8.1985", "7.2024", "Eva"));
  EXPECT_EQ(OutBytes("EVA-12.jpg"), Single("5.3.1970", "12.2024", "Eva"));
}

TEST_F(RenderBatch, AYearAsPdfIsOneDocumentAPerson) {
  WriteList("meno;datum narodenia\nEva;5.3.1970\nJan Novak;15.8.1985\n");
  const Outcome run =
      Batch(QStringLiteral("99.2024"), {QStringLiteral("--format"), QStringLiteral("pdf"),
                                        QStringLiteral("--page"), QStringLiteral("letter")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(OutFiles(), ElementsAre("EVA.pdf", "JAN NOVAK.pdf"));
  const std::string batch = (Out() + QStringLiteral("/JAN NOVAK.pdf")).toStdString();
  const numchart::testing::PdfFacts facts = numchart::testing::ReadPdfFacts(batch);
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 12);
  // Letter paper is 8.5 by 11 inches, and at 72 points an inch that is 612 by 792.
  EXPECT_EQ(facts.pageSizePoints.toSize(), QSize(612, 792));
  // The pages are those numchart-render writes for the year alone.
  (void)Single("15.8.1985", "99.2024", "Jan Novak", ".pdf",
               {QStringLiteral("--page"), QStringLiteral("letter")});
  const std::string single = Path(QStringLiteral("single.pdf")).toStdString();
  // The pages are compared as pictures because PDF files can carry a creation time and identifiers
  // that differ between two runs. The first, a middle and the last page stand for the twelve.
  for (const int page : {1, 7, 12}) {
    const QImage rendered = numchart::testing::RenderPdfPage(batch, page, 72);
    // Two null images compare equal, so without this check a page that failed to render in both
    // files would pass.
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(rendered, numchart::testing::RenderPdfPage(single, page, 72)) << "page " << page;
  }
}

// The list is read as it comes: the first person is charted while the rest
// of the list is still being written.
TEST_F(RenderBatch, ReadsAListFromAPipeRowByRow) {
  QProcess process;
  process.setProcessEnvironment(env_);
  process.setWorkingDirectory(dir_.path());
  process.start(QStringLiteral(NUMCHART_RENDER),
                numchart::testing::InSlovak({QStringLiteral("--batch"), QStringLiteral("-"),
                                             QStringLiteral("--period"), QStringLiteral("3.2024"),
                                             QStringLiteral("-o"), QStringLiteral("out")}));
  ASSERT_TRUE(process.waitForStarted());
  process.write("meno;datum narodenia\nPrvy;1.1.1990\n");
  ASSERT_TRUE(process.waitForBytesWritten());
  const QString first = Out() + QStringLiteral("/PRVY.jpg");
  for (int i = 0; i < 600 && !QFile::exists(first); ++i) QThread::msleep(100);
  EXPECT_TRUE(QFile::exists(first));
  EXPECT_EQ(process.state(), QProcess::Running);
  process.write("Druhy;2.2.1990\n");
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  EXPECT_THAT(OutFiles(), ElementsAre("DRUHY.jpg", "PRVY.jpg"));
}

struct RefusedCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters and digits.
  const char* label;
  QStringList arguments;  // after --batch people.csv
  int status;
  std::string message;  // a line of standard error
};

class RefusedBatch : public RenderBatch, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing is written when the list, the folder or the options are refused.
TEST_P(RefusedBatch, SaysWhyAndWritesNothing) {
  // The list itself is good, so a refusal can only come from the arguments of the case.
  WriteList("meno;datum narodenia\nJan Novak;15.8.1985\n");
  // Creates an empty regular file for the case that names a file as its folder. The temporary
  // QFile closes it at the end of the statement.
  ASSERT_TRUE(QFile(Path(QStringLiteral("file"))).open(QIODevice::WriteOnly));
  const Outcome run = Run(QStringList{QStringLiteral("--batch"), QStringLiteral("people.csv")} +
                          GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_THAT(OutFiles(), IsEmpty());
  // A missing folder must be reported, not created.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing"))));
}

const QStringList kPeriod = {QStringLiteral("--period"), QStringLiteral("3.2024")};

// Status 1 stands for a folder that cannot be used, status 2 for wrong options. Each case breaks
// one thing and keeps the rest valid: UnknownPage asks for PDF as well, since --page without it is
// refused for another reason, as PageWithoutPdf shows.
INSTANTIATE_TEST_SUITE_P(
    Batch, RefusedBatch,
    ::testing::Values(
        RefusedCase{"FolderMissing",
                    kPeriod + QStringList{QStringLiteral("-o"), QStringLiteral("missing/")}, 1,
                    Line(numchart::kNoFolderMessage, QStringLiteral("missing/"))},
        RefusedCase{"FolderIsAFile",
                    kPeriod + QStringList{QStringLiteral("-o"), QStringLiteral("file")}, 1,
                    Line(numchart::kNotAFolderMessage, QStringLiteral("file"))},
        RefusedCase{"BadPeriodSaidOnce",
                    {QStringLiteral("--period"), QStringLiteral("13.2024"), QStringLiteral("-o"),
                     QStringLiteral("out")},
                    2,
                    std::string(numchart::kBadPeriodMonthMessage) + "\n"},
        RefusedCase{"BadFormat",
                    kPeriod + QStringList{QStringLiteral("-o"), QStringLiteral("out"),
                                          QStringLiteral("--format"), QStringLiteral("gif")},
                    2, Line(numchart::kBadFormatMessage)},
        RefusedCase{"NameBesideTheList",
                    kPeriod + QStringList{QStringLiteral("-o"), QStringLiteral("out"),
                                          QStringLiteral("--name"), QStringLiteral("Eva")},
                    2, "no --birth, --name, --texts or --values"},
        RefusedCase{"NoFolder", kPeriod, 2, "numchart-render: -o FOLDER is missing\n"},
        RefusedCase{"PageWithoutPdf",
                    kPeriod + QStringList{QStringLiteral("-o"), QStringLiteral("out"),
                                          QStringLiteral("--page"), QStringLiteral("letter")},
                    2, Line(numchart::kPageNotPdfMessage)},
        RefusedCase{"UnknownPage",
                    kPeriod + QStringList{QStringLiteral("-o"), QStringLiteral("out"),
                                          QStringLiteral("--format"), QStringLiteral("pdf"),
                                          QStringLiteral("--page"), QStringLiteral("a5")},
                    2, Line(numchart::render::kPageValueProblem)}),
    [](const auto& info) { return info.param.label; });

TEST_F(RenderBatch, AListWithoutItsColumnsIsRefused) {
  // Three ways to lack the columns: a first row that is already a person, a header whose "datum"
  // is not accepted as the birth date, and an empty file.
  for (const QByteArray& list : {QByteArray("Jan Novak;15.8.1985\n"),
                                 QByteArray("meno;datum\nJan;1.1.1990\n"), QByteArray()}) {
    WriteList(list);
    const Outcome run = Batch(QStringLiteral("3.2024"));
    EXPECT_EQ(run.status, 2) << list.constData();
    // Compares the whole of standard error, so a second complaint would fail the test too.
    EXPECT_EQ(run.err, Line(numchart::kNoColumnsMessage, QStringLiteral("people.csv")));
  }
  EXPECT_THAT(OutFiles(), IsEmpty());
}

// The list's text in UTF-16 with its byte order mark, as "Unicode text" saves it.
QByteArray Utf16(const QString& text, bool littleEndian) {
  QByteArray bytes;
  for (const QChar c : QChar(QChar::ByteOrderMark) + text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                          : QByteArray{&high, 1} + QByteArray{&low, 1};
  }
  return bytes;
}

// "Žofia Černá" and "Ľubomír Šťastný" as UTF-8, and a list of both.
const QByteArray kZofia =
    "\xC5\xBD"
    "ofia \xC4\x8C"
    "ern\xC3\xA1";
const QByteArray kLubomir =
    "\xC4\xBD"
    "ubom\xC3\xADr \xC5\xA0\xC5\xA5"
    "astn\xC3\xBD";
QString ZofiaList(QChar separator) {
  return QStringLiteral("Meno") + separator + QStringLiteral("D\u00E1tum narodenia\r\n") +
         QString::fromUtf8(kZofia) + separator + QStringLiteral("\"3. 3. 1990\"\r\n") +
         QString::fromUtf8(kLubomir) + separator + QStringLiteral("1.1.1980\r\n");
}

struct EncodedCase {
  const char* label;
  QByteArray list;
  bool toldHowRead;  // a list not in UTF-8 is said to be read as Windows-1250
};

void PrintTo(const EncodedCase& c, std::ostream* os) {
  *os << c.label;
}

class EncodedList : public RenderBatch, public ::testing::WithParamInterface<EncodedCase> {};

// The same people from each encoding and separator a spreadsheet saves
// with: the same files, the same charts, the names painted as in UTF-8.
TEST_P(EncodedList, GivesTheChartsOfTheSameNames) {
  WriteList(GetParam().list);
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, GetParam().toldHowRead
                         ? Line(numchart::kReadAsWindows1250Message, QStringLiteral("people.csv"))
                         : std::string());
  EXPECT_THAT(OutFiles(), ElementsAre("LUBOMIR STASTNY.jpg", "ZOFIA CERNA.jpg"));
  EXPECT_EQ(OutBytes("ZOFIA CERNA.jpg"), Single("3.3.1990", "3.2024", kZofia));
  EXPECT_EQ(OutBytes("LUBOMIR STASTNY.jpg"), Single("1.1.1980", "3.2024", kLubomir));
}

// The bytes Windows-1250 writes "Dátum", "Žofia Černá" and "Ľubomír Šťastný" with.
const QByteArray kWindows1250List =
    "Meno;D\xE1tum narodenia\r\n"
    "\x8E"
    "ofia \xC8"
    "ern\xE1;\"3. 3. 1990\"\r\n"
    "\xBC"
    "ubom\xEDr \x8A\x9D"
    "astn\xFD;1.1.1980\r\n";

INSTANTIATE_TEST_SUITE_P(
    Batch, EncodedList,
    ::testing::Values(
        EncodedCase{"Utf8", ZofiaList(u';').toUtf8(), false},
        EncodedCase{"Utf8WithBomAndTabs", "\xEF\xBB\xBF" + ZofiaList(u'\t').toUtf8(), false},
        EncodedCase{"Utf16LittleEndianWithTabs", Utf16(ZofiaList(u'\t'), true), false},
        EncodedCase{"Utf16BigEndianWithCommas", Utf16(ZofiaList(u','), false), false},
        EncodedCase{"Windows1250", kWindows1250List, true}),
    [](const auto& info) { return info.param.label; });

// A Latin-1 list of the letters it shares with Windows-1250 reads right.
TEST_F(RenderBatch, ALatin1ListIsReadThroughWindows1250) {
  WriteList(
      "name,birth\nJos\xE9 M\xFCller,1.1.1980\n\xC7"
      "a\xE7"
      "a\xF4"
      "ut,2.2.1990\n");
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, Line(numchart::kReadAsWindows1250Message, QStringLiteral("people.csv")));
  EXPECT_THAT(OutFiles(), ElementsAre("CACAOUT.jpg", "JOSE MULLER.jpg"));
  EXPECT_EQ(OutBytes("JOSE MULLER.jpg"), Single("1.1.1980", "3.2024", "Jos\xC3\xA9 M\xC3\xBCller"));
}

// Names as macOS writes them, a letter and then its accent, and a ligature
// get the files of their letters; the chart paints the name as it came.
TEST_F(RenderBatch, DecomposedAccentsAndLigaturesNameFilesByTheirLetters) {
  const QByteArray jose =
      "Jose\xCC\x81 Z\xCC\x8C"
      "ofia";
  WriteList("meno;datum narodenia\n" + jose + ";1.1.1980\n\xEF\xAC\x81lip;2.2.1990\n");
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(OutFiles(), ElementsAre("FILIP.jpg", "JOSE ZOFIA.jpg"));
  EXPECT_EQ(OutBytes("JOSE ZOFIA.jpg"), Single("1.1.1980", "3.2024", jose));
}

struct RefusedListCase {
  const char* label;
  QByteArray list;
  std::string message;  // the whole of standard error
};

void PrintTo(const RefusedListCase& c, std::ostream* os) {
  *os << c.label;
}

class RefusedList : public RenderBatch, public ::testing::WithParamInterface<RefusedListCase> {};

// A list whose first row cannot name the columns is refused for what is
// wrong with that row.
TEST_P(RefusedList, SaysWhatIsWrongWithTheFirstRow) {
  WriteList(GetParam().list);
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, GetParam().message);
  EXPECT_THAT(OutFiles(), IsEmpty());
}

// The first row's line: "people.csv, row 1: " and why.
std::string FirstRow(const std::string& reason) {
  return Line(numchart::kSkippedRowMessage, QStringLiteral("people.csv"), QStringLiteral("1"),
              QString::fromStdString(reason));
}

INSTANTIATE_TEST_SUITE_P(
    Batch, RefusedList,
    ::testing::Values(
        RefusedListCase{"HeaderLongerThanARow",
                        "meno;" + QByteArray(70000, 'x') + ";datum narodenia\nJan;1.1.1990\n",
                        FirstRow(numchart::kRowTooLongMessage)},
        // A spreadsheet's own file, not saved as CSV.
        RefusedListCase{
            "Binary",
            "PK\x03\x04\x14" + QByteArray(1, '\0') + "\x06" + QByteArray(1, '\0') + "meno;datum",
            FirstRow(Filled(numchart::kNotTextMessage, QStringLiteral("00"), QStringLiteral("5")))},
        RefusedListCase{
            "Utf16WithoutItsByteOrderMark", Utf16(ZofiaList(u'\t'), true).mid(2),
            FirstRow(Filled(numchart::kNotTextMessage, QStringLiteral("00"), QStringLiteral("1")))},
        RefusedListCase{"NoSeparator", "meno datum narodenia\nJan 1.1.1990\n",
                        Line(numchart::kNoSeparatorMessage, QStringLiteral("people.csv"))},
        RefusedListCase{"QuotedWhole", "\"meno;datum narodenia\"\nJan;1.1.1990\n",
                        Line(numchart::kNoSeparatorMessage, QStringLiteral("people.csv"))}),
    [](const auto& info) { return info.param.label; });

// A row with a NUL in it is skipped with the byte and where it is.
TEST_F(RenderBatch, ARowThatIsNotTextIsSkipped) {
  WriteList("meno;datum narodenia\nJan" + QByteArray(1, '\0') + "Novak;1.1.1990\nEva;1.1.1990\n");
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, numchart::kBatchRowsSkipped);
  EXPECT_EQ(run.err, Skipped(2, Filled(numchart::kNotTextMessage, QStringLiteral("00"),
                                       QStringLiteral("24"))) +
                         Line(numchart::kOneSkippedSummaryMessage, QStringLiteral("1")));
  EXPECT_THAT(OutFiles(), ElementsAre("EVA.jpg"));
}

TEST_F(RenderBatch, AListThatCannotBeReadIsRefused) {
  const Outcome run = Batch(QStringLiteral("3.2024"));  // people.csv was never written
  EXPECT_EQ(run.status, 2);
  // The message carries the system's own text for a missing file. An unreadable list ends with
  // status 2, like wrong options, and not with the 1 of an unusable folder.
  EXPECT_EQ(run.err, Line(numchart::kCannotReadListMessage, QStringLiteral("people.csv"),
                          QString::fromLocal8Bit(std::strerror(ENOENT))));
}

struct UnreadableCase {
  const char* label;
  QStringList list;    // the --batch argument
  bool folderAsInput;  // standard input is a folder
  const char* shown;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.label;
}

class UnreadableList : public RenderBatch, public ::testing::WithParamInterface<UnreadableCase> {};

// A list that fails as it is read is no crash and no shorter list: it is
// named with the reason, and nothing is charted from it.
TEST_P(UnreadableList, IsNamedWithTheReason) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("people.csv")));
  QProcess process;
  process.setWorkingDirectory(dir_.path());
  if (GetParam().folderAsInput) process.setStandardInputFile(Path(QStringLiteral("people.csv")));
  process.start(
      QStringLiteral(NUMCHART_RENDER),
      numchart::testing::InSlovak(QStringList{QStringLiteral("--batch")} + GetParam().list +
                                  QStringList{QStringLiteral("--period"), QStringLiteral("3.2024"),
                                              QStringLiteral("-o"), QStringLiteral("out/")}));
  const Outcome run = Finish(process);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, Line(numchart::kCannotReadListMessage, QLatin1String(GetParam().shown),
                          QString::fromLocal8Bit(std::strerror(EISDIR))));
  EXPECT_THAT(OutFiles(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Batch, UnreadableList,
    ::testing::Values(
        UnreadableCase{"AFolder", {QStringLiteral("people.csv")}, false, "people.csv"},
        UnreadableCase{"StandardInput", {QStringLiteral("-")}, true, "standard input"}),
    [](const auto& info) { return info.param.label; });

// A person's file that is a link in the folder is not written through: the
// folder may be shared, and its names come from the list. That person is
// skipped; the others are charted.
TEST_F(RenderBatch, APersonsFileThatIsALinkIsSkipped) {
  WriteList("meno;datum narodenia\nJan Novak;15.8.1985\nEva;5.3.1970\nPeter;1.1.1990\n");
  ASSERT_TRUE(QFile(Path(QStringLiteral("victim.txt"))).open(QIODevice::WriteOnly));
  ASSERT_TRUE(
      QFile::link(QStringLiteral("../victim.txt"), Out() + QStringLiteral("/JAN NOVAK.jpg")));
  ASSERT_TRUE(QFile::link(QStringLiteral("../made.jpg"), Out() + QStringLiteral("/EVA.jpg")));
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, numchart::kBatchRowsSkipped);
  EXPECT_EQ(
      run.err,
      Skipped(2, Filled(numchart::kSymbolicLinkMessage, QStringLiteral("out/JAN NOVAK.jpg"))) +
          Skipped(3, Filled(numchart::kSymbolicLinkMessage, QStringLiteral("out/EVA.jpg"))) +
          Line(numchart::kSkippedSummaryMessage, QStringLiteral("2"), QStringLiteral("1")));
  EXPECT_EQ(Bytes(Path(QStringLiteral("victim.txt"))), QByteArray());
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("made.jpg"))));
  EXPECT_TRUE(QFileInfo(Out() + QStringLiteral("/JAN NOVAK.jpg")).isSymLink());
  EXPECT_TRUE(QFileInfo(Out() + QStringLiteral("/EVA.jpg")).isSymLink());
  EXPECT_EQ(OutBytes("PETER.jpg"), Single("1.1.1990", "3.2024", "Peter"));
}

// A whole year is one set: a link at one month's name refuses the set, so
// that person is skipped with nothing of the year changed (the older months
// kept, no month new, the link's target untouched); the others are charted.
TEST_F(RenderBatch, ALinkAtOneMonthSkipsThatPersonsWholeYear) {
  WriteList("meno;datum narodenia\nJan Novak;15.8.1985\nEva;5.3.1970\n");
  const auto month = [](const char* stem, int number) {
    return std::string(stem) + (number < 10 ? "-0" : "-") + std::to_string(number) + ".jpg";
  };
  for (int number = 1; number <= 4; ++number) {
    QFile old(Out() + QLatin1Char('/') + QString::fromStdString(month("JAN NOVAK", number)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write("old " + QByteArray::number(number)), 5);
  }
  QFile victim(Path(QStringLiteral("victim.txt")));
  ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
  ASSERT_EQ(victim.write("kept"), 4);
  victim.close();
  ASSERT_TRUE(
      QFile::link(QStringLiteral("../victim.txt"), Out() + QStringLiteral("/JAN NOVAK-05.jpg")));

  const Outcome run =
      Batch(QStringLiteral("99.2024"), {QStringLiteral("--format"), QStringLiteral("jpg")});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, numchart::kBatchRowsSkipped);
  EXPECT_EQ(run.err, Skipped(2, Filled(numchart::kSymbolicLinkMessage,
                                       QStringLiteral("out/JAN NOVAK-05.jpg"))) +
                         Line(numchart::kOneSkippedSummaryMessage, QStringLiteral("1")));
  EXPECT_EQ(Bytes(Path(QStringLiteral("victim.txt"))), QByteArray("kept"));
  EXPECT_TRUE(QFileInfo(Out() + QStringLiteral("/JAN NOVAK-05.jpg")).isSymLink());
  std::vector<std::string> expected;
  for (int number = 1; number <= 12; ++number) {
    expected.push_back(month("EVA", number));
    if (number <= 5) expected.push_back(month("JAN NOVAK", number));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_THAT(OutFiles(), ElementsAreArray(expected));
  for (int number = 1; number <= 4; ++number) {
    EXPECT_EQ(OutBytes(month("JAN NOVAK", number).c_str()), "old " + QByteArray::number(number));
  }
  EXPECT_EQ(OutBytes("EVA-12.jpg"), Single("5.3.1970", "12.2024", "Eva"));
}

// A quote never closed takes the rest of the list with it: the user learns
// that the list was read only so far, and how much of it was lost.
TEST_F(RenderBatch, AnUnclosedQuoteSaysHowMuchWentUnread) {
  QByteArray list("meno;datum narodenia\nJan Novak;15.8.1985\n\"Eva;5.3.1970\n");
  for (int i = 0; i < 1000; ++i) list += "Osoba " + QByteArray::number(i) + ";1.1.1990\n";
  WriteList(list);
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, numchart::kBatchRowsSkipped);
  EXPECT_EQ(run.err, Skipped(3, numchart::kUnclosedQuoteMessage) +
                         Line(numchart::kListCutShortMessage, QStringLiteral("people.csv"),
                              QStringLiteral("3"), QStringLiteral("the 1000 lines")) +
                         Line(numchart::kOneSkippedSummaryMessage, QStringLiteral("1")));
  EXPECT_THAT(OutFiles(), ElementsAre("JAN NOVAK.jpg"));
}

// Headers in any case and blanks as Unicode has them, blanks around a name
// or in a date as a spreadsheet leaves them, and cells as the register's
// export guarded them.
TEST_F(RenderBatch, CellsAreTakenAsASpreadsheetAndTheRegisterWriteThem) {
  WriteList(
      "MENO;\xC2\xA0"
      "D\xC3\x81TUM\xC2\xA0NARODENIA\t\r\n"
      "\xC2\xA0Jan Novak\t;\t15.\xC2\xA0"
      "8.1985\xE3\x80\x80\r\n"
      "'=Eva;'\t5.3.1970\r\n"
      "'@Peter;1.1.1990\r\n"
      "'Ivan;1.1.1990\r\n"
      "\xC2\xA0;\t\r\n");
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, IsEmpty());
  EXPECT_THAT(OutFiles(), ElementsAre("'IVAN.jpg", "=EVA.jpg", "@PETER.jpg", "JAN NOVAK.jpg"));
  EXPECT_EQ(OutBytes("JAN NOVAK.jpg"), Single("15.8.1985", "3.2024", "Jan Novak"));
  EXPECT_EQ(OutBytes("=EVA.jpg"), Single("5.3.1970", "3.2024", "=Eva"));
}

// A name cell pasted with a tab, a line break or a terminal's escape is
// charted as the register records that name: the tab and the break a blank,
// the other control characters gone.
TEST_F(RenderBatch, ControlCharactersInANameAreChartedAsTheRegisterKeepsThem) {
  WriteList(
      "meno;datum narodenia\n"
      "\"\tEva\tNagy\r\n\";5.3.1970\n"
      "\"\x1b[1mJan\x07 Novak\x7f\";15.8.1985\n");
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(OutFiles(), ElementsAre("EVA NAGY.jpg", "[1MJAN NOVAK.jpg"));
  EXPECT_EQ(OutBytes("EVA NAGY.jpg"), Single("5.3.1970", "3.2024", "Eva Nagy"));
  EXPECT_EQ(OutBytes("[1MJAN NOVAK.jpg"), Single("15.8.1985", "3.2024", "[1mJan Novak"));
}

// Workers finish in any order; the skipped rows are still told in row
// order, each once.
TEST_F(RenderBatch, SkippedRowsAreToldInRowOrder) {
  QByteArray list("meno;datum narodenia\n");
  int skipped = 0;
  for (int i = 0; i < 90; ++i) {
    // Charted; refused by the chart (a worker); refused as it is read.
    const char* birth[] = {"15.8.1985", "15.13.1985", "15-8-1985"};
    list += "Osoba " + QByteArray::number(i) + ";" + birth[i % 3] + "\n";
    skipped += i % 3 != 0;
  }
  WriteList(list);
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, numchart::kBatchRowsSkipped);
  std::vector<int> rows;
  static const QRegularExpression rowLine(QStringLiteral("people\\.csv, row ([0-9]+): "));
  for (auto it = rowLine.globalMatch(QString::fromStdString(run.err)); it.hasNext();) {
    rows.push_back(it.next().captured(1).toInt());
  }
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(skipped)) << run.err;
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << run.err;
  EXPECT_THAT(run.err, HasSubstr(Line(numchart::kSkippedSummaryMessage, QString::number(skipped),
                                      QStringLiteral("30"))));
}

TEST_F(RenderBatch, AFolderThatTakesNoFilesIsRefused) {
  WriteList("meno;datum narodenia\nJan Novak;15.8.1985\n");
  // Root writes into any folder whatever its permissions: a read-only file
  // system stops even root.
  if (!MountOnOut(MS_RDONLY, "size=64k")) {
    // For root a failed mount ends the test here, since the permissions set below would not stop
    // root from writing.
    if (::geteuid() == 0) GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
    // Read and search permission without write: the program cannot create files, but OutFiles can
    // still list the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(Out()).constData(), 0555), 0);
  }
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 1);
  // The reason depends on the way the folder was closed: a read-only file system reports EROFS,
  // missing permission EACCES.
  EXPECT_THAT(
      run.err,
      HasSubstr(Line(numchart::kCannotWriteFolderMessage, QStringLiteral("out/"),
                     QString::fromLocal8Bit(std::strerror(::geteuid() == 0 ? EROFS : EACCES)))));
  EXPECT_THAT(OutFiles(), IsEmpty());
}

// A disk that fills up stops the run: what was written stays whole, no
// temporary file is left, and the status says so.
TEST_F(RenderBatch, AFullDiskStopsTheRunWithNothingHalfWritten) {
  QByteArray list("meno;datum narodenia\n");
  // The names differ, so none needs a number, and a complete run would leave exactly 20 files.
  for (int i = 0; i < 20; ++i) list += "Osoba " + QByteArray::number(i) + ";15.8.1985\n";
  WriteList(list);
  if (!MountOnOut(0, "size=256k")) GTEST_SKIP() << "needs root to mount a small file system";
  const Outcome run = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr(Line(numchart::kBatchStoppedMessage)));
  const std::vector<std::string> files = OutFiles();
  // The disk must have filled up before the last person, otherwise the checks below would prove
  // nothing about a stopped run.
  EXPECT_LT(files.size(), 20U);
  for (const std::string& file : files) {
    EXPECT_THAT(file, Not(::testing::StartsWith("."))) << "a temporary file was left";
    // Decoding from the bytes as JPEG makes a file that is empty or not an image give a null
    // picture, whose size is not 640 by 480.
    const QImage chart = QImage::fromData(OutBytes(file.c_str()), "JPEG");
    EXPECT_EQ(chart.size(), QSize(640, 480)) << file;
  }
}

// Workers write out of row order: when the disk fills, rows after the one
// that failed may be written while rows before it were not. The last line
// names exactly the rows a new run must take, so that nobody is missed.
TEST_F(RenderBatch, AFullDiskSaysWhichRowsWereNotCharted) {
  constexpr int kRows = 300;
  QByteArray list("meno;datum narodenia\n");
  // Each person is named after their row: the header is row 1.
  for (int row = 2; row < kRows + 2; ++row) {
    list += "Osoba " + QByteArray::number(row) + ";15.8.1985\n";
  }
  WriteList(list);
  if (!MountOnOut(0, "size=3m")) GTEST_SKIP() << "needs root to mount a small file system";
  const Outcome run = Batch(QStringLiteral("3.2024"));
  ASSERT_EQ(run.status, 1) << run.err;

  const QString last = QString::fromStdString(run.err).trimmed().section(QLatin1Char('\n'), -1);
  const QRegularExpression said(QStringLiteral(
      "^numchart-render: (\\d+) charted; not charted: (?:rows ([0-9, ]+) and )?every row from "
      "row (\\d+) on$"));
  const QRegularExpressionMatch match = said.match(last);
  ASSERT_TRUE(match.hasMatch()) << run.err;
  std::set<int> notCharted;
  for (const QString& row : match.captured(2).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
    notCharted.insert(row.toInt());
  }
  const int from = match.captured(3).toInt();
  ASSERT_GT(from, 2) << "the disk takes some charts";
  ASSERT_LT(from, kRows + 2) << "and not all of them";

  std::set<std::string> files;
  for (const std::string& file : OutFiles()) files.insert(file);
  EXPECT_EQ(files.size(), match.captured(1).toUInt());
  for (int row = 2; row < kRows + 2; ++row) {
    const bool charted = row < from && !notCharted.contains(row);
    EXPECT_EQ(files.contains("OSOBA " + std::to_string(row) + ".jpg"), charted) << "row " << row;
  }
}

// People of one name and birth date: within one run each month is the same
// picture for all of them, and a run at another --time paints another.
QByteArray Namesakes(int count) {
  QByteArray list("meno;datum narodenia\n");
  for (int i = 0; i < count; ++i) list += "Jan;15.8.1985\n";
  return list;
}

// The stem of the n-th namesake (from 1): JAN, JAN (2), ...
std::string NamesakeStem(int n) {
  return n == 1 ? std::string("JAN") : "JAN (" + std::to_string(n) + ")";
}

std::string MonthFile(const std::string& stem, int month) {
  return stem + (month < 10 ? "-0" : "-") + std::to_string(month) + ".jpg";
}

class RenderBatchSignal : public RenderBatch, public ::testing::WithParamInterface<int> {};

// Ctrl+C, kill or a closed terminal at any point of a run over an older
// run's files: every person's twelve months are all of the older run or all
// of the new one, no temporary file is left, and the run ends by the signal.
TEST_P(RenderBatchSignal, LeavesEveryYearWholeFromOneRunAndNoTemporaryFile) {
  const int signal = GetParam();
  constexpr int kPeople = 150;
  WriteList(Namesakes(kPeople));
  const Outcome first = Batch(QStringLiteral("99.2024"));
  ASSERT_EQ(first.status, 0) << first.err;
  std::vector<QByteArray> older;
  for (int month = 1; month <= 12; ++month)
    older.push_back(OutBytes(MonthFile("JAN", month).c_str()));

  std::vector<QByteArray> newer(12);
  // The signal lands at another point of the run each time; a run that is
  // done before it came exits 0, and the same must hold of its files.
  for (const int delayMs : {0, 30, 80, 150, 250, 400, 600}) {
    SCOPED_TRACE("signal after " + std::to_string(delayMs) + " ms");
    auto process = StartBatch(QStringLiteral("99.2024"), QStringLiteral("11:22:33"));
    QThread::msleep(delayMs);
    ::kill(static_cast<pid_t>(process->processId()), signal);
    const Outcome run = Finish(*process);
    EXPECT_TRUE(run.signal == signal || run.status == 0) << run.status << run.err;

    for (const std::string& file : OutFiles()) {
      EXPECT_THAT(file, Not(::testing::StartsWith("."))) << "a temporary file was left";
    }
    for (int n = 1; n <= kPeople; ++n) {
      const std::string stem = NamesakeStem(n);
      int fromOlder = 0;
      for (int month = 1; month <= 12; ++month) {
        const QByteArray bytes = OutBytes(MonthFile(stem, month).c_str());
        if (bytes == older[month - 1]) {
          ++fromOlder;
          continue;
        }
        QByteArray& seen = newer[month - 1];
        if (seen.isEmpty()) seen = bytes;
        EXPECT_EQ(bytes, seen) << MonthFile(stem, month) << " is of neither run";
      }
      EXPECT_TRUE(fromOlder == 0 || fromOlder == 12)
          << stem << ": " << fromOlder << " older months";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, RenderBatchSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP), [](const auto& info) {
                           return std::string(info.param == SIGINT    ? "Interrupt"
                                              : info.param == SIGTERM ? "Terminate"
                                                                      : "HangUp");
                         });

// A run killed outright (SIGKILL, a power cut) leaves its temporary files:
// none is readable by others unless it is a whole chart about to take its
// name, and the next run into the folder removes them, and only them: not
// another program's dot-file, not an older program's, not one a run that
// is still going holds.
TEST_F(RenderBatch, LeftoversOfAKilledRunGoAtTheNextRunAndNothingElse) {
  WriteList(Namesakes(60));
  for (const int delayMs : {100, 200, 300}) {
    auto process = StartBatch(QStringLiteral("99.2024"), QStringLiteral("11:22:33"));
    QThread::msleep(delayMs);
    process->kill();
    Finish(*process);
  }
  for (const std::string& file : OutFiles()) {
    if (file.front() != '.') continue;
    EXPECT_THAT(file, ::testing::StartsWith(".~numchart-"));
    struct stat st {};
    ASSERT_EQ(
        ::stat(
            QFile::encodeName(Out() + QLatin1Char('/') + QString::fromStdString(file)).constData(),
            &st),
        0);
    if ((st.st_mode & 0777) != 0600) {
      EXPECT_TRUE(OutBytes(file.c_str()).endsWith("\xFF\xD9")) << file << " readable and not whole";
    }
  }

  const auto plant = [&](const char* name) {
    QFile file(Out() + QLatin1Char('/') + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept?");
  };
  plant(".~numchart-abcd1234.JAN-01.jpg");  // as a killed run leaves it
  plant(".~numchart-abcd1235.JAN-02.jpg");  // as a live run holds it, below
  plant(".JAN-03.jpg.abcd1234");            // an older program's
  plant(".~numchart-notours");              // not of the pattern
  plant(".hidden");
  const int held = ::open(QFile::encodeName(Out() + "/.~numchart-abcd1235.JAN-02.jpg").constData(),
                          O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  WriteList(Namesakes(2));
  const Outcome run = Batch(QStringLiteral("3.2024"));
  ::close(held);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> hidden;
  for (const std::string& file : OutFiles()) {
    if (file.front() == '.') hidden.push_back(file);
  }
  EXPECT_THAT(hidden, UnorderedElementsAre(".~numchart-abcd1235.JAN-02.jpg", ".JAN-03.jpg.abcd1234",
                                           ".~numchart-notours", ".hidden"));
}

// Two batches into one folder would mix their people's months: the second
// is refused at once, naming the folder, and writes nothing; once the first
// has ended the folder is free again.
TEST_F(RenderBatch, ASecondRunIntoATakenFolderIsRefused) {
  auto first =
      StartBatch(QStringLiteral("3.2024"), QStringLiteral("01:00:00"), QStringLiteral("-"));
  // Read from a pipe kept open: the first run holds the folder until it ends.
  first->write("meno;datum narodenia\nPrvy;15.8.1985\n");
  ASSERT_TRUE(first->waitForBytesWritten());
  for (int wait = 0; wait < 600 && OutFiles() != std::vector<std::string>{"PRVY.jpg"}; ++wait)
    QThread::msleep(100);
  ASSERT_THAT(OutFiles(), ElementsAre("PRVY.jpg"));

  WriteList("meno;datum narodenia\nDruhy;15.8.1985\n");
  const Outcome second = Batch(QStringLiteral("3.2024"));
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, Line(numchart::kFolderInUseMessage, QStringLiteral("out/")));
  EXPECT_THAT(OutFiles(), ElementsAre("PRVY.jpg"));

  first->closeWriteChannel();
  EXPECT_EQ(Finish(*first).status, 0);
  EXPECT_EQ(Batch(QStringLiteral("3.2024")).status, 0);
  EXPECT_THAT(OutFiles(), ElementsAre("DRUHY.jpg", "PRVY.jpg"));
}

// A long run tells how far it is with --progress, into a pipe too; without
// it a pipe or a log gets nothing but the run's own lines.
TEST_F(RenderBatch, ProgressIsShownWhenAskedAndNeverInAPipeOtherwise) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("quiet")));
  // Lists read from pipes kept open: the runs last as long as the test wants.
  auto shown = StartBatch(QStringLiteral("3.2024"), QStringLiteral("01:00:00"), QStringLiteral("-"),
                          {QStringLiteral("--progress")});
  QProcess quiet;
  quiet.setProcessEnvironment(env_);
  quiet.setWorkingDirectory(dir_.path());
  quiet.start(QStringLiteral(NUMCHART_RENDER),
              numchart::testing::InSlovak({QStringLiteral("--batch"), QStringLiteral("-"),
                                           QStringLiteral("--period"), QStringLiteral("3.2024"),
                                           QStringLiteral("-o"), QStringLiteral("quiet/")}));
  ASSERT_TRUE(quiet.waitForStarted());
  for (QProcess* process : std::vector<QProcess*>{shown.get(), &quiet}) {
    process->write("meno;datum narodenia\nPrvy;15.8.1985\nEva;5.13.1970\n");
    ASSERT_TRUE(process->waitForBytesWritten());
  }
  const std::string expected = Line(numchart::kProgressMessage, QStringLiteral("3"),
                                    QStringLiteral("1"), QStringLiteral("1"));
  std::string told;
  for (int wait = 0; wait < 600 && told.find(expected) == std::string::npos; ++wait) {
    shown->waitForReadyRead(100);
    told += shown->readAllStandardError().toStdString();
  }
  EXPECT_THAT(told, HasSubstr(expected));

  quiet.closeWriteChannel();
  const Outcome quietRun = Finish(quiet);
  EXPECT_EQ(quietRun.status, 3);
  EXPECT_EQ(quietRun.err,
            Line(numchart::kSkippedRowMessage, QStringLiteral("standard input"),
                 QStringLiteral("3"), QString::fromLatin1(numchart::kBadMonthMessage)) +
                Line(numchart::kOneSkippedSummaryMessage, QStringLiteral("1")))
      << "it ran as long as the other and told no progress";
  shown->closeWriteChannel();
  EXPECT_EQ(Finish(*shown).status, 3);
}

}  // namespace
