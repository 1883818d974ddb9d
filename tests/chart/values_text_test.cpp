// The chart's values as text lines, checked against what the same chart
// paints: each line's values must be the texts at that line's place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/layout.h"
#include "chart/values_text.h"
#include "tests/chart/chart_values_fixture.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;

// The text painted with its top-left corner at (x, y), or empty.
QString PaintedAt(const std::vector<DrawCall>& calls, int x, int y) {
  // The first text call at the corner wins, and shapes at the same place are passed over.
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Text && call.x == x && call.y == y) return call.text;
  }
  return {};
}

QString RowPainted(const std::vector<DrawCall>& calls, layout::ValueRow row) {
  return PaintedAt(calls, layout::kValueX, layout::ValueRowY(row));
}

// `days` is the length of the month charted, and so the number of day lines expected; `label`
// becomes part of the test's name.
struct ValuesTextCase {
  const char* label;
  const char* birth;
  const char* period;
  int days;
};

// ChartValues is already a gtest fixture, so only the parameter interface is added: TestWithParam
// would bring in a second Test base.
class ValuesText : public ChartValues, public ::testing::WithParamInterface<ValuesTextCase> {};

TEST_P(ValuesText, EachLineHoldsWhatTheChartPaintsAtItsPlace) {
  const std::vector<DrawCall>& calls = Paint(GetParam().birth, GetParam().period);
  // Paint has to run first, since the lines are made from the values its builder holds for that
  // same chart.
  const std::vector<ValueLine> lines = ValueLines(builder_.Values());
  // Eleven rows and seven pyramid numbers make the 18; February 2024 gives 18 + 29 = 47 lines. The
  // check is fatal because the loops below index into `lines`.
  ASSERT_EQ(lines.size(), 18u + GetParam().days);

  using layout::ValueRow;
  // The order here is part of the check: entry i is compared with line i.
  const std::vector<std::pair<const char*, QString>> rows = {
      {kNameRow, PaintedAt(calls, layout::kNameAt.x, layout::kNameAt.y)},
      {kBirthDateRow, PaintedAt(calls, layout::kBirthDateAt.x, layout::kBirthDateAt.y)},
      {kPeriodRow, PaintedAt(calls, layout::kPeriodAt.x, layout::kPeriodAt.y)},
      {kLifePathRow, RowPainted(calls, ValueRow::kLifePath)},
      {kLifeCycleRow, RowPainted(calls, ValueRow::kLifeCycle)},
      {kNineYearCycleRow, RowPainted(calls, ValueRow::kNineYearCycle)},
      {kYearVibrationRow, RowPainted(calls, ValueRow::kYearVibration)},
      {kAnniversaryCycleRow, RowPainted(calls, ValueRow::kAnniversaryCycle)},
      // In the birth month the second house is painted apart, at its own x.
      {kYearHouseRow,
       (RowPainted(calls, ValueRow::kYearHouse) + QLatin1Char(' ') +
        PaintedAt(calls, layout::kSecondHouseX, layout::ValueRowY(ValueRow::kYearHouse)))
           .trimmed()},
      {kMonthHouseRow, RowPainted(calls, ValueRow::kMonthHouse)},
      {kMonthCycleRow, RowPainted(calls, ValueRow::kMonthCycle)},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].first);
    EXPECT_STREQ(lines[i].label, rows[i].first);
    EXPECT_STREQ(lines[i].form, kRowLine);
    // PaintedAt answers an empty text when nothing is painted at the place, so without this check
    // a wrong place and an empty value would agree.
    ASSERT_FALSE(rows[i].second.isEmpty());
    EXPECT_THAT(lines[i].values, ElementsAre(rows[i].second));
  }

  // The pyramid is painted last, its seven numbers in this order.
  std::vector<QString> pyramid;
  // Anything painted after the pyramid would shift these seven, so a new drawing step has to come
  // before it or change this offset.
  for (auto call = calls.end() - 7; call != calls.end(); ++call) pyramid.push_back(call->text);
  const char* const pyramidRows[] = {kPyramidMonthRow, kPyramidDayRow,   kPyramidYearRow,
                                     kPyramidLeftRow,  kPyramidRightRow, kPyramidInnerRow,
                                     kPyramidTopRow};
  for (std::size_t i = 0; i < 7; ++i) {
    const ValueLine& line = lines[rows.size() + i];
    SCOPED_TRACE(pyramidRows[i]);
    EXPECT_STREQ(line.label, pyramidRows[i]);
    EXPECT_STREQ(line.form, kRowLine);
    EXPECT_THAT(line.values, ElementsAre(pyramid[i]));
  }

  for (int day = 1; day <= GetParam().days; ++day) {
    const ValueLine& line = lines[rows.size() + 7 + static_cast<std::size_t>(day) - 1];
    SCOPED_TRACE("day " + std::to_string(day));
    // A day line has no label; its form carries the wording and the day's number is its first
    // value.
    EXPECT_EQ(line.label, nullptr);
    EXPECT_STREQ(line.form, kDayLine);
    const int x = layout::DayTextX(day);
    const QString cycle = PaintedAt(calls, x, layout::kDailyCycleY).trimmed();
    const QString source = PaintedAt(calls, x, layout::kDailyCompoundY);
    ASSERT_FALSE(cycle.isEmpty());
    // The chart paints the cycle and its source as two texts, while the line joins them: "1" with
    // "10" below gives "1(10)", and a day without a source gives "1" alone.
    EXPECT_THAT(
        line.values,
        ElementsAre(QString::number(day),
                    source.isEmpty() ? cycle : cycle + QLatin1Char('(') + source + QLatin1Char(')'),
                    PaintedAt(calls, x, layout::kDayAspectY).trimmed()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Months, ValuesText,
    ::testing::Values(ValuesTextCase{"March2024", "15.8.1985", "3.2024", 31},
                      // The birth month: two houses of the year, and the year vibration's
                      // transition form.
                      ValuesTextCase{"BirthMonthJuly2024", "15.7.1985", "7.2024", 31},
                      // A turning age: the life cycle's two values.
                      ValuesTextCase{"TurningBirthMonthJuly2013", "15.7.1985", "7.2013", 31},
                      ValuesTextCase{"LeapFebruary2024", "29.2.1988", "2.2024", 29},
                      ValuesTextCase{"April2023", "31.12.1999", "4.2023", 30}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChartValues, ValueLinesNameThePersonAsChartedAndNumberTheDays) {
  Paint("15.8.1985", "3.2024", "JAN NOVAK");
  const std::vector<ValueLine> lines = ValueLines(builder_.Values());
  // Stands in for a translator that leaves each text as it is.
  const auto asWritten = [](const char* text) { return QString::fromLatin1(text); };
  EXPECT_EQ(LineText(lines.front(), asWritten), QStringLiteral("Meno: JAN NOVAK"));
  // Seven characters are just "Den 31:", so the day's own values do not matter here.
  EXPECT_EQ(LineText(lines.back(), asWritten).left(7), QStringLiteral("Den 31:"));
  // The label and the form are told in the language asked, the values never.
  const auto shouted = [](const char* text) { return QString::fromLatin1(text).toUpper(); };
  EXPECT_EQ(LineText(lines[3], shouted), QStringLiteral("ZIVOTNA CESTA: ") + lines[3].values[0]);
  const QString day = LineText(lines.back(), shouted);
  // Upper case leaves "%1" as it is, so the shouted form still takes its values.
  EXPECT_TRUE(day.startsWith(QStringLiteral("DEN 31: DENNY CYKLUS "))) << day.toStdString();
}

struct LineTextCase {
  const char* label;
  const char* form;
  std::vector<QString> values;
  const char* text;
};

class LineTextForm : public ::testing::TestWithParam<LineTextCase> {};

TEST_P(LineTextForm, FillsEachPlaceholderOnce) {
  // This overload takes a finished form and its values, with no label and no translator.
  EXPECT_EQ(LineText(QString::fromLatin1(GetParam().form), GetParam().values),
            QString::fromLatin1(GetParam().text));
}

// The values must go in during a single pass over the form. Filling one after another would turn
// "Meno: %1 %2" with "%2 X" and "Y" into "Meno: Y X Y". A placeholder with no value, and a percent
// sign with no number, stay as written.
INSTANTIATE_TEST_SUITE_P(
    Forms, LineTextForm,
    ::testing::Values(
        LineTextCase{"OneValue", "Zivotna cesta: %1", {"1(10)"}, "Zivotna cesta: 1(10)"},
        LineTextCase{"InOrder", "Den %1: %2, %3", {"5", "1(10)", "9"}, "Den 5: 1(10), 9"},
        // A translation may put the values in another order.
        LineTextCase{"Reordered", "%3 / %2 (%1)", {"a", "b", "c"}, "c / b (a)"},
        // A value is never read as a form: a name may hold "%2".
        LineTextCase{"ValueHoldsAPlaceholder", "Meno: %1 %2", {"%2 X", "Y"}, "Meno: %2 X Y"},
        LineTextCase{"PlaceholderWithoutValue", "%1 %2", {"a"}, "a %2"},
        LineTextCase{"PercentSignsAlone", "100% %", {}, "100% %"},
        LineTextCase{"PercentAtTheEnd", "%1%", {"7"}, "7%"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace numchart
