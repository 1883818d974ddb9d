// The one reading of a chart's options: the texts as typed into the fields,
// or the first problem in the order numchart-render has always told them.
#include <gtest/gtest.h>

#include <QTime>
#include <optional>
#include <string>

#include "documents/chart_arguments.h"

namespace numchart {
namespace {

using Text = std::optional<std::string>;

// One reading and what must come of it. A null problem marks a row that must succeed; otherwise
// typed and time are not looked at. FieldTexts lists birth day, month and year, then period month
// and year, then the name: 15.8.1985 and 3.2024 become 15, 8, 1985, 3, 2024.
struct ArgumentsCase {
  const char* label;
  ChartArgumentTexts given;
  // On success: the fields as typed and the time; on failure the problem.
  FieldTexts typed;
  // Empty when no time was given, which is a success and not a problem.
  std::optional<QTime> time;
  const char* problem = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ArgumentsCase. Without it a failing row would be printed as raw bytes or member by member
// instead of by its label.
void PrintTo(const ArgumentsCase& c, std::ostream* os) {
  *os << c.label;
}

class ReadChartArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadChartArgumentsTest, GivesTheFieldsAsTypedOrTheFirstProblem) {
  const ArgumentsCase& c = GetParam();
  const auto read = ReadChartArguments(c.given);
  // The return below keeps a refused row from going on to Value(), which a failed reading does not
  // have.
  if (c.problem) {
    ASSERT_FALSE(read.Ok());
    // Compares the characters, not the pointers.
    EXPECT_STREQ(read.Error(), c.problem);
    return;
  }
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read.Value().typed, c.typed);
  EXPECT_EQ(read.Value().time, c.time);
}

// An absent option is nullopt and differs from an empty text: without a time the reading succeeds,
// but EmptyTime passes "" and must be refused for its format.
ChartArgumentTexts Given(Text birth, Text period, Text name, Text time = std::nullopt) {
  return {.birth = std::move(birth),
          .period = std::move(period),
          .name = std::move(name),
          .time = std::move(time)};
}

// Builds a row that must fail; typed and time stay empty because the test returns before comparing
// them.
ArgumentsCase Refused(const char* label, ChartArgumentTexts given, const char* problem) {
  return {.label = label, .given = std::move(given), .typed = {}, .time = {}, .problem = problem};
}

// Several refused rows hold more than one mistake to pin the order of the checks: NoBirth also has
// a malformed period and no name, yet the missing birth is told. Splitting keeps empty parts, so
// "05.." gives "05", "" and "". Lengths are limited to the digits typed, not the value: "015" is
// too long for a day although it means 15, while month 99 passes here.
INSTANTIATE_TEST_SUITE_P(
    Options, ReadChartArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"AllGiven",
                      Given("15.8.1985", "3.2024", "Jan Novak", "14:05:09"),
                      {"15", "8", "1985", "3", "2024", "Jan Novak"},
                      QTime(14, 5, 9)},
        // Leading zeros, empty parts and an empty name go on as typed: the
        // calculation's own rules refuse what they refuse.
        ArgumentsCase{
            "AsTyped", Given("05..", ".0099", ""), {"05", "", "", "", "0099", ""}, std::nullopt},
        ArgumentsCase{"WholeYear",
                      Given("1.1.2000", "99.2024",
                            "\xc5\xbd"
                            "ofia \xe2\x80\x8f"),
                      {"1", "1", "2000", "99", "2024",
                       "\xc5\xbd"
                       "ofia \xe2\x80\x8f"},
                      std::nullopt},
        ArgumentsCase{"LastSecond",
                      Given("1.1.2000", "1.2000", "X", "23:59:59"),
                      {"1", "1", "2000", "1", "2000", "X"},
                      QTime(23, 59, 59)},
        // What is missing is told before what is malformed.
        Refused("NoBirth", Given(std::nullopt, "x", std::nullopt), kBirthMissingProblem),
        Refused("NoPeriod", Given("x", std::nullopt, std::nullopt), kPeriodMissingProblem),
        Refused("NoName", Given("x", "x", std::nullopt, "x"), kNameMissingProblem),
        Refused("BirthBeforePeriod", Given("15.8", "3", "X", "x"), kBirthFormatProblem),
        Refused("PeriodBeforeTime", Given("15.8.1985", "3", "X", "x"), kPeriodFormatProblem),
        Refused("DayTooLong", Given("015.8.1985", "3.2024", "X"), kBirthFormatProblem),
        Refused("YearTooLong", Given("15.8.19850", "3.2024", "X"), kBirthFormatProblem),
        Refused("FourBirthParts", Given("15.8.1985.1", "3.2024", "X"), kBirthFormatProblem),
        Refused("Sign", Given("15.8.1985", "-3.2024", "X"), kPeriodFormatProblem),
        Refused("Blank", Given("15. 8.1985", "3.2024", "X"), kBirthFormatProblem),
        // Arabic-Indic digits are digits to Unicode, not to the fields.
        Refused("OtherDigits", Given("\xd9\xa1.8.1985", "3.2024", "X"), kBirthFormatProblem),
        Refused("PeriodYearTooLong", Given("15.8.1985", "3.20245", "X"), kPeriodFormatProblem),
        Refused("Hour24", Given("1.1.2000", "1.2000", "X", "24:00:00"), kTimeFormatProblem),
        Refused("NoSeconds", Given("1.1.2000", "1.2000", "X", "14:05"), kTimeFormatProblem),
        Refused("TrailingBlank", Given("1.1.2000", "1.2000", "X", "14:05:09 "), kTimeFormatProblem),
        Refused("EmptyTime", Given("1.1.2000", "1.2000", "X", ""), kTimeFormatProblem)),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReadPaperTest, TakesA4OrLetterInAnyCase) {
  for (const char* a4 : {"a4", "A4"}) EXPECT_EQ(ReadPaper(a4).Value(), PaperSize::A4) << a4;
  for (const char* letter : {"letter", "LETTER", "Letter"}) {
    EXPECT_EQ(ReadPaper(letter).Value(), PaperSize::Letter) << letter;
  }
  // Nothing is trimmed or guessed: a trailing blank or a near miss is refused like an unknown
  // size.
  for (const char* other : {"", "a5", "a4 ", "leter", "A\xc3\xa4"}) {
    const auto read = ReadPaper(other);
    // Must be fatal, since Error() below needs a failed reading.
    ASSERT_FALSE(read.Ok()) << other;
    EXPECT_STREQ(read.Error(), kPageValueProblem);
  }
}

}  // namespace
}  // namespace numchart
