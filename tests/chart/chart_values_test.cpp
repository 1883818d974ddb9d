// Every painted value of the chart, checked through the display list: the
// ordered canvas calls with their coordinates, colours and exact texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {

// GoogleTest finds this function by argument-dependent lookup when it prints the messages of a
// failed comparison, so it has to stay in numchart and outside the unnamed namespace.
void PrintTo(const StageMessage& message, std::ostream* out) {
  *out << (message.kind == MessageKind::Check ? "Check: " : "ConversionError: ") << message.text;
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// An afternoon hour with a one-digit minute and second shows both the 12- or 24-hour choice and
// the zero padding.
const QTime kRunTime(14, 5, 9);

// Cuts at the first parts - 1 dots, so the text must hold at least that many. The pieces are taken
// as they stand: "08.2024" keeps its leading zero, which lets the tests feed padded fields to the
// builder.
std::vector<std::string> Split(std::string_view text, std::size_t parts) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 1; i < parts; ++i) {
    const std::size_t dot = text.find('.', start);
    out.emplace_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  // The last piece runs to the end of the text and is empty when the text ends with a dot.
  out.emplace_back(text.substr(start));
  return out;
}

// The six field texts from "D.M.Y" and "M.Y", as a user types them.
FieldTexts Fields(std::string_view birth, std::string_view period, std::string name = "JAN NOVAK") {
  const std::vector<std::string> b = Split(birth, 3);
  const std::vector<std::string> p = Split(period, 2);
  // The order is birth day, month and year, then period month and year, then the name. The brace
  // lists in the case tables below follow the same order.
  return {b[0], b[1], b[2], p[0], p[1], std::move(name)};
}

// The lines are copies, so a test can keep them and compare them with the chart of a later build
// on the same builder.
std::vector<std::string> Lines(const std::vector<DrawCall>& calls) {
  std::vector<std::string> out;
  for (const DrawCall& call : calls) out.push_back(DisplayListLine(call).toStdString());
  return out;
}

// The texts painted with their top at y (and, when given, left edge at x), in
// painting order, as display-list lines.
std::vector<std::string> TextsAt(const std::vector<DrawCall>& calls, int y,
                                 std::optional<int> x = std::nullopt) {
  std::vector<std::string> out;
  for (const DrawCall& call : calls) {
    // The height must match exactly, which keeps the upper day line at 257, the lower one at 277
    // and the aspect at 307 apart.
    if (call.kind != DrawCall::Kind::Text || call.y != y) continue;
    if (x && call.x != *x) continue;
    out.push_back(DisplayListLine(call).toStdString());
  }
  return out;
}

// The rectangles keep their painting order: the blanking of the missing day columns comes first,
// then the birthday bar.
std::vector<std::string> Rects(const std::vector<DrawCall>& calls) {
  std::vector<std::string> out;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Rect) out.push_back(DisplayListLine(call).toStdString());
  }
  return out;
}

// Builds the line that DisplayListLine is expected to give for a black text, for instance "text
// 238 77 #000000 4". Colours are compared as six lower-case hex digits without alpha.
std::string Black(int x, int y, std::string_view text) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " #000000 " + std::string(text);
}

// x of the left edge of the day column's texts.
int DayX(int day) {
  // Day 1 starts at 66 and day 31 at 606. The day's grid line is at 18 * day + 46, so the text
  // begins 2 pixels to its right.
  return 18 * day + 48;
}

// GoogleTest makes a new fixture for each test, so a builder starts fresh there. Several builds
// inside one test share that builder, and the tests on kept day counts and kept charts depend on
// it.
class ChartValues : public ::testing::Test {
 protected:
  // Builds a chart that must pass every check and returns its display list.
  const std::vector<DrawCall>& Paint(std::string_view birth, std::string_view period,
                                     std::string name = "JAN NOVAK") {
    const BuildResult result = builder_.Build(Fields(birth, period, std::move(name)));
    // Paint returns a value, and the ASSERT macros need a function returning void. So a failed
    // build is reported here and the test goes on.
    EXPECT_TRUE(result.Ok()) << birth << " " << period;
    if (!result.Ok()) {
      // The matcher is there for its failure text: it prints the messages that made the build
      // fail. Error() is read just in the failed case.
      EXPECT_THAT(result.Error(), IsEmpty());
    }
    // The list belongs to the builder, so a later build can change what the reference shows; copy
    // it or turn it into lines to keep it.
    return builder_.DisplayList();
  }

  // The fixed clock and the German locale make the painted time 14:05:09 on whatever machine the
  // tests run.
  ChartBuilder builder_{[] { return kRunTime; }, QLocale(QLocale::German, QLocale::Germany)};
};

// ---------------------------------------------------------------- header

