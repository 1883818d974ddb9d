#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

QString TransitionText(std::int32_t ending, std::int32_t starting, const CalcState& state) {
  if (state.PeriodMonth < state.BirthMonth) return Num(ending);
  if (state.PeriodMonth > state.BirthMonth) return Num(starting);
  return Num(ending) + QLatin1Char('(') + Num(starting) + QLatin1Char(')');
}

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

void PaintLifeRows(const CalcState& state, Canvas& canvas) {
  const Reduced lifePath =
      ReduceWithCompound(SumDigits3(state.BirthDay, state.BirthMonth, state.BirthYear));
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kLifePath),
                 WithCompound(lifePath.value, lifePath.compound, lifePath.hasCompound));

  const TurningAges turning = TurningAgesFor(lifePath.value);
  const std::int64_t age = std::int64_t{state.PeriodYear} - state.BirthYear;
  const std::int32_t m = ReduceDigits(state.BirthMonth);
  const std::int32_t d = ReduceDigits(state.BirthDay);
  const std::int32_t r = ReduceDigits(state.BirthYear);

  // Tested top to bottom, a later match replacing an earlier one: with both
  // turning ages 0 (life path 0) an age of 0 takes the second turning row.
  QString text;
  if (age < turning.first) text = Num(m);
  if (age == turning.first) text = TransitionText(m, d, state);
  if (age > turning.first && age < turning.second) text = Num(d);
  if (age == turning.second) text = TransitionText(d, r, state);
  if (age > turning.second) text = Num(r);
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kLifeCycle), text);
}

}  // namespace numchart
