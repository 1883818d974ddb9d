// Fields that fail the checks: no painting and the previous chart kept;
// and painting whatever was parsed stays defined.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"
#include "chart/display_list.h"
#include "chart/image_canvas.h"
#include "tests/chart/chart_values_fixture.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"
#include "worksheet/stages.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;

// --------------------------------------------------------- invalid input

struct InvalidCase {
  const char* label;
  FieldTexts fields;
  std::vector<StageMessage> messages;
};

class InvalidInput : public ChartValues, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidInput, StopsBeforePaintingAndKeepsThePreviousChart) {
  Paint("15.8.1985", "3.2024");
  const QImage before = builder_.Chart();
  const std::vector<DrawCall> listBefore = builder_.DisplayList();

  const BuildResult result = builder_.Build(GetParam().fields);
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.Error(), GetParam().messages);
  EXPECT_EQ(Lines(builder_.DisplayList()), Lines(listBefore));
  EXPECT_TRUE(builder_.Chart() == before);
}

const StageMessage kMonth{MessageKind::Check, kBadMonthMessage};
const StageMessage kDay{MessageKind::Check, kBadDayMessage};
const StageMessage kPeriodMonth{MessageKind::Check, kBadPeriodMonthMessage};

INSTANTIATE_TEST_SUITE_P(
    Checks, InvalidInput,
    ::testing::Values(
        InvalidCase{"Month13", {"15", "13", "1985", "3", "2024", "EVA"}, {kMonth}},
        InvalidCase{"Month0", {"15", "0", "1985", "3", "2024", "EVA"}, {kMonth}},
        InvalidCase{"Day32", {"32", "8", "1985", "3", "2024", "EVA"}, {kDay}},
        InvalidCase{"EmptyDay", {"", "8", "1985", "3", "2024", "EVA"}, {kDay}},
        InvalidCase{"PeriodMonth13", {"15", "8", "1985", "13", "2024", "EVA"}, {kPeriodMonth}},
        InvalidCase{"PeriodMonth0", {"15", "8", "1985", "0", "2024", "EVA"}, {kPeriodMonth}},
        InvalidCase{"AllZero", {"0", "0", "0", "0", "0", "EVA"}, {kMonth, kDay, kPeriodMonth}},
        InvalidCase{"EmptyPeriodMonth",
                    {"15", "8", "1985", "", "2024", "EVA"},
                    {{MessageKind::ConversionError, NotAnIntegerMessage("")}}},
        InvalidCase{"ChecksThenConversion",
                    {"", "13", "1985", "", "2024", "EVA"},
                    {kMonth, kDay, {MessageKind::ConversionError, NotAnIntegerMessage("")}}},
        InvalidCase{"PastedText",
                    {"15", "8", "1985", "1x", "2024", "EVA"},
                    {{MessageKind::ConversionError, NotAnIntegerMessage("1x")}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChartValues, UncheckedValuesStillPaint) {
  // The day is not compared with its month; 1, 12 and 99 pass as period months.
  EXPECT_THAT(TextsAt(Paint("31.2.1990", "12.2024"), 23, 185),
              ElementsAre(Black(185, 23, "31.2.1990")));
  EXPECT_THAT(TextsAt(Paint("31.2.1990", "1.2024"), 40, 200),
              ElementsAre(Black(200, 40, "1.2024")));
  EXPECT_THAT(TextsAt(Paint("31.2.1990", "99.2024"), 40, 200),
              ElementsAre(Black(200, 40, "99.2024")));
}

// Painting whatever the stages parsed, also from fields that failed the
// checks: every canvas call stays defined (no signed overflow in the
// coordinates) and the birthday bar keeps its place computed in 32 bits.
struct ParsedCase {
  const char* label;
  FieldTexts fields;
};

class PaintParsed : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(PaintParsed, PaintsTheBirthdayBarAtTheWrappedColumn) {
  const FieldTexts& fields = GetParam().fields;
  Worksheet worksheet;
  CalcState state;
  ComposeWorksheet(worksheet, fields);
  const StageResult birthDate = BirthDateStage(worksheet, fields.PeriodMonth, state);
  ASSERT_FALSE(StoppedBeforeLine(birthDate));
  PinnacleStage(worksheet, state);
  worksheet.Rewind();
  QImage picture = LoadChartTemplate();
  ImageCanvas image(picture, ChartFont());
  RecordingCanvas canvas(image);
  (void)PaintChart(worksheet, state, canvas, QStringLiteral("12:34:56"), kBlack, 0);

  // The bar's left edge is the grid line 18 * day + 46, as a 32-bit value.
  const auto wrapped = [](std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  };
  const std::int64_t day = state.BirthDay;
  const std::string bar = "rect " + std::to_string(wrapped(18 * day + 46)) + " 235 " +
                          std::to_string(wrapped(18 * day + 48)) + " 335 #000000 #000000";
  EXPECT_THAT(Rects(canvas.Calls()), ::testing::Contains(bar)) << "birth day " << day;
  EXPECT_EQ(picture.size(), QSize(640, 480));
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, PaintParsed,
    ::testing::Values(
        // Found by fuzzing: a 31-character day field that parses as 2147483646.
        ParsedCase{"FuzzedDay2147483646",
                   {"06666666666666666666666666666N4", "7", "1", "2023", "JA", ""}},
        // The bar's right edge wraps to the smallest 32-bit value.
        ParsedCase{"BarRightEdgeWrapsToIntMin", {"1789569704", "7", "1", "2023", "JA", ""}},
        ParsedCase{"LargestDay", {"2147483647", "7", "1", "2023", "JA", ""}},
        ParsedCase{"DayWrapsNegative", {"2147483648", "7", "1", "2023", "JA", ""}},
        ParsedCase{"DayZero", {"0", "13", "1", "0", "JA", ""}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace numchart