TEST_F(ChartValues, HeaderOfTheJanNovakExample) {
  const std::vector<std::string> lines = Lines(Paint("15.8.1985", "3.2024", "JAN NOVAK"));
  // Without five lines, begin() + 5 below would run past the end.
  ASSERT_GE(lines.size(), 5u);
  // The last line is the life path: the digits of 15.8.1985 sum to 37, then 3 + 7 = 10 and 1 + 0 =
  // 1, hence 1(10).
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

class HeaderName : public ChartValues, public ::testing::WithParamInterface<NameCase> {};

// The name is read back as blank-separated words, so runs of blanks shrink to one and a third word
// is dropped. With fewer than two words in the field, the words that follow it in the worksheet
// fill the gap.
TEST_P(HeaderName, PaintsTheFirstTwoWordsWithOneBlank) {
  const std::vector<DrawCall>& calls = Paint("15.8.1985", "3.2024", GetParam().name);
  EXPECT_THAT(TextsAt(calls, 7, 31), ElementsAre("text 31 7 #000000 " + GetParam().painted));
}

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
  // The fields are written out one by one, because the cases include an empty period year as well
  // as padded numbers.
  FieldTexts fields;
  std::string birth;
  std::string period;
};

class HeaderDates : public ChartValues, public ::testing::WithParamInterface<DateTextCase> {};

TEST_P(HeaderDates, PaintsNumbersWithoutLeadingZeros) {
  const BuildResult result = builder_.Build(GetParam().fields);
  ASSERT_TRUE(result.Ok());
  // The x is needed here, since the time of day is painted at the same height, at x 400.
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 23, 185),
              ElementsAre(Black(185, 23, GetParam().birth)));
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 40, 200),
              ElementsAre(Black(200, 40, GetParam().period)));
}

// Numbers are painted from their parsed values: "03" gives 3 and "0195" gives 195. An empty period
// year counts as 0, whereas an empty period month is a conversion error, as the invalid-input
// cases show.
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
  // The colour is alpha, red, green, blue, and the lines show it without the alpha. It has to be
  // set before the chart is painted.
  builder_.SetWindowTextColor(0xff000080);
  const std::vector<std::string> lines = Lines(Paint("15.8.1985", "3.2024"));
  EXPECT_EQ(lines[0], "text 31 7 #000080 JAN NOVAK");
  EXPECT_EQ(lines[1], "text 185 23 #000080 15.8.1985");
  EXPECT_EQ(lines[2], "text 200 40 #000080 3.2024");
  // The time keeps its own red and the computed rows stay black, whatever the window text colour
  // is.
  EXPECT_EQ(lines[3], "text 400 23 #ff0000 14:05:09");
  EXPECT_EQ(lines[4], "text 238 77 #000000 1(10)");
}

// A desktop theme's window text that is no chart colour paints in the
// nearest chart colour; the display list keeps the colour painted.
TEST_F(ChartValues, WindowTextColourIsMatchedToTheChartPalette) {
  // (32, 32, 96) differs from (0, 0, 128) by 32 in each channel, which is closer than black, where
  // blue alone differs by 96.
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
  // The expected entry has the smallest RGB distance. Red 192 is 63 away from 255 but 64 from 128,
  // so 0xffc00000 goes to the bright red. On equal distances the entry with the lower index wins,
  // which the tie cases fix.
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
    // The result is printed in hex, so a failure can be compared with the table directly.
    EXPECT_EQ(NearestChartColor(c.given), c.nearest)
        << c.label << ": " << std::hex << NearestChartColor(c.given);
  }
}

TEST(NearestChartColor, PaletteIsTheTemplatePicturesOwn) {
  // The picture is loaded straight from the resource, because the test needs its colour table,
  // which an indexed image has.
  const QImage raw(QStringLiteral(":/numchart/template.bmp"));
  // A picture that failed to load has no colours, and the loop below would then check nothing.
  ASSERT_EQ(raw.colorCount(), 16);
  for (int i = 0; i < raw.colorCount(); ++i) {
    // The index matters as well as the colour, because ties are decided by the order of the
    // palette.
    EXPECT_EQ(raw.color(i), kChartPalette[static_cast<std::size_t>(i)]) << "index " << i;
  }
}

