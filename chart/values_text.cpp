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
  std::vector<ValueLine> lines = {
      {kNameLine, {NameText(v.header)}},
      {kBirthDateLine, {BirthDateText(v.dates)}},
      {kPeriodLine, {PeriodText(v.dates)}},
      {kLifePathLine, {ReducedText(v.life.lifePath)}},
      {kLifeCycleLine, {RowText(v.life.lifeCycle)}},
      {kNineYearCycleLine, {RowText(v.year.nineYearCycle)}},
      {kYearVibrationLine, {RowText(v.year.yearVibration)}},
      {kAnniversaryCycleLine, {Num(v.year.anniversaryCycle.value)}},
      {kYearHouseLine, {YearHouseText(v.year)}},
      {kMonthHouseLine, {MonthHouseText(v.year)}},
      {kMonthCycleLine, {MonthCycleText(v.month)}},
  };
  const std::array<QString, 7> pyramid = PyramidTexts(v.pyramid);
  const std::array<const char*, 7> pyramidForms = {
      kPyramidMonthLine, kPyramidDayLine,   kPyramidYearLine, kPyramidLeftLine,
      kPyramidRightLine, kPyramidInnerLine, kPyramidTopLine};
  for (std::size_t i = 0; i < pyramid.size(); ++i) {
    lines.push_back({pyramidForms[i], {pyramid[i]}});
  }
  for (const DayValues& day : v.month.days) {
    lines.push_back({kDayLine, {Num(day.day), DailyCycleText(day), Num(day.aspect)}});
  }
  return lines;
}

QString LineText(const QString& form, const std::vector<QString>& values) {
  QString text;
  text.reserve(form.size() + 16);
  for (qsizetype i = 0; i < form.size(); ++i) {
    const QChar c = form[i];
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

}  // namespace numchart
