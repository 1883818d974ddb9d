// The pictures of a PDF of charts: shown as Qt's own PDF engine shows them,
// and stored without loss in as few bits as their colours need.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/year_charts.h"
#include "output/chart_page.h"
#include "output/year_files.h"
#include "tests/output/cups_fixture.h"

namespace numchart {
namespace {

// The pages as QPdfWriter makes them with the painting that prints a chart:
// what a viewer must not tell apart from the program's PDF.
QByteArray QtEnginePdf(const std::vector<QImage>& pictures, PaperSize paper) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfResolution);
  writer.setPageLayout(QPageLayout(PageSizeOf(paper), QPageLayout::Portrait, QMarginsF()));
  QPainter painter(&writer);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (i > 0) writer.newPage();
    PaintChartPage(painter, writer.width(), writer.height(), pictures[i]);
  }
  painter.end();
  return bytes;
}

// A month of a real year: 16 colours at most.
QImage Chart() {
  static const QImage chart = [] {
    const YearCharts year = BuildYearCharts({.BirthDay = "29",
                                             .BirthMonth = "2",
                                             .BirthYear = "1996",
                                             .PeriodMonth = "99",
                                             .PeriodYear = "2024",
                                             .Name = "ZOFIA CERNA"},
                                            {.time = QTime(23, 59, 58)});
    return year ? year.Value()[1].chart : QImage();
  }();
  return chart;
}

// The chart with 40 more colours, as a window text colour of the desktop
// and its neighbours would add: an index still fits in a byte.
QImage ManyColours() {
  QImage picture = Chart();
  for (int i = 0; i < 40; ++i) {
    for (int y = 440; y < 470; ++y) {
      for (int x = 10 + i * 15; x < 20 + i * 15; ++x) picture.setPixel(x, y, qRgb(i * 6, 90, 200));
    }
  }
  return picture;
}

// Every pixel its own colour, more than an index of a byte can tell.
QImage Gradient() {
  QImage picture(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
  }
  return picture;
}

// An odd width leaves half a byte at the end of each row of 4-bit indices;
// each pixel differs from its neighbours.
QImage OddWidth() {
  const QRgb colours[] = {kBlack, kRed, kGreen, kBlue, kWhite};
  QImage picture(33, 21, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, colours[(x + 2 * y) % 5]);
  }
  return picture;
}

struct PictureCase {
  const char* label;
  QImage (*make)();
  PaperSize paper;
  const char* colourSpace;  // as pdfimages names it
  int bits;                 // a sample
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.label;
}

class PicturePages : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    picture_ = GetParam().make();
    ASSERT_FALSE(picture_.isNull());
  }

  [[nodiscard]] std::string Write(const QString& name, const QByteArray& bytes) const {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return file.fileName().toStdString();
  }

  QTemporaryDir dir_;
  QImage picture_;
};

TEST_P(PicturePages, AViewerShowsThePageAsQtsEngineDrawsIt) {
  const auto ours = EncodeChartsPdf({picture_}, GetParam().paper);
  ASSERT_TRUE(ours.Ok());
  const std::string oursPdf = Write(QStringLiteral("ours.pdf"), ours.Value());
  const std::string qtPdf =
      Write(QStringLiteral("qt.pdf"), QtEnginePdf({picture_}, GetParam().paper));
  // Odd resolutions put the picture's edges between device pixels.
  for (const int dpi : {47, 150, 300}) {
    SCOPED_TRACE(dpi);
    const QImage expected = testing::RenderPdfPage(qtPdf, 1, dpi);
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(testing::RenderPdfPage(oursPdf, 1, dpi) == expected);
  }
}