TEST_F(ChartValues, TimeOfDayUsesTheInjectedClockAndLocale) {
  // This builder has its own clock and locale; the fixture's builder is fixed to German and is not
  // used in this test.
  ChartBuilder american([] { return QTime(14, 5, 9); },
                        QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(american.Build(Fields("15.8.1985", "3.2024")).Ok());
  const std::vector<std::string> texts = TextsAt(american.DisplayList(), 23, 400);
  ASSERT_EQ(texts.size(), 1u);
  // The same 14:05:09 that the German chart shows becomes a 12-hour time without a leading zero.
  EXPECT_EQ(texts[0], "text 400 23 #ff0000 2:05:09 PM");

  // A morning hour shows the padding that 14 cannot: 9 is painted as 09.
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

class LongTime : public ::testing::TestWithParam<TimeCase> {};

// A locale's long time format may carry the time zone, which would make the painted text depend on
// the machine. The exact text is compared first, then the absence of a zone is checked separately.
TEST_P(LongTime, HasHoursMinutesSecondsAndNoZone) {
  const QString text = LongTimeText(GetParam().time, GetParam().locale);
  EXPECT_EQ(text.toStdString(), GetParam().text.toStdString());
  const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
  // contains() is true for an empty string, so a system without a zone abbreviation has to skip
  // this check.
  if (!zone.isEmpty()) {
    EXPECT_FALSE(text.contains(zone)) << text.toStdString();
  }
  EXPECT_FALSE(text.contains(QStringLiteral("UTC")));
  EXPECT_FALSE(text.contains(QStringLiteral("GMT")));
}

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

// --------------------------------------------------------- life rows

struct LifePathCase {
  const char* birth;
  // A reduced total shows the value before the last step in parentheses; a one-digit total stands
  // alone.
  const char* painted;
};

// The fixture already is a testing::Test, so the case is mixed in through WithParamInterface
// instead of a second Test base.
class LifePathRow : public ChartValues, public ::testing::WithParamInterface<LifePathCase> {};

// 15.7.1978 sums to 38, then 3 + 8 = 11 and 1 + 1 = 2. The 11 is the value before the last step,
// so the row reads 2(11) and the 38 is not shown.
TEST_P(LifePathRow, ShowsTheDigitAndTheValueBeforeTheLastStep) {
  EXPECT_THAT(TextsAt(Paint(GetParam().birth, "3.2024"), 77),
              ElementsAre(Black(238, 77, GetParam().painted)));
}

// Totals 4, 10, 25, 36, 38 and 48.
INSTANTIATE_TEST_SUITE_P(
    Totals, LifePathRow,
    ::testing::Values(LifePathCase{"1.1.2000", "4"}, LifePathCase{"1.1.2006", "1(10)"},
                      LifePathCase{"1.1.1994", "7(25)"}, LifePathCase{"15.7.1985", "9(36)"},
                      LifePathCase{"15.7.1978", "2(11)"}, LifePathCase{"29.9.1999", "3(12)"}));

struct LifeCycleCase {
  const char* birth;
  const char* period;
  const char* lifePath;
  // A plain digit outside a turning month, or the old and the new cycle together, as in 6(5), in
  // the birth month of a turning year.
  const char* lifeCycle;
};

class LifeCycleRow : public ChartValues, public ::testing::WithParamInterface<LifeCycleCase> {};

// The life path fixes the ages at which the cycle turns, so both rows are checked on one chart.
// With life path 8 and birth in October 1985, the turns fall in October 2014 (age 29) and October
// 2041 (age 56).
TEST_P(LifeCycleRow, FollowsTheTurningAges) {
  const std::vector<DrawCall>& calls = Paint(GetParam().birth, GetParam().period);
  EXPECT_THAT(TextsAt(calls, 77), ElementsAre(Black(238, 77, GetParam().lifePath)));
  EXPECT_THAT(TextsAt(calls, 93), ElementsAre(Black(238, 93, GetParam().lifeCycle)));
}

// The cycles run through the reduced month 7, day 6 and year 5. March and September of 2013 and
// 2040 lie on the two sides of the July in which the cycle turns.
INSTANTIATE_TEST_SUITE_P(BornJuly1985, LifeCycleRow,
                         ::testing::Values(LifeCycleCase{"15.7.1985", "3.2012", "9(36)", "7"},
                                           LifeCycleCase{"15.7.1985", "3.2013", "9(36)", "7"},
                                           LifeCycleCase{"15.7.1985", "7.2013", "9(36)", "7(6)"},
                                           LifeCycleCase{"15.7.1985", "9.2013", "9(36)", "6"},
                                           LifeCycleCase{"15.7.1985", "3.2014", "9(36)", "6"},
                                           LifeCycleCase{"15.7.1985", "3.2024", "9(36)", "6"},
                                           LifeCycleCase{"15.7.1985", "7.2040", "9(36)", "6(5)"},
                                           LifeCycleCase{"15.7.1985", "9.2040", "9(36)", "5"},
                                           LifeCycleCase{"15.7.1985", "3.2040", "9(36)", "6"},
                                           LifeCycleCase{"15.7.1985", "3.2041", "9(36)", "5"},
                                           // A period before the year of birth.
                                           LifeCycleCase{"15.7.1985", "3.1980", "9(36)", "7"}));

// Life path 8 turns at 29 and 56; month 10 gives M 1, day 29 gives D 2.
INSTANTIATE_TEST_SUITE_P(BornOctober1985, LifeCycleRow,
                         ::testing::Values(LifeCycleCase{"29.10.1985", "3.2000", "8(35)", "1"},
                                           LifeCycleCase{"29.10.1985", "10.2014", "8(35)", "1(2)"},
                                           LifeCycleCase{"29.10.1985", "11.2014", "8(35)", "2"},
                                           LifeCycleCase{"29.10.1985", "10.2041", "8(35)", "2(5)"},
                                           LifeCycleCase{"29.10.1985", "1.2042", "8(35)", "5"}));

// ----------------------------------------------------------- year rows

struct YearRowsCase {
  const char* period;
  // The month also counts at a change: March 1994 shows 7, July shows 7(6) and September 6. The
  // change at age 27 is different, as July 2012 is expected to show a plain 4.
  const char* nineYear;
  // In July 2024, 15.7. gives 4 and 2024 gives 8, so 12 and then 3; the year before gives 4 + 7 =
  // 11 and then 2. The birth month shows both as 2(3).
  const char* yearVibration;
  // One value for the whole calendar year, running from 1 to 9: 2012 is 27 years after birth, a
  // multiple of 9, so it is 1, and 2013 is 2.
  const char* anniversary;
  // The house goes down by one with each birth month and wraps after 1 to 12. At 27 completed
  // years 27 % 12 = 3, and 1 - 3 + 12 = 10, so July 2012 shows the old house 11 and then 10.
  std::vector<std::string> houses;  // at x 238, and at x 258 in the birth month
  // Two houses joined by a comma; the value depends on the period's month and not on its year.
  const char* houseOfMonth;
};

class YearRows : public ChartValues, public ::testing::WithParamInterface<YearRowsCase> {};

// The birth date is fixed and the period varies, so the expected values of the table can be
// followed through the years from case to case.
TEST_P(YearRows, PaintsTheFiveRowsForBirthJuly1985) {
  const YearRowsCase& c = GetParam();
  const std::vector<DrawCall>& calls = Paint("15.7.1985", c.period);
  EXPECT_THAT(TextsAt(calls, 109), ElementsAre(Black(238, 109, c.nineYear)));
  EXPECT_THAT(TextsAt(calls, 125), ElementsAre(Black(238, 125, c.yearVibration)));
  EXPECT_THAT(TextsAt(calls, 141), ElementsAre(Black(238, 141, c.anniversary)));
  std::vector<std::string> houses;
  for (std::size_t i = 0; i < c.houses.size(); ++i) {
    // The houses are 20 pixels apart, so the second one lands at x 258. It is expected just in the
    // birth month.
    houses.push_back(Black(238 + 20 * static_cast<int>(i), 157, c.houses[i]));
  }
  EXPECT_THAT(TextsAt(calls, 157), ElementsAreArray(houses));
  EXPECT_THAT(TextsAt(calls, 173), ElementsAre(Black(238, 173, c.houseOfMonth)));
}

// The period itself serves as the name, with the dot replaced because GoogleTest does not accept
// it: 3.2024 becomes P3_2024. Two cases with the same period in one instantiation would clash.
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
  const char* period;
  const char* painted;
};

class HouseOfMonth : public ChartValues, public ::testing::WithParamInterface<HouseOfMonthCase> {};

// Both houses go down by one per month and wrap from 1 to 12. August is one month after July and
// gives 1,12; May of the next year is ten months after and gives 4,3.
TEST_P(HouseOfMonth, CountsMonthsFromTheBirthMonth) {
  EXPECT_THAT(TextsAt(Paint("15.7.1985", GetParam().period), 173),
              ElementsAre(Black(238, 173, GetParam().painted)));
}

// Months from the birth month (July): 0, 1, 2, 3, 6, 10, 11.
INSTANTIATE_TEST_SUITE_P(
    MonthsAfterBirthMonth, HouseOfMonth,
    ::testing::Values(HouseOfMonthCase{"7.2024", "2,1"}, HouseOfMonthCase{"8.2024", "1,12"},
                      HouseOfMonthCase{"9.2024", "12,11"}, HouseOfMonthCase{"10.2024", "11,10"},
                      HouseOfMonthCase{"1.2025", "8,7"}, HouseOfMonthCase{"5.2025", "4,3"},
                      HouseOfMonthCase{"6.2025", "3,2"}));

TEST_F(ChartValues, MarkersTypedInTheNameChangeNoNumber) {
  const std::vector<std::string> plain = Lines(Paint("15.7.1985", "7.2021", "JAN NOVAK"));
  // The name contains digits and punctuation that also occur in the worksheet's own lines, such as
  // "!" and parentheses. Reading the numbers back must not mistake them for values.
  const std::vector<std::string> marked = Lines(Paint("15.7.1985", "7.2021", "J!9 .5:7(3)1|*"));
  ASSERT_EQ(plain.size(), marked.size());
  EXPECT_EQ(marked[0], "text 31 7 #000000 J!9 .5:7(3)1|*");
  // The first line is the name and differs on purpose, so the comparison starts at the second.
  for (std::size_t i = 1; i < plain.size(); ++i) EXPECT_EQ(marked[i], plain[i]) << i;
}

// ----------------------------------------------------- month cycle row

struct MonthCycleCase {
  const char* birth;
  const char* period;
  const char* painted;
};

class MonthCycleRow : public ChartValues, public ::testing::WithParamInterface<MonthCycleCase> {};

// The first value holds for the days before the birthday in the period month, the second from the
// birthday on. The day table adds these same two values to the day numbers.
TEST_P(MonthCycleRow, JoinsTheValuesBeforeAndFromTheBirthday) {
  EXPECT_THAT(TextsAt(Paint(GetParam().birth, GetParam().period), 189),
              ElementsAre(Black(238, 189, GetParam().painted)));
}

// For 19.8.1975 in August 2024, the year value is 7 before the birth month and 8 from it. July
// gives 7 + 7 = 14, shown as 5(14), and August 8 + 8 = 16, shown as 7(16).
INSTANTIATE_TEST_SUITE_P(
    Examples, MonthCycleRow,
    ::testing::Values(MonthCycleCase{"15.07.1978", "03.2024", "4,5"},
                      MonthCycleCase{"15.07.1978", "07.2024", "8,1(10)"},
                      MonthCycleCase{"08.03.1970", "03.2024", "2(11),4"},
                      MonthCycleCase{"19.08.1975", "08.2024", "5(14),7(16)"},
                      MonthCycleCase{"29.09.1989", "10.2024", "1(10),2(11)"},
                      // A raw value of 19 shows the value before the last step.
                      MonthCycleCase{"15.7.1985", "12.2010", "9(18),1(10)"},
                      MonthCycleCase{"31.1.1990", "4.2020", "3(12),4(13)"},
                      MonthCycleCase{"1.1.1990", "1.2006", "9,2"}));

// ------------------------------------------- blanking and birthday bar

struct MonthLengthCase {
  const char* period;
  int days;
};

class MonthLength : public ChartValues, public ::testing::WithParamInterface<MonthLengthCase> {};

// The blanking starts at 18 * days + 65, one pixel right of the grid line that closes the last
// day's column. With 28 days that is 569, with 31 days 623, so a 31-day month still records a
// rectangle, one whose two x values are equal.
TEST_P(MonthLength, BlanksTheMissingColumnsAndPaintsEveryDay) {
  const int days = GetParam().days;
  const std::vector<DrawCall>& calls = Paint("15.7.1985", GetParam().period);
  EXPECT_THAT(Rects(calls),
              ElementsAre("rect " + std::to_string(18 * days + 65) + " 230 623 340 #ffffff #ffffff",
                          "rect 316 235 318 335 #000000 #000000"));
  const std::vector<std::string> upper = TextsAt(calls, 257);
  // The loop below reads one entry per day, so the count must be right first.
  ASSERT_EQ(upper.size(), static_cast<std::size_t>(days));
  EXPECT_EQ(TextsAt(calls, 307).size(), static_cast<std::size_t>(days));
  for (int day = 1; day <= days; ++day) {
    // rfind with position 0 tests whether the line starts with the given text. The digits after
    // the prefix depend on the date and are left to the day table tests.
    EXPECT_EQ(upper[day - 1].rfind("text " + std::to_string(DayX(day)) + " 257 #008000 ", 0), 0u)
        << upper[day - 1];
  }
  EXPECT_EQ(builder_.DaysInPeriodMonth(), days);
}

// The cases cover the four month lengths. By the rule used here 1900 and 2100 have 29 days in
// February, although the Gregorian calendar gives them 28.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthLength,
    ::testing::Values(MonthLengthCase{"1.2024", 31}, MonthLengthCase{"12.2023", 31},
                      MonthLengthCase{"4.2024", 30}, MonthLengthCase{"11.2023", 30},
                      MonthLengthCase{"2.2024", 29}, MonthLengthCase{"2.2023", 28},
                      // Every year divisible by 4 has a 29th of February here.
                      MonthLengthCase{"2.1900", 29}, MonthLengthCase{"2.2000", 29},
                      MonthLengthCase{"2.2100", 29}),
    [](const auto& info) {
      // A dot is not allowed in a test name, so 2.1900 becomes P2_1900.
      std::string name = info.param.period;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return "P" + name;
    });

