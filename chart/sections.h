#pragma once

#include <QString>
#include <cstdint>

#include "chart/canvas.h"
#include "chart/layout.h"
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
// Nine-year cycle, year vibration, anniversary cycle and house rows.
void PaintYearRows(Worksheet& worksheet, const CalcState& state, Canvas& canvas);
// Month cycle row, blanking, birthday bar and the day table. Assigns
// daysInPeriodMonth for period months 1 to 12 only.
void PaintMonthCycleAndDayTable(const CalcState& state, Canvas& canvas,
                                std::int32_t& daysInPeriodMonth);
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
