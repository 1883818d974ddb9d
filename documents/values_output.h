#pragma once

#include <QByteArray>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/values.h"
#include "core/result.h"
#include "documents/chart_arguments.h"
#include "worksheet/calculate.h"
#include "worksheet/stages.h"

namespace numchart {

enum class ValuesFormat { Json, Csv };

// The values of every month a run asks for: the one month, or months 1 to 12
// of a whole-year run, built in order with one builder.
using ValuesResult = Result<std::vector<MonthValues>, std::vector<StageMessage>>;
[[nodiscard]] ValuesResult BuildValues(ChartBuilder& builder, const CalculateRun& run);

// One JSON object per month in the shape of docs/values.schema.json: the
// object itself for a single month, an array of them for a whole year.
[[nodiscard]] QByteArray ValuesJson(const std::vector<MonthValues>& months, bool wholeYear);

// A value's working written out, as the JSON's "text" of a working has it:
// "6 + 8 + 23 = 37 -> 10 -> 1", "1 + ((-35) mod 12) = 2"; digits, blanks and
// signs only, so it needs no escaping. Empty for a value worked out by no
// step.
[[nodiscard]] QByteArray WorkingText(const Working& working);

// One CSV row per day of every month, after a header row:
//   date,daily_cycle,cycle_source,day_aspect
// The date is ISO 8601 (YYYY-MM-DD), empty on a day of the chart's table
// that is no calendar date (February 29 of 1900 or 2100: the table counts
// every fourth year as leap), as "date" is null in the JSON; cycle_source is empty on days whose
// cycle came from no two-digit value. RFC 4180: lines end in CR LF; no field
// ever holds a comma, a quote or a line break, so none is quoted.
[[nodiscard]] QByteArray ValuesCsv(const std::vector<MonthValues>& months);

}  // namespace numchart
