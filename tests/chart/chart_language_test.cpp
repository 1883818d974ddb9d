// A chart in another language: the same display list on that language's
// template, so that two charts of one input differ inside the label areas
// only; a builder switched to another language paints it from its next chart.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QRect>
#include <QTime>
#include <string>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"
#include "chart/layout.h"
#include "chart/template_file.h"
#include "chart/year_charts.h"
#include "core/language.h"

namespace numchart {
namespace {

using namespace layout;

QTime FixedClock() {
  return {14, 5, 9};
}

FieldTexts Fields(std::string day, std::string month, std::string year, std::string periodMonth,
                  std::string periodYear, std::string name = "JAN NOVAK") {
  return {std::move(day),         std::move(month),      std::move(year),
          std::move(periodMonth), std::move(periodYear), std::move(name)};
}

// Charts that between them paint every kind of value: a plain month, the
// birth month (two year houses), February of a leap year with its blanked
// columns and the birthday bar on the 29th, a month of 30 days, a long name
// with letters the label face lacks, the first month of a whole year.
const std::vector<FieldTexts>& Inputs() {
  static const std::vector<FieldTexts> inputs = {
      Fields("15", "8", "1985", "3", "2024"),
      Fields("15", "8", "1985", "8", "2024"),
      Fields("29", "2", "1984", "2", "2024", "\xC5\xA0TEFAN \xC4\xBDUBO\xC5\xA0"),
      Fields("31", "12", "1975", "4", "2023", "MAXIMILIAN HABSBURG-LOTRINSKY Z RAKUSKA"),
      Fields("1", "1", "2000", "01", "2031", "EVA"),
  };
  return inputs;
}

// The label areas, from chart/layout.h: each label's rows (the capitals'
// down to the descenders') from its left edge to just before the column where
// its row's values begin.
std::vector<QRect> LabelAreas() {
  auto area = [](int left, int capTop, int valuesX) {
    return QRect(QPoint(left, capTop), QPoint(valuesX - 1, capTop + 7));
  };
  std::vector<QRect> areas = {area(kLabelLeft, kBirthDateLabelTop, kBirthDateAt.x),
                              area(kLabelLeft, kPeriodLabelTop, kPeriodAt.x)};
  for (int row = 0; row <= static_cast<int>(ValueRow::kMonthCycle); ++row) {
    areas.push_back(area(kLabelLeft, RowLabelTop(static_cast<ValueRow>(row)), kValueX));
  }
  for (const int capTop :
       {kDayNumberTop, kDailyLabelTop, kCycleLabelTop, kAspectLabelTop, kDnaLabelTop}) {
    areas.push_back(area(kTableLabelLeft, capTop, DayColumnLeft(1)));
  }
  return areas;
}

bool InLabelArea(int x, int y) {
  static const std::vector<QRect> areas = LabelAreas();
  for (const QRect& area : areas) {
    if (area.contains(x, y)) return true;
  }
  return false;
}

std::string Where(int x, int y) {
  return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Two charts of one input in two languages: equal outside the label areas,
// and inside them each its own template, untouched by the painting. Returns
// how many pixels differ.
int ExpectSameChartOnOtherLabels(const QImage& slovak, const QImage& slovakTemplate,
                                 const QImage& other, const QImage& otherTemplate) {
  EXPECT_EQ(slovak.size(), other.size());
  if (slovak.size() != other.size()) return 0;
  int differing = 0;
  int failures = 0;
  for (int y = 0; y < slovak.height() && failures < 10; ++y) {
    for (int x = 0; x < slovak.width() && failures < 10; ++x) {
      if (InLabelArea(x, y)) {
        if (slovak.pixel(x, y) != slovakTemplate.pixel(x, y) ||
            other.pixel(x, y) != otherTemplate.pixel(x, y)) {
          ADD_FAILURE() << "painted on in a label area " << Where(x, y);
          ++failures;
        }
        differing += slovak.pixel(x, y) != other.pixel(x, y);
      } else if (slovak.pixel(x, y) != other.pixel(x, y)) {
        ADD_FAILURE() << "differs outside the label areas " << Where(x, y);
        ++failures;
      }
    }
  }
  return differing;
}

TEST(ChartLanguage, SlovakIsTheDefaultEverywhere) {
  const QImage slovak = LoadChartTemplate(Language::kSlovak);
  ASSERT_FALSE(slovak.isNull());
  EXPECT_EQ(LoadChartTemplate(), slovak);
  const ChartBuilder builder(FixedClock, QLocale::c());
  EXPECT_EQ(builder.GetLanguage(), Language::kSlovak);
  EXPECT_EQ(builder.Template(), slovak);
  EXPECT_EQ(builder.Chart(), slovak);
  EXPECT_EQ(YearBuilder(QLocale::c()).GetLanguage(), Language::kSlovak);
  EXPECT_EQ(YearLook{}.language, Language::kSlovak);
}

TEST(ChartLanguage, EveryLanguageHasATemplateOfItsOwn) {
  const QImage slovak = LoadChartTemplate(Language::kSlovak);
  for (const Language language : kChartLanguages) {
    SCOPED_TRACE(std::string(LanguageCode(language)));
    const QImage picture = LoadChartTemplate(language);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(kChartWidth, kChartHeight));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    if (language != Language::kSlovak) {
      EXPECT_NE(picture, slovak);
    }
    const ChartBuilder builder(FixedClock, QLocale::c(), language);
    EXPECT_EQ(builder.GetLanguage(), language);
    EXPECT_EQ(builder.Template(), picture);
  }
}

TEST(ChartLanguage, EnglishPaintsTheSlovakDisplayListOnItsOwnLabels) {
  const QImage slovakTemplate = LoadChartTemplate(Language::kSlovak);
  const QImage englishTemplate = LoadChartTemplate(Language::kEnglish);
  for (const FieldTexts& fields : Inputs()) {
    SCOPED_TRACE(fields.Name + " " + fields.PeriodMonth + "." + fields.PeriodYear);
    ChartBuilder slovak(FixedClock, QLocale(QLocale::German, QLocale::Germany));
    ChartBuilder english(FixedClock, QLocale(QLocale::German, QLocale::Germany),
                         Language::kEnglish);
    ASSERT_TRUE(slovak.Build(fields).Ok());
    ASSERT_TRUE(english.Build(fields).Ok());
    ASSERT_FALSE(slovak.DisplayList().empty());
    EXPECT_EQ(english.DisplayList(), slovak.DisplayList());
    const int differing = ExpectSameChartOnOtherLabels(slovak.Chart(), slovakTemplate,
                                                       english.Chart(), englishTemplate);
    EXPECT_GT(differing, 100) << "the English chart shows the Slovak labels";
  }
}

TEST(ChartLanguage, TheTimeOfDayFollowsTheLocaleNotTheLanguage) {
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  ChartBuilder slovakInAmerica(FixedClock, american, Language::kSlovak);
  ChartBuilder englishInGermany(FixedClock, german, Language::kEnglish);
  ASSERT_TRUE(slovakInAmerica.Build(Inputs().front()).Ok());
  ASSERT_TRUE(englishInGermany.Build(Inputs().front()).Ok());
  auto timeText = [](const ChartBuilder& builder) {
    for (const DrawCall& call : builder.DisplayList()) {
      if (call.x == kTimeOfDayAt.x && call.y == kTimeOfDayAt.y) return call.text;
    }
    return QString();
  };
  EXPECT_EQ(timeText(slovakInAmerica), LongTimeText(FixedClock(), american));
  EXPECT_EQ(timeText(englishInGermany), LongTimeText(FixedClock(), german));
  EXPECT_NE(timeText(slovakInAmerica), timeText(englishInGermany));
}

TEST(ChartLanguage, AnotherLanguageTakesEffectAtTheNextBuild) {
  const QLocale locale = QLocale::c();
  const std::vector<FieldTexts>& inputs = Inputs();
  ChartBuilder builder(FixedClock, locale);
  ASSERT_TRUE(builder.Build(inputs[0]).Ok());
  const QImage slovakChart = builder.Chart();  // kept, as the window keeps it
  const QImage slovakCopy = slovakChart.copy();

  builder.SetLanguage(Language::kEnglish);
  EXPECT_EQ(builder.GetLanguage(), Language::kEnglish);
  EXPECT_EQ(builder.Template(), LoadChartTemplate(Language::kEnglish));
  EXPECT_EQ(builder.Chart(), slovakCopy) << "the chart built keeps its picture";

  // A run that stops leaves it too.
  ASSERT_FALSE(builder.Build(Fields("15", "13", "1985", "3", "2024")).Ok());
  EXPECT_EQ(builder.Chart(), slovakCopy);

  // Each later chart is what a builder of that language makes, and the
  // picture kept of the Slovak one stays as it was.
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(builder.Build(inputs[i]).Ok());
    ChartBuilder fresh(FixedClock, locale, Language::kEnglish);
    ASSERT_TRUE(fresh.Build(inputs[i]).Ok());
    EXPECT_EQ(builder.Chart(), fresh.Chart());
    EXPECT_EQ(builder.DisplayList(), fresh.DisplayList());
  }
  EXPECT_EQ(slovakChart, slovakCopy);

