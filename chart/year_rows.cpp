/*
 * Works out the rows of the chart that depend on the period year and on whether the birthday has
 * passed, then formats and paints them. ComputeYearVibrations comes first, because ComputeYearRows
 * takes its result; the latter also reads the pinnacles from the worksheet, which moves the
 * worksheet's reading position. Painting uses only the finished YearRows. Differences of years and
 * months are taken in 64 bits, so extreme input cannot overflow them.
 */
#include <array>

#include "chart/sections.h"
#include "worksheet/digits.h"

namespace numchart {

namespace {

// In C++ the remainder takes the sign of the dividend, so -5 % 12 is -5; adding 12 gives 7 and
// keeps the result in 0 to 11.
std::int64_t Mod12(std::int64_t v) {
  const std::int64_t r = v % 12;
  return r < 0 ? r + 12 : r;
}

// 1 + ((-age) mod 12), the remainder taken in 0 to 11.
WorkedNumber House(std::int64_t age) {
  const auto house = static_cast<std::int32_t>(1 + Mod12(-age));
  return {house, {Working::Rule::HouseOfAge, {}, {Wrap32(age), house}}};
}

// 1 + (months mod 12), months counted from the period month to the birth month.
WorkedNumber MonthHouse(std::int64_t months) {
  const auto house = static_cast<std::int32_t>(1 + Mod12(months));
  return {house, {Working::Rule::HouseOfMonth, {}, {Wrap32(months), house}}};
}

// What NineYearCycle needs from the worksheet: the age that places its changes, and the four
// pinnacles in the order of their lines.
struct PinnacleLines {
  std::int32_t firstPinnacleEnd = 0;
  std::array<WorkedNumber, 4> pinnacles{};
};

PinnacleLines ReadPinnacleLines(Worksheet& worksheet) {
  // The lines are found after the input section, so markers typed in the
  // name are never read.
  PinnacleLines lines;
  // The reads below are sequential, each starting where the last one stopped, so their order must
  // follow the text of the worksheet exactly.
  worksheet.SeekStageLines();
  worksheet.SkipPast('!');
  worksheet.SkipPast('.');
  lines.firstPinnacleEnd = worksheet.ReadNumber();
  // Each line is read as age, sum and pinnacle after its ':'. From "30(14)5" the age is dropped,
  // 14 gives the working and 5 is the value.
  for (WorkedNumber& pinnacle : lines.pinnacles) {
    worksheet.SkipPast(':');
    (void)worksheet.ReadNumber();  // age
    (void)worksheet.NextChar();    // "("
    const std::int32_t sum = worksheet.ReadNumber();
    (void)worksheet.NextChar();  // ")"
    // The line keeps the sum and the pinnacle the stage reduced it to; the
    // steps between are the stage's reduction again.
    pinnacle.working = WorkedReduceByTens(sum).working;
    pinnacle.value = worksheet.ReadNumber();
  }
  return lines;
}

// Picks the value by age. The array holds the values in the order they apply in life: birth month,
// day and year, then the pinnacles. With n = 30 the changes fall at ages 12, 21, 30, 39, 48 and
// 57: age 25 shows the birth year's value, and ages above 57 the last pinnacle.
RowValue NineYearCycle(const CalcState& state, const PinnacleLines& lines) {
  const std::array<WorkedNumber, 7> values = {WorkedReduceDigits(state.BirthMonth),
                                              WorkedReduceDigits(state.BirthDay),
                                              WorkedReduceDigits(state.BirthYear),
                                              lines.pinnacles[0],
                                              lines.pinnacles[1],
                                              lines.pinnacles[2],
                                              lines.pinnacles[3]};
  const std::int64_t n = lines.firstPinnacleEnd;
  const std::int64_t age = std::int64_t{state.PeriodYear} - state.BirthYear;
  // Transition i turns values[i] into values[i + 1].
  for (std::size_t i = 0; i < 6; ++i) {
    const std::int64_t transition = n - 18 + 9 * static_cast<std::int64_t>(i);
    // The changes are tried in rising order, so values[i] is the value in force when the age is
    // still below change i.
    if (age < transition) return {{values[i]}};
    if (age == transition) {
      // At the first pinnacle's start the birth month shows the pinnacle alone.
      if (i == 2 && state.PeriodMonth == state.BirthMonth) return {{values[3]}};
      return Transition(values[i], values[i + 1], state);
    }
  }
  return {{values[6]}};
}

}  // namespace

YearVibrations ComputeYearVibrations(const CalcState& state) {
  YearVibrations vibrations;
  const std::int32_t previousYear = Wrap32(std::int64_t{state.PeriodYear} - 1);
  vibrations.sumPrev = SumDigits3(state.BirthDay, state.BirthMonth, previousYear);
  vibrations.sumCur = SumDigits3(state.BirthDay, state.BirthMonth, state.PeriodYear);
  // The terms handed over are those of the same day, month and year as the sum, so the working
  // explains the number shown. For 15 August and period year 2024 the sums are 21 and 22, reduced
  // to 3 and 4.
  vibrations.previous = WorkedReduceByTens(
      vibrations.sumPrev, DigitSumTerms(state.BirthDay, state.BirthMonth, previousYear));
  vibrations.current = WorkedReduceByTens(
      vibrations.sumCur, DigitSumTerms(state.BirthDay, state.BirthMonth, state.PeriodYear));
  vibrations.prev = vibrations.previous.value;
  vibrations.cur = vibrations.current.value;
  return vibrations;
}

YearRows ComputeYearRows(Worksheet& worksheet, const CalcState& state,
                         const YearVibrations& vibrations) {
  YearRows rows;
  rows.nineYearCycle = NineYearCycle(state, ReadPinnacleLines(worksheet));
  // The vibration changes at every birthday, so every period year counts as a year of transition
  // and no age is checked here.
  rows.yearVibration = Transition(vibrations.previous, vibrations.current, state);
  // The anniversary cycle adds the digits of the two years only.
  rows.anniversaryCycle =
      WorkedReduceByTens(SumDigits3(0, state.BirthYear, state.PeriodYear),
                         {SumDigits(state.BirthYear), SumDigits(state.PeriodYear)});

  std::int64_t ageAtPeriod = std::int64_t{state.PeriodYear} - state.BirthYear;
  // Before the birth month this year's birthday is still to come, so the age is one less.
  if (state.PeriodMonth < state.BirthMonth) --ageAtPeriod;
  if (state.PeriodMonth == state.BirthMonth) {
    // In the birth month ageAtPeriod is the age from the birthday on. Born in March 1990, March
    // 2020 gives houses 8 (age 29) and 7 (age 30).
    rows.yearHouse = {{House(ageAtPeriod - 1), House(ageAtPeriod)}};
  } else {
    rows.yearHouse = {{House(ageAtPeriod)}};
  }

  // Birth month 3 and period month 5 give -2, so house 11; the month before gives -1, so house 12,
  // and the row reads "12,11".
  const std::int64_t months = std::int64_t{state.BirthMonth} - state.PeriodMonth;
  rows.monthHousePrevious = MonthHouse(months + 1);
  rows.monthHouseCurrent = MonthHouse(months);
  return rows;
}

QString MonthHouseText(const YearRows& rows) {
  return Num(rows.monthHousePrevious.value) + QLatin1Char(',') + Num(rows.monthHouseCurrent.value);
}

QString YearHouseText(const YearRows& rows) {
  QString text;
  for (const WorkedNumber& house : rows.yearHouse.numbers) {
    if (!text.isEmpty()) text += QLatin1Char(' ');
    text += Num(house.value);
  }
  return text;
}

void PaintYearRows(const YearRows& rows, Canvas& canvas) {
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kNineYearCycle),
                 RowText(rows.nineYearCycle));
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kYearVibration),
                 RowText(rows.yearVibration));
  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kAnniversaryCycle),
                 Num(rows.anniversaryCycle.value));

  // In the birth month the two houses stand apart, with no separator.
  const int houseY = layout::ValueRowY(layout::ValueRow::kYearHouse);
  const std::vector<WorkedNumber>& houses = rows.yearHouse.numbers;
  // ComputeYearRows fills in one or two houses. A YearRows without them makes at(0) throw instead
  // of reading past the end.
  canvas.TextOut(layout::kValueX, houseY, Num(houses.at(0).value));
  if (houses.size() > 1) canvas.TextOut(layout::kSecondHouseX, houseY, Num(houses[1].value));

  canvas.TextOut(layout::kValueX, layout::ValueRowY(layout::ValueRow::kMonthHouse),
                 MonthHouseText(rows));
}

}  // namespace numchart
