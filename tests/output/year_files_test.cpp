// A year (or any set of charts) as one PDF, and as numbered picture files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/year_charts.h"
#include "output/jpeg_writer.h"
#include "output/messages.h"
#include "output/year_files.h"
#include "tests/output/cups_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

// Checks the naming and saving of a set of charts against real files in a temporary folder. The
// YearFiles fixture builds twelve month charts for one person and offers helpers to list, read and
// write that folder; YearFilesHalfWay and YearPdf add a parameter to it, the way July fails or the
// paper size. The tests usually put older files in place, run a save, and then compare both its
// result and what the folder holds. So a leftover temporary file or a partly replaced set is
// noticed even when the save reports the right error. The PDF pages are also rendered back to
// pictures to measure where the chart lies.
struct NumberedCase {
  const char* label;
  QString chosen;
  QString first;
  QString last;
};

// GoogleTest finds this by the argument's type and shows the label for a failing case instead of a
// dump of the struct's bytes.
void PrintTo(const NumberedCase& c, std::ostream* os) {
  *os << c.label;
}

class NumberedNames : public ::testing::TestWithParam<NumberedCase> {};

TEST_P(NumberedNames, PutTheNumberBeforeTheExtensionTheSaveRuleGives) {
  const NumberedCase& c = GetParam();
  const QStringList names = NumberedFileNames(c.chosen);
  // Fatal on purpose of the lines below: first(), last() and at(8) need a list that long.
  ASSERT_EQ(names.size(), 12);
  EXPECT_EQ(names.first(), c.first);
  EXPECT_EQ(names.last(), c.last);
  // The ninth name must be padded like the first: "rok-01.jpg" gives "rok-09.jpg". replace()
  // changes the string it is called on, hence the copy, and it replaces every "-01", so a case's
  // folder or stem must not contain that text itself.
  EXPECT_EQ(names.at(8), QString(c.first).replace(QStringLiteral("-01"), QStringLiteral("-09")));
}

// The cases are named by index because their labels hold spaces and dots, which GoogleTest does
// not accept in a test name. The label still appears through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Names, NumberedNames,
    ::testing::Values(
        NumberedCase{"bare", QStringLiteral("rok"), QStringLiteral("rok-01.jpg"),
                     QStringLiteral("rok-12.jpg")},
        NumberedCase{"jpg", QStringLiteral("rok.jpg"), QStringLiteral("rok-01.jpg"),
                     QStringLiteral("rok-12.jpg")},
        NumberedCase{"png", QStringLiteral("rok.png"), QStringLiteral("rok-01.png"),
                     QStringLiteral("rok-12.png")},
        NumberedCase{"jpeg gets .jpg as Uloz gives it", QStringLiteral("rok.jpeg"),
                     QStringLiteral("rok.jpeg-01.jpg"), QStringLiteral("rok.jpeg-12.jpg")},
        NumberedCase{"folder with a dot", QStringLiteral("/tmp/a.b/rok"),
                     QStringLiteral("/tmp/a.b/rok-01.jpg"), QStringLiteral("/tmp/a.b/rok-12.jpg")},
        // An emoji is one character of the extension, as the save rule counts.
        NumberedCase{"extension outside the BMP", QStringLiteral("rok.x\U0001F600y"),
                     QStringLiteral("rok-01.x\U0001F600y"), QStringLiteral("rok-12.x\U0001F600y")}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(PdfName, GetsThePdfExtensionOnce) {
  // An extension already there is matched without regard to case and kept as typed, another
  // extension is kept and followed by .pdf, and a ".pdf" in a folder's name does not count.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("rok"), QStringLiteral("rok.pdf")},
      {QStringLiteral("rok.pdf"), QStringLiteral("rok.pdf")},
      {QStringLiteral("rok.PDF"), QStringLiteral("rok.PDF")},
      {QStringLiteral("rok.jpg"), QStringLiteral("rok.jpg.pdf")},
      {QStringLiteral("/tmp/a.pdf/rok"), QStringLiteral("/tmp/a.pdf/rok.pdf")},
  };
  for (const auto& [chosen, saved] : cases)
    EXPECT_EQ(PdfFileName(chosen), saved) << chosen.toStdString();
}

