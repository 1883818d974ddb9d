// The values of --values json and csv, checked against the display list of
// the same chart: each value's text must be what is painted at its place,
// and each number must be the one its text shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_builder.h"
#include "documents/values_output.h"
#include "worksheet/calculate.h"

namespace numchart {
namespace {

using ::testing::ElementsAreArray;

// The six field texts from "D.M.Y" and "M.Y", as typed, through the
// calculate command's rules.
CalculateRun Prepared(const QString& birth, const QString& period, const QString& name) {
  const QStringList b = birth.split(QLatin1Char('.'));
  const QStringList p = period.split(QLatin1Char('.'));
  auto run = PrepareCalculation({b[0].toStdString(), b[1].toStdString(), b[2].toStdString(),
                                 p[0].toStdString(), p[1].toStdString(), name.toStdString()});
  EXPECT_TRUE(run.Ok());
  return run.Value();
}

ChartBuilder NewBuilder() {
  return ChartBuilder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German, QLocale::Germany));
}

QJsonDocument Parse(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return doc;
}

// The texts painted with their top at y (and left edge at x), in order.
QStringList TextsAt(const std::vector<DrawCall>& calls, int y, std::optional<int> x = {}) {
  QStringList texts;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Text && call.y == y && (!x || call.x == *x)) {
      texts << call.text;
    }
  }
  return texts;
}

QString Text(const QJsonValue& value) {
  return value.toObject().value(QStringLiteral("text")).toString();
}

QString Num(const QJsonValue& value) {
  return QString::number(value.toInt());
}

// The text a number shows: value, and the value before the last step in
// parentheses when there is one.
QString ReducedShown(const QJsonObject& number) {
  const QJsonValue before = number.value(QStringLiteral("beforeLastStep"));
  return Num(number.value(QStringLiteral("value"))) +
         (before.isNull() ? QString() : QLatin1Char('(') + Num(before) + QLatin1Char(')'));
}

QStringList Values(const QJsonArray& numbers) {
  QStringList values;
  for (const QJsonValue& number : numbers) values << Num(number.toObject().value("value"));
  return values;
}

// Every working adds its terms to its first step and ends at its value.
void ExpectWorkingAddsUp(const QJsonObject& working, int value, const std::string& where) {
  const QJsonArray terms = working.value("terms").toArray();
  const QJsonArray steps = working.value("steps").toArray();
  ASSERT_FALSE(steps.isEmpty()) << where;
  EXPECT_EQ(steps.last().toInt(), value) << where;
  if (working.value("rule").toString() == QLatin1String("sum") && !terms.isEmpty()) {
    qint64 sum = 0;
    for (const QJsonValue& term : terms) sum += term.toInt();
    EXPECT_EQ(sum, steps.first().toInt()) << where;
  }
}

void ExpectNumberAddsUp(const QJsonValue& number, const std::string& where) {
  const QJsonObject o = number.toObject();
  ExpectWorkingAddsUp(o.value("working").toObject(), o.value("value").toInt(), where);
}