TEST_P(PicturePages, StoresThePictureWithoutLossInTheFewestBits) {
  const auto pdf = EncodeChartsPdf({picture_, picture_}, GetParam().paper);
  ASSERT_TRUE(pdf.Ok());
  const std::string file = Write(QStringLiteral("ours.pdf"), pdf.Value());
  std::string listed;
  ASSERT_EQ(testing::RunProgram({"pdfimages", "-list", file}, listed), 0) << listed;
  // Two header lines, then: page num type width height color comp bpc ...
  std::istringstream lines(listed);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  for (const int page : {1, 2}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(std::getline(lines, line)) << listed;
    std::istringstream fields(line);
    int listedPage = 0, num = 0, width = 0, height = 0, components = 0, bits = 0;
    std::string type, colourSpace;
    fields >> listedPage >> num >> type >> width >> height >> colourSpace >> components >> bits;
    EXPECT_EQ(listedPage, page) << line;
    EXPECT_EQ(width, picture_.width()) << line;
    EXPECT_EQ(height, picture_.height()) << line;
    EXPECT_EQ(colourSpace, GetParam().colourSpace) << line;
    EXPECT_EQ(bits, GetParam().bits) << line;
  }

  const std::string prefix = dir_.filePath(QStringLiteral("image")).toStdString();
  std::string output;
  ASSERT_EQ(testing::RunProgram({"pdfimages", "-png", "-f", "2", "-l", "2", file, prefix}, output),
            0)
      << output;
  const QImage stored(QString::fromStdString(prefix + "-000.png"));
  ASSERT_FALSE(stored.isNull()) << output;
  EXPECT_TRUE(stored.convertToFormat(QImage::Format_RGB32) == picture_);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PicturePages,
    ::testing::Values(PictureCase{"ChartOnA4", Chart, PaperSize::A4, "index", 4},
                      PictureCase{"ChartOnLetter", Chart, PaperSize::Letter, "index", 4},
                      PictureCase{"ManyColours", ManyColours, PaperSize::A4, "index", 8},
                      PictureCase{"Gradient", Gradient, PaperSize::Letter, "rgb", 8},
                      PictureCase{"OddWidth", OddWidth, PaperSize::A4, "index", 4}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PicturePdf, NoChartsGiveOneEmptyPageAsQtsEngineGives) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("empty.pdf"));
  ASSERT_EQ(SaveChartsPdf({}, UserFilePath(path), PaperSize::Letter).Ok(), true);
  const testing::PdfFacts facts = testing::ReadPdfFacts(path.toStdString());
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 1) << facts.raw;
  EXPECT_EQ(facts.pageSizePoints, QSizeF(612, 792)) << facts.raw;
  const QImage page = testing::RenderPdfPage(path.toStdString(), 1, 20);
  ASSERT_FALSE(page.isNull());
  QImage white(page.size(), QImage::Format_RGB32);
  white.fill(kWhite);
  EXPECT_TRUE(page == white);
}

// A document of charts at a time given makes the same bytes every time: it
// names no time it was made, and is otherwise the document that does.
TEST(PicturePdf, LeavingOutTheCreationDateMakesTheSameBytesEveryTime) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto dated = EncodeChartsPdf({Chart(), ManyColours()}, PaperSize::A4);
  const auto fixed =
      EncodeChartsPdf({Chart(), ManyColours()}, PaperSize::A4, {}, CreationDate::kLeftOut);
  ASSERT_TRUE(dated.Ok() && fixed.Ok());
  EXPECT_TRUE(dated.Value().contains("/CreationDate (D:"));
  EXPECT_FALSE(fixed.Value().contains("/CreationDate"));
  // Encoded again a second later, when a date would have changed.
  QThread::msleep(1100);
  const auto again =
      EncodeChartsPdf({Chart(), ManyColours()}, PaperSize::A4, {}, CreationDate::kLeftOut);
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(again.Value(), fixed.Value());

  std::vector<std::string> files;
  for (const auto& [name, bytes] :
       {std::pair{"dated.pdf", dated.Value()}, {"fixed.pdf", fixed.Value()}}) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    files.push_back(file.fileName().toStdString());
  }
  // pdfinfo tells a broken cross-reference table as an error.
  const testing::PdfFacts facts = testing::ReadPdfFacts(files[1]);
  ASSERT_TRUE(facts.ok) << facts.raw;
  EXPECT_EQ(facts.pages, 2);
  EXPECT_EQ(facts.raw.find("Error"), std::string::npos) << facts.raw;
  EXPECT_EQ(facts.raw.find("CreationDate"), std::string::npos) << facts.raw;
  EXPECT_NE(testing::ReadPdfFacts(files[0]).raw.find("CreationDate"), std::string::npos);
  for (const int page : {1, 2}) {
    const QImage expected = testing::RenderPdfPage(files[0], page, 40);
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(testing::RenderPdfPage(files[1], page, 40) == expected) << page;
  }
}

}  // namespace
}  // namespace numchart