class YearFiles : public ::testing::Test {
 protected:
  // An ASSERT that fails here ends SetUp, and GoogleTest then skips the test body, so the tests
  // may rely on the folder and the charts being there.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The time is given, so the charts do not depend on when the test runs.
    const YearCharts year = BuildYearCharts({.BirthDay = "19",
                                             .BirthMonth = "8",
                                             .BirthYear = "1975",
                                             .PeriodMonth = "8",
                                             .PeriodYear = "2024",
                                             .Name = "JAN NOVAK"},
                                            {.time = QTime(11, 22, 33)});
    ASSERT_TRUE(year.Ok());
    for (const MonthChart& month : year.Value()) charts_.push_back(month.chart);
  }

  [[nodiscard]] QString Path(const QString& name) const { return dir_.filePath(name); }
  // Hidden entries are listed too, so that a temporary file whose name starts with a dot would be
  // seen. Sorting by name lets the tests compare whole lists.
  [[nodiscard]] QStringList Entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // A file that cannot be opened reads as empty, the same as an empty file. A test that compares
  // two files read this way must first check that one of them has bytes.
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Opening with WriteOnly cuts an existing file to nothing first. The file is closed when the
  // function returns, before a test goes on to use it.
  static bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }

  QTemporaryDir dir_;
  // In the order of the numbered files: index 0 is saved as -01, index 6, July, as -07.
  std::vector<QImage> charts_;
};

TEST_F(YearFiles, JpegsAreByteForByteWhatUlozSavesForEachMonth) {
  // One of the twelve names is already taken, so the save has to replace a file as well as create
  // new ones.
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("rok-04.jpg")), "an older April"));
  ASSERT_EQ(ErrorOf(SaveYearJpegs(charts_, Path(QStringLiteral("rok")))), std::nullopt);
  const QStringList names = NumberedFileNames(Path(QStringLiteral("rok")));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    // The single-chart save writes this same file anew for each month. Its name has no number, so
    // it never collides with the set.
    const QString uloz = Path(QStringLiteral("uloz.jpg"));
    ASSERT_EQ(ErrorOf(SaveChartJpeg(charts_[static_cast<std::size_t>(i)], uloz)), std::nullopt);
    const QByteArray expected = ReadAll(uloz);
    // Without this, a month missing on both sides would compare as equal.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ReadAll(names.at(i)), expected);
  }
}

TEST_F(YearFiles, PngSetIsTwelvePngs) {
  std::vector<FilePath> targets;
  // The names keep the .png that was chosen, but SaveChartFiles is told the format separately, so
  // the two have to be given to match.
  for (const QString& name : NumberedFileNames(Path(QStringLiteral("rok.png")))) {
    targets.push_back(UserFilePath(name));
  }
  ASSERT_EQ(ErrorOf(SaveChartFiles(charts_, targets, ChartFormat::Png)), std::nullopt);
  for (int i = 0; i < 12; ++i) {
    const QImage read(Path(QStringLiteral("rok-%1.png").arg(i + 1, 2, 10, QLatin1Char('0'))),
                      "PNG");
    // PNG loses nothing, so the pixels must come back exactly. QImage counts pictures of different
    // formats as unequal, hence the conversion before comparing.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), charts_[static_cast<std::size_t>(i)])
        << i + 1;
  }
}

// Steps 1 to 12 encode, 13 to 24 write each file aside: cancelled when
// every picture is encoded, when half the files are written aside, or when
// all are, just before they take their names.
TEST_F(YearFiles, CancelledSetWritesNothingAndKeepsTheOldFiles) {
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("rok-03.jpg")), "an older March"));
  for (const int cancelAt : {12, 18, 24}) {
    SCOPED_TRACE(cancelAt);
    std::vector<int> told;
    const JobResult saved =
        SaveYearJpegs(charts_, Path(QStringLiteral("rok")), [&told, cancelAt](int done, int total) {
          told.push_back(done);
          EXPECT_EQ(total, 24);
          // Returning false asks the save to stop. With cancelAt 12 the calls for steps 1 to 11
          // return true and the twelfth returns false.
          return done < cancelAt;
        });
    ASSERT_FALSE(saved.Ok());
    EXPECT_TRUE(saved.Error().cancelled);
    EXPECT_TRUE(saved.Error().message.isEmpty());
    // As many calls as the step cancelled at: one call for each step, and none after the answer
    // was false.
    EXPECT_EQ(told.size(), static_cast<std::size_t>(cancelAt));
    // The folder is back to its one old file, which is also the state the next round starts from.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("rok-03.jpg")});
    EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-03.jpg"))), "an older March");
  }
}

