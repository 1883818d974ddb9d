// The twelve months of a year built in one step.
#include <gtest/gtest.h>

#include <QLocale>
#include <utility>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/layout.h"
#include "chart/year_charts.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

const QTime kJobStart(16, 42, 7);
// A window text colour that is not black, and no chart colour as it is.
constexpr QRgb kDarkBlue = 0xff0a0abe;

FieldTexts Fields(std::string birthMonth = "8") {
  return {.BirthDay = "15",
          .BirthMonth = std::move(birthMonth),
          .BirthYear = "1985",
          .PeriodMonth = "5",
          .PeriodYear = "2024",
          .Name = "JAN NOVAK"};
}

// The text painted at a point, or an empty string.
QString TextAt(const std::vector<DrawCall>& calls, layout::ChartPoint at) {
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Text && call.x == at.x && call.y == at.y) return call.text;
  }
  return {};
}

TEST(YearCharts, EachMonthEqualsThatMonthChartedOnItsOwnAtTheJobsTime) {
  const QLocale locale(QLocale::English, QLocale::UnitedStates);
  const YearLook look{.time = kJobStart, .locale = locale, .windowText = kDarkBlue};
  const YearCharts year = BuildYearCharts(Fields(), look);
  ASSERT_TRUE(year.Ok());
  ASSERT_EQ(year.Value().size(), 12u);
  ASSERT_NE(NearestChartColor(kDarkBlue), kBlack);

  // One builder stepping through the months from December backwards, as a
  // user who pressed Prev from the end would: whatever a builder carries from
  // one run to the next must not show in any month.
  ChartBuilder stepped([] { return kJobStart; }, locale);
  stepped.SetWindowTextColor(kDarkBlue);
  for (int month = 12; month >= 1; --month) {
    SCOPED_TRACE(month);
    FieldTexts fields = Fields();
    fields.PeriodMonth = std::to_string(month);
    ASSERT_TRUE(stepped.Build(fields).Ok());
    const MonthChart& built = year.Value()[static_cast<std::size_t>(month - 1)];
    EXPECT_EQ(built.month, month);
    EXPECT_EQ(built.displayList, stepped.DisplayList());
    EXPECT_EQ(built.chart, stepped.Chart());
    EXPECT_EQ(TextAt(built.displayList, layout::kPeriodAt), QStringLiteral("%1.2024").arg(month));
    EXPECT_EQ(TextAt(built.displayList, layout::kTimeOfDayAt), LongTimeText(kJobStart, locale));
    // The name is painted in the window text colour, as the nearest chart
    // colour.
    ASSERT_FALSE(built.displayList.empty());
    EXPECT_EQ(built.displayList.front().color, NearestChartColor(kDarkBlue));
  }
  // Every month is a picture of its own, not one picture painted twelve times.
  EXPECT_NE(year.Value()[0].chart, year.Value()[1].chart);
}

// A builder kept between jobs (the window's) gives every later year as a
// builder of its own would.
TEST(YearCharts, AKeptBuilderGivesEachJobAsAFreshOne) {
  YearBuilder kept(QLocale::c());
  FieldTexts other = Fields();
  other.BirthDay = "29";
  other.BirthMonth = "2";
  other.PeriodYear = "2023";
  other.Name = "EVA MALA";
  for (const FieldTexts& fields : {Fields(), other, Fields()}) {
    const YearCharts again = kept.Build(fields, kJobStart, kBlack);
    const YearCharts fresh =
        BuildYearCharts(fields, {.time = kJobStart, .locale = QLocale::c(), .windowText = kBlack});
    ASSERT_TRUE(again.Ok());
    ASSERT_TRUE(fresh.Ok());
    for (std::size_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(again.Value()[i].displayList, fresh.Value()[i].displayList);
      EXPECT_EQ(again.Value()[i].chart, fresh.Value()[i].chart);
    }
  }
}

TEST(YearCharts, StartsTheYearAtTheTextTheCalculateCommandGives) {
  EXPECT_EQ(WholeYearMonthText(1), "01");
  EXPECT_EQ(WholeYearMonthText(2), "2");
  EXPECT_EQ(WholeYearMonthText(12), "12");
}

TEST(YearCharts, ProgressIsToldEachMonthAndCanStopTheJob) {
  std::vector<std::pair<int, int>> told;
  const YearCharts year =
      BuildYearCharts(Fields(), {.time = kJobStart}, [&told](int done, int total) {
        told.emplace_back(done, total);
        return done < 3;
      });
  ASSERT_FALSE(year.Ok());
  EXPECT_TRUE(year.Error().cancelled);
  EXPECT_TRUE(year.Error().messages.empty());
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 12}, {2, 12}, {3, 12}}));

  told.clear();
  const YearCharts whole =
      BuildYearCharts(Fields(), {.time = kJobStart}, [&told](int done, int total) {
        told.emplace_back(done, total);
        return true;
      });
  ASSERT_TRUE(whole.Ok());
  ASSERT_EQ(told.size(), 12u);
  EXPECT_EQ(told.back(), std::make_pair(12, 12));
}

TEST(YearCharts, RefusedFieldsGiveTheBuildersMessagesAndNoMonth) {
  bool asked = false;
  const YearCharts year = BuildYearCharts(Fields("13"), {.time = kJobStart}, [&asked](int, int) {
    asked = true;
    return true;
  });
  ASSERT_FALSE(year.Ok());
  EXPECT_FALSE(year.Error().cancelled);
  const std::vector<StageMessage> expected{{MessageKind::Check, kBadMonthMessage}};
  EXPECT_EQ(year.Error().messages, expected);
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace numchart