// One month of --values json against the display list of the same chart.
void ExpectMonthMatchesDisplayList(const QJsonObject& m, const std::vector<DrawCall>& calls) {
  EXPECT_THAT(TextsAt(calls, 7, 31), ElementsAreArray({Text(m["name"])}));
  const QJsonArray words = m["name"].toObject()["words"].toArray();
  EXPECT_EQ(Text(m["name"]), words[0].toString() + QLatin1Char(' ') + words[1].toString());
  EXPECT_THAT(TextsAt(calls, 23, 185), ElementsAreArray({Text(m["birthDate"])}));
  const QJsonObject birth = m["birthDate"].toObject();
  EXPECT_EQ(Text(birth), Num(birth["day"]) + '.' + Num(birth["month"]) + '.' + Num(birth["year"]));
  EXPECT_THAT(TextsAt(calls, 40, 200), ElementsAreArray({Text(m["period"])}));
  const QJsonObject period = m["period"].toObject();
  EXPECT_EQ(Text(period), Num(period["month"]) + '.' + Num(period["year"]));

  // The value rows: the painted text, and the numbers behind it.
  EXPECT_THAT(TextsAt(calls, 77, 238), ElementsAreArray({Text(m["lifePath"])}));
  EXPECT_EQ(Text(m["lifePath"]), ReducedShown(m["lifePath"].toObject()));
  ExpectNumberAddsUp(m["lifePath"], "lifePath");
  const struct {
    const char* key;
    int y;
  } rows[] = {{"lifeCycle", 93}, {"nineYearCycle", 109}, {"yearVibration", 125}};
  for (const auto& row : rows) {
    const QJsonObject o = m[row.key].toObject();
    EXPECT_THAT(TextsAt(calls, row.y, 238), ElementsAreArray({Text(o)})) << row.key;
    const QStringList shown = Values(o["numbers"].toArray());
    EXPECT_EQ(Text(o), shown.size() == 1 ? shown[0] : shown[0] + '(' + shown[1] + ')') << row.key;
    for (const QJsonValue& number : o["numbers"].toArray()) ExpectNumberAddsUp(number, row.key);
  }
  EXPECT_THAT(TextsAt(calls, 141, 238), ElementsAreArray({Text(m["anniversaryCycle"])}));
  EXPECT_EQ(Text(m["anniversaryCycle"]), Num(m["anniversaryCycle"].toObject()["value"]));
  ExpectNumberAddsUp(m["anniversaryCycle"], "anniversaryCycle");

  // In the birth month the two houses are painted apart, 20 pixels on.
  const QStringList houses = Values(m["yearHouse"].toObject()["numbers"].toArray());
  EXPECT_EQ(TextsAt(calls, 157), houses);
  EXPECT_EQ(Text(m["yearHouse"]), houses.join(' '));
  EXPECT_THAT(TextsAt(calls, 157, 238), ElementsAreArray({houses[0]}));
  EXPECT_EQ(TextsAt(calls, 157, 258), houses.mid(1));

  const QJsonObject monthHouse = m["monthHouse"].toObject();
  EXPECT_THAT(TextsAt(calls, 173, 238), ElementsAreArray({Text(monthHouse)}));
  EXPECT_EQ(Text(monthHouse), Num(monthHouse["previous"].toObject()["value"]) + ',' +
                                  Num(monthHouse["current"].toObject()["value"]));
  const QJsonObject monthCycle = m["monthCycle"].toObject();
  EXPECT_THAT(TextsAt(calls, 189, 238), ElementsAreArray({Text(monthCycle)}));
  EXPECT_EQ(Text(monthCycle), ReducedShown(monthCycle["beforeBirthday"].toObject()) + ',' +
                                  ReducedShown(monthCycle["fromBirthday"].toObject()));
  ExpectNumberAddsUp(monthCycle["beforeBirthday"], "monthCycle.beforeBirthday");
  ExpectNumberAddsUp(monthCycle["fromBirthday"], "monthCycle.fromBirthday");

  // The pyramid: base left to right, the two small triangles, inner, top.
  const QJsonObject p = m["pyramid"].toObject();
  EXPECT_EQ(TextsAt(calls, 144), (QStringList{Text(p["month"]), Text(p["day"]), Text(p["year"])}));
  EXPECT_EQ(TextsAt(calls, 103), (QStringList{Text(p["left"]), Text(p["right"])}));
  EXPECT_EQ(TextsAt(calls, 56), QStringList{Text(p["inner"])});
  EXPECT_EQ(TextsAt(calls, 9), QStringList{Text(p["top"])});
  for (const char* key : {"left", "right", "inner", "top"}) {
    EXPECT_EQ(Text(p[key]), Num(p[key].toObject()["value"])) << key;
    ExpectNumberAddsUp(p[key], key);
  }

  // The birthday bar stands on the left grid line of the birthday's column.
  const int birthdayDay = m["birthdayDay"].toInt();
  const auto bar = std::find_if(calls.begin(), calls.end(), [](const DrawCall& call) {
    return call.kind == DrawCall::Kind::Rect && call.color == kBlack;
  });
  ASSERT_NE(bar, calls.end());
  EXPECT_EQ(bar->x, 18 * birthdayDay + 46);

  // Every painted day, and no other.
  const QJsonArray days = m["days"].toArray();
  EXPECT_EQ(days.size(), TextsAt(calls, 257).size());
  for (const QJsonValue& value : days) {
    const QJsonObject day = value.toObject();
    const int d = day["day"].toInt();
    const int x = 18 * d + 48;
    const std::string where = "day " + std::to_string(d);
    EXPECT_EQ(TextsAt(calls, 257, x), QStringList{Num(day["cycle"]).rightJustified(2)}) << where;
    EXPECT_EQ(TextsAt(calls, 277, x),
              day["source"].isNull() ? QStringList{} : QStringList{Num(day["source"])})
        << where;
    EXPECT_EQ(TextsAt(calls, 307, x), QStringList{Num(day["aspect"]).rightJustified(2)}) << where;
    // The month term switches at the birthday's day.
    const QJsonObject cycle =
        monthCycle[d < birthdayDay ? "beforeBirthday" : "fromBirthday"].toObject();
    EXPECT_EQ(day["monthTerm"], cycle["value"]) << where;
    ExpectWorkingAddsUp(day["cycleWorking"].toObject(), day["cycle"].toInt(), where);
    ExpectWorkingAddsUp(day["aspectWorking"].toObject(), day["aspect"].toInt(), where);
    EXPECT_EQ(day["cycleWorking"].toObject()["terms"].toArray(),
              (QJsonArray{d, day["monthTerm"].toInt()}))
        << where;
    EXPECT_EQ(day["aspectWorking"].toObject()["terms"].toArray(),
              (QJsonArray{day["cycle"].toInt(), day["monthTerm"].toInt(), day["yearTerm"].toInt()}))
        << where;
    // A day of the table that no calendar has (February 29 of 2100) has no date.
    const QDate date(period["year"].toInt(), period["month"].toInt(), d);
    if (date.isValid()) {
      EXPECT_EQ(day["date"].toString(), date.toString(Qt::ISODate)) << where;
    } else {
      EXPECT_TRUE(day["date"].isNull()) << where;
    }
  }
}

