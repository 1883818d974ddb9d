// The day columns through the display list: the blanking of missing days,
// the birthday bar, and each day's cycle and aspect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chart/chart_values_fixture.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ------------------------------------------- blanking and birthday bar

struct MonthLengthCase {
  const char* period;
  int days;
};

class MonthLength : public ChartValues, public ::testing::WithParamInterface<MonthLengthCase> {};

TEST_P(MonthLength, BlanksTheMissingColumnsAndPaintsEveryDay) {
  const int days = GetParam().days;
  const std::vector<DrawCall>& calls = Paint("15.7.1985", GetParam().period);
  EXPECT_THAT(Rects(calls),
              ElementsAre("rect " + std::to_string(18 * days + 65) + " 230 623 340 #ffffff #ffffff",
                          "rect 316 235 318 335 #000000 #000000"));
  const std::vector<std::string> upper = TextsAt(calls, 257);
  ASSERT_EQ(upper.size(), static_cast<std::size_t>(days));
  EXPECT_EQ(TextsAt(calls, 307).size(), static_cast<std::size_t>(days));
  for (int day = 1; day <= days; ++day) {
    EXPECT_EQ(upper[day - 1].rfind("text " + std::to_string(DayX(day)) + " 257 #008000 ", 0), 0u)
        << upper[day - 1];
  }
  EXPECT_EQ(builder_.DaysInPeriodMonth(), days);
}

INSTANTIATE_TEST_SUITE_P(
    Months, MonthLength,
    ::testing::Values(MonthLengthCase{"1.2024", 31}, MonthLengthCase{"12.2023", 31},
                      MonthLengthCase{"4.2024", 30}, MonthLengthCase{"11.2023", 30},
                      MonthLengthCase{"2.2024", 29}, MonthLengthCase{"2.2023", 28},
                      // Every year divisible by 4 has a 29th of February here.
                      MonthLengthCase{"2.1900", 29}, MonthLengthCase{"2.2000", 29},
                      MonthLengthCase{"2.2100", 29}),
    [](const auto& info) {
      std::string name = info.param.period;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return "P" + name;
    });

TEST_F(ChartValues, BirthdayBarThickensTheLeftLineOfTheBirthdayColumn) {
  for (const int day : {1, 9, 19, 30, 31}) {
    const std::string birth = std::to_string(day) + ".1.1990";
    const std::vector<DrawCall>& calls = Paint(birth, "4.2020");
    EXPECT_THAT(Rects(calls),
                ElementsAre("rect 605 230 623 340 #ffffff #ffffff",
                            "rect " + std::to_string(18 * day + 46) + " 235 " +
                                std::to_string(18 * day + 48) + " 335 #000000 #000000"))
        << birth;
  }
}

TEST_F(ChartValues, UnassignedMonthKeepsThePreviousDayCount) {
  // A period month field of "99" reaches the builder only when the caller
  // does not turn it into "01": no day count is assigned then.
  ASSERT_TRUE(builder_.Build(Fields("15.7.1985", "99.2024")).Ok());
  EXPECT_THAT(Rects(builder_.DisplayList()), ElementsAre("rect 65 230 623 340 #ffffff #ffffff",
                                                         "rect 316 235 318 335 #000000 #000000"));
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 257), IsEmpty());
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 307), IsEmpty());

  Paint("15.7.1985", "2.2023");
  ASSERT_TRUE(builder_.Build(Fields("15.7.1985", "99.2024")).Ok());
  EXPECT_EQ(Rects(builder_.DisplayList())[0], "rect 569 230 623 340 #ffffff #ffffff");
  EXPECT_EQ(TextsAt(builder_.DisplayList(), 257).size(), 28u);
}

// ------------------------------------------------------------ day table

struct DayRow {
  int day;
  const char* upper;
  const char* lower;  // nullptr: no lower line
  const char* aspect;
};

struct DayTableCase {
  const char* label;
  const char* birth;
  const char* period;
  std::vector<DayRow> rows;
};

class DayTable : public ChartValues, public ::testing::WithParamInterface<DayTableCase> {};

