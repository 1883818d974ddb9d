/*
 * Runs the digit reductions while recording their working. The WorkedReduce functions differ only
 * in the reduction they pass to Worked, which stores the terms and start value and supplies a
 * callback that collects the steps. BeforeLastStep reads that list afterwards.
 */
#include "worksheet/working.h"

#include <utility>

#include "worksheet/digits.h"

namespace numchart {

std::optional<std::int32_t> WorkedNumber::BeforeLastStep() const {
  // The size check also keeps the unsigned size() - 2 from wrapping. Steps 38, 11, 2 give 11; a
  // lone 7 gives none.
  if (working.rule != Working::Rule::Sum || working.steps.size() < 2) return std::nullopt;
  return working.steps[working.steps.size() - 2];
}

namespace {

// Runs `reduce` from `start`, keeping each step that changed the value: a
// one-digit value comes through a TensStep unchanged and shows no step.
template <typename Reduce>
WorkedNumber Worked(std::int32_t start, std::vector<std::int32_t> terms, Reduce reduce) {
  WorkedNumber worked;
  worked.working.terms = std::move(terms);
  // Must precede the reduction, because the callback compares against back(), which needs an
  // element.
  worked.working.steps.push_back(start);
  worked.value = reduce(start, [&worked](std::int32_t after) {
    if (after != worked.working.steps.back()) worked.working.steps.push_back(after);
  });
  return worked;
}

}  // namespace

WorkedNumber WorkedReduceDigits(std::int32_t start, std::vector<std::int32_t> terms) {
  return Worked(start, std::move(terms),
                [](std::int32_t n, auto onStep) { return ReduceDigits(n, onStep); });
}

WorkedNumber WorkedReduceByTens(std::int32_t start, std::vector<std::int32_t> terms) {
  return Worked(start, std::move(terms),
                [](std::int32_t n, auto onStep) { return ReduceByTens(n, onStep); });
}

WorkedNumber WorkedReduceTo22(std::int32_t start, std::vector<std::int32_t> terms) {
  return Worked(start, std::move(terms),
                [](std::int32_t n, auto onStep) { return ReduceTo22(n, onStep); });
}

WorkedNumber WorkedReduceWithCompound(std::int32_t start, std::vector<std::int32_t> terms) {
  return Worked(start, std::move(terms),
                [](std::int32_t n, auto onStep) { return ReduceByTensFromTwoDigits(n, onStep); });
}

// Gives only the terms; the caller passes their sum separately as `start`, and Worked does not
// compare the two.
std::vector<std::int32_t> DigitSumTerms(std::int32_t a, std::int32_t b, std::int32_t c) {
  return {SumDigits(a), SumDigits(b), SumDigits(c)};
}

}  // namespace numchart
