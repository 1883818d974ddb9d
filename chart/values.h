#pragma once

#include <cstdint>

#include "chart/sections.h"
#include "worksheet/stages.h"
#include "worksheet/worksheet.h"

namespace numchart {

// Everything one chart shows, by name, with the working of each value: what
// the painters paint, for tools that take the numbers instead of the picture.
struct MonthValues {
  HeaderValues header;
  CalcState dates;  // the birth date and the period as the chart shows them
  LifeRows life;
  YearVibrations vibrations;
  YearRows year;
  MonthTable month;  // the month cycle and the days
  PyramidValues pyramid;
};

// Works out every value of the chart from the worksheet of a run that passed
// its checks, reading it as the painters do. A period month outside 1 to 12
// keeps `previousDays`.
[[nodiscard]] MonthValues ComputeMonthValues(Worksheet& worksheet, CalcState& state,
                                             std::int32_t previousDays);

}  // namespace numchart
