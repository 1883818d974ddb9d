/*
 * Lays a month's calculated values out as the page's two tables, one of named values and one of
 * days. Each cell's text comes from the chart's own formatting functions, and its working from
 * WorkingText. The Workings overloads join the workings of a row that has several numbers.
 */
#include "serve/page_values.h"

#include <QString>
#include <array>
#include <utility>

#include "chart/sections.h"
#include "chart/values_text.h"
#include "documents/values_output.h"
#include "serve/page_texts.h"

namespace numchart::serve {
namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

// Numbers with an empty working are passed over before the separator is added, so the text never
// starts or ends with a stray "; ".
std::string Workings(std::initializer_list<const WorkedNumber*> numbers) {
  std::string text;
  for (const WorkedNumber* number : numbers) {
    const QByteArray working = WorkingText(number->working);
    if (working.isEmpty()) continue;
    if (!text.empty()) text += "; ";
    text += working.toStdString();
  }
  return text;
}

// Each number goes through the list overload above as a list of one; a row whose numbers all lack
// a working gives an empty text.
std::string Workings(const RowValue& row) {
  std::string text;
  for (const WorkedNumber& number : row.numbers) {
    const std::string working = Workings({&number});
    if (working.empty()) continue;
    if (!text.empty()) text += "; ";
    text += working;
  }
  return text;
}

}  // namespace

PageTables PageTablesOf(const MonthValues& v) {
  PageTables tables;
  auto& rows = tables.values;
  // The name and the two dates have an empty working. Labels are stored as bare pointers, so a
  // row's label must outlive the tables, as a constant does.
  rows.push_back({kNameRow, Utf8(NameText(v.header)), ""});
  rows.push_back({kBirthDateRow, Utf8(BirthDateText(v.dates)), ""});
  rows.push_back({kPeriodRow, Utf8(PeriodText(v.dates)), ""});
  rows.push_back({kLifePathRow, Utf8(ReducedText(v.life.lifePath)), Workings({&v.life.lifePath})});
  rows.push_back({kLifeCycleRow, Utf8(RowText(v.life.lifeCycle)), Workings(v.life.lifeCycle)});
  rows.push_back(
      {kNineYearCycleRow, Utf8(RowText(v.year.nineYearCycle)), Workings(v.year.nineYearCycle)});
  rows.push_back(
      {kYearVibrationRow, Utf8(RowText(v.year.yearVibration)), Workings(v.year.yearVibration)});
  rows.push_back({kAnniversaryCycleRow, Utf8(Num(v.year.anniversaryCycle.value)),
                  Workings({&v.year.anniversaryCycle})});
  rows.push_back({kYearHouseRow, Utf8(YearHouseText(v.year)), Workings(v.year.yearHouse)});
  rows.push_back({kMonthHouseRow, Utf8(MonthHouseText(v.year)),
                  Workings({&v.year.monthHousePrevious, &v.year.monthHouseCurrent})});
  rows.push_back(
      {kMonthCycleRow, Utf8(MonthCycleText(v.month)), Workings({&v.month.before, &v.month.from})});
  // PyramidTexts gives its texts by position only, and the loop below pairs them with `pyramid` by
  // index. The entries of `pyramid` must therefore keep that function's order, or a value would
  // stand beside another's label and working.
  const std::array<QString, 7> pyramidTexts = PyramidTexts(v.pyramid);
  const std::array<std::pair<const char*, const WorkedNumber*>, 7> pyramid = {{
      {kPyramidMonthRow, &v.pyramid.month},
      {kPyramidDayRow, &v.pyramid.day},
      {kPyramidYearRow, &v.pyramid.year},
      {kPyramidLeftRow, &v.pyramid.left},
      {kPyramidRightRow, &v.pyramid.right},
      {kPyramidInnerRow, &v.pyramid.inner},
      {kPyramidTopRow, &v.pyramid.top},
  }};
  for (std::size_t i = 0; i < pyramid.size(); ++i) {
    rows.push_back({pyramid[i].first, Utf8(pyramidTexts[i]), Workings({pyramid[i].second})});
  }
  for (const DayValues& day : v.month.days) {
    // Filled by position in PageDay's order: day, cycle, its working, aspect, its working. The
    // last four are all strings, so a swap would still compile.
    tables.days.push_back({day.day, Utf8(DailyCycleText(day)),
                           WorkingText(day.cycleWorking).toStdString(), Utf8(Num(day.aspect)),
                           WorkingText(day.aspectWorking).toStdString()});
  }
  return tables;
}

}  // namespace numchart::serve