TEST_F(YearFiles, EmptyNameOrANameOfAFolderIsRefusedWithAReason) {
  // Two of the cases contain the temporary folder's path, which is known only while the test runs,
  // so they are looped over here and not given as test parameters.
  const std::pair<QString, QString> cases[] = {
      {QString(), QString::fromLatin1(kEmptyFileNameMessage)},
      {Path(QStringLiteral("rok/")),
       QString::fromLatin1(kCannotCreateFileMessage).arg(Path(QStringLiteral("rok/")))},
      {Path(QStringLiteral(".")),
       QString::fromLatin1(kCannotCreateFileMessage).arg(Path(QStringLiteral(".")))},
  };
  for (const auto& [chosen, message] : cases) {
    SCOPED_TRACE(chosen.toStdString());
    const JobResult saved = SaveYearJpegs(charts_, chosen);
    ASSERT_FALSE(saved.Ok());
    EXPECT_FALSE(saved.Error().cancelled);
    EXPECT_EQ(saved.Error().message, message);
  }
  EXPECT_EQ(Entries(), QStringList());
}

// How July's file fails while the year is written.
enum class JulyFault { FolderInTheWay, FileSizeLimit, PipeWithoutReader };

struct HalfWayCase {
  const char* label;
  JulyFault fault;
};

void PrintTo(const HalfWayCase& c, std::ostream* os) {
  *os << c.label;
}

// YearFiles is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class YearFilesHalfWay : public YearFiles, public ::testing::WithParamInterface<HalfWayCase> {};

TEST_P(YearFilesHalfWay, LeavesTheOldSetAsItWasAndNoTemporaryFile) {
  // An older set: February replaced by a rename, March written in place (it
  // has a second name), September not reached before July.
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("rok-02.jpg")), "an older February"));
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("rok-03.jpg")), "an older March"));
  // The second name is a hard link. link() takes the path as native bytes, and the temporary byte
  // arrays live until the whole call has returned.
  ASSERT_EQ(::link(QFile::encodeName(Path(QStringLiteral("rok-03.jpg"))).constData(),
                   QFile::encodeName(Path(QStringLiteral("march.jpg"))).constData()),
            0);
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("rok-09.jpg")), "an older September"));

  const QString july = Path(QStringLiteral("rok-07.jpg"));
  // Kept in a variable because its constData() is used in later statements.
  const QByteArray julyNative = QFile::encodeName(july);
  // A copy, since the file size case puts another picture in July's place.
  std::vector<QImage> charts = charts_;
  // Declared outside the switch so that a limit set in one case still holds during the save
  // further down.
  std::optional<testing::FileSizeLimit> limit;
  QString message;
  switch (GetParam().fault) {
    case JulyFault::FolderInTheWay:
      // A picture cannot take the name of an existing folder.
      ASSERT_EQ(::mkdir(julyNative.constData(), 0755), 0);
      message = QString::fromLatin1(kCannotCreateFileMessage).arg(july);
      break;
    case JulyFault::PipeWithoutReader:
      // Nobody opens this pipe for reading, so the save must give the message for that instead of
      // waiting for a reader.
      ASSERT_EQ(::mkfifo(julyNative.constData(), 0644), 0);
      message = QString::fromLatin1(kNoReaderMessage).arg(july);
      break;
    case JulyFault::FileSizeLimit: {
      // July as noise, far larger as a JPEG than any other month, on a disk
      // that takes every other month.
      QImage noise = charts[6].convertToFormat(QImage::Format_RGB32);
      // The seed is fixed, so the noise, and with it the size of July's JPEG, is the same in each
      // run.
      QRandomGenerator random(20);
      for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
          noise.setPixel(x, y, random.generate() | 0xff000000u);
      }
      charts[6] = noise;
      qsizetype largest = 0;
      // Every chart is encoded once here, July too, which shows that the failure to come is not
      // one of encoding. July is left out of the maximum.
      for (std::size_t i = 0; i < charts.size(); ++i) {
        const auto bytes = EncodeChart(charts[i], ChartFormat::Jpeg);
        ASSERT_TRUE(bytes.Ok());
        if (i != 6) largest = std::max(largest, bytes.Value().size());
      }
      // The limit is exactly the largest of the other months: that file just fits, and July's
      // noise does not.
      limit.emplace(static_cast<rlim_t>(largest));
      ASSERT_TRUE(limit->Active());
      message = QString::fromLatin1(kCannotWriteMessage).arg(july, qt_error_string(EFBIG));
      break;
    }
  }
  // Taken after the fault is set up, so that the folder in the way is part of what must remain.
  const QStringList before = Entries();

  std::vector<FilePath> targets;
  for (const QString& name : NumberedFileNames(Path(QStringLiteral("rok")))) {
    targets.push_back(UserFilePath(name));
  }
  const JobResult saved = SaveChartFiles(charts, targets, ChartFormat::Jpeg);
  // Destroyed before the checks, so that they do not run under the limit.
  limit.reset();
  ASSERT_FALSE(saved.Ok());
  EXPECT_FALSE(saved.Error().cancelled);
  EXPECT_EQ(saved.Error().message, message);
  // January, April, May and June had no file before, so an equal list also shows that nothing
  // written for them stays behind.
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-02.jpg"))), "an older February");
  EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-03.jpg"))), "an older March");
  EXPECT_EQ(ReadAll(Path(QStringLiteral("march.jpg"))), "an older March");
  EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-09.jpg"))), "an older September");
}

