#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

namespace {

// The base texts show the full value in parentheses after its reduction.
QString BaseText(std::int32_t reduced, std::int32_t value) {
  return value > 9 ? WithCompound(reduced, value, true) : Num(value);
}

std::int32_t ReducedSum(std::int32_t a, std::int32_t b) {
  return ReduceByTens(Wrap32(std::int64_t{a} + b));
}

}  // namespace

void PaintPyramid(Worksheet& worksheet, CalcState& state, Canvas& canvas) {
  state.SetBirthDate(ReadBirthDate(worksheet));
  const std::int32_t month = ReduceByTens(state.BirthMonth);
  const std::int32_t day = ReduceByTens(state.BirthDay);
  const std::int32_t year = ReduceTo22(state.BirthYear);  // up to 22, not a single digit
  const std::int32_t left = ReducedSum(month, day);
  const std::int32_t right = ReducedSum(year, day);
  const std::int32_t inner = ReducedSum(left, right);
  const std::int32_t top = ReducedSum(month, year);

  // Each text is centred on its anchor's x; its top is at the anchor's y.
  const auto paintCentred = [&canvas](layout::ChartPoint anchor, const QString& text) {
    canvas.TextOut(anchor.x - canvas.TextWidth(text) / 2, anchor.y, text);
  };
  paintCentred(layout::kPyramidMonthAt, BaseText(month, state.BirthMonth));
  paintCentred(layout::kPyramidDayAt, BaseText(day, state.BirthDay));
  paintCentred(layout::kPyramidYearAt, BaseText(ReduceByTens(year), year));
  paintCentred(layout::kPyramidLeftAt, Num(left));
  paintCentred(layout::kPyramidRightAt, Num(right));
  paintCentred(layout::kPyramidInnerAt, Num(inner));
  paintCentred(layout::kPyramidTopAt, Num(top));
}

}  // namespace numchart
