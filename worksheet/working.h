#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace numchart {

// How a value was reached, as a practitioner works it on paper.
struct Working {
  enum class Rule {
    Sum,           // the terms added (when there are any), then each reduction step
    HouseOfAge,    // steps: the age a, then the house 1 + ((-a) mod 12)
    HouseOfMonth,  // steps: k, months from the period month to the birth month, then 1 + (k mod 12)
  };
  Rule rule = Rule::Sum;
  std::vector<std::int32_t> terms;
  // The sum (or the value the rule starts from), then the value after each
  // step that changed it; the last entry is the value.
  std::vector<std::int32_t> steps;
  bool operator==(const Working&) const = default;
};

// A value with its working.
struct WorkedNumber {
  std::int32_t value = 0;
  Working working;
  // The value before the last reduction step of a sum, which the chart shows
  // in parentheses; none when no step changed the value.
  [[nodiscard]] std::optional<std::int32_t> BeforeLastStep() const;
  bool operator==(const WorkedNumber&) const = default;
};

// The reductions of worksheet/digits.h, started from `start` (the sum of
// `terms`, or the value taken), with their steps kept.
[[nodiscard]] WorkedNumber WorkedReduceDigits(std::int32_t start,
                                              std::vector<std::int32_t> terms = {});
[[nodiscard]] WorkedNumber WorkedReduceByTens(std::int32_t start,
                                              std::vector<std::int32_t> terms = {});
[[nodiscard]] WorkedNumber WorkedReduceTo22(std::int32_t start,
                                            std::vector<std::int32_t> terms = {});
// TensStep while two digits or more are left, as ReduceWithCompound.
[[nodiscard]] WorkedNumber WorkedReduceWithCompound(std::int32_t start,
                                                    std::vector<std::int32_t> terms = {});

// SumDigits3 of a, b and c with its three terms.
[[nodiscard]] std::vector<std::int32_t> DigitSumTerms(std::int32_t a, std::int32_t b,
                                                      std::int32_t c);

}  // namespace numchart
