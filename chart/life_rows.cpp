/*
 * Works out the life path and the life cycle row from the birth date and period in the CalcState,
 * and paints both. The life path selects two turning ages; the age in the period year, compared
 * with them, decides whether the row shows the reduced birth month, day or year, or two of them.
 */
#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

RowValue Transition(const WorkedNumber& ending, const WorkedNumber& starting,
                    const CalcState& state) {
  // Only months are compared, so the caller must have matched the year. For birth month 5, period
  // month 4 gives the ending value, 6 the starting one and 5 both.
  if (state.PeriodMonth < state.BirthMonth) return {{ending}};
  if (state.PeriodMonth > state.BirthMonth) return {{starting}};
  return {{ending, starting}};
}

// Paths 1 to 4 give 28 minus the path and 5 to 9 give 37 minus it; the second age is 27 years
// later.
TurningAges TurningAgesFor(std::int32_t lifePath) {
  switch (lifePath) {
    case 1:
      return {27, 54};
    case 2:
      return {26, 53};
    case 3:
      return {25, 52};
    case 4:
      return {24, 51};
    case 5:
      return {32, 59};
    case 6:
      return {31, 58};
    case 7:
      return {30, 57};
    case 8:
      return {29, 56};
    case 9:
      return {28, 55};
    default:
      return {0, 0};
  }
}

LifeRows ComputeLifeRows(const CalcState& state) {
  LifeRows rows;
  rows.lifePath =
      WorkedReduceWithCompound(SumDigits3(state.BirthDay, state.BirthMonth, state.BirthYear),
                               DigitSumTerms(state.BirthDay, state.BirthMonth, state.BirthYear));
  rows.turningAges = TurningAgesFor(rows.lifePath.value);
  // Negative when the period lies before the birth year; the row then shows the birth month's
  // number.
  rows.ageInPeriodYear = std::int64_t{state.PeriodYear} - state.BirthYear;
  const WorkedNumber m = WorkedReduceDigits(state.BirthMonth);
  const WorkedNumber d = WorkedReduceDigits(state.BirthDay);
  const WorkedNumber r = WorkedReduceDigits(state.BirthYear);

  // Tested top to bottom, a later match replacing an earlier one: with both
  // turning ages 0 (life path 0) an age of 0 takes the second turning row.
  const std::int64_t age = rows.ageInPeriodYear;
  const TurningAges turning = rows.turningAges;
  // For life path 4 the ages are 24 and 51: m up to 23, d from 25 to 50, r from 52, with
  // Transition deciding at 24 and 51.
  if (age < turning.first) rows.lifeCycle = {{m}};
  if (age == turning.first) rows.lifeCycle = Transition(m, d, state);
  if (age > turning.first && age < turning.second) rows.lifeCycle = {{d}};
  if (age == turning.second) rows.lifeCycle = Transition(d, r, state);
  if (age > turning.second) rows.lifeCycle = {{r}};
  return rows;
}

void PaintLifeRows(const LifeRows& rows, Canvas& canvas) {
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kLifePath),
                 ReducedText(rows.lifePath));
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kLifeCycle),
                 RowText(rows.lifeCycle));
}

}  // namespace numchart
