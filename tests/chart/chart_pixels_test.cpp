// The painted picture itself: exact colours, text boxes, the blanked columns,
// the birthday bar and the glyphs of the name.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"

namespace numchart {
namespace {

constexpr QRgb kGrey = 0xff808080;  // palette entry 8, used on no chart

constexpr std::array<QRgb, 16> kPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

QTime FixedClock() {
  return {14, 5, 9};
}

FieldTexts Fields(std::string day, std::string month, std::string year, std::string periodMonth,
                  std::string periodYear, std::string name = "JAN NOVAK") {
  return {std::move(day),         std::move(month),      std::move(year),
          std::move(periodMonth), std::move(periodYear), std::move(name)};
}

int CellHeight() {
  return QFontMetrics(ChartFont()).height();
}

// The box a text covers: its width in the chart font times the cell height.
QRect TextBox(const DrawCall& call) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  ImageCanvas canvas(scratch, ChartFont());
  return {call.x, call.y, canvas.TextWidth(call.text), CellHeight()};
}

std::string Where(int x, int y) {
  return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(ChartPixels, OnlyPaletteColoursAppear) {
  ChartBuilder builder(FixedClock, QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(builder.Build(Fields("29", "11", "1985", "2", "2023", "ŠTEFAN ĽUBOŠ")).Ok());
  const QImage& chart = builder.Chart();
  ASSERT_EQ(chart.size(), QSize(640, 480));
  int notWhite = 0;
  for (int y = 0; y < chart.height(); ++y) {
    for (int x = 0; x < chart.width(); ++x) {
      const QRgb pixel = chart.pixel(x, y);
      ASSERT_NE(std::find(kPalette.begin(), kPalette.end(), pixel), kPalette.end())
          << Where(x, y) << " " << std::hex << pixel;
      if (pixel != kWhite) ++notWhite;
    }
  }
  EXPECT_GT(notWhite, 1000);  // the texts are there
}

// The window text of a desktop theme is seldom a chart colour: the header
// still paints in one of the 16.
TEST(ChartPixels, ThemeWindowTextKeepsThePaletteColours) {
  for (const QRgb windowText : {0xff3a3a40u, 0xff2e3436u, 0xffeff0f1u}) {
    ChartBuilder builder(FixedClock, QLocale(QLocale::German, QLocale::Germany));
    builder.SetWindowTextColor(windowText);
    ASSERT_TRUE(builder.Build(Fields("15", "8", "1985", "3", "2024")).Ok());
    const QImage& chart = builder.Chart();
    for (int y = 0; y < chart.height(); ++y) {
      for (int x = 0; x < chart.width(); ++x) {
        const QRgb pixel = chart.pixel(x, y);
        ASSERT_NE(std::find(kPalette.begin(), kPalette.end(), pixel), kPalette.end())
            << "window text " << std::hex << windowText << " " << Where(x, y) << " " << pixel;
      }
    }
  }
}

struct MonthCase {
  const char* label;
  std::string periodMonth;
  std::string periodYear;
  int days;
};

void PrintTo(const MonthCase& c, std::ostream* out) {
  *out << c.periodMonth << "." << c.periodYear;
}

class PaintedOnGrey : public ::testing::TestWithParam<MonthCase> {};

// On a grey template every pixel is accounted for: the blanked columns are
// white, the bar black, each text box white with glyphs in the text's colour,
// and everything else is the template as it was.
TEST_P(PaintedOnGrey, EveryPixelIsTemplateBlankBarOrText) {
  QImage grey(640, 480, QImage::Format_RGB32);
  grey.fill(kGrey);
  ChartBuilder builder(FixedClock, QLocale(QLocale::German, QLocale::Germany), grey);
  // A first run with other texts: nothing of it may survive the second.
  ASSERT_TRUE(builder.Build(Fields("1", "1", "2000", "5", "2031", "MAXIMILIAN HABSBURGOVIC")).Ok());
  const int birthDay = 15;
  ASSERT_TRUE(builder
                  .Build(Fields(std::to_string(birthDay), "7", "1985", GetParam().periodMonth,
                                GetParam().periodYear, "EVA"))
                  .Ok());
  const QImage& chart = builder.Chart();
  const int days = GetParam().days;
  const QRect blank(QPoint(18 * days + 65, 230), QPoint(622, 339));
  const QRect bar(QPoint(18 * birthDay + 46, 235), QPoint(18 * birthDay + 47, 334));

  std::vector<std::pair<QRect, QRgb>> boxes;
  for (const DrawCall& call : builder.DisplayList()) {
    if (call.kind == DrawCall::Kind::Text) boxes.emplace_back(TextBox(call), call.color);
  }
  std::vector<int> glyphPixels(boxes.size(), 0);
  for (int y = 0; y < chart.height(); ++y) {
    for (int x = 0; x < chart.width(); ++x) {
      const QRgb pixel = chart.pixel(x, y);
      // Later calls paint over earlier ones: the last box that holds the
      // pixel decides.
      int box = -1;
      for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
        if (boxes[i].first.contains(x, y)) {
          box = i;
          break;
        }
      }
      if (box >= 0) {
        ASSERT_TRUE(pixel == kWhite || pixel == boxes[box].second)
            << Where(x, y) << " in text box " << box << ": " << std::hex << pixel;
        if (pixel != kWhite) ++glyphPixels[box];
      } else if (bar.contains(x, y)) {
        ASSERT_EQ(pixel, kBlack) << Where(x, y);
      } else if (blank.contains(x, y)) {
        ASSERT_EQ(pixel, kWhite) << Where(x, y);
      } else {
        ASSERT_EQ(pixel, kGrey) << Where(x, y);
      }
    }
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GT(glyphPixels[i], 0) << "text " << i << " painted no glyph";
  }
}

INSTANTIATE_TEST_SUITE_P(MonthLengths, PaintedOnGrey,
                         ::testing::Values(MonthCase{"Days31", "3", "2024", 31},
                                           MonthCase{"Days30", "4", "2024", 30},
                                           MonthCase{"Days29", "2", "2024", 29},
                                           MonthCase{"Days28", "2", "2023", 28}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ChartPixels, BlankedColumnsStopAtTheLastDaysRightLine) {
  QImage grey(640, 480, QImage::Format_RGB32);
  grey.fill(kGrey);
  ChartBuilder builder(FixedClock, QLocale(QLocale::German, QLocale::Germany), grey);
  for (const auto& [month, year, days] : std::vector<std::tuple<std::string, std::string, int>>{
           {"2", "2023", 28}, {"2", "1900", 29}, {"2", "2100", 29}, {"6", "2024", 30}}) {
    ASSERT_TRUE(builder.Build(Fields("1", "7", "1985", month, year)).Ok());
    const QImage& chart = builder.Chart();
    const int first = 18 * days + 65;
    for (int y = 220; y <= 350; ++y) {
      const bool rows = y >= 230 && y <= 339;
      // The last day's right grid line and the picture right of x 622 stay.
      EXPECT_EQ(chart.pixel(first - 1, y), kGrey) << Where(first - 1, y);
      EXPECT_EQ(chart.pixel(623, y), kGrey) << Where(623, y);
      EXPECT_EQ(chart.pixel(first, y), rows ? kWhite : kGrey) << Where(first, y);
      EXPECT_EQ(chart.pixel(622, y), rows ? kWhite : kGrey) << Where(622, y);
    }
  }
}

TEST(ChartPixels, BirthdayBarIsTwoPixelsOnTheColumnsLeftLine) {
  QImage grey(640, 480, QImage::Format_RGB32);
  grey.fill(kGrey);
  ChartBuilder builder(FixedClock, QLocale(QLocale::German, QLocale::Germany), grey);
  struct Case {
    int day;
    std::string periodMonth;
    QRgb beside;  // what lies right of the bar
  };
  // The 31st of a 30-day month lies on the last line and one pixel into the
  // blanked area; the 30th in February stands alone inside it.
  for (const Case& c : {Case{1, "3", kWhite}, Case{19, "3", kWhite}, Case{31, "3", kWhite},
                        Case{31, "4", kWhite}, Case{30, "2", kWhite}}) {
    ASSERT_TRUE(
        builder.Build(Fields(std::to_string(c.day), "1", "1990", c.periodMonth, "2023")).Ok());
    const QImage& chart = builder.Chart();
    const int left = 18 * c.day + 46;
    for (int y = 235; y <= 334; ++y) {
      EXPECT_EQ(chart.pixel(left, y), kBlack) << "day " << c.day << " " << Where(left, y);
      EXPECT_EQ(chart.pixel(left + 1, y), kBlack) << "day " << c.day << " " << Where(left + 1, y);
      EXPECT_NE(chart.pixel(left + 2, y), kBlack) << "day " << c.day << " " << Where(left + 2, y);
      EXPECT_NE(chart.pixel(left - 1, y), kBlack) << "day " << c.day << " " << Where(left - 1, y);
    }
    for (const int y : {234, 335}) {
      EXPECT_NE(chart.pixel(left, y), kBlack) << "day " << c.day << " " << Where(left, y);
      EXPECT_NE(chart.pixel(left + 1, y), kBlack) << "day " << c.day << " " << Where(left + 1, y);
    }
  }
}

TEST(ChartPixels, RebuildPaintsWhatAFreshBuilderPaints) {
  // A builder restores only what its last chart painted; the result must be
  // the chart a builder that never painted before makes, and a picture that a
  // caller kept must stay as it was.
  const std::vector<FieldTexts> runs = {
      Fields("15", "8", "1985", "3", "2024", "JAN NOVAK"),
      Fields("31", "12", "1975", "2", "2023", "MAXIMILIAN HABSBURG-LOTRINSKY Z RAKUSKA"),
      // Stacked combining marks reach above and below the text's box.
      Fields("1", "1", "2000", "4", "2024",
             "A\xCC\x81\xCC\x82\xCC\x83\xCC\x84 B\xCC\xA7\xCC\xA8\xCC\xA3\xCC\xA4"),
      Fields("29", "11", "1985", "2", "2024",
             "\xC5\xA0TEFAN \xC4\xBD"
             "UBO\xC5\xA0"),
      Fields("19", "8", "1975", "8", "2024", "EVA"),
      Fields("15", "8", "1985", "3", "2024", "JAN NOVAK")};
  const QLocale locale(QLocale::English, QLocale::UnitedStates);
  ChartBuilder reused(FixedClock, locale);
  QImage kept;
  QImage keptExpected;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_TRUE(reused.Build(runs[i]).Ok()) << i;
    ChartBuilder fresh(FixedClock, locale);
    ASSERT_TRUE(fresh.Build(runs[i]).Ok()) << i;
    EXPECT_TRUE(reused.Chart() == fresh.Chart()) << "run " << i;
    if (!kept.isNull()) {
      EXPECT_TRUE(kept == keptExpected) << "kept picture changed by run " << i;
    }
    // Keep every other chart, as the window keeps the one it shows.
    if (i % 2 == 0) {
      kept = reused.Chart();
      keptExpected = fresh.Chart();
    }
  }
}

// The first two words of the name as painted at (31, 7), cut into cells.
QImage NameCell(const std::string& name, int index) {
  ChartBuilder builder(FixedClock, QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(builder.Build(Fields("15", "8", "1985", "3", "2024", name)).Ok());
  QImage scratch(1, 1, QImage::Format_RGB32);
  ImageCanvas canvas(scratch, ChartFont());
  const int advance = canvas.TextWidth(QStringLiteral("M"));
  return builder.Chart().copy(31 + advance * index, 7, advance, CellHeight());
}

int InkPixels(const QImage& cell) {
  int ink = 0;
  for (int y = 0; y < cell.height(); ++y) {
    for (int x = 0; x < cell.width(); ++x) ink += cell.pixel(x, y) != kWhite;
  }
  return ink;
}

TEST(ChartPixels, CentralEuropeanLettersPaintTheirOwnGlyphs) {
  // "ŠTEFAN ĽUBOŠ" in UTF-8: cells 0 (Š), 7 (Ľ) and 11 (Š).
  const std::string accented =
      "\xC5\xA0TEFAN \xC4\xBD"
      "UBO\xC5\xA0";
  const std::string plain = "STEFAN LUBOS";
  // A private-use character has no glyph in the chart font: its cell shows
  // the missing-glyph box, which the accented letters must not.
  const std::string missing = "\xEE\x80\x80TEFAN \xEE\x80\x80UBO\xEE\x80\x80";
  for (const int index : {0, 7, 11}) {
    const QImage withAccent = NameCell(accented, index);
    const QImage without = NameCell(plain, index);
    const QImage box = NameCell(missing, index);
    EXPECT_GT(InkPixels(withAccent), InkPixels(without)) << "cell " << index;
    EXPECT_FALSE(withAccent == without) << "cell " << index;
    EXPECT_FALSE(withAccent == box) << "cell " << index;
  }
  // The letters without accents are the same in both names.
  EXPECT_TRUE(NameCell(accented, 1) == NameCell(plain, 1));
}

TEST(ImageCanvas, TextBoxHidesTheGridBelowIt) {
  QImage picture(80, 40, QImage::Format_RGB32);
  picture.fill(kWhite);
  {
    QPainter lines(&picture);
    lines.setPen(QColor::fromRgb(kBlack));
    for (int x = 5; x < 80; x += 9) lines.drawLine(x, 0, x, 39);
    for (int y = 3; y < 40; y += 7) lines.drawLine(0, y, 79, y);
  }
  const QImage grid = picture.copy();
  const QString text = QStringLiteral("12(34)");
  QRect box;
  {
    ImageCanvas canvas(picture, ChartFont());
    canvas.SetFontColor(kRed);
    canvas.TextOut(10, 12, text);
    box = QRect(10, 12, canvas.TextWidth(text), CellHeight());
  }
  ASSERT_EQ(box.width(), 6 * 7);
  int red = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (box.contains(x, y)) {
        const QRgb pixel = picture.pixel(x, y);
        EXPECT_TRUE(pixel == kWhite || pixel == kRed) << Where(x, y);
        red += pixel == kRed;
      } else {
        EXPECT_EQ(picture.pixel(x, y), grid.pixel(x, y)) << Where(x, y);
      }
    }
  }
  EXPECT_GT(red, 20);
}

TEST(ImageCanvas, PaintsTheGlyphsOfPlainDrawText) {
  // The canvas lays texts out once and keeps them; what it paints must be what
  // QPainter::drawText paints at the same baseline.
  const QFont font = ChartFont();
  const QFontMetrics metrics(font);
  const std::vector<QString> texts = {
      QStringLiteral(" 6"),
      QStringLiteral("12"),
      QStringLiteral("6(15)"),
      QStringLiteral("1(10),2(11)"),
      QStringLiteral("2:05:09 PM"),
      QStringLiteral("# !1(10)#"),
      QString::fromUtf8("\xC5\xA0TEFAN \xC4\xBDUBO\xC5\xA0 \xC3\x81\xC4\x8C\xC3\x94\xC5\x94")};
  QImage viaCanvas(400, 40 * static_cast<int>(texts.size()), QImage::Format_RGB32);
  viaCanvas.fill(kGrey);
  QImage viaQt = viaCanvas.copy();
  {
    TextShaper shaper(font);
    ImageCanvas canvas(viaCanvas, shaper);
    QPainter painter(&viaQt);
    painter.setFont(font);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int y = 5 + 40 * static_cast<int>(i);
      for (const QRgb color : {kBlack, kRed, kGreen}) {
        const int x = color == kBlack ? 3 : color == kRed ? 130 : 260;
        canvas.SetFontColor(color);
        canvas.TextOut(x, y, texts[i]);
        canvas.TextOut(x, y + 17, texts[i]);  // the second time from the cache
        for (const int top : {y, y + 17}) {
          painter.fillRect(x, top, metrics.horizontalAdvance(texts[i]), metrics.height(),
                           QColor::fromRgb(kWhite));
          painter.setPen(QColor::fromRgb(color));
          painter.drawText(x, top + metrics.ascent(), texts[i]);
        }
      }
    }
  }
  for (int y = 0; y < viaQt.height(); ++y) {
    for (int x = 0; x < viaQt.width(); ++x) {
      ASSERT_EQ(viaCanvas.pixel(x, y), viaQt.pixel(x, y)) << Where(x, y);
    }
  }
}

