#include "chart/values.h"

namespace numchart {

MonthValues ComputeMonthValues(Worksheet& worksheet, CalcState& state, std::int32_t previousDays) {
  // In the order the chart reads the worksheet: the header sets the period,
  // which every later section takes.
  MonthValues values;
  values.header = ReadHeader(worksheet, state);
  values.life = ComputeLifeRows(state);
  values.vibrations = ComputeYearVibrations(state);
  values.year = ComputeYearRows(worksheet, state, values.vibrations);
  values.month = ComputeMonthTable(state, values.vibrations, previousDays);
  values.pyramid = ComputePyramid(worksheet, state);
  values.dates = state;
  return values;
}

}  // namespace numchart
