// The pyramid, painted last, and the painting order of the whole chart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/image_canvas.h"
#include "tests/chart/chart_values_fixture.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;

// --------------------------------------------------------------- pyramid

// The width used for centring is the canvas's measurement in the chart font.
int ChartTextWidth(const std::string& text) {
  QImage picture(16, 16, QImage::Format_RGB32);
  ImageCanvas canvas(picture, ChartFont());
  return canvas.TextWidth(QString::fromStdString(text));
}

TEST(ChartFontWidth, AdvancesAreWholePixels) {
  // The chart font is fully hinted: every character advances 7 pixels, as
  // the 12-pixel Courier New did, so five characters measure 35.
  EXPECT_EQ(ChartTextWidth("7"), 7);
  EXPECT_EQ(ChartTextWidth("6(15)"), 35);
  EXPECT_EQ(ChartTextWidth("JAN NOVAK"), 63);
}

struct PyramidCase {
  const char* label;
  const char* birth;
  std::vector<std::string> texts;  // base left, middle, right; left, right, inner, top
};

class Pyramid : public ChartValues, public ::testing::WithParamInterface<PyramidCase> {};

// Centred on a fixed anchor: the text starts half its width (truncated) left
// of the anchor's x; its top is at the anchor's y.
std::string Centred(int anchorX, int y, const std::string& text) {
  return Black(anchorX - ChartTextWidth(text) / 2, y, text);
}

TEST_F(ChartValues, PyramidHalfWidthIsTruncated) {
  // One character: 7 / 2 = 3 pixels left; five characters: 35 / 2 = 17.
  const std::vector<std::string> lines = Lines(Paint("15.07.1978", "3.2024"));
  EXPECT_THAT(
      std::vector<std::string>(lines.end() - 7, lines.end()),
      ElementsAre("text 462 144 #000000 7", "text 510 144 #000000 6(15)", "text 586 144 #000000 7",
                  "text 493 103 #000000 4", "text 555 103 #000000 4", "text 524 56 #000000 8",
                  "text 524 9 #000000 5"));
}

TEST_P(Pyramid, PaintsSevenCentredNumbersLast) {
  const std::vector<std::string> lines = Lines(Paint(GetParam().birth, "3.2024"));
  ASSERT_GE(lines.size(), 7u);
  const std::vector<std::string>& t = GetParam().texts;
  EXPECT_THAT(std::vector<std::string>(lines.end() - 7, lines.end()),
              ElementsAre(Centred(465, 144, t[0]), Centred(527, 144, t[1]), Centred(589, 144, t[2]),
                          Centred(496, 103, t[3]), Centred(558, 103, t[4]), Centred(527, 56, t[5]),
                          Centred(527, 9, t[6])));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Pyramid,
    ::testing::Values(
        PyramidCase{"Born15Jul1978", "15.07.1978", {"7", "6(15)", "7", "4", "4", "8", "5"}},
        PyramidCase{"Born19Aug1975", "19.08.1975", {"8", "1(19)", "4(22)", "9", "5", "5", "3"}},
        PyramidCase{"Born29Nov1985", "29.11.1985", {"2(11)", "2(29)", "5", "4", "7", "2", "7"}},
        PyramidCase{"Born9Mar1999", "09.03.1999", {"3", "9", "1(10)", "3", "1", "4", "4"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct PyramidBaseCase {
  const char* label;
  const char* birth;
  std::vector<std::string> base;
};

class PyramidBase : public ChartValues, public ::testing::WithParamInterface<PyramidBaseCase> {};

TEST_P(PyramidBase, ShowsTheInputValueInParentheses) {
  const std::vector<DrawCall>& calls = Paint(GetParam().birth, "3.2024");
  const std::vector<std::string>& b = GetParam().base;
  EXPECT_THAT(TextsAt(calls, 144), ElementsAre(Centred(465, 144, b[0]), Centred(527, 144, b[1]),
                                               Centred(589, 144, b[2])));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PyramidBase,
    ::testing::Values(PyramidBaseCase{"Born10Oct2001", "10.10.2001", {"1(10)", "1(10)", "3"}},
                      PyramidBaseCase{"Born29Dec1984", "29.12.1984", {"3(12)", "2(29)", "4(22)"}},
                      PyramidBaseCase{"Born19Nov22", "19.11.22", {"2(11)", "1(19)", "4(22)"}},
                      PyramidBaseCase{"Born5May15", "5.5.15", {"5", "5", "6(15)"}}),
    [](const auto& info) { return std::string(info.param.label); });

// ------------------------------------------------- the whole display list

TEST_F(ChartValues, PaintingOrderOfTheWholeChart) {
  const std::vector<DrawCall>& calls = Paint("15.8.1985", "3.2024");
  // Header, life rows, year rows, month cycle; then the blanking and the bar.
  const std::vector<std::pair<int, int>> start = {{31, 7},    {185, 23},  {200, 40},  {400, 23},
                                                  {238, 77},  {238, 93},  {238, 109}, {238, 125},
                                                  {238, 141}, {238, 157}, {238, 173}, {238, 189}};
  ASSERT_GT(calls.size(), start.size() + 2 + 7);
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(calls[i].kind, DrawCall::Kind::Text) << i;
    EXPECT_EQ(std::make_pair(calls[i].x, calls[i].y), start[i]) << i;
  }
  EXPECT_EQ(DisplayListLine(calls[12]).toStdString(), "rect 623 230 623 340 #ffffff #ffffff");
  EXPECT_EQ(DisplayListLine(calls[13]).toStdString(), "rect 316 235 318 335 #000000 #000000");
  // Then the days, column by column, then the pyramid.
  int lastX = 0;
  for (std::size_t i = 14; i < calls.size() - 7; ++i) {
    EXPECT_EQ(calls[i].kind, DrawCall::Kind::Text);
    EXPECT_GE(calls[i].x, lastX) << i;
    lastX = calls[i].x;
  }
  EXPECT_EQ(lastX, DayX(31));
  for (std::size_t i = calls.size() - 7; i < calls.size(); ++i) {
    EXPECT_LE(calls[i].y, 144) << i;
  }
}

}  // namespace
}  // namespace numchart
