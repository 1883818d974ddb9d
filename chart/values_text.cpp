/*
 * Turns a chart's computed values into lines of text in two steps. ValueLines pairs the texts made
 * by the chart's sections with label and form constants and adds a line for each day. LineText
 * then fills one line's form, asking the caller's function for the wording, so the lines
 * themselves hold no translation.
 */
#include "chart/values_text.h"

#include <array>
#include <utility>

#include "chart/sections.h"

namespace numchart {

QString DailyCycleText(const DayValues& day) {
  if (day.source == 0) return Num(day.cycle);
  return Num(day.cycle) + QLatin1Char('(') + Num(day.source) + QLatin1Char(')');
}

std::vector<ValueLine> ValueLines(const MonthValues& v) {
  const auto row = [](const char* label, QString value) {
    return ValueLine{.label = label, .form = kRowLine, .values = {std::move(value)}};
  };
  std::vector<ValueLine> lines = {
      row(kNameRow, NameText(v.header)),
      row(kBirthDateRow, BirthDateText(v.dates)),
      row(kPeriodRow, PeriodText(v.dates)),
      row(kLifePathRow, ReducedText(v.life.lifePath)),
      row(kLifeCycleRow, RowText(v.life.lifeCycle)),
      row(kNineYearCycleRow, RowText(v.year.nineYearCycle)),
      row(kYearVibrationRow, RowText(v.year.yearVibration)),
      row(kAnniversaryCycleRow, Num(v.year.anniversaryCycle.value)),
      row(kYearHouseRow, YearHouseText(v.year)),
      row(kMonthHouseRow, MonthHouseText(v.year)),
      row(kMonthCycleRow, MonthCycleText(v.month)),
  };
  const std::array<QString, 7> pyramid = PyramidTexts(v.pyramid);
  const std::array<const char*, 7> pyramidRows = {
      kPyramidMonthRow, kPyramidDayRow,   kPyramidYearRow, kPyramidLeftRow,
      kPyramidRightRow, kPyramidInnerRow, kPyramidTopRow};
  // The two arrays are paired by position alone, so pyramidRows must keep the order of
  // PyramidTexts; otherwise a number would stand beside another place's label.
  for (std::size_t i = 0; i < pyramid.size(); ++i) {
    lines.push_back(row(pyramidRows[i], pyramid[i]));
  }
  for (const DayValues& day : v.month.days) {
    lines.push_back({.label = nullptr,
                     .form = kDayLine,
                     .values = {Num(day.day), DailyCycleText(day), Num(day.aspect)}});
  }
  return lines;
}

QString LineText(const QString& form, const std::vector<QString>& values) {
  QString text;
  text.reserve(form.size() + 16);
  for (qsizetype i = 0; i < form.size(); ++i) {
    const QChar c = form[i];
    // Only one digit is read after '%', so "%12" gives the first value and then "2". A number
    // without a value, such as "%0", stays in the text as written.
    if (c == QLatin1Char('%') && i + 1 < form.size() && form[i + 1].isDigit()) {
      const auto n = static_cast<std::size_t>(form[i + 1].digitValue());
      if (n >= 1 && n <= values.size()) {
        text += values[n - 1];
        ++i;
        continue;
      }
    }
    text += c;
  }
  return text;
}

QString LineText(const ValueLine& line, const std::function<QString(const char*)>& tell) {
  // A day has no label, so its values count from %1; a row's label goes in front and moves its
  // value to %2.
  if (!line.label) return LineText(tell(line.form), line.values);
  std::vector<QString> filling = {tell(line.label)};
  filling.insert(filling.end(), line.values.begin(), line.values.end());
  return LineText(tell(line.form), filling);
}

}  // namespace numchart
