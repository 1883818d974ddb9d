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

YearBuilder::YearBuilder(const QLocale& locale, Language language)
    : builder_([this] { return time_; }, locale, language) {}

YearCharts YearBuilder::Build(const FieldTexts& fields, QTime time, QRgb windowText,
                              const Progress& progress) {
  time_ = time;
  builder_.SetWindowTextColor(windowText);
  return BuildYear(builder_, fields, progress);
}

YearCharts BuildYear(ChartBuilder& builder, const FieldTexts& fields, const Progress& progress) {
  // Each month sets the day count it paints, so the count the builder keeps
  // from one run to the next never reaches a month of the year.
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

YearCharts BuildYearCharts(const FieldTexts& fields, const YearLook& look,
                           const Progress& progress) {
  YearBuilder builder(look.locale, look.language);
  return builder.Build(fields, look.time, look.windowText, progress);
}

}  // namespace numchart
