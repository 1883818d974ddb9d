#include <array>

#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

namespace {

WorkedNumber ReducedSum(const WorkedNumber& a, const WorkedNumber& b) {
  return WorkedReduceByTens(Wrap32(std::int64_t{a.value} + b.value), {a.value, b.value});
}

}  // namespace

PyramidValues ComputePyramid(Worksheet& worksheet, CalcState& state) {
  state.SetBirthDate(ReadBirthDate(worksheet));
  PyramidValues p;
  p.month = WorkedReduceByTens(state.BirthMonth);
  p.day = WorkedReduceByTens(state.BirthDay);
  p.year = WorkedReduceTo22(state.BirthYear);  // up to 22, not a single digit
  p.left = ReducedSum(p.month, p.day);
  p.right = ReducedSum(p.year, p.day);
  p.inner = ReducedSum(p.left, p.right);
  p.top = ReducedSum(p.month, p.year);
  return p;
}

std::array<QString, 7> PyramidTexts(const PyramidValues& p) {
  // The base texts show the full value in parentheses after its reduction.
  const auto baseText = [](std::int32_t full) {
    return full > 9 ? Num(ReduceByTens(full)) + QLatin1Char('(') + Num(full) + QLatin1Char(')')
                    : Num(full);
  };
  return {baseText(p.month.working.steps.front()),
          baseText(p.day.working.steps.front()),
          baseText(p.year.value),
          Num(p.left.value),
          Num(p.right.value),
          Num(p.inner.value),
          Num(p.top.value)};
}

void PaintPyramid(const PyramidValues& p, Canvas& canvas) {
  // Each text is centred on its anchor's x; its top is at the anchor's y.
  constexpr std::array<layout::ChartPoint, 7> anchors = {
      layout::kPyramidMonthAt, layout::kPyramidDayAt,   layout::kPyramidYearAt,
      layout::kPyramidLeftAt,  layout::kPyramidRightAt, layout::kPyramidInnerAt,
      layout::kPyramidTopAt};
  const std::array<QString, 7> texts = PyramidTexts(p);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    canvas.TextOut(anchors[i].x - canvas.TextWidth(texts[i]) / 2, anchors[i].y, texts[i]);
  }
}

}  // namespace numchart