INSTANTIATE_TEST_SUITE_P(Faults, YearFilesHalfWay,
                         ::testing::Values(HalfWayCase{"FolderInTheWay", JulyFault::FolderInTheWay},
                                           HalfWayCase{"FileSizeLimit", JulyFault::FileSizeLimit},
                                           HalfWayCase{"PipeWithoutReader",
                                                       JulyFault::PipeWithoutReader}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(YearFiles, TwoNamesOfOneFileHoldTheLaterMonth) {
  // rok-01.jpg and rok-02.jpg are one file: written in place, once.
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("rok-01.jpg")), "an older January"));
  ASSERT_EQ(::link(QFile::encodeName(Path(QStringLiteral("rok-01.jpg"))).constData(),
                   QFile::encodeName(Path(QStringLiteral("rok-02.jpg"))).constData()),
            0);
  ASSERT_EQ(ErrorOf(SaveYearJpegs(charts_, Path(QStringLiteral("rok")))), std::nullopt);
  // February is encoded on its own for comparison: it comes after January in the list, so its
  // bytes are the ones both names must show.
  const auto february = EncodeChart(charts_[1], ChartFormat::Jpeg);
  ASSERT_TRUE(february.Ok());
  EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-01.jpg"))), february.Value());
  EXPECT_EQ(ReadAll(Path(QStringLiteral("rok-02.jpg"))), february.Value());
  // The two linked names are still there and ten new files have joined them, with nothing
  // temporary left over.
  EXPECT_EQ(Entries().size(), 12);
}

struct PaperCase {
  const char* label;
  PaperSize paper;
  // Width and height in points, 72 to the inch: Letter is 8.5 by 11 inches, so 612 by 792.
  QSizeF points;
};

void PrintTo(const PaperCase& c, std::ostream* os) {
  *os << c.label;
}

class YearPdf : public YearFiles, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(YearPdf, OnePortraitPagePerChartOnThePaperAsked) {
  const QString pdf = Path(QStringLiteral("rok.pdf"));
  ASSERT_EQ(ErrorOf(SaveChartsPdf(charts_, UserFilePath(pdf), GetParam().paper)), std::nullopt);
  const testing::PdfFacts year = testing::ReadPdfFacts(pdf.toStdString());
  ASSERT_TRUE(year.ok) << year.raw;
  EXPECT_EQ(year.pages, 12) << year.raw;
  EXPECT_EQ(year.rotation, 0) << year.raw;
  // Half a point is allowed for rounding, so an A4 page given as 595 by 842 still passes.
  EXPECT_NEAR(year.pageSizePoints.width(), GetParam().points.width(), 0.5) << year.raw;
  EXPECT_NEAR(year.pageSizePoints.height(), GetParam().points.height(), 0.5) << year.raw;

  // Saved over the twelve-page file: a count of one page shows that the old PDF was replaced and
  // not added to.
  ASSERT_EQ(ErrorOf(SaveChartsPdf({charts_[4]}, UserFilePath(pdf), GetParam().paper)),
            std::nullopt);
  const testing::PdfFacts month = testing::ReadPdfFacts(pdf.toStdString());
  ASSERT_TRUE(month.ok) << month.raw;
  EXPECT_EQ(month.pages, 1) << month.raw;
}

INSTANTIATE_TEST_SUITE_P(Papers, YearPdf,
                         ::testing::Values(PaperCase{"A4", PaperSize::A4, {595.28, 841.89}},
                                           PaperCase{"Letter", PaperSize::Letter, {612, 792}}),
                         [](const auto& info) { return std::string(info.param.label); });