TEST_P(DayTable, PaintsCycleAndAspectOfEachDay) {
  const std::vector<DrawCall>& calls = Paint(GetParam().birth, GetParam().period);
  for (const DayRow& row : GetParam().rows) {
    const int x = DayX(row.day);
    const std::string at = "text " + std::to_string(x) + " ";
    EXPECT_THAT(TextsAt(calls, 257, x), ElementsAre(at + "257 #008000 " + row.upper))
        << "day " << row.day;
    if (row.lower) {
      EXPECT_THAT(TextsAt(calls, 277, x), ElementsAre(at + "277 #008000 " + row.lower))
          << "day " << row.day;
    } else {
      EXPECT_THAT(TextsAt(calls, 277, x), IsEmpty()) << "day " << row.day;
    }
    EXPECT_THAT(TextsAt(calls, 307, x), ElementsAre(at + "307 #ff0000 " + row.aspect))
        << "day " << row.day;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DayTable,
    ::testing::Values(
        // The birth month: month and year terms switch on the birthday.
        DayTableCase{"BirthMonth",
                     "19.08.1975",
                     "08.2024",
                     {{1, " 6", nullptr, "18"},
                      {4, " 9", nullptr, "21"},
                      {5, " 1", "10", "13"},
                      {14, " 1", "19", "13"},
                      {17, " 4", "22", "16"},
                      {18, " 5", nullptr, "17"},
                      {19, " 8", nullptr, "23"},
                      {21, " 1", "10", "16"},
                      {22, " 2", "11", "17"},
                      {25, " 5", nullptr, "20"},
                      {30, " 1", "10", "16"},
                      {31, " 2", "11", "17"}}},
        // A two-digit year term of 10 for every day.
        DayTableCase{"AfterBirthMonth",
                     "29.09.1989",
                     "10.2024",
                     {{1, " 2", nullptr, "13"},
                      {9, " 1", "10", "12"},
                      {28, " 2", "11", "13"},
                      {29, " 4", nullptr, "16"},
                      {31, " 6", nullptr, "18"}}},
        // Month term 9 from the 1st: d + M of 39 and 40.
        DayTableCase{"SumsOf39And40",
                     "1.1.1990",
                     "3.2020",
                     {{1, " 1", "10", "16"}, {30, " 3", "12", "18"}, {31, " 4", nullptr, "19"}}},
        // Birthday on the 1st of the birth month: the later terms all month;
        // aspects below 10 keep their leading blank.
        DayTableCase{"BirthdayOnTheFirst",
                     "1.1.1990",
                     "1.2006",
                     {{1, " 3", nullptr, " 6"}, {7, " 9", nullptr, "12"}, {8, " 1", "10", " 4"}}},
        // The 31st in a 30-day month: every day uses the earlier month term.
        DayTableCase{"BirthdayAfterTheLastDay",
                     "31.1.1990",
                     "4.2020",
                     {{1, " 4", nullptr, "16"}, {30, " 6", nullptr, "18"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChartValues, DayTableOrderAndColours) {
  // Per day: the lower line (when there is one), the upper line, the aspect.
  const std::vector<DrawCall>& calls = Paint("19.08.1975", "08.2024");
  std::vector<std::string> dayCalls;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Text && call.y >= 257 && call.y <= 307) {
      dayCalls.push_back(DisplayListLine(call).toStdString());
    }
  }
  ASSERT_GE(dayCalls.size(), 8u);
  EXPECT_THAT(
      std::vector<std::string>(dayCalls.begin(), dayCalls.begin() + 8),
      ElementsAre("text 66 257 #008000  6", "text 66 307 #ff0000 18", "text 84 257 #008000  7",
                  "text 84 307 #ff0000 19", "text 102 257 #008000  8", "text 102 307 #ff0000 20",
                  "text 120 257 #008000  9", "text 120 307 #ff0000 21"));
  EXPECT_THAT(
      std::vector<std::string>(dayCalls.begin() + 8, dayCalls.begin() + 11),
      ElementsAre("text 138 277 #008000 10", "text 138 257 #008000  1", "text 138 307 #ff0000 13"));
}

}  // namespace
}  // namespace numchart
