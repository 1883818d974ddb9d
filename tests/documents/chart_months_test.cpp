// The months a run charts: with a builder kept from run to run (as each
// chart worker of numchart-serve keeps one) exactly as with a new one (as
// each run of numchart-render makes one).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>
#include <QTime>
#include <vector>

#include "chart/year_charts.h"
#include "documents/chart_months.h"
#include "worksheet/calculate.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// One fixed time for both sides of a comparison, so that the clock cannot make two charts differ.
const QTime kTime(9, 5, 3);

// Turns typed fields into a run that must be accepted. The check is EXPECT_TRUE because
// ASSERT_TRUE cannot be used in a function that returns a value; after a failure the caller gets
// an empty run instead of reading a missing value.
CalculateRun Prepared(FieldTexts typed) {
  const auto prepared = PrepareCalculation(std::move(typed));
  EXPECT_TRUE(prepared.Ok());
  return prepared ? prepared.Value() : CalculateRun{};
}

// Compares two results, whether charted or refused. A fatal check here leaves this function but
// not the test that called it.
void ExpectSameMonths(const YearCharts& months, const YearCharts& expected) {
  ASSERT_EQ(months.Ok(), expected.Ok());
  if (!months) {
    EXPECT_EQ(months.Error().messages, expected.Error().messages);
    return;
  }
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(months.Value().size(), expected.Value().size());
  for (std::size_t i = 0; i < months.Value().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(months.Value()[i].month, expected.Value()[i].month);
    EXPECT_TRUE(months.Value()[i].chart == expected.Value()[i].chart);
    EXPECT_EQ(months.Value()[i].displayList, expected.Value()[i].displayList);
  }
}

// The order of the runs matters: anything the builder kept from the twelve-month run or the
// refused one would show in the run after it. The refused run, with birth month 13, is written out
// by hand because Prepared expects success.
TEST(ChartMonthsTest, AKeptBuilderChartsEachRunAsANewOne) {
  // A year, a short month after it, a refused run and a long month: what a
  // worker is asked one request after another.
  const std::vector<CalculateRun> runs = {
      Prepared({"15", "8", "1985", "99", "2024", "Jan Novak"}),
      Prepared({"29", "2", "1996", "2", "2023", "Zofia Cerna"}),
      {.fields = {"15", "13", "1985", "3", "2024", "X"}, .wholeYear = false},
      Prepared({"05", "03", "1970", "01", "2024", "Eva"}),
  };
  for (const Language language : {Language::kSlovak, Language::kEnglish}) {
    SCOPED_TRACE(static_cast<int>(language));
    // Made outside the loop over the runs, so that one builder serves all four; made inside, it
    // would be new for each run and the test would prove nothing.
    ChartBuilder kept([] { return kTime; }, QLocale::system(), language);
    for (const CalculateRun& run : runs) {
      SCOPED_TRACE(run.fields.Name);
      ExpectSameMonths(ChartMonths(kept, run), ChartMonths(run, kTime, language));
    }
  }
}

// Period month 99 asks for the whole year, which Prepared's run must show in wholeYear. The result
// must then match BuildYearCharts for the same fields, time, locale and language.
TEST(ChartMonthsTest, AYearIsItsTwelveMonthsAsTheWindowStepsThem) {
  const CalculateRun year = Prepared({"15", "8", "1985", "99", "2024", "Jan Novak"});
  ASSERT_TRUE(year.wholeYear);
  const YearCharts months = ChartMonths(year, kTime, Language::kEnglish);
  ASSERT_TRUE(months.Ok());
  std::vector<int> numbers;
  for (const MonthChart& month : months.Value()) numbers.push_back(month.month);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ExpectSameMonths(months, BuildYearCharts(year.fields, {.time = kTime,
                                                         .locale = QLocale::system(),
                                                         .language = Language::kEnglish}));
}

TEST(ChartMonthsTest, AOneMonthRunIsThatMonth) {
  const YearCharts months = ChartMonths(Prepared({"15", "8", "1985", "3", "2024", "Jan Novak"}),
                                        kTime, Language::kSlovak);
  ASSERT_TRUE(months.Ok());
  // Fatal, because the checks below read element 0.
  ASSERT_EQ(months.Value().size(), 1u);
  EXPECT_EQ(months.Value()[0].month, 3);
  EXPECT_FALSE(months.Value()[0].displayList.empty());
}

// ElementsAre with one matcher demands exactly one message, so a bad birth month in a whole-year
// run is told once and not for each of the twelve months.
TEST(ChartMonthsTest, ARefusedRunGivesItsMessages) {
  const YearCharts months =
      ChartMonths({.fields = {"15", "13", "1985", "99", "2024", "X"}, .wholeYear = true}, kTime,
                  Language::kSlovak);
  ASSERT_FALSE(months.Ok());
  // A refusal is kept apart from a cancelled run, though both leave the result without charts.
  EXPECT_FALSE(months.Error().cancelled);
  EXPECT_THAT(months.Error().messages, ElementsAre(Field(&StageMessage::text, kBadMonthMessage)));
}

}  // namespace
}  // namespace numchart
