#pragma once

#include <string>

#include "core/result.h"
#include "worksheet/compose.h"

namespace numchart {

// A period month of "99" asks for the whole year, one month at a time; the
// run then starts at month "01".
inline constexpr char kWholeYearPeriodMonth[] = "99";
inline constexpr char kWholeYearFirstMonth[] = "01";

// What a calculation run charts.
struct CalculateRun {
  FieldTexts fields;       // as the chart builder takes them
  bool wholeYear = false;  // the period month asked for the whole year
  bool operator==(const CalculateRun&) const = default;
};

// Why a calculation does not start: a message for the "Chyba" box.
struct Refusal {
  std::string message;
  bool operator==(const Refusal&) const = default;
};

// The calculate command's rules, shared by the window and the command line:
// the name in capitals (a to z only), refused when that leaves it empty; a
// period month of exactly "99" begins whole-year mode at month "01". Every
// other text goes on as it was typed.
[[nodiscard]] Result<CalculateRun, Refusal> PrepareCalculation(FieldTexts typed);

}  // namespace numchart
