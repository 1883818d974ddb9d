#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "chart/canvas.h"
#include "chart/layout.h"
#include "worksheet/digits.h"
#include "worksheet/stages.h"
#include "worksheet/worksheet.h"

// The sections of PaintChart, in painting order. Each paints at the fixed
// places of chart/layout.h.
namespace numchart {

// Name, birth date and period in the current font colour, then the time of
// day in red; leaves the font black. Sets
// PeriodMonth and PeriodYear from the worksheet.
void PaintHeader(Worksheet& worksheet, CalcState& state, Canvas& canvas, const QString& timeText);
// Life path and life cycle rows.
void PaintLifeRows(const CalcState& state, Canvas& canvas);
// The year vibrations of the period year and the year before it, shown in
// the year vibration row and taken by the month cycle and the day aspects.
struct YearVibrations {
  std::int32_t sumPrev = 0;  // digit sum of birthday, birth month and the year before
  std::int32_t sumCur = 0;   // the same with the period year
  std::int32_t prev = 0;     // sumPrev reduced to one digit
  std::int32_t cur = 0;      // sumCur reduced to one digit
};
[[nodiscard]] YearVibrations ComputeYearVibrations(const CalcState& state);

// Nine-year cycle, year vibration, anniversary cycle and house rows.
void PaintYearRows(Worksheet& worksheet, const CalcState& state, const YearVibrations& vibrations,
                   Canvas& canvas);

// The values of one day of the table.
struct DayValues {
  std::int32_t day = 0;
  std::int32_t cycle = 0;   // the daily cycle, one digit
  std::int32_t source = 0;  // the two-digit value the cycle came from, 0 when none
  std::int32_t aspect = 0;  // the day aspect, never reduced
};

// The month cycle row and the day table of one chart.
struct MonthTable {
  Reduced before;  // the month cycle of the days before the birthday's day
  Reduced from;    // and of the days from it on
  // The days of the period month; a period month outside 1 to 12 keeps the
  // count of the previous calculation.
  std::int32_t daysInPeriodMonth = 0;
  std::vector<DayValues> days;  // days 1 to daysInPeriodMonth
};
[[nodiscard]] MonthTable ComputeMonthTable(const CalcState& state, const YearVibrations& vibrations,
                                           std::int32_t previousDays);

// Month cycle row, blanking, birthday bar and the day table. Returns the
// days of the period month, `previousDays` for a month outside 1 to 12.
[[nodiscard]] std::int32_t PaintMonthCycleAndDayTable(const CalcState& state,
                                                      const YearVibrations& vibrations,
                                                      Canvas& canvas, std::int32_t previousDays);
// The seven numbers of the pyramid, centred with TextWidth.
void PaintPyramid(Worksheet& worksheet, CalcState& state, Canvas& canvas);

// Plain decimal, no leading zeros.
[[nodiscard]] QString Num(std::int64_t value);
// A value below 10 is padded with one leading blank (the day table).
[[nodiscard]] QString Pad2(std::int32_t value);
// value "(" compound ")" when the reduction had a compound, else value.
[[nodiscard]] QString WithCompound(std::int32_t value, std::int32_t compound, bool hasCompound);

// In the calendar year of a transition: the ending value before the birth
// month, ending "(" starting ")" in the birth month, the starting value after.
[[nodiscard]] QString TransitionText(std::int32_t ending, std::int32_t starting,
                                     const CalcState& state);

// The two ages at which the life cycle changes, by life path (0 for others).
struct TurningAges {
  std::int32_t first;
  std::int32_t second;
};
[[nodiscard]] TurningAges TurningAgesFor(std::int32_t lifePath);

}  // namespace numchart