TEST_F(ChartValues, BirthdayBarThickensTheLeftLineOfTheBirthdayColumn) {
  // April has 30 days, so day 31 has no column of its own. Its bar is still expected from 604 to
  // 606, across the start of the blanked area at 605, and it is painted after the blanking.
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
  // A new builder has a day count of 0, so the blanking starts at 18 * 0 + 65 = 65 and covers the
  // whole table. The birthday bar does not depend on the count and is painted as usual.
  EXPECT_THAT(Rects(builder_.DisplayList()), ElementsAre("rect 65 230 623 340 #ffffff #ffffff",
                                                         "rect 316 235 318 335 #000000 #000000"));
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 257), IsEmpty());
  EXPECT_THAT(TextsAt(builder_.DisplayList(), 307), IsEmpty());

  // This build sets the count to 28, which the next build, with its unassigned month, then keeps.
  Paint("15.7.1985", "2.2023");
  ASSERT_TRUE(builder_.Build(Fields("15.7.1985", "99.2024")).Ok());
  // 18 * 28 + 65 = 569 is the blanking of a 28-day month.
  EXPECT_EQ(Rects(builder_.DisplayList())[0], "rect 569 230 623 340 #ffffff #ffffff");
  EXPECT_EQ(TextsAt(builder_.DisplayList(), 257).size(), 28u);
}