// The chart with a blue frame on its outermost pixels, so that its edges show
// on the page whatever the chart has there.
QImage Framed(QImage chart) {
  // The chart came in by value, and QImage copies its pixels on the first write, so the caller's
  // picture stays unframed.
  for (int x = 0; x < chart.width(); ++x) {
    chart.setPixel(x, 0, kBlue);
    chart.setPixel(x, chart.height() - 1, kBlue);
  }
  for (int y = 0; y < chart.height(); ++y) {
    chart.setPixel(0, y, kBlue);
    chart.setPixel(chart.width() - 1, y, kBlue);
  }
  return chart;
}

// The smallest rectangle around all pixels that are not nearly white. It starts as a null
// rectangle, which stays null for a blank page.
QRect NonWhiteBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      // One channel below 230 is enough to count, while the faint tints that smoothing leaves
      // beside an edge do not.
      if (qRed(c) < 230 || qGreen(c) < 230 || qBlue(c) < 230) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST_P(YearPdf, EveryPageIsLaidOutAsTlacLaysOutItsPage) {
  const QString pdf = Path(QStringLiteral("rok.pdf"));
  // Three different charts, one for each of the pages 1 to 3, so that the layout is measured
  // beyond the first page.
  const std::vector<QImage> framed{Framed(charts_[0]), Framed(charts_[6]), Framed(charts_[11])};
  ASSERT_EQ(ErrorOf(SaveChartsPdf(framed, UserFilePath(pdf), GetParam().paper)), std::nullopt);
  // PrintRect of the page in 1200-dpi device pixels, seen at 150 dpi.
  constexpr int kDpi = 150;
  // At 1200 dpi a point is 1200 / 72 device pixels, so Letter's 612 by 792 points become 10200 by
  // 13200.
  const double toDevice = kPdfResolution / 72.0;
  const int width = qRound(GetParam().points.width() * toDevice);
  const int height = qRound(GetParam().points.height() * toDevice);
  // One device pixel is 150 / 1200 = 0.125 of a rendered one, so the 150-pixel margin appears at
  // 18.75.
  const double toRender = static_cast<double>(kDpi) / kPdfResolution;
  for (const int page : {1, 2, 3}) {
    SCOPED_TRACE(page);
    const QImage rendered = testing::RenderPdfPage(pdf.toStdString(), page, kDpi);
    ASSERT_FALSE(rendered.isNull());
    const QRect box = NonWhiteBox(rendered);
    EXPECT_NEAR(box.left(), 150 * toRender, 1.0);
    EXPECT_NEAR(box.top(), 150 * toRender, 1.0);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 to get the edge. On
    // Letter the right edge is expected at (10200 - 150) * 0.125 = 1256.25.
    EXPECT_NEAR(box.right() + 1, (width - 150) * toRender, 1.0);
    // The chart ends one margin above the middle of the page: on Letter at (6600 - 150) * 0.125 =
    // 806.25 of 1650 rows.
    EXPECT_NEAR(box.bottom() + 1, (height / 2 - 150) * toRender, 1.0);
  }
}

TEST_F(YearFiles, CancelledOrFailedPdfLeavesTheOldFileWhole) {
  const QString pdf = Path(QStringLiteral("rok.pdf"));
  ASSERT_TRUE(WriteAll(pdf, "an older year"));
  // At a page, and when the file is written aside (the 13th step).
  for (const int cancelAt : {6, 13}) {
    const JobResult cancelled =
        SaveChartsPdf(charts_, UserFilePath(pdf), PaperSize::A4, [cancelAt](int done, int total) {
          EXPECT_EQ(total, 13);
          return done < cancelAt;
        });
    ASSERT_FALSE(cancelled.Ok());
    EXPECT_TRUE(cancelled.Error().cancelled);
    EXPECT_EQ(ReadAll(pdf), "an older year");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("rok.pdf")});
  }

  // A folder under the chosen name makes the save fail by itself, so the error must carry a
  // message and not the cancelled mark.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.pdf")));
  const JobResult failed =
      SaveChartsPdf(charts_, UserFilePath(Path(QStringLiteral("folder.pdf"))), PaperSize::A4);
  ASSERT_FALSE(failed.Ok());
  EXPECT_FALSE(failed.Error().cancelled);
  EXPECT_EQ(failed.Error().message,
            QString::fromLatin1(kCannotCreateFileMessage).arg(Path(QStringLiteral("folder.pdf"))));
  // The parentheses keep the macro from splitting the braced list at its comma. The order is
  // Entries()'s order by name.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("folder.pdf"), QStringLiteral("rok.pdf")}));
}

}  // namespace
}  // namespace numchart
