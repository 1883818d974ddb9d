// The chart header through the display list: the name, the dates, their
// colour, and the time of day in the long time format.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QString>
#include <string>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"
#include "tests/chart/chart_values_fixture.h"

namespace numchart {
namespace {

using ::testing::ElementsAre;

// ---------------------------------------------------------------- header

TEST_F(ChartValues, HeaderOfTheJanNovakExample) {
  const std::vector<std::string> lines = Lines(Paint("15.8.1985", "3.2024", "JAN NOVAK"));
  // Fewer than five lines must stop the test here, because begin() + 5 below would then run past
  // the end.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              ElementsAre("text 31 7 #000000 JAN NOVAK", "text 185 23 #000000 15.8.1985",
                          "text 200 40 #000000 3.2024", "text 400 23 #ff0000 14:05:09",
                          "text 238 77 #000000 1(10)"));
}

struct NameCase {
  const char* label;
  std::string name;
  std::string painted;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ChartValues.
class HeaderName : public ChartValues, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HeaderName, PaintsTheFirstTwoWordsWithOneBlank) {
  const std::vector<DrawCall>& calls = Paint("15.8.1985", "3.2024", GetParam().name);
  // TextsAt takes y before x, while the display list line prints x before y. ElementsAre also
  // demands that nothing else is painted at this spot.
  EXPECT_THAT(TextsAt(calls, 7, 31), ElementsAre("text 31 7 #000000 " + GetParam().painted));
}

// The painted name is the next two blank-separated words, joined by one blank. With a name of
// blanks only, these are "#" and "!1(10)#", hence "# !1(10)#".
INSTANTIATE_TEST_SUITE_P(
    Names, HeaderName,
    ::testing::Values(NameCase{"TwoWords", "JAN NOVAK", "JAN NOVAK"},
                      NameCase{"SeveralBlanks", "   JAN    NOVAK  ", "JAN NOVAK"},
                      NameCase{"ThreeWords", "JAN NOVAK MLADSI", "JAN NOVAK"},
                      // The second word is the "#" that closes the name line.
                      NameCase{"OneWord", "JAN", "JAN #"},
                      // Blanks only: the "#" and then the life-path line.
                      NameCase{"BlanksOnly", "   ", "# !1(10)#"},
                      NameCase{"CentralEuropean", "ŠTEFAN ĽUBOŠ", "ŠTEFAN ĽUBOŠ"}),
    [](const auto& info) { return std::string(info.param.label); });

struct DateTextCase {
  const char* label;
  // In the order day, month, year, period month, period year, name.
  FieldTexts fields;
  std::string birth;
  std::string period;
};

class HeaderDates : public ChartValues, public ::testing::WithParamInterface<DateTextCase> {};

TEST_P(HeaderDates, PaintsNumbersWithoutLeadingZeros) {
  // Builds from the separate field texts, so that leading zeros and an empty year reach the
  // builder exactly as given.
  const BuildResult result = builder_.Build(GetParam().fields);
  ASSERT_TRUE(result.Ok());
  // Black takes x before y, the reverse of TextsAt.
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 23, 185),
              ElementsAre(Black(185, 23, GetParam().birth)));
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 40, 200),
              ElementsAre(Black(200, 40, GetParam().period)));
}

