#include "chart/year_charts.h"

#include <string>
#include <utility>

#include "worksheet/calculate.h"

namespace numchart {

std::string WholeYearMonthText(int month) {
  // The calculate command starts whole-year mode at "01"; Prev and Next
  // write the month as a plain number.
  if (month == 1) return kWholeYearFirstMonth;
  return std::to_string(month);
}

YearCharts BuildYearCharts(const FieldTexts& fields, const YearLook& look,
                           const Progress& progress) {
  const QTime time = look.time;
  // A builder of the job's own: the window's chart stays the one it shows.
  // Each month sets the day count it paints, so the count the builder keeps
  // from one run to the next never reaches a month of the year.
  ChartBuilder builder([time] { return time; }, look.locale);
  builder.SetWindowTextColor(look.windowText);
  std::vector<MonthChart> months;
  months.reserve(kMonthsInYear);
  FieldTexts monthFields = fields;
  for (int month = 1; month <= kMonthsInYear; ++month) {
    monthFields.PeriodMonth = WholeYearMonthText(month);
    BuildResult built = builder.Build(monthFields);
    if (!built) return YearCharts::Fail({.cancelled = false, .messages = std::move(built).Error()});
    months.push_back(
        {.month = month, .chart = builder.Chart(), .displayList = builder.DisplayList()});
    if (progress && !progress(month, kMonthsInYear)) {
      return YearCharts::Fail({.cancelled = true, .messages = {}});
    }
  }
  return months;
}

}  // namespace numchart