// The CSV rows of one month against the display list: date, daily cycle,
// its two-digit source (empty when none), day aspect.
void ExpectCsvMatchesDisplayList(const QByteArray& csv, const CalcState& dates,
                                 const std::vector<DrawCall>& calls) {
  QList<QByteArray> lines = csv.split('\n');
  ASSERT_EQ(lines.takeLast(), QByteArray());  // the last line ends too
  for (const QByteArray& line : lines) ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
  ASSERT_EQ(lines.takeFirst(), "date,daily_cycle,cycle_source,day_aspect\r");
  ASSERT_EQ(lines.size(), TextsAt(calls, 257).size());
  for (int i = 0; i < lines.size(); ++i) {
    const int d = i + 1;
    const int x = 18 * d + 48;
    const QStringList fields = QString::fromLatin1(lines[i].chopped(1)).split(',');
    ASSERT_EQ(fields.size(), 4) << lines[i].toStdString();
    // Empty for a day of the table that is no calendar date.
    EXPECT_EQ(fields[0], QDate(dates.PeriodYear, dates.PeriodMonth, d).toString(Qt::ISODate)) << d;
    EXPECT_EQ(TextsAt(calls, 257, x), QStringList{fields[1].rightJustified(2)}) << d;
    EXPECT_EQ(TextsAt(calls, 277, x), fields[2].isEmpty() ? QStringList{} : QStringList{fields[2]})
        << d;
    EXPECT_EQ(TextsAt(calls, 307, x), QStringList{fields[3].rightJustified(2)}) << d;
  }
}

struct ExampleCase {
  const char* label;
  const char* birth;
  const char* period;
  const char* name;
};

class ValuesOfExamples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ValuesOfExamples, JsonAndCsvAreWhatTheChartPaints) {
  const ExampleCase& c = GetParam();
  ChartBuilder builder = NewBuilder();
  const CalculateRun run =
      Prepared(QString::fromUtf8(c.birth), QString::fromUtf8(c.period), QString::fromUtf8(c.name));
  const ValuesResult months = BuildValues(builder, run);
  ASSERT_TRUE(months.Ok());
  ASSERT_EQ(months.Value().size(), 1u);
  const std::vector<DrawCall>& calls = builder.DisplayList();

