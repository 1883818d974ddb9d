#include <array>

#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

namespace {

// 1 + ((-age) mod 12), the remainder taken in 0 to 11.
std::int64_t House(std::int64_t age) {
  std::int64_t r = (-age) % 12;
  if (r < 0) r += 12;
  return 1 + r;
}

std::int64_t Mod12(std::int64_t v) {
  const std::int64_t r = v % 12;
  return r < 0 ? r + 12 : r;
}

struct PinnacleLines {
  std::int32_t firstPinnacleEnd = 0;
  std::array<std::int32_t, 4> pinnacles{};
};

PinnacleLines ReadPinnacleLines(Worksheet& worksheet) {
  // The lines are found after the input section, so markers typed in the
  // name are never read.
  PinnacleLines lines;
  worksheet.SeekStageLines();
  worksheet.SkipPast('!');
  worksheet.SkipPast('.');
  lines.firstPinnacleEnd = worksheet.ReadNumber();
  for (std::int32_t& pinnacle : lines.pinnacles) {
    worksheet.SkipPast(':');
    (void)worksheet.ReadNumber();  // age
    (void)worksheet.NextChar();    // "("
    (void)worksheet.ReadNumber();  // unreduced sum
    (void)worksheet.NextChar();    // ")"
    pinnacle = worksheet.ReadNumber();
  }
  return lines;
}

QString NineYearText(const CalcState& state, const PinnacleLines& lines) {
  const std::int32_t m = ReduceDigits(state.BirthMonth);
  const std::int32_t d = ReduceDigits(state.BirthDay);
  const std::int32_t r = ReduceDigits(state.BirthYear);
  const std::array<std::int32_t, 7> values = {
      m, d, r, lines.pinnacles[0], lines.pinnacles[1], lines.pinnacles[2], lines.pinnacles[3]};
  const std::int64_t n = lines.firstPinnacleEnd;
  const std::int64_t age = std::int64_t{state.PeriodYear} - state.BirthYear;
  // Transition i turns values[i] into values[i + 1].
  for (std::size_t i = 0; i < 6; ++i) {
    const std::int64_t transition = n - 18 + 9 * static_cast<std::int64_t>(i);
    if (age < transition) return Num(values[i]);
    if (age == transition) {
      // At the first pinnacle's start the birth month shows the pinnacle alone.
      if (i == 2 && state.PeriodMonth == state.BirthMonth) return Num(values[3]);
      return TransitionText(values[i], values[i + 1], state);
    }
  }
  return Num(values[6]);
}

}  // namespace

YearVibrations ComputeYearVibrations(const CalcState& state) {
  YearVibrations vibrations;
  const std::int32_t previousYear = Wrap32(std::int64_t{state.PeriodYear} - 1);
  vibrations.sumPrev = SumDigits3(state.BirthDay, state.BirthMonth, previousYear);
  vibrations.sumCur = SumDigits3(state.BirthDay, state.BirthMonth, state.PeriodYear);
  vibrations.prev = ReduceByTens(vibrations.sumPrev);
  vibrations.cur = ReduceByTens(vibrations.sumCur);
  return vibrations;
}

void PaintYearRows(Worksheet& worksheet, const CalcState& state, const YearVibrations& vibrations,
                   Canvas& canvas) {
  const PinnacleLines lines = ReadPinnacleLines(worksheet);
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kNineYearCycle),
                 NineYearText(state, lines));

  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kYearVibration),
                 TransitionText(vibrations.prev, vibrations.cur, state));

  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kAnniversaryCycle),
                 Num(ReduceByTens(SumDigits3(0, state.BirthYear, state.PeriodYear))));

  std::int64_t ageAtPeriod = std::int64_t{state.PeriodYear} - state.BirthYear;
  if (state.PeriodMonth < state.BirthMonth) --ageAtPeriod;
  const int houseY = layout::ValueRowY(layout::ValueRow::kYearHouse);
  if (state.PeriodMonth == state.BirthMonth) {
    canvas.TextOut(layout::kValueX, houseY, Num(House(ageAtPeriod - 1)));
    canvas.TextOut(layout::kSecondHouseX, houseY, Num(House(ageAtPeriod)));
  } else {
    canvas.TextOut(layout::kValueX, houseY, Num(House(ageAtPeriod)));
  }

  const std::int64_t months = std::int64_t{state.BirthMonth} - state.PeriodMonth;
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kMonthHouse),
                 Num(1 + Mod12(months + 1)) + QLatin1Char(',') + Num(1 + Mod12(months)));
}

}  // namespace numchart