// The chart font as Qt's font fallback uses it: characters it lacks come from
// another font of the system that has them.
QFont ChartFontWithFallback() {
  QFont font = ChartFont();
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoFontMerging));
  return font;
}

// Paints `text` as QPainter::drawText does, on its white box at (x, y).
void DrawTextWithQt(QImage& picture, int x, int y, const QString& text, const QFont& font,
                    QRgb color) {
  QPainter painter(&picture);
  painter.setFont(font);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QFontMetrics metrics(font);
  painter.fillRect(x, y, metrics.horizontalAdvance(text), CellHeight(), QColor::fromRgb(kWhite));
  painter.setPen(QColor::fromRgb(color));
  painter.drawText(x, y + metrics.ascent(), text);
}

struct ScriptCase {
  const char* label;
  QString text;  // a long time of day in a locale of the script
};

const ScriptCase kOtherScripts[] = {
    {"Korean", QString::fromUtf8("오후 2시 5분 9초")},
    {"Arabic", QString::fromUtf8("٢:٠٥:٠٩ م")},
    {"Persian", QString::fromUtf8("۱۴:۰۵:۰۹")},
};

TEST(ImageCanvas, FallbackDrawsOtherScriptsFromAFontThatHasThem) {
  for (const ScriptCase& c : kOtherScripts) {
    SCOPED_TRACE(c.label);
    QImage viaCanvas(160, 30, QImage::Format_RGB32);
    viaCanvas.fill(kGrey);
    QImage viaQt = viaCanvas.copy();
    QImage boxes = viaCanvas.copy();
    TextShaper shaper(ChartFont());
    {
      ImageCanvas canvas(viaCanvas, shaper);
      canvas.SetFontColor(kRed);
      canvas.TextOutWithFallback(5, 6, c.text);
    }
    DrawTextWithQt(viaQt, 5, 6, c.text, ChartFontWithFallback(), kRed);
    DrawTextWithQt(boxes, 5, 6, c.text, ChartFont(), kRed);
    ASSERT_NE(viaQt, boxes)
        << "no font with these characters on this machine (Debian: fonts-nanum, "
           "fonts-dejavu-core), or a font cache that lost them (fc-cache -f)";
    // Glyph 0 is a font's missing-glyph box.
    for (const QGlyphRun& run : shaper.ShapeWithFallback(c.text).glyphs) {
      for (const quint32 glyph : run.glyphIndexes()) {
        EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
      }
    }
    int red = 0;
    for (int y = 0; y < viaQt.height(); ++y) {
      for (int x = 0; x < viaQt.width(); ++x) {
        ASSERT_EQ(viaCanvas.pixel(x, y), viaQt.pixel(x, y)) << Where(x, y);
        red += viaCanvas.pixel(x, y) == kRed;
      }
    }
    EXPECT_GT(red, 20);
  }
}