  const QJsonDocument doc = Parse(ValuesJson(months.Value(), false));
  ASSERT_TRUE(doc.isObject());
  ExpectMonthMatchesDisplayList(doc.object(), calls);
  ExpectCsvMatchesDisplayList(ValuesCsv(months.Value()), months.Value()[0].dates, calls);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ValuesOfExamples,
    ::testing::Values(ExampleCase{"JanNovak", "15.8.1985", "3.2024", "Jan Novak"},
                      // Life cycle and nine-year changes in the birth month, the pinnacle
                      // alone at its start, the second turning age.
                      ExampleCase{"LifeCycleChanges", "15.7.1985", "7.2013", "Jan Novak"},
                      ExampleCase{"NineYearToPinnacle2", "15.7.1985", "7.2021", "Jan Novak"},
                      ExampleCase{"FirstPinnacleAlone", "15.7.1985", "7.2012", "Jan Novak"},
                      ExampleCase{"SecondTurningAge", "15.7.1985", "7.2040", "Jan Novak"},
                      ExampleCase{"BeforeTheBirthMonth", "15.7.1985", "3.1994", "Jan Novak"},
                      ExampleCase{"LeapFebruary", "15.7.1985", "2.2024", "Jan Novak"},
                      // The table's February has 29 days in every fourth year, the
                      // calendar's not in 1900 and 2100; 2000 has it in both.
                      ExampleCase{"February1900", "15.7.1885", "2.1900", "Jan Novak"},
                      ExampleCase{"February2000", "15.7.1985", "2.2000", "Jan Novak"},
                      ExampleCase{"February2100", "15.7.1985", "2.2100", "Jan Novak"},
                      ExampleCase{"DayTableInTheBirthMonth", "19.08.1975", "08.2024", "Eva"},
                      ExampleCase{"TwoDigitYearTerm", "29.09.1989", "10.2024", "Eva"},
                      ExampleCase{"SumsOf39And40", "1.1.1990", "3.2020", "Eva"},
                      ExampleCase{"BirthdayAfterTheLastDay", "31.1.1990", "4.2020", "Eva"},
                      ExampleCase{"MonthCycle2_11", "08.03.1970", "03.2024", "Eva"},
                      ExampleCase{"Pyramid22", "19.08.1975", "3.2024", "Eva"},
                      ExampleCase{"Pyramid10", "09.03.1999", "3.2024", "Eva"},
                      ExampleCase{"PyramidElevens", "29.11.1985", "3.2024", "Eva"},
                      // Names the JSON must escape or keep: quotes, a backslash, letters
                      // beyond ASCII.
                      ExampleCase{"QuoteAndBackslash", "15.8.1985", "3.2024", "o\"neil \\x"},
                      ExampleCase{"CentralEuropean", "15.8.1985", "3.2024", "Štefan Ľuboš"}),
    [](const auto& info) { return std::string(info.param.label); });