// ------------------------------------------------------------ day table

struct DayRow {
  int day;
  // Right-aligned to two characters, so a single digit has a leading blank. It is the day plus the
  // month cycle value, reduced to one digit: on day 17 with the value 5, 17 + 5 = 22 gives 4.
  const char* upper;
  // Present for some two-digit values on the way to the digit, such as 10, 11, 12, 19 and 22, and
  // absent for others: 18 + 5 = 23 is expected without a lower line.
  const char* lower;  // nullptr: no lower line
  // The expected values equal the upper digit plus the month and year terms. On 1 August 2024, for
  // the birth of 19.8.1975, that is 6 + 5 + 7 = 18; on the birthday it is 8 + 7 + 8 = 23.
  const char* aspect;
};

struct DayTableCase {
  const char* label;
  const char* birth;
  const char* period;
  std::vector<DayRow> rows;
};

class DayTable : public ChartValues, public ::testing::WithParamInterface<DayTableCase> {};

// Each listed day is looked up by its column's x, so the rows need not cover the whole month and a
// failure names the day.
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
      // A day without a lower line must have nothing painted at that height, not even an empty
      // text.
      EXPECT_THAT(TextsAt(calls, 277, x), IsEmpty()) << "day " << row.day;
    }
    EXPECT_THAT(TextsAt(calls, 307, x), ElementsAre(at + "307 #ff0000 " + row.aspect))
        << "day " << row.day;
  }
}