// Texts the chart font has whole, as every Latin time of day, paint as before.
TEST(ImageCanvas, FallbackLeavesTextsOfTheChartFontAlone) {
  for (const QString& text : {QStringLiteral("2:05:09 PM"), QStringLiteral("14:05:09"),
                              QString::fromUtf8("9:05:03 Μ.Μ.")}) {
    SCOPED_TRACE(text.toStdString());
    QImage plain(120, 30, QImage::Format_RGB32);
    plain.fill(kGrey);
    QImage withFallback = plain.copy();
    TextShaper shaper(ChartFont());
    {
      ImageCanvas canvas(plain, shaper);
      canvas.SetFontColor(kRed);
      canvas.TextOut(5, 6, text);
    }
    {
      ImageCanvas canvas(withFallback, shaper);
      canvas.SetFontColor(kRed);
      canvas.TextOutWithFallback(5, 6, text);
    }
    EXPECT_EQ(plain, withFallback);
    for (const QGlyphRun& run : shaper.ShapeWithFallback(text).glyphs) {
      EXPECT_EQ(run.rawFont().familyName(), ChartFont().family());
    }
  }
}

// A Korean desktop's time of day: its Hangul is drawn as Qt's font fallback
// draws it, not as the chart font's boxes.
TEST(ChartPixels, KoreanTimeOfDayHasItsHangul) {
  ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Korean).isEmpty())
      << "no font with Hangul on this machine (Debian: fonts-nanum), or a font cache that lost "
         "it (fc-cache -f)";
  const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
  const QString time = LongTimeText(FixedClock(), korean);
  ASSERT_TRUE(std::any_of(time.begin(), time.end(), [](QChar c) { return c.unicode() >= 0xac00; }))
      << time.toStdString();
  ChartBuilder builder(FixedClock, korean);
  ASSERT_TRUE(builder.Build(Fields("15", "8", "1985", "3", "2024")).Ok());

  QImage expected = builder.Template().copy();
  DrawTextWithQt(expected, 400, 23, time, ChartFontWithFallback(), kRed);
  const QRect around =
      QRect(400, 23, QFontMetrics(ChartFontWithFallback()).horizontalAdvance(time), CellHeight())
          .adjusted(-4, -4, 4, 4);
  for (int y = around.top(); y <= around.bottom(); ++y) {
    for (int x = around.left(); x <= around.right(); ++x) {
      ASSERT_EQ(builder.Chart().pixel(x, y), expected.pixel(x, y)) << Where(x, y);
    }
  }
}

