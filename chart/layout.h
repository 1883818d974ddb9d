#pragma once

#include <array>

// Where everything sits on the chart: the template generator draws the rules,
// the day table grid, the labels and the pyramid outline at these places, and
// the painters put their texts beside them. Pixels of the chart picture, x to
// the right and y downward from its top-left corner; a text's (x, y) is the
// top-left corner of its first character cell. No Qt here: the template
// generator uses the standard library only.
namespace numchart::layout {

inline constexpr int kChartWidth = 640;
inline constexpr int kChartHeight = 480;

struct ChartPoint {
  int x;
  int y;
};

// The header.
inline constexpr ChartPoint kNameAt{31, 7};
inline constexpr ChartPoint kBirthDateAt{185, 23};
inline constexpr ChartPoint kPeriodAt{200, 40};
inline constexpr ChartPoint kTimeOfDayAt{400, 23};
// Tops of the capitals of "Datum narodenia:" and "Obdobie:" (in English
// "Date of birth:" and "Period:").
inline constexpr int kBirthDateLabelTop = 28;
inline constexpr int kPeriodLabelTop = 44;
// The rule under the header, from x 0.
inline constexpr int kHeaderRuleY = 70;
inline constexpr int kHeaderRuleRight = 465;

// The value rows, top to bottom, one every 16 pixels. Each label starts at
// kLabelLeft; its value is painted at kValueX.
enum class ValueRow : int {
  kLifePath,
  kLifeCycle,
  kNineYearCycle,
  kYearVibration,
  kAnniversaryCycle,
  kYearHouse,
  kMonthHouse,
  kMonthCycle,
};
inline constexpr int kLabelLeft = 31;  // leftmost glyph pixel of the row labels
inline constexpr int kValueX = 238;
// In the birth month the year house row shows the house of the new year of
// life here, beside the old one.
inline constexpr int kSecondHouseX = 258;

// Top of the row's value text.
[[nodiscard]] constexpr int ValueRowY(ValueRow row) {
  return 77 + 16 * static_cast<int>(row);
}
// Top of the capitals of the row's label: five rows below the value's top, so
// that the value reads on its label's line.
[[nodiscard]] constexpr int RowLabelTop(ValueRow row) {
  return ValueRowY(row) + 5;
}

// The day table: 31 day columns 18 pixels wide right of a label column, and
// three bands between the horizontal grid lines.
inline constexpr int kLastDay = 31;
inline constexpr int kDayColumnWidth = 18;
inline constexpr std::array<int, 4> kTableLineYs = {235, 255, 295, 335};
inline constexpr int kTableTop = kTableLineYs.front();
inline constexpr int kTableBottom = kTableLineYs.back();

// The label column ends at day 1's left grid line.
inline constexpr int kLabelColumnRight = 64;

// x of a day column's left grid line; day kLastDay + 1 gives the table's right
// edge. Generic so that the painter can work in 64 bits for any day and the
// generator in plain ints.
template <typename Int>
[[nodiscard]] constexpr Int DayColumnLeft(Int day) {
  return kLabelColumnRight + kDayColumnWidth * (day - 1);
}
inline constexpr int kTableRight = DayColumnLeft(kLastDay + 1);

// x of the day table's texts: two pixels right of the column's left line.
template <typename Int>
[[nodiscard]] constexpr Int DayTextX(Int day) {
  return DayColumnLeft(day) + 2;
}
// Rightmost glyph pixel of a day number in the template: one pixel left of the
// column's inside right edge.
[[nodiscard]] constexpr int DayNumberRight(int day) {
  return DayColumnLeft(day + 1) - 2;
}
// The birthday bar thickens the column's left grid line to this width.
inline constexpr int kBirthdayBarWidth = 2;

// Left edge of the day table's labels and the tops of their capitals.
inline constexpr int kTableLabelLeft = 4;
// (The English template's words are in brackets.)
inline constexpr int kDayNumberTop = 241;    // "DEN" ("DAY") and the day numbers
inline constexpr int kDailyLabelTop = 261;   // "DENNY" ("DAILY")
inline constexpr int kCycleLabelTop = 281;   // "CYKLUS" ("CYCLE")
inline constexpr int kAspectLabelTop = 301;  // "ASPEKT" ("DAY")
inline constexpr int kDnaLabelTop = 321;     // "DNA" ("ASPECT")
// Tops of the painted values: the daily cycle beside "DENNY", the two-digit
// value it came from beside "CYKLUS", the day aspect between "ASPEKT" and "DNA".
inline constexpr int kDailyCycleY = 257;
inline constexpr int kDailyCompoundY = 277;
inline constexpr int kDayAspectY = 307;
// The columns a month lacks are blanked from above the table to below it.
inline constexpr int kBlankTop = 230;
inline constexpr int kBlankBottom = 340;  // exclusive

// The pyramid: an outer triangle, an inner one with a V inside, on one base.
inline constexpr ChartPoint kPyramidApex{527, 2};
inline constexpr ChartPoint kPyramidInnerApex{527, 49};
inline constexpr int kPyramidBaseY = 143;
inline constexpr int kPyramidBaseLeft = 434;
inline constexpr int kPyramidBaseRight = 620;
inline constexpr ChartPoint kPyramidInnerLeft{465, kPyramidBaseY};
inline constexpr ChartPoint kPyramidInnerRight{589, kPyramidBaseY};
inline constexpr ChartPoint kPyramidBaseMiddle{kPyramidApex.x, kPyramidBaseY};
// The V rises from the middle of the base to the middles of the inner sides.
inline constexpr ChartPoint kPyramidVLeft{496, 96};
inline constexpr ChartPoint kPyramidVRight{558, 96};

// The pyramid's numbers, each centred on its anchor's x with its top at the
// anchor's y: seven pixels below a point of the figure, one below the base.
[[nodiscard]] constexpr ChartPoint BelowPoint(ChartPoint point) {
  return {point.x, point.y + 7};
}
[[nodiscard]] constexpr ChartPoint BelowBase(ChartPoint point) {
  return {point.x, point.y + 1};
}
inline constexpr ChartPoint kPyramidMonthAt = BelowBase(kPyramidInnerLeft);
inline constexpr ChartPoint kPyramidDayAt = BelowBase(kPyramidBaseMiddle);
inline constexpr ChartPoint kPyramidYearAt = BelowBase(kPyramidInnerRight);
inline constexpr ChartPoint kPyramidLeftAt = BelowPoint(kPyramidVLeft);
inline constexpr ChartPoint kPyramidRightAt = BelowPoint(kPyramidVRight);
inline constexpr ChartPoint kPyramidInnerAt = BelowPoint(kPyramidInnerApex);
inline constexpr ChartPoint kPyramidTopAt = BelowPoint(kPyramidApex);

// The yin-yang emblem fills the square of this radius round its centre, in the
// top-right corner.
inline constexpr ChartPoint kEmblemCentre{624, 15};
inline constexpr int kEmblemRadius = 15;

}  // namespace numchart::layout