// In the first case the month term is 5 up to the 18th and 7 from the 19th, while the year term
// goes from 7 to 8. So day 18 gives 23 and the digit 5, and day 19 gives 26 and the digit 8. The
// last days pass through two steps: 30 + 7 = 37, then 10, then 1.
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
    // The range holds the heights of the day table, 257 to 307, and leaves out the rows above it
    // and the pyramid.
    if (call.kind == DrawCall::Kind::Text && call.y >= 257 && call.y <= 307) {
      dayCalls.push_back(DisplayListLine(call).toStdString());
    }
  }
  ASSERT_GE(dayCalls.size(), 8u);
  // Days 1 to 4 have no lower line and so take two calls each, eight together.
  EXPECT_THAT(
      std::vector<std::string>(dayCalls.begin(), dayCalls.begin() + 8),
      ElementsAre("text 66 257 #008000  6", "text 66 307 #ff0000 18", "text 84 257 #008000  7",
                  "text 84 307 #ff0000 19", "text 102 257 #008000  8", "text 102 307 #ff0000 20",
                  "text 120 257 #008000  9", "text 120 307 #ff0000 21"));
  // Day 5 is the first with a lower line: 5 + 5 = 10. Its three calls show that the lower line is
  // painted before the upper one.
  EXPECT_THAT(
      std::vector<std::string>(dayCalls.begin() + 8, dayCalls.begin() + 11),
      ElementsAre("text 138 277 #008000 10", "text 138 257 #008000  1", "text 138 307 #ff0000 13"));
}

// --------------------------------------------------------------- pyramid

// The width used for centring is the canvas's measurement in the chart font.
int ChartTextWidth(const std::string& text) {
  // Nothing is painted here; the small picture just gives the canvas something to measure text on.
  QImage picture(16, 16, QImage::Format_RGB32);
  ImageCanvas canvas(picture, ChartFont());
  return canvas.TextWidth(QString::fromStdString(text));
}

TEST(ChartFontWidth, AdvancesAreWholePixels) {
  // The chart font is fully hinted: every character advances 7 pixels, as
  // the 12-pixel Courier New did, so five characters measure 35.
  EXPECT_EQ(ChartTextWidth("7"), 7);
  EXPECT_EQ(ChartTextWidth("6(15)"), 35);
  // The blank between the words is as wide as a letter: 9 characters of 7 pixels make 63.
  EXPECT_EQ(ChartTextWidth("JAN NOVAK"), 63);
}

struct PyramidCase {
  const char* birth;
  std::vector<std::string> texts;  // base left, middle, right; left, right, inner, top
};

class Pyramid : public ChartValues, public ::testing::WithParamInterface<PyramidCase> {};

// Centred on a fixed anchor: the text starts half its width (truncated) left
// of the anchor's x; its top is at the anchor's y.
std::string Centred(int anchorX, int y, const std::string& text) {
  // The integer division drops the half pixel, so an odd width leans to the right: 35 / 2 = 17,
  // and the text for anchor 527 starts at 510.
  return Black(anchorX - ChartTextWidth(text) / 2, y, text);
}