// The fields are painted as parsed numbers, not as typed: "0024" becomes 24, and an empty period
// year gives the same 0 as "0".
INSTANTIATE_TEST_SUITE_P(
    Fields, HeaderDates,
    ::testing::Values(
        DateTextCase{"Plain", {"5", "3", "1970", "3", "2024", "EVA"}, "5.3.1970", "3.2024"},
        DateTextCase{
            "LeadingZeros", {"05", "03", "1970", "03", "2024", "EVA"}, "5.3.1970", "3.2024"},
        // Whole-year mode hands the builder "01".
        DateTextCase{
            "WholeYearMonth", {"15", "8", "1985", "01", "2024", "EVA"}, "15.8.1985", "1.2024"},
        DateTextCase{"EmptyPeriodYear", {"15", "8", "1985", "3", "", "EVA"}, "15.8.1985", "3.0"},
        DateTextCase{"ZeroPeriodYear", {"15", "8", "1985", "3", "0", "EVA"}, "15.8.1985", "3.0"},
        DateTextCase{
            "ZeroPaddedYears", {"15", "08", "0195", "3", "0024", "EVA"}, "15.8.195", "3.24"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChartValues, WindowTextColourPaintsNameAndDatesOnly) {
  // Has to come before Paint, since the colour goes into the display list while the chart is
  // built.
  builder_.SetWindowTextColor(0xff000080);
  const std::vector<std::string> lines = Lines(Paint("15.8.1985", "3.2024"));
  EXPECT_EQ(lines[0], "text 31 7 #000080 JAN NOVAK");
  EXPECT_EQ(lines[1], "text 185 23 #000080 15.8.1985");
  EXPECT_EQ(lines[2], "text 200 40 #000080 3.2024");
  // The time and the life-path line have fixed colours, red and black, whatever the window text
  // colour is.
  EXPECT_EQ(lines[3], "text 400 23 #ff0000 14:05:09");
  EXPECT_EQ(lines[4], "text 238 77 #000000 1(10)");
}

// A desktop theme's window text that is no chart colour paints in the
// nearest chart colour; the display list keeps the colour painted.
TEST_F(ChartValues, WindowTextColourIsMatchedToTheChartPalette) {
  // (32, 32, 96) has a squared distance of 3 * 32 * 32 = 3072 to navy (0, 0, 128), but 11264 to
  // black, so navy is painted.
  builder_.SetWindowTextColor(0xff202060);
  const std::vector<std::string> lines = Lines(Paint("15.8.1985", "3.2024"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "text 31 7 #000080 JAN NOVAK");
  EXPECT_EQ(lines[1], "text 185 23 #000080 15.8.1985");
  EXPECT_EQ(lines[2], "text 200 40 #000080 3.2024");
}

struct NearestCase {
  const char* label;
  QRgb given;
  QRgb nearest;
};

TEST(NearestChartColor, IsThePaletteEntryNearestInRgbFirstOfEquals) {
  // Distances are compared over all three channels. (192, 0, 0) is 63 away from full red but 64
  // from (128, 0, 0), so it turns bright red. (64, 64, 64) is 64 per channel from both black and
  // grey, and the earlier entry wins. The last case has alpha 0 and still gives an opaque colour.
  const NearestCase cases[] = {
      {"black stays black", 0xff000000, 0xff000000},
      {"an entry stays itself", 0xff000080, 0xff000080},
      {"white stays white", 0xffffffff, 0xffffffff},
      {"dark grey text", 0xff303030, 0xff000000},
      {"light text of a dark theme", 0xffeff0f1, 0xffffffff},
      {"mid grey", 0xff606060, 0xff808080},
      {"bright dark red", 0xffc00000, 0xffff0000},
      {"teal", 0xff006464, 0xff008080},
      // (64, 64, 64) is as near to black as to grey; (160, 160, 160) as near
      // to silver (entry 7) as to grey (entry 8).
      {"tie of black and grey", 0xff404040, 0xff000000},
      {"tie of silver and grey", 0xffa0a0a0, 0xffc0c0c0},
      {"tie of black and green", 0xff004000, 0xff000000},
      {"alpha is ignored", 0x00000080, 0xff000080},
  };
  for (const NearestCase& c : cases) {
    // EXPECT lets the loop go on after a mismatch, and the label tells which case failed. The
    // result is streamed in hex to be compared with the table above.
    EXPECT_EQ(NearestChartColor(c.given), c.nearest)
        << c.label << ": " << std::hex << NearestChartColor(c.given);
  }
}

TEST(NearestChartColor, PaletteIsTheTemplatePicturesOwn) {
  // Loaded straight from the resource, because LoadChartTemplate returns a 32-bit picture, which
  // has no colour table.
  const QImage raw(QStringLiteral(":/numchart/template.bmp"));
  // The count is 0 for a picture that did not load or has no colour table. Stopping here also
  // keeps the index into kChartPalette within 16 entries.
  ASSERT_EQ(raw.colorCount(), 16);
  for (int i = 0; i < raw.colorCount(); ++i) {
    // Compared index by index because the order counts too: NearestChartColor settles ties by the
    // first entry.
    EXPECT_EQ(raw.color(i), kChartPalette[static_cast<std::size_t>(i)]) << "index " << i;
  }
}

TEST_F(ChartValues, TimeOfDayUsesTheInjectedClockAndLocale) {
  // Clock and locale are both passed in, so the expected text depends neither on when the test
  // runs nor on the machine's regional settings.
  ChartBuilder american([] { return QTime(14, 5, 9); },
                        QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(american.Build(Fields("15.8.1985", "3.2024")).Ok());
  const std::vector<std::string> texts = TextsAt(american.DisplayList(), 23, 400);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "text 400 23 #ff0000 2:05:09 PM");

  // A morning hour shows the leading zero of the German format, which 14:05:09 could not.
  ChartBuilder morning([] { return QTime(9, 5, 3); }, QLocale(QLocale::German, QLocale::Germany));
  ASSERT_TRUE(morning.Build(Fields("15.8.1985", "3.2024")).Ok());
  EXPECT_THAT(TextsAt(morning.DisplayList(), 23, 400), ElementsAre("text 400 23 #ff0000 09:05:03"));
}

// ----------------------------------------------------------- time format

struct TimeCase {
  const char* label;
  QLocale locale;
  QTime time;
  QString text;
};

// Qt's long time format includes the time zone. LongTimeText has to leave it out wherever the
// locale puts it, and keep the rest of the format.
class LongTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(LongTime, HasHoursMinutesSecondsAndNoZone) {
  const QString text = LongTimeText(GetParam().time, GetParam().locale);
  EXPECT_EQ(text.toStdString(), GetParam().text.toStdString());
  const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
  // Every string contains the empty string, so without this check a machine that reports no zone
  // abbreviation would fail the test.
  if (!zone.isEmpty()) {
    EXPECT_FALSE(text.contains(zone)) << text.toStdString();
  }
  // Checked apart from the local zone, whose abbreviation may be a different one.
  EXPECT_FALSE(text.contains(QStringLiteral("UTC")));
  EXPECT_FALSE(text.contains(QStringLiteral("GMT")));
}

// The digits follow the locale as well: Persian expects its own numerals, not 14:05:09.
INSTANTIATE_TEST_SUITE_P(
    Locales, LongTime,
    ::testing::Values(TimeCase{"German", QLocale(QLocale::German, QLocale::Germany),
                               QTime(14, 5, 9), QStringLiteral("14:05:09")},
                      TimeCase{"GermanMorning", QLocale(QLocale::German, QLocale::Germany),
                               QTime(9, 5, 3), QStringLiteral("09:05:03")},
                      TimeCase{"Slovak", QLocale(QLocale::Slovak, QLocale::Slovakia),
                               QTime(14, 5, 9), QStringLiteral("14:05:09")},
                      // Slovak hours have no leading zero.
                      TimeCase{"SlovakMorning", QLocale(QLocale::Slovak, QLocale::Slovakia),
                               QTime(9, 5, 3), QStringLiteral("9:05:03")},
                      TimeCase{"AmericanAfternoon",
                               QLocale(QLocale::English, QLocale::UnitedStates), QTime(14, 5, 9),
                               QStringLiteral("2:05:09 PM")},
                      TimeCase{"AmericanMorning", QLocale(QLocale::English, QLocale::UnitedStates),
                               QTime(9, 5, 3), QStringLiteral("9:05:03 AM")},
                      // The zone stands first in Chinese and in parentheses in Persian.
                      TimeCase{"Chinese", QLocale(QLocale::Chinese, QLocale::China),
                               QTime(14, 5, 9), QStringLiteral("14:05:09")},
                      TimeCase{"Persian", QLocale(QLocale::Persian, QLocale::Iran), QTime(14, 5, 9),
                               QString::fromUtf8("۱۴:۰۵:۰۹")},
                      // A quoted literal after the seconds stays.
                      TimeCase{"Bulgarian", QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
                               QTime(14, 5, 9), QString::fromUtf8("14:05:09 ч.")}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace numchart