// Rectangle(x1, y1, x2, y2) covers x1 to x2 - 1 and y1 to y2 - 1: the outline
// in the pen colour, the inside in the brush colour.
TEST(ImageCanvas, RectangleExcludesRightAndBottomEdges) {
  for (const auto& [x1, y1, x2, y2] :
       std::vector<std::array<int, 4>>{{2, 3, 9, 10}, {5, 5, 7, 12}, {4, 4, 5, 8}, {1, 1, 20, 2}}) {
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(kWhite);
    {
      ImageCanvas canvas(picture, ChartFont());
      canvas.SetPenColor(kRed);
      canvas.SetBrushColor(kGreen);
      canvas.Rectangle(x1, y1, x2, y2);
    }
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const bool inside = x >= x1 && x < x2 && y >= y1 && y < y2;
        const bool edge = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
        const QRgb expected = !inside ? kWhite : edge ? kRed : kGreen;
        EXPECT_EQ(picture.pixel(x, y), expected)
            << "rect " << x1 << "," << y1 << "," << x2 << "," << y2 << " " << Where(x, y);
      }
    }
  }
}

TEST(ImageCanvas, EmptyRectangleCoversNothing) {
  QImage picture(24, 16, QImage::Format_RGB32);
  picture.fill(kWhite);
  {
    ImageCanvas canvas(picture, ChartFont());
    canvas.SetPenColor(kBlack);
    canvas.SetBrushColor(kBlack);
    canvas.Rectangle(5, 5, 5, 12);   // no columns
    canvas.Rectangle(5, 5, 12, 5);   // no rows
    canvas.Rectangle(23, 2, 23, 9);  // as the 31-day month's blanking
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) EXPECT_EQ(picture.pixel(x, y), kWhite) << Where(x, y);
  }
}

}  // namespace
}  // namespace numchart