TEST_F(ChartValues, PyramidHalfWidthIsTruncated) {
  // One character: 7 / 2 = 3 pixels left; five characters: 35 / 2 = 17.
  const std::vector<std::string> lines = Lines(Paint("15.07.1978", "3.2024"));
  // The coordinates are written out here, so this test also guards the Centred helper that the
  // other pyramid tests use.
  EXPECT_THAT(
      std::vector<std::string>(lines.end() - 7, lines.end()),
      ElementsAre("text 462 144 #000000 7", "text 510 144 #000000 6(15)", "text 586 144 #000000 7",
                  "text 493 103 #000000 4", "text 555 103 #000000 4", "text 524 56 #000000 8",
                  "text 524 9 #000000 5"));
}

TEST_P(Pyramid, PaintsSevenCentredNumbersLast) {
  const std::vector<std::string> lines = Lines(Paint(GetParam().birth, "3.2024"));
  // The seven numbers are taken from the end of the list, which needs at least seven lines.
  ASSERT_GE(lines.size(), 7u);
  const std::vector<std::string>& t = GetParam().texts;
  EXPECT_THAT(std::vector<std::string>(lines.end() - 7, lines.end()),
              ElementsAre(Centred(465, 144, t[0]), Centred(527, 144, t[1]), Centred(589, 144, t[2]),
                          Centred(496, 103, t[3]), Centred(558, 103, t[4]), Centred(527, 56, t[5]),
                          Centred(527, 9, t[6])));
}

// Above the base, each number is a reduced sum. For 15.07.1978 the base is 7, 6, 7: left 7 + 6 =
// 13 gives 4, right 6 + 7 = 13 gives 4, inner 4 + 4 = 8, and the top adds the outer base numbers,
// 7 + 7 = 14, which gives 5.
INSTANTIATE_TEST_SUITE_P(
    Examples, Pyramid,
    ::testing::Values(PyramidCase{"15.07.1978", {"7", "6(15)", "7", "4", "4", "8", "5"}},
                      PyramidCase{"19.08.1975", {"8", "1(19)", "4(22)", "9", "5", "5", "3"}},
                      PyramidCase{"29.11.1985", {"2(11)", "2(29)", "5", "4", "7", "2", "7"}},
                      PyramidCase{"09.03.1999", {"3", "9", "1(10)", "3", "1", "4", "4"}}));

struct PyramidBaseCase {
  const char* birth;
  // Month, day and year of birth, in this order from left to right.
  std::vector<std::string> base;
};

class PyramidBase : public ChartValues, public ::testing::WithParamInterface<PyramidBaseCase> {};

// The height 144 belongs to the base row alone, so the three texts can be picked by y, without
// counting from the end of the list.
TEST_P(PyramidBase, ShowsTheInputValueInParentheses) {
  const std::vector<DrawCall>& calls = Paint(GetParam().birth, "3.2024");
  const std::vector<std::string>& b = GetParam().base;
  EXPECT_THAT(TextsAt(calls, 144), ElementsAre(Centred(465, 144, b[0]), Centred(527, 144, b[1]),
                                               Centred(589, 144, b[2])));
}

// For 29.12.1984 the month 12 gives 3, the day 29 gives 11 and then 2, and the digits of 1984 sum
// to 22, which gives 4. A two-digit year is used as typed: 22 gives 4(22), where 2022 would sum to
// 6.
INSTANTIATE_TEST_SUITE_P(Edges, PyramidBase,
                         ::testing::Values(PyramidBaseCase{"10.10.2001", {"1(10)", "1(10)", "3"}},
                                           PyramidBaseCase{"29.12.1984",
                                                           {"3(12)", "2(29)", "4(22)"}},
                                           PyramidBaseCase{"19.11.22", {"2(11)", "1(19)", "4(22)"}},
                                           PyramidBaseCase{"5.5.15", {"5", "5", "6(15)"}}));

// ------------------------------------------------- the whole display list

TEST_F(ChartValues, PaintingOrderOfTheWholeChart) {
  const std::vector<DrawCall>& calls = Paint("15.8.1985", "3.2024");
  // Header, life rows, year rows, month cycle; then the blanking and the bar.
  const std::vector<std::pair<int, int>> start = {{31, 7},    {185, 23},  {200, 40},  {400, 23},
                                                  {238, 77},  {238, 93},  {238, 109}, {238, 125},
                                                  {238, 141}, {238, 157}, {238, 173}, {238, 189}};
  // The parts before and after the day table are 12 texts, 2 rectangles and 7 pyramid numbers.
  // More calls than that must exist, or the day loop below would have nothing to check.
  ASSERT_GT(calls.size(), start.size() + 2 + 7);
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(calls[i].kind, DrawCall::Kind::Text) << i;
    EXPECT_EQ(std::make_pair(calls[i].x, calls[i].y), start[i]) << i;
  }
  // March has 31 days, so the blanking starts at 18 * 31 + 65 = 623.
  EXPECT_EQ(DisplayListLine(calls[12]).toStdString(), "rect 623 230 623 340 #ffffff #ffffff");
  EXPECT_EQ(DisplayListLine(calls[13]).toStdString(), "rect 316 235 318 335 #000000 #000000");
  // Then the days, column by column, then the pyramid.
  int lastX = 0;
  // The day calls start after the 12 texts and 2 rectangles and end before the 7 pyramid numbers.
  for (std::size_t i = 14; i < calls.size() - 7; ++i) {
    EXPECT_EQ(calls[i].kind, DrawCall::Kind::Text);
    // Equal x is allowed, because the two or three texts of one day share their column.
    EXPECT_GE(calls[i].x, lastX) << i;
    lastX = calls[i].x;
  }
  // Reaching the last column shows that the table was painted to the end of the month.
  EXPECT_EQ(lastX, DayX(31));
  for (std::size_t i = calls.size() - 7; i < calls.size(); ++i) {
    // The pyramid lies above the day table, whose first line is at 257, so a leftover day text
    // would fail here.
    EXPECT_LE(calls[i].y, 144) << i;
  }
}

