#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/canvas.h"
#include "chart/layout.h"
#include "worksheet/digits.h"
#include "worksheet/stages.h"
#include "worksheet/working.h"
#include "worksheet/worksheet.h"

// The sections of PaintChart, in painting order. Each section's values are
// computed first (what the chart shows, with its working) and then painted at
// the fixed places of chart/layout.h; chart/values.h gathers them.
namespace numchart {

// What a value row shows: one number, or in the birth month of a change the
// number ending at the birthday followed by the one starting on it.
struct RowValue {
  std::vector<WorkedNumber> numbers;  // one or two
  bool operator==(const RowValue&) const = default;
};
// The first number alone, or first "(" second ")".
[[nodiscard]] QString RowText(const RowValue& row);
// value "(" value before the last step ")" when a step changed it, else value.
[[nodiscard]] QString ReducedText(const WorkedNumber& number);

// The two words of the name that the header shows, as read from the worksheet.
struct HeaderValues {
  std::string firstWord;
  std::string secondWord;
};
// Reads the name's words and the period; sets PeriodMonth and PeriodYear.
[[nodiscard]] HeaderValues ReadHeader(Worksheet& worksheet, CalcState& state);
[[nodiscard]] QString NameText(const HeaderValues& header);
[[nodiscard]] QString BirthDateText(const CalcState& state);
[[nodiscard]] QString PeriodText(const CalcState& state);
// Name, birth date and period in the current font colour, then the time of
// day in red; leaves the font black.
void PaintHeader(const HeaderValues& header, const CalcState& state, Canvas& canvas,
                 const QString& timeText);

// The two ages at which the life cycle changes, by life path (0 for others).
struct TurningAges {
  std::int32_t first;
  std::int32_t second;
};
[[nodiscard]] TurningAges TurningAgesFor(std::int32_t lifePath);

struct LifeRows {
  WorkedNumber lifePath;
  std::int64_t ageInPeriodYear = 0;  // the age reached in the period's calendar year
  TurningAges turningAges{0, 0};
  RowValue lifeCycle;
};
[[nodiscard]] LifeRows ComputeLifeRows(const CalcState& state);
// Life path and life cycle rows.
void PaintLifeRows(const LifeRows& rows, Canvas& canvas);

// The year vibrations of the period year and the year before it, shown in
// the year vibration row and taken by the month cycle and the day aspects.
struct YearVibrations {
  std::int32_t sumPrev = 0;  // digit sum of birthday, birth month and the year before
  std::int32_t sumCur = 0;   // the same with the period year
  std::int32_t prev = 0;     // sumPrev reduced to one digit
  std::int32_t cur = 0;      // sumCur reduced to one digit
  WorkedNumber previous;     // prev with its working
  WorkedNumber current;      // cur with its working
};
[[nodiscard]] YearVibrations ComputeYearVibrations(const CalcState& state);

struct YearRows {
  RowValue nineYearCycle;
  RowValue yearVibration;
  WorkedNumber anniversaryCycle;
  RowValue yearHouse;  // in the birth month: the house before the birthday, then from it
  WorkedNumber monthHousePrevious;  // the house of the month before the period month
  WorkedNumber monthHouseCurrent;
};
// Reads the pinnacle lines from the worksheet.
[[nodiscard]] YearRows ComputeYearRows(Worksheet& worksheet, const CalcState& state,
                                       const YearVibrations& vibrations);
[[nodiscard]] QString MonthHouseText(const YearRows& rows);
// The house of the year, or in the birth month the two painted apart, as
// "5 6".
[[nodiscard]] QString YearHouseText(const YearRows& rows);
// Nine-year cycle, year vibration, anniversary cycle and house rows.
void PaintYearRows(const YearRows& rows, Canvas& canvas);

// The values of one day of the table.
struct DayValues {
  std::int32_t day = 0;
  std::int32_t cycle = 0;      // the daily cycle, one digit
  std::int32_t source = 0;     // the two-digit value the cycle came from, 0 when none
  std::int32_t aspect = 0;     // the day aspect, never reduced
  std::int32_t monthTerm = 0;  // the month cycle the day takes
  std::int32_t yearTerm = 0;   // the year's digit sum after one step
  Working cycleWorking;        // day + month term, then the steps to the cycle
  Working aspectWorking;       // cycle + month term + year term
};

// The month cycle row and the day table of one chart.
struct MonthTable {
  WorkedNumber before;  // the month cycle of the days before the birthday's day
  WorkedNumber from;    // and of the days from it on
  // The days of the period month; a period month outside 1 to 12 keeps the
  // count of the previous calculation.
  std::int32_t daysInPeriodMonth = 0;
  std::vector<DayValues> days;  // days 1 to daysInPeriodMonth
};
[[nodiscard]] MonthTable ComputeMonthTable(const CalcState& state, const YearVibrations& vibrations,
                                           std::int32_t previousDays);
[[nodiscard]] QString MonthCycleText(const MonthTable& table);

// Month cycle row, blanking, birthday bar and the day table.
void PaintMonthCycleAndDayTable(const MonthTable& table, const CalcState& state, Canvas& canvas);

// The seven numbers of the pyramid.
struct PyramidValues {
  WorkedNumber month;  // the birth month reduced
  WorkedNumber day;    // the birth day reduced
  WorkedNumber year;   // the birth year reduced to at most 22
  WorkedNumber left;   // month and day
  WorkedNumber right;  // year and day
  WorkedNumber inner;  // left and right
  WorkedNumber top;    // month and year
};
// Reads the birth date again from the start of the worksheet.
[[nodiscard]] PyramidValues ComputePyramid(Worksheet& worksheet, CalcState& state);
// The seven texts in painting order: month, day and year of the base (the
// full value in parentheses after its reduction when it has two digits), then
// left, right, inner and top.
[[nodiscard]] std::array<QString, 7> PyramidTexts(const PyramidValues& pyramid);
// The seven numbers, centred with TextWidth.
void PaintPyramid(const PyramidValues& pyramid, Canvas& canvas);

// Plain decimal, no leading zeros.
[[nodiscard]] QString Num(std::int64_t value);
// A value below 10 is padded with one leading blank (the day table).
[[nodiscard]] QString Pad2(std::int32_t value);

// In the calendar year of a transition: the ending value before the birth
// month, both in the birth month, the starting value after.
[[nodiscard]] RowValue Transition(const WorkedNumber& ending, const WorkedNumber& starting,
                                  const CalcState& state);

}  // namespace numchart
