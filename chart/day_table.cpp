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

MonthTable ComputeMonthTable(const CalcState& state, const YearVibrations& vibrations,
                             std::int32_t previousDays) {
  MonthTable table;
  // Before the birthday's day of the month the month term of the previous
  // year of life applies, from it on that of the current one; in the birth
  // month the two differ.
  const std::int64_t pm = state.PeriodMonth;
  const bool beforeBirthMonth = state.PeriodMonth < state.BirthMonth;
  const bool inBirthMonth = state.PeriodMonth == state.BirthMonth;
  const std::int32_t vibrationBefore =
      beforeBirthMonth || inBirthMonth ? vibrations.prev : vibrations.cur;
  const std::int32_t vibrationFrom = beforeBirthMonth ? vibrations.prev : vibrations.cur;
  table.before =
      WorkedReduceWithCompound(Wrap32(pm - 1 + vibrationBefore), {Wrap32(pm - 1), vibrationBefore});
  table.from = WorkedReduceWithCompound(Wrap32(pm + vibrationFrom), {Wrap32(pm), vibrationFrom});

  // Any other month keeps the day count of the previous calculation.
  table.daysInPeriodMonth = previousDays;
  if (state.PeriodMonth >= 1 && state.PeriodMonth <= 12) {
    table.daysInPeriodMonth = DaysInMonth(state.PeriodMonth, state.PeriodYear);
  }
  // The day aspect takes the year's digit sum after one step only.
  const std::int32_t aspectYearPrev = SingleStep(vibrations.sumPrev);
  const std::int32_t aspectYearCur = SingleStep(vibrations.sumCur);

  for (std::int32_t day = 1; day <= table.daysInPeriodMonth; ++day) {
    DayValues values;
    values.day = day;
    values.monthTerm = day < state.BirthDay ? table.before.value : table.from.value;
    std::int32_t v = Wrap32(std::int64_t{day} + values.monthTerm);
    values.cycleWorking.terms = {day, values.monthTerm};
    values.cycleWorking.steps = {v};
    if (v > 22) values.cycleWorking.steps.push_back(v = TensStep(v));
    if (v > 9) {
      values.source = v;
      v = ReduceByTens(
          v, [&values](std::int32_t after) { values.cycleWorking.steps.push_back(after); });
    }
    values.cycle = v;

    const bool previousYearOfLife = beforeBirthMonth || (inBirthMonth && day < state.BirthDay);
    values.yearTerm = previousYearOfLife ? aspectYearPrev : aspectYearCur;
    values.aspect = Wrap32(std::int64_t{values.cycle} + values.monthTerm + values.yearTerm);
    values.aspectWorking.terms = {values.cycle, values.monthTerm, values.yearTerm};
    values.aspectWorking.steps = {values.aspect};
    table.days.push_back(std::move(values));
  }
  return table;
}

QString MonthCycleText(const MonthTable& table) {
  return ReducedText(table.before) + QLatin1Char(',') + ReducedText(table.from);
}

void PaintMonthCycleAndDayTable(const MonthTable& table, const CalcState& state, Canvas& canvas) {
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kMonthCycle),
                 MonthCycleText(table));

  // Blank the columns the month lacks, from above the table to below it.
  const std::int32_t daysInPeriodMonth = table.daysInPeriodMonth;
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

  for (const DayValues& values : table.days) {
    const std::int32_t day = values.day;
    const int x = layout::DayTextX(day);
    if (values.source != 0) canvas.TextOut(x, layout::kDailyCompoundY, Num(values.source));
    canvas.SetFontColor(kGreen);
    canvas.TextOut(x, layout::kDailyCycleY, Pad2(values.cycle));
    canvas.SetFontColor(kRed);
    canvas.TextOut(x, layout::kDayAspectY, Pad2(values.aspect));
    canvas.SetFontColor(kGreen);
  }
  canvas.SetFontColor(kBlack);
}

}  // namespace numchart