// --------------------------------------------------------- invalid input

struct InvalidCase {
  const char* label;
  FieldTexts fields;
  std::vector<StageMessage> messages;
};

class InvalidInput : public ChartValues, public ::testing::WithParamInterface<InvalidCase> {};

// The fields are checked before the first canvas call, so a failed build leaves both the picture
// and the display list of the last good chart in place.
TEST_P(InvalidInput, StopsBeforePaintingAndKeepsThePreviousChart) {
  Paint("15.8.1985", "3.2024");
  // A QImage copy shares its pixels until one side is written to, so this one keeps the old
  // picture.
  const QImage before = builder_.Chart();
  // This has to be a copy: a reference would compare the builder's list with itself.
  const std::vector<DrawCall> listBefore = builder_.DisplayList();

  const BuildResult result = builder_.Build(GetParam().fields);
  ASSERT_FALSE(result.Ok());
  // The whole vector is compared, so the kind, the text, the number and the order of the messages
  // count.
  EXPECT_EQ(result.Error(), GetParam().messages);
  EXPECT_EQ(Lines(builder_.DisplayList()), Lines(listBefore));
  EXPECT_TRUE(builder_.Chart() == before);
}

const StageMessage kMonth{MessageKind::Check, kBadMonthMessage};
const StageMessage kDay{MessageKind::Check, kBadDayMessage};
const StageMessage kPeriodMonth{MessageKind::Check, kBadPeriodMonthMessage};

// Failed checks are reported together, in the order birth month, birth day, period month, and a
// conversion error follows them. An empty birth day counts as a bad day, but an empty or
// non-numeric period month is a conversion error. Years are not checked: the zeros in AllZero add
// no message for them.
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

// This suite runs the stages and the painter directly, because the builder would stop at failed
// checks and not reach the painting.
class PaintParsed : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(PaintParsed, PaintsTheBirthdayBarAtTheWrappedColumn) {
  const FieldTexts& fields = GetParam().fields;
  Worksheet worksheet;
  CalcState state;
  ComposeWorksheet(worksheet, fields);
  const BirthDateReport report = BirthDateStage(worksheet, fields.PeriodMonth, state);
  // Out-of-range values may fail the checks here, but they must convert, or there would be no
  // birth day for the bar to be placed by.
  ASSERT_FALSE(report.conversionFailed);
  // The stages share one worksheet and one state, and the painter takes both, so composing, birth
  // date, pinnacles and painting have to keep this order.
  PinnacleStage(worksheet, state);
  worksheet.Rewind();
  QImage picture = LoadChartTemplate();
  ImageCanvas image(picture, ChartFont());
  // The recording canvas is built over the image canvas, so the list can be checked while the
  // picture is at hand as well.
  RecordingCanvas canvas(image);
  (void)PaintChart(worksheet, state, canvas, QStringLiteral("12:34:56"), kBlack, 0);

  // The bar's left edge is the grid line 18 * day + 46, as a 32-bit value.
  const auto wrapped = [](std::int64_t v) {
    // The conversion to unsigned takes the value modulo 2 to the power 32, and the second one
    // reads the same bits as a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  };
  // The sum is formed in 64 bits, so the test's own arithmetic cannot overflow.
  const std::int64_t day = state.BirthDay;
  const std::string bar = "rect " + std::to_string(wrapped(18 * day + 46)) + " 235 " +
                          std::to_string(wrapped(18 * day + 48)) + " 335 #000000 #000000";
  // The blanking rectangle is in the list too, so the bar is searched for instead of comparing the
  // whole list.
  EXPECT_THAT(Rects(canvas.Calls()), ::testing::Contains(bar)) << "birth day " << day;
  EXPECT_EQ(picture.size(), QSize(640, 480));
}

// For 2147483647, 18 * day + 46 is 28 more than a multiple of 2 to the power 32, so the bar runs
// from 28 to 30. For 1789569704 the left edge is 2147483646, and adding 2 wraps the right edge to
// -2147483648. Day 0 needs no wrapping and gives 46 and 48.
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
