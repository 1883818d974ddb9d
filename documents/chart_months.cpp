/*
 * Charts a run either as a whole year through BuildYear or as a single month wrapped in a vector
 * of one, so callers handle both alike.
 */
#include "documents/chart_months.h"

#include <QLocale>
#include <utility>

namespace numchart {

YearCharts ChartMonths(ChartBuilder& builder, const CalculateRun& run) {
  if (run.wholeYear) return BuildYear(builder, run.fields);
  BuildResult built = builder.Build(run.fields);
  if (!built) return YearCharts::Fail({.cancelled = false, .messages = std::move(built).Error()});
  // Build leaves its results in the builder, so they are read from there, and only after it has
  // succeeded.
  return std::vector<MonthChart>{{.month = builder.State().PeriodMonth,
                                  .chart = builder.Chart(),
                                  .displayList = builder.DisplayList()}};
}

YearCharts ChartMonths(const CalculateRun& run, QTime time, Language language) {
  // The clock returns the captured time at each call, so all months show the same one.
  ChartBuilder builder([time] { return time; }, QLocale::system(), language);
  return ChartMonths(builder, run);
}

}  // namespace numchart