// The working a client's question needs, for worked examples of the chart.
TEST(ValuesWorking, AnswersWhyAValueIsWhatItIs) {
  ChartBuilder builder = NewBuilder();
  const auto month = [&builder](const char* birth, const char* period) {
    const ValuesResult months = BuildValues(
        builder, Prepared(QString::fromLatin1(birth), QString::fromLatin1(period), "Eva"));
    EXPECT_TRUE(months.Ok());
    return Parse(ValuesJson(months.Value(), false)).object();
  };
  const auto working = [](const QJsonValue& number) {
    return number.toObject()["working"].toObject()["text"].toString().toStdString();
  };

  QJsonObject m = month("15.8.1985", "3.2024");
  EXPECT_EQ(working(m["lifePath"]), "6 + 8 + 23 = 37 -> 10 -> 1");
  EXPECT_EQ(m["lifePath"].toObject()["beforeLastStep"].toInt(), 10);

  // Born 15.7.1985: the year of life from July 2013 has the vibration of
  // 6 + 7 + 6 = 19, 10, 1; the one before it 6 + 7 + 5 = 18, 9.
  m = month("15.7.1985", "7.2013");
  const QJsonArray vibration = m["yearVibration"].toObject()["numbers"].toArray();
  ASSERT_EQ(vibration.size(), 2);
  EXPECT_EQ(working(vibration[0]), "6 + 7 + 5 = 18 -> 9");
  EXPECT_EQ(working(vibration[1]), "6 + 7 + 6 = 19 -> 10 -> 1");
  // Houses: age 27 before the birthday, 28 from it.
  const QJsonArray houses = m["yearHouse"].toObject()["numbers"].toArray();
  ASSERT_EQ(houses.size(), 2);
  EXPECT_EQ(working(houses[0]), "1 + ((-27) mod 12) = 10");
  EXPECT_EQ(working(houses[1]), "1 + ((-28) mod 12) = 9");
  EXPECT_EQ(working(m["monthHouse"].toObject()["current"]), "1 + (0 mod 12) = 1");

  // The second pinnacle, from its worksheet line :36(29)2#.
  m = month("15.7.1985", "9.2021");
  const QJsonArray nineYear = m["nineYearCycle"].toObject()["numbers"].toArray();
  ASSERT_EQ(nineYear.size(), 1);
  EXPECT_EQ(working(nineYear[0]), "29 -> 11 -> 2");

  // Day 22 of the birth month of 19.8.1975: 22 + 7 = 29, 11, 2; aspect
  // 2 + 7 + 8.
  m = month("19.08.1975", "08.2024");
  const QJsonObject day22 = m["days"].toArray()[21].toObject();
  EXPECT_EQ(day22["cycleWorking"].toObject()["text"].toString().toStdString(),
            "22 + 7 = 29 -> 11 -> 2");
  EXPECT_EQ(day22["source"].toInt(), 11);
  EXPECT_EQ(day22["aspectWorking"].toObject()["text"].toString().toStdString(), "2 + 7 + 8 = 17");
  // The base year 1975 keeps its digit sum 22 for the sums.
  EXPECT_EQ(working(m["pyramid"].toObject()["year"]), "1975 -> 22");
  EXPECT_EQ(Text(m["pyramid"].toObject()["year"]).toStdString(), "4(22)");
}

TEST(ValuesOfAYear, TwelveMonthsInOrderEachAsItsOwnMonth) {
  ChartBuilder builder = NewBuilder();
  const ValuesResult year = BuildValues(builder, Prepared("15.8.1985", "99.2024", "Jan Novak"));
  ASSERT_TRUE(year.Ok());
  const QJsonDocument doc = Parse(ValuesJson(year.Value(), true));
  ASSERT_TRUE(doc.isArray());
  const QJsonArray months = doc.array();
  ASSERT_EQ(months.size(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("month " + std::to_string(i + 1));
    EXPECT_EQ(months[i].toObject()["period"].toObject()["month"].toInt(), i + 1);
    // The same month charted on its own, by a builder that charted nothing before.
    ChartBuilder alone = NewBuilder();
    const QString period = QString::number(i + 1) + QStringLiteral(".2024");
    const ValuesResult single = BuildValues(alone, Prepared("15.8.1985", period, "Jan Novak"));
    ASSERT_TRUE(single.Ok());
    EXPECT_EQ(months[i].toObject(), Parse(ValuesJson(single.Value(), false)).object());
    ExpectMonthMatchesDisplayList(months[i].toObject(), alone.DisplayList());
  }

  // The CSV: every day of the leap year once, in order.
  QList<QByteArray> lines = ValuesCsv(year.Value()).split('\n');
  lines.removeLast();
  ASSERT_EQ(lines.size(), 1 + 366);
  QDate expected(2024, 1, 1);
  for (int i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].left(10), expected.toString(Qt::ISODate).toLatin1());
    expected = expected.addDays(1);
  }
  EXPECT_EQ(expected, QDate(2025, 1, 1));
}

TEST(ValuesOfAYear, StopsAtTheFirstRefusedMonthWithItsMessages) {
  ChartBuilder builder = NewBuilder();
  // A birth month of 13 fails its check in every month.
  const ValuesResult year = BuildValues(builder, Prepared("15.13.1985", "99.2024", "Eva"));
  ASSERT_FALSE(year.Ok());
  ASSERT_EQ(year.Error().size(), 1u);
  EXPECT_EQ(year.Error()[0].text, kBadMonthMessage);
}

}  // namespace
}  // namespace numchart
