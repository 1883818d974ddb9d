// The rows under the header through the display list: life path, life
// cycle, the year rows, the house of the month and the month cycle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chart/chart_values_fixture.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// --------------------------------------------------------- life rows

struct LifePathCase {
  // The label becomes the last part of the test's name, so it must consist of letters, digits and
  // underscores and be unique within its instantiation.
  const char* label;
  const char* birth;
  const char* painted;
};

// ChartValues already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LifePathRow : public ChartValues, public ::testing::WithParamInterface<LifePathCase> {};

TEST_P(LifePathRow, ShowsTheDigitAndTheValueBeforeTheLastStep) {
  EXPECT_THAT(TextsAt(Paint(GetParam().birth, "3.2024"), 77),
              ElementsAre(Black(238, 77, GetParam().painted)));
}

// Totals 4, 10, 25, 36, 38 and 48.
INSTANTIATE_TEST_SUITE_P(Totals, LifePathRow,
                         ::testing::Values(LifePathCase{"Total4", "1.1.2000", "4"},
                                           LifePathCase{"Total10", "1.1.2006", "1(10)"},
                                           LifePathCase{"Total25", "1.1.1994", "7(25)"},
                                           LifePathCase{"Total36", "15.7.1985", "9(36)"},
                                           LifePathCase{"Total38", "15.7.1978", "2(11)"},
                                           LifePathCase{"Total48", "29.9.1999", "3(12)"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct LifeCycleCase {
  const char* label;
  const char* birth;
  const char* period;
  const char* lifePath;
  // In a turning birth month both cycles are expected, the outgoing one first and the incoming one
  // in parentheses, as in 7(6).
  const char* lifeCycle;
};

class LifeCycleRow : public ChartValues, public ::testing::WithParamInterface<LifeCycleCase> {};

// For the July 1985 birth the cycle turns in 2013 and 2040, when the age reaches 28 and 55. In
// those years the months before July still show the old cycle, July shows both and the later
// months show the new one.
TEST_P(LifeCycleRow, FollowsTheTurningAges) {
  const std::vector<DrawCall>& calls = Paint(GetParam().birth, GetParam().period);
  EXPECT_THAT(TextsAt(calls, 77), ElementsAre(Black(238, 77, GetParam().lifePath)));
  EXPECT_THAT(TextsAt(calls, 93), ElementsAre(Black(238, 93, GetParam().lifeCycle)));
}

// The three cycles are the reduced month, day and year of birth: July is 7, 15 gives 6, and 1985
// gives 23 and then 5.
INSTANTIATE_TEST_SUITE_P(
    BornJuly1985, LifeCycleRow,
    ::testing::Values(
        LifeCycleCase{"March2012FirstCycle", "15.7.1985", "3.2012", "9(36)", "7"},
        LifeCycleCase{"March2013BeforeTheTurningBirthMonth", "15.7.1985", "3.2013", "9(36)", "7"},
        LifeCycleCase{"July2013TurningBirthMonth", "15.7.1985", "7.2013", "9(36)", "7(6)"},
        LifeCycleCase{"September2013SecondCycle", "15.7.1985", "9.2013", "9(36)", "6"},
        LifeCycleCase{"March2014SecondCycle", "15.7.1985", "3.2014", "9(36)", "6"},
        LifeCycleCase{"March2024SecondCycle", "15.7.1985", "3.2024", "9(36)", "6"},
        LifeCycleCase{"July2040SecondTurningBirthMonth", "15.7.1985", "7.2040", "9(36)", "6(5)"},
        LifeCycleCase{"September2040ThirdCycle", "15.7.1985", "9.2040", "9(36)", "5"},
        LifeCycleCase{"March2040BeforeTheSecondTurningBirthMonth", "15.7.1985", "3.2040", "9(36)",
                      "6"},
        LifeCycleCase{"March2041ThirdCycle", "15.7.1985", "3.2041", "9(36)", "5"},
        // A period before the year of birth.
        LifeCycleCase{"March1980BeforeBirth", "15.7.1985", "3.1980", "9(36)", "7"}),
    [](const auto& info) { return std::string(info.param.label); });

// Life path 8 turns at 29 and 56; month 10 gives M 1, day 29 gives D 2.
INSTANTIATE_TEST_SUITE_P(
    BornOctober1985, LifeCycleRow,
    ::testing::Values(
        LifeCycleCase{"March2000FirstCycle", "29.10.1985", "3.2000", "8(35)", "1"},
        LifeCycleCase{"October2014TurningBirthMonth", "29.10.1985", "10.2014", "8(35)", "1(2)"},
        LifeCycleCase{"November2014SecondCycle", "29.10.1985", "11.2014", "8(35)", "2"},
        LifeCycleCase{"October2041SecondTurningBirthMonth", "29.10.1985", "10.2041", "8(35)",
                      "2(5)"},
        LifeCycleCase{"January2042ThirdCycle", "29.10.1985", "1.2042", "8(35)", "5"}),
    [](const auto& info) { return std::string(info.param.label); });

// ----------------------------------------------------------- year rows

struct YearRowsCase {
  const char* period;
  // The value changes every nine years. 7, 6 and 5 come from the month, day and year of birth,
  // with changes at ages 9 and 18; from 27, 36, 45 and 54 the pyramid values 4, 2, 6 and 3 follow.
  // July 2003 reads 6(5), yet July 2012 is expected as a plain 4.
  const char* nineYear;
  // The expected values match the reduced sum of birth day, birth month and period year: 15.7.
  // gives 4 and 2013 gives 6, so 10 and then 1. Months before July use the year before, which
  // gives 9, and July itself shows 9(1).
  const char* yearVibration;
  // The expected values equal the difference of the calendar years modulo 9, plus 1, whatever the
  // month: 2024 - 1985 = 39 leaves 3, so 4. For 1980 the difference of -5 counts as 4, so 5.
  const char* anniversary;
  std::vector<std::string> houses;  // at x 238, and at x 258 in the birth month
  const char* houseOfMonth;
};

class YearRows : public ChartValues, public ::testing::WithParamInterface<YearRowsCase> {};

// The lists are compared whole, so a missing row fails and so does an extra text at the same
// height, such as a second house outside the birth month.
TEST_P(YearRows, PaintsTheFiveRowsForBirthJuly1985) {
  const YearRowsCase& c = GetParam();
  const std::vector<DrawCall>& calls = Paint("15.7.1985", c.period);
  EXPECT_THAT(TextsAt(calls, 109), ElementsAre(Black(238, 109, c.nineYear)));
  EXPECT_THAT(TextsAt(calls, 125), ElementsAre(Black(238, 125, c.yearVibration)));
  EXPECT_THAT(TextsAt(calls, 141), ElementsAre(Black(238, 141, c.anniversary)));
  std::vector<std::string> houses;
  for (std::size_t i = 0; i < c.houses.size(); ++i) {
    // The second house stands 20 pixels right of the first: for 7.1994 the lines are house 5 at x
    // 238 and house 4 at x 258.
    houses.push_back(Black(238 + 20 * static_cast<int>(i), 157, c.houses[i]));
  }
  EXPECT_THAT(TextsAt(calls, 157), ElementsAreArray(houses));
  EXPECT_THAT(TextsAt(calls, 173), ElementsAre(Black(238, 173, c.houseOfMonth)));
}

// Test names may not contain a dot, so 7.1994 becomes P7_1994. The period must therefore be unique
// within one instantiation; the two instantiations have different prefixes and cannot clash.
std::string PeriodName(const ::testing::TestParamInfo<YearRowsCase>& info) {
  std::string name = info.param.period;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return "P" + name;
}

// N = 27; P1 to P4 = 4, 2, 6, 3; M = 7, D = 6, R = 5.
INSTANTIATE_TEST_SUITE_P(
    BornJuly1985, YearRows,
    ::testing::Values(YearRowsCase{"3.1994", "7", "8", "1", {"5"}, "6,5"},
                      YearRowsCase{"7.1994", "7(6)", "8(9)", "1", {"5", "4"}, "2,1"},
                      YearRowsCase{"9.1994", "6", "9", "1", {"4"}, "12,11"},
                      YearRowsCase{"7.2003", "6(5)", "8(9)", "1", {"8", "7"}, "2,1"},
                      YearRowsCase{"3.2012", "5", "8", "1", {"11"}, "6,5"},
                      YearRowsCase{"7.2012", "4", "8(9)", "1", {"11", "10"}, "2,1"},
                      YearRowsCase{"7.2013", "4", "9(1)", "2", {"10", "9"}, "2,1"},
                      YearRowsCase{"9.2013", "4", "1", "2", {"9"}, "12,11"},
                      YearRowsCase{"7.2021", "4(2)", "8(9)", "1", {"2", "1"}, "2,1"},
                      YearRowsCase{"9.2021", "2", "9", "1", {"1"}, "12,11"},
                      YearRowsCase{"3.2024", "2", "2", "4", {"11"}, "6,5"},
                      YearRowsCase{"7.2024", "2", "2(3)", "4", {"11", "10"}, "2,1"},
                      YearRowsCase{"9.2024", "2", "3", "4", {"10"}, "12,11"},
                      YearRowsCase{"7.2030", "2(6)", "8(9)", "1", {"5", "4"}, "2,1"},
                      YearRowsCase{"7.2039", "6(3)", "8(9)", "1", {"8", "7"}, "2,1"},
                      YearRowsCase{"9.2039", "3", "9", "1", {"7"}, "12,11"}),
    PeriodName);

// The nine-year row compares the age in the period's calendar year; the
// houses around the year of birth and at age 12; a period before birth.
INSTANTIATE_TEST_SUITE_P(Edges, YearRows,
                         ::testing::Values(YearRowsCase{"3.2003", "6", "8", "1", {"8"}, "6,5"},
                                           YearRowsCase{"3.2004", "5", "9", "2", {"7"}, "6,5"},
                                           YearRowsCase{
                                               "7.1985", "7", "8(9)", "1", {"2", "1"}, "2,1"},
                                           YearRowsCase{"3.1985", "7", "8", "1", {"2"}, "6,5"},
                                           YearRowsCase{"9.1997", "6", "3", "4", {"1"}, "12,11"},
                                           YearRowsCase{"8.2013", "4", "1", "2", {"9"}, "1,12"},
                                           YearRowsCase{"6.2014", "4", "1", "3", {"9"}, "3,2"},
                                           YearRowsCase{"3.1980", "7", "3", "5", {"7"}, "6,5"}),
                         PeriodName);

struct HouseOfMonthCase {
  const char* label;
  const char* period;
  const char* painted;
};

class HouseOfMonth : public ChartValues, public ::testing::WithParamInterface<HouseOfMonthCase> {};

// With n months since the birth month, the pair is 2 - n and 1 - n, brought into 1 to 12 by adding
// 12. January is 6 months after July: -4 and -5 become 8 and 7.
TEST_P(HouseOfMonth, CountsMonthsFromTheBirthMonth) {
  EXPECT_THAT(TextsAt(Paint("15.7.1985", GetParam().period), 173),
              ElementsAre(Black(238, 173, GetParam().painted)));
}

// Months from the birth month (July): 0, 1, 2, 3, 6, 10, 11.
INSTANTIATE_TEST_SUITE_P(MonthsAfterBirthMonth, HouseOfMonth,
                         ::testing::Values(HouseOfMonthCase{"BirthMonth", "7.2024", "2,1"},
                                           HouseOfMonthCase{"OneMonthAfter", "8.2024", "1,12"},
                                           HouseOfMonthCase{"TwoMonthsAfter", "9.2024", "12,11"},
                                           HouseOfMonthCase{"ThreeMonthsAfter", "10.2024", "11,10"},
                                           HouseOfMonthCase{"SixMonthsAfter", "1.2025", "8,7"},
                                           HouseOfMonthCase{"TenMonthsAfter", "5.2025", "4,3"},
                                           HouseOfMonthCase{"ElevenMonthsAfter", "6.2025", "3,2"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Both charts use the same birth and period, so the typed name is the one difference. July 2021 is
// a birth month, which also brings the rows with two values into the comparison.
TEST_F(ChartValues, MarkersTypedInTheNameChangeNoNumber) {
  const std::vector<std::string> plain = Lines(Paint("15.7.1985", "7.2021", "JAN NOVAK"));
  const std::vector<std::string> marked = Lines(Paint("15.7.1985", "7.2021", "J!9 .5:7(3)1|*"));
  // The loop below indexes both lists with one counter, so the lengths must agree before it runs.
  ASSERT_EQ(plain.size(), marked.size());
  EXPECT_EQ(marked[0], "text 31 7 #000000 J!9 .5:7(3)1|*");
  for (std::size_t i = 1; i < plain.size(); ++i) EXPECT_EQ(marked[i], plain[i]) << i;
}

// ----------------------------------------------------- month cycle row

struct MonthCycleCase {
  const char* label;
  const char* birth;
  const char* period;
  const char* painted;
};

class MonthCycleRow : public ChartValues, public ::testing::WithParamInterface<MonthCycleCase> {};

// Both values add the month's number to the year's value. For 15.7.1978 in July 2024, June still
// belongs to the year value 2 and gives 2 + 6 = 8, while July uses 3 and gives 3 + 7 = 10, so the
// row reads 8,1(10).
TEST_P(MonthCycleRow, JoinsTheValuesBeforeAndFromTheBirthday) {
  EXPECT_THAT(TextsAt(Paint(GetParam().birth, GetParam().period), 189),
              ElementsAre(Black(238, 189, GetParam().painted)));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MonthCycleRow,
    ::testing::Values(
        MonthCycleCase{"Born15Jul1978InMarch2024", "15.07.1978", "03.2024", "4,5"},
        MonthCycleCase{"Born15Jul1978InJuly2024", "15.07.1978", "07.2024", "8,1(10)"},
        MonthCycleCase{"Born8Mar1970InMarch2024", "08.03.1970", "03.2024", "2(11),4"},
        MonthCycleCase{"Born19Aug1975InAugust2024", "19.08.1975", "08.2024", "5(14),7(16)"},
        MonthCycleCase{"Born29Sep1989InOctober2024", "29.09.1989", "10.2024", "1(10),2(11)"},
        // A raw value of 19 shows the value before the last step.
        MonthCycleCase{"RawValue19", "15.7.1985", "12.2010", "9(18),1(10)"},
        MonthCycleCase{"Born31Jan1990InApril2020", "31.1.1990", "4.2020", "3(12),4(13)"},
        MonthCycleCase{"Born1Jan1990InJanuary2006", "1.1.1990", "1.2006", "9,2"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace numchart
