#pragma once

#include <QTime>

#include "chart/chart_builder.h"
#include "chart/year_charts.h"
#include "core/language.h"
#include "worksheet/calculate.h"

namespace numchart {

// The months a run charts, as `builder` paints them (its clock, locale and
// language): the twelve of the period year for a whole-year run (BuildYear),
// else the one month of its fields.
[[nodiscard]] YearCharts ChartMonths(ChartBuilder& builder, const CalculateRun& run);

// The same with a builder of its own: every month at `time`, in the
// system's locale, on the template of `language`.
[[nodiscard]] YearCharts ChartMonths(const CalculateRun& run, QTime time, Language language);

}  // namespace numchart
