/*
 * Checks the month and day numbers of ComputeMonthTable against fixed expected values. Dates
 * builds the state, ComputeYearVibrations derives the two year numbers from it, and both go into
 * ComputeMonthTable together with the day count of a previous table. The first test reads the
 * table's two month cycles, the next two go through ExpectDays to single days, and the last checks
 * the length of the month. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/sections.h"

namespace numchart {
namespace {

// The five values share one type and go in by position, so a swapped pair would still compile and
// only show up as wrong numbers.
CalcState Dates(std::int32_t birthDay, std::int32_t birthMonth, std::int32_t birthYear,
                std::int32_t periodMonth, std::int32_t periodYear) {
  return {birthDay, birthMonth, birthYear, periodMonth, periodYear};
}

// A value 1 that was reduced from 10 becomes "1(10)", and a value with nothing before it stays
// "4". The test is on presence, so a stored 0 would be printed too.
std::string Describe(const WorkedNumber& r) {
  const std::optional<std::int32_t> before = r.BeforeLastStep();
  return std::to_string(r.value) + (before ? "(" + std::to_string(*before) + ")" : "");
}

// The month cycle of the days before and from the birthday's day, from the
// year vibrations of the period year and the year before it.
struct MonthCycleCase {
  CalcState state;
  std::int32_t vibrationPrev;
  std::int32_t vibrationCur;
  std::string before;
  std::string from;
};

TEST(MonthTable, MonthCycleOfTheWorkedExamples) {
  // The rows follow one pattern: the days before the birthday's day add the previous month to a
  // year vibration, the later days add the period month. For 19.8. in period 8 that is 7 + 7 = 14,
  // so 5, and 8 + 8 = 16, so 7.
  const std::vector<MonthCycleCase> cases = {
      {Dates(15, 7, 1978, 3, 2024), 2, 3, "4", "5"},
      {Dates(15, 7, 1978, 7, 2024), 2, 3, "8", "1(10)"},
      {Dates(8, 3, 1970, 3, 2024), 9, 1, "2(11)", "4"},
      {Dates(19, 8, 1975, 8, 2024), 7, 8, "5(14)", "7(16)"},
      {Dates(29, 9, 1989, 10, 2024), 9, 1, "1(10)", "2(11)"},
  };
  for (const MonthCycleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.state.BirthDay) + "." + std::to_string(c.state.BirthMonth) +
                 " period " + std::to_string(c.state.PeriodMonth));
    const YearVibrations vibrations = ComputeYearVibrations(c.state);
    EXPECT_EQ(vibrations.prev, c.vibrationPrev);
    EXPECT_EQ(vibrations.cur, c.vibrationCur);
    const MonthTable table = ComputeMonthTable(c.state, vibrations, 0);
    EXPECT_EQ(Describe(table.before), c.before);
    EXPECT_EQ(Describe(table.from), c.from);
  }
}

// Day, daily cycle, the two-digit value it came from (0 for none), aspect.
struct DayCase {
  std::int32_t day;
  std::int32_t cycle;
  std::int32_t source;
  std::int32_t aspect;
};

void ExpectDays(const CalcState& state, const std::vector<DayCase>& cases) {
  const MonthTable table = ComputeMonthTable(state, ComputeYearVibrations(state), 0);
  // Must hold before the loop, which finds day 19 at index 18.
  ASSERT_EQ(table.days.size(), static_cast<std::size_t>(table.daysInPeriodMonth));
  for (const DayCase& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day));
    const DayValues& values = table.days.at(static_cast<std::size_t>(c.day - 1));
    EXPECT_EQ(values.day, c.day);
    EXPECT_EQ(values.cycle, c.cycle);
    EXPECT_EQ(values.source, c.source);
    EXPECT_EQ(values.aspect, c.aspect);
  }
}

// The aspect is cycle plus month cycle plus year term: day 14 gives 14 + 5 = 19, cycle 1, aspect 1
// + 5 + 7 = 13.
TEST(MonthTable, BirthMonthSwitchesBothTermsAtTheBirthday) {
  // Days 1 to 18 take the month cycle 5 and the year term 7, from day 19 on
  // 7 and 8.
  ExpectDays(Dates(19, 8, 1975, 8, 2024), {{1, 6, 0, 18},
                                           {4, 9, 0, 21},
                                           {5, 1, 10, 13},
                                           {14, 1, 19, 13},
                                           {17, 4, 22, 16},
                                           {18, 5, 0, 17},
                                           {19, 8, 0, 23},
                                           {21, 1, 10, 16},
                                           {22, 2, 11, 17},
                                           {25, 5, 0, 20},
                                           {30, 1, 10, 16},
                                           {31, 2, 11, 17}});
}

// Day 28 gives 28 + 1 = 29, then 11, then 2, and the aspect is 2 + 1 + 10 = 13.
TEST(MonthTable, TwoDigitYearTermIsNotReducedInTheAspect) {
  // After the birth month the year term is the digit sum 28 after one step:
  // 10, for every day.
  ExpectDays(Dates(29, 9, 1989, 10, 2024),
             {{1, 2, 0, 13}, {9, 1, 10, 12}, {28, 2, 11, 13}, {29, 4, 0, 16}, {31, 6, 0, 18}});
}

TEST(MonthTable, DaysOfThePeriodMonth) {
  struct Case {
    std::int32_t periodMonth;
    std::int32_t periodYear;
    std::int32_t previousDays;
    std::int32_t days;
  };
  const std::vector<Case> cases = {
      {1, 2023, 0, 31},
      {4, 2023, 31, 30},
      {2, 2023, 31, 28},
      {2, 2024, 0, 29},
      {2, 1900, 0, 29},
      {2, 2100, 0, 29},
      {12, 2023, 0, 31},
      // A month outside 1 to 12 keeps the previous count, none at the start.
      {13, 2023, 30, 30},
      {0, 2023, 28, 28},
      {99, 2023, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.periodMonth) + "." + std::to_string(c.periodYear));
    const CalcState state = Dates(15, 7, 1985, c.periodMonth, c.periodYear);
    const MonthTable table = ComputeMonthTable(state, ComputeYearVibrations(state), c.previousDays);
    EXPECT_EQ(table.daysInPeriodMonth, c.days);
    ASSERT_EQ(table.days.size(), static_cast<std::size_t>(c.days));
    // Month 99 with no previous count leaves the list empty, and back() on an empty vector is
    // undefined.
    if (!table.days.empty()) {
      EXPECT_EQ(table.days.back().day, c.days);
    }
  }
}

}  // namespace
}  // namespace numchart
