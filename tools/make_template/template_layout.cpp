/*
 * Draws the fixed parts of the chart on a new white picture and returns it by value. Lines come
 * first, then the emblem, the day table grid and the texts; where two of them meet, the later one
 * keeps the pixel, as each pixel holds a single colour. Fixed labels come from a table, while the
 * day numbers are made in a loop.
 */
#include "template_layout.h"

#include <string>
#include <string_view>

#include "chart/layout.h"
#include "emblem.h"

namespace numchart::make_template {

using namespace layout;

namespace {

// left_x is where the first letter's ink begins, not its cell, since the label goes through
// TextFromLeft; for the same reason text must not be empty.
struct Label {
  std::string_view text;
  std::uint8_t colour;
  int left_x;
  int cap_top;
};

// These texts are plain ASCII. TextAtCell looks up one glyph per byte, so an accented letter in
// UTF-8 would take two cells.
constexpr Label kLabels[] = {
    {"Datum narodenia:", kBlack, kLabelLeft, kBirthDateLabelTop},
    {"Obdobie:", kBlack, kLabelLeft, kPeriodLabelTop},
    {"Zivotna cesta:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kLifePath)},
    {"Zivotny cyklus:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kLifeCycle)},
    {"Devatrocny cyklus:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kNineYearCycle)},
    {"Rocna vibracia:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kYearVibration)},
    {"Vyrocny cyklus roka:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kAnniversaryCycle)},
    {"Astrologicky dom roka:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kYearHouse)},
    {"Astrologicky dom mesiaca:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kMonthHouse)},
    {"Mesacny cyklus:", kBlack, kLabelLeft, RowLabelTop(ValueRow::kMonthCycle)},
    {"DEN", kBlue, kTableLabelLeft, kDayNumberTop},
    {"DENNY", kGreen, kTableLabelLeft, kDailyLabelTop},
    {"CYKLUS", kGreen, kTableLabelLeft, kCycleLabelTop},
    {"ASPEKT", kRed, kTableLabelLeft, kAspectLabelTop},
    {"DNA", kRed, kTableLabelLeft, kDnaLabelTop},
};

void Line(Picture& picture, ChartPoint from, ChartPoint to) {
  picture.Line(from.x, from.y, to.x, to.y);
}

}  // namespace

Picture DrawTemplate() {
  Picture picture;

  picture.HLine(kHeaderRuleY, 0, kHeaderRuleRight);

  // Pyramid outline: outer triangle, inner triangle, inner V, base.
  Line(picture, kPyramidApex, {kPyramidBaseLeft, kPyramidBaseY});
  Line(picture, kPyramidApex, {kPyramidBaseRight, kPyramidBaseY});
  Line(picture, kPyramidInnerApex, kPyramidInnerLeft);
  Line(picture, kPyramidInnerApex, kPyramidInnerRight);
  Line(picture, kPyramidVLeft, kPyramidBaseMiddle);
  Line(picture, kPyramidVRight, kPyramidBaseMiddle);
  picture.HLine(kPyramidBaseY, kPyramidBaseLeft, kPyramidBaseRight);

  DrawEmblem(picture);

  // Day table grid: the label column's left edge, then the left line of every
  // day column and the right line of the last.
  for (int y : kTableLineYs) picture.HLine(y, 0, kTableRight);
  picture.VLine(0, kTableTop, kTableBottom);
  // DayColumnLeft has to give a position for kLastDay + 1 too, though no such day is numbered
  // below.
  for (int day = 1; day <= kLastDay + 1; ++day) {
    picture.VLine(DayColumnLeft(day), kTableTop, kTableBottom);
  }

  for (const Label& label : kLabels) {
    picture.TextFromLeft(label.left_x, label.cap_top, label.text, label.colour);
  }

  // Aligned by the last digit's ink, so 9 and 10 both end at their column's DayNumberRight, with
  // the 1 of 10 one pitch further left. The temporary string lives until the call returns, which
  // is long enough for the string_view.
  for (int day = 1; day <= kLastDay; ++day) {
    picture.TextToRight(DayNumberRight(day), kDayNumberTop, std::to_string(day), kBlue);
  }
  return picture;
}

}  // namespace numchart::make_template
