#include "worksheet/calculate.h"

#include <utility>

#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {

Result<CalculateRun, Refusal> PrepareCalculation(FieldTexts typed) {
  typed.Name = UpperCaseAscii(typed.Name);
  // A name of blanks only is not empty: it is charted as it stands.
  if (typed.Name.empty()) return Result<CalculateRun, Refusal>::Fail(Refusal{kEmptyNameMessage});
  const bool wholeYear = typed.PeriodMonth == kWholeYearPeriodMonth;
  if (wholeYear) typed.PeriodMonth = kWholeYearFirstMonth;
  return CalculateRun{std::move(typed), wholeYear};
}

}  // namespace numchart
