#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

namespace {

// One TensStep when the value has two digits; the result may keep two.
std::int32_t SingleStep(std::int32_t value) {
  return value > 9 ? TensStep(value) : value;
}

std::int32_t DaysInMonth(std::int32_t month, std::int32_t year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return year % 4 == 0 ? 29 : 28;  // every fourth year, 1900 and 2100 too
    default:
      return 31;
  }
}

// x of a day column's left grid line.
int ColumnLeft(std::int64_t day) {
  return Wrap32(layout::DayColumnLeft(day));
}

}  // namespace

void PaintMonthCycleAndDayTable(const CalcState& state, Canvas& canvas,
                                std::int32_t& daysInPeriodMonth) {
  const std::int32_t previousYear = Wrap32(std::int64_t{state.PeriodYear} - 1);
  const std::int32_t sumPrev = SumDigits3(state.BirthDay, state.BirthMonth, previousYear);
  const std::int32_t sumCur = SumDigits3(state.BirthDay, state.BirthMonth, state.PeriodYear);
  const std::int32_t vibrationPrev = ReduceByTens(sumPrev);
  const std::int32_t vibrationCur = ReduceByTens(sumCur);

  // Before the birthday's day of the month the month term of the previous
  // year of life applies, from it on that of the current one; in the birth
  // month the two differ.
  const std::int64_t pm = state.PeriodMonth;
  const bool beforeBirthMonth = state.PeriodMonth < state.BirthMonth;
  const bool inBirthMonth = state.PeriodMonth == state.BirthMonth;
  const std::int64_t rawBefore =
      pm - 1 + (beforeBirthMonth || inBirthMonth ? vibrationPrev : vibrationCur);
  const std::int64_t rawFrom = pm + (beforeBirthMonth ? vibrationPrev : vibrationCur);
  const Reduced before = ReduceWithCompound(Wrap32(rawBefore));
  const Reduced from = ReduceWithCompound(Wrap32(rawFrom));
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kMonthCycle),
                 WithCompound(before.value, before.compound, before.hasCompound) +
                     QLatin1Char(',') + WithCompound(from.value, from.compound, from.hasCompound));

  // Any other month keeps the day count of the previous calculation.
  if (state.PeriodMonth >= 1 && state.PeriodMonth <= 12) {
    daysInPeriodMonth = DaysInMonth(state.PeriodMonth, state.PeriodYear);
  }
  const std::int32_t aspectYearPrev = SingleStep(sumPrev);
  const std::int32_t aspectYearCur = SingleStep(sumCur);

  // Blank the columns the month lacks, from above the table to below it.
  canvas.SetPenColor(kWhite);
  canvas.SetBrushColor(kWhite);
  canvas.Rectangle(ColumnLeft(daysInPeriodMonth) + layout::kDayColumnWidth + 1, layout::kBlankTop,
                   layout::kTableRight + 1, layout::kBlankBottom);
  // The birthday bar thickens the left grid line of the birthday's column.
  canvas.SetPenColor(kBlack);
  canvas.SetBrushColor(kBlack);
  // Both edges wrap as 32-bit values, so a day that no check let through still
  // gives a defined (if off-chart) bar.
  canvas.Rectangle(
      ColumnLeft(state.BirthDay), layout::kTableTop,
      Wrap32(layout::DayColumnLeft(std::int64_t{state.BirthDay}) + layout::kBirthdayBarWidth),
      layout::kTableBottom);
  canvas.SetPenColor(kWhite);
  canvas.SetBrushColor(kWhite);
  canvas.SetFontColor(kGreen);

  for (std::int32_t day = 1; day <= daysInPeriodMonth; ++day) {
    const int x = layout::DayTextX(day);
    const std::int32_t monthTerm = day < state.BirthDay ? before.value : from.value;
    std::int32_t v = Wrap32(std::int64_t{day} + monthTerm);
    if (v > 22) v = TensStep(v);
    if (v > 9) {
      canvas.TextOut(x, layout::kDailyCompoundY, Num(v));
      v = ReduceByTens(v);
    }
    const std::int32_t dayCycle = v;
    canvas.SetFontColor(kGreen);
    canvas.TextOut(x, layout::kDailyCycleY, Pad2(dayCycle));

    const bool previousYearOfLife = beforeBirthMonth || (inBirthMonth && day < state.BirthDay);
    const std::int32_t yearTerm = previousYearOfLife ? aspectYearPrev : aspectYearCur;
    const std::int64_t dayAspect = std::int64_t{dayCycle} + monthTerm + yearTerm;
    canvas.SetFontColor(kRed);
    canvas.TextOut(x, layout::kDayAspectY, Pad2(Wrap32(dayAspect)));
    canvas.SetFontColor(kGreen);
  }
  canvas.SetFontColor(kBlack);
}

}  // namespace numchart