  // And back.
  builder.SetLanguage(Language::kSlovak);
  ASSERT_TRUE(builder.Build(inputs[0]).Ok());
  EXPECT_EQ(builder.Chart(), slovakCopy);
}

TEST(ChartLanguage, ASwitchStillPaintsInTheLastChartsMemory) {
  // The builder copies the whole template into the last chart's memory
  // rather than making a new picture (chart_builder.cpp); a template of
  // another language is copied in the same way.
  ChartBuilder builder(FixedClock, QLocale::c());
  ASSERT_TRUE(builder.Build(Inputs()[0]).Ok());
  const uchar* memory = builder.Chart().constBits();
  builder.SetLanguage(Language::kEnglish);
  ASSERT_TRUE(builder.Build(Inputs()[1]).Ok());
  EXPECT_EQ(builder.Chart().constBits(), memory);
  ChartBuilder fresh(FixedClock, QLocale::c(), Language::kEnglish);
  ASSERT_TRUE(fresh.Build(Inputs()[1]).Ok());
  EXPECT_EQ(builder.Chart(), fresh.Chart());
}

TEST(ChartLanguage, BeforeTheFirstChartTheBareTemplateFollowsTheLanguage) {
  ChartBuilder builder(FixedClock, QLocale::c());
  builder.SetLanguage(Language::kEnglish);
  EXPECT_EQ(builder.Chart(), LoadChartTemplate(Language::kEnglish));
  EXPECT_EQ(builder.Template(), LoadChartTemplate(Language::kEnglish));
}

TEST(ChartLanguage, ABuilderWithAPictureOfItsOwnKeepsItUntilAnotherLanguage) {
  QImage grey(kChartWidth, kChartHeight, QImage::Format_RGB32);
  grey.fill(0xff808080);
  ChartBuilder builder(FixedClock, QLocale::c(), grey);
  EXPECT_EQ(builder.GetLanguage(), Language::kSlovak);
  builder.SetLanguage(Language::kSlovak);
  EXPECT_EQ(builder.Template(), grey);
  builder.SetLanguage(Language::kEnglish);
  EXPECT_EQ(builder.Template(), LoadChartTemplate(Language::kEnglish));
}

TEST(ChartLanguage, AYearInEnglishHasTheSlovakYearsValues) {
  const YearLook slovakLook{.time = QTime(16, 42, 7), .locale = QLocale::c()};
  YearLook englishLook = slovakLook;
  englishLook.language = Language::kEnglish;
  const FieldTexts fields = Fields("15", "8", "1985", "99", "2024");
  const YearCharts slovak = BuildYearCharts(fields, slovakLook);
  const YearCharts english = BuildYearCharts(fields, englishLook);
  ASSERT_TRUE(slovak.Ok());
  ASSERT_TRUE(english.Ok());
  ASSERT_EQ(english.Value().size(), slovak.Value().size());
  const QImage slovakTemplate = LoadChartTemplate(Language::kSlovak);
  const QImage englishTemplate = LoadChartTemplate(Language::kEnglish);
  for (std::size_t i = 0; i < slovak.Value().size(); ++i) {
    SCOPED_TRACE("month " + std::to_string(i + 1));
    const MonthChart& sk = slovak.Value()[i];
    const MonthChart& en = english.Value()[i];
    EXPECT_EQ(en.month, sk.month);
    EXPECT_EQ(en.displayList, sk.displayList);
    EXPECT_GT(ExpectSameChartOnOtherLabels(sk.chart, slovakTemplate, en.chart, englishTemplate),
              100);
  }

  // A kept year builder switched to English gives the English year from its
  // next job on.
  YearBuilder kept(QLocale::c());
  const YearCharts before = kept.Build(fields, slovakLook.time, kBlack);
  ASSERT_TRUE(before.Ok());
  kept.SetLanguage(Language::kEnglish);
  EXPECT_EQ(kept.GetLanguage(), Language::kEnglish);
  const YearCharts after = kept.Build(fields, slovakLook.time, kBlack);
  ASSERT_TRUE(after.Ok());
  for (std::size_t i = 0; i < after.Value().size(); ++i) {
    SCOPED_TRACE("month " + std::to_string(i + 1));
    EXPECT_EQ(before.Value()[i].chart, slovak.Value()[i].chart);
    EXPECT_EQ(after.Value()[i].chart, english.Value()[i].chart);
  }
}

}  // namespace
}  // namespace numchart
