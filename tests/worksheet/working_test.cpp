// The reductions with their working: the same values as the plain reductions,
// and steps a reader can follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/digits.h"
#include "worksheet/working.h"

namespace numchart {
namespace {

// Each row pairs a worked reduction with its plain counterpart and with the single step that must
// lead from one recorded value to the next, so one test body can check them all.
struct Reduction {
  const char* name;
  std::function<WorkedNumber(std::int32_t)> worked;
  std::function<std::int32_t(std::int32_t)> plain;
  std::function<std::int32_t(std::int32_t)> step;
};

// ReduceDigits and ReduceTo22 share SumDigits as their step and differ in where they stop. The
// lambdas bring the calls to one argument and an integer result, which is why the compound version
// takes .value.
const Reduction kReductions[] = {
    {"ReduceDigits", [](std::int32_t n) { return WorkedReduceDigits(n); },
     [](std::int32_t n) { return ReduceDigits(n); }, SumDigits},
    {"ReduceByTens", [](std::int32_t n) { return WorkedReduceByTens(n); },
     [](std::int32_t n) { return ReduceByTens(n); }, TensStep},
    {"ReduceTo22", [](std::int32_t n) { return WorkedReduceTo22(n); },
     [](std::int32_t n) { return ReduceTo22(n); }, SumDigits},
    {"ReduceWithCompound", [](std::int32_t n) { return WorkedReduceWithCompound(n); },
     [](std::int32_t n) { return ReduceWithCompound(n).value; }, TensStep},
};

TEST(Working, EveryReductionGivesThePlainValueThroughItsOwnSteps) {
  std::vector<std::int32_t> inputs;
  for (std::int32_t n = -2500; n <= 12000; ++n) inputs.push_back(n);
  // The minimum is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int: its
  // negation would have a wider type, and the braced list could not deduce one element type.
  for (const std::int32_t n : {99999, 123456789, 2147483647, -2147483647 - 1}) inputs.push_back(n);
  for (const Reduction& r : kReductions) {
    for (const std::int32_t n : inputs) {
      const WorkedNumber worked = r.worked(n);
      ASSERT_EQ(worked.value, r.plain(n)) << r.name << " " << n;
      const std::vector<std::int32_t>& steps = worked.working.steps;
      // front() and back() are undefined on an empty vector, so this has to end the test before
      // they are called.
      ASSERT_FALSE(steps.empty());
      ASSERT_EQ(steps.front(), n) << r.name;
      ASSERT_EQ(steps.back(), worked.value) << r.name << " " << n;
      for (std::size_t i = 1; i < steps.size(); ++i) {
        ASSERT_EQ(steps[i], r.step(steps[i - 1])) << r.name << " " << n << " step " << i;
        // A finished value must not be recorded twice: 7 gives {7}, not {7, 7}.
        ASSERT_NE(steps[i], steps[i - 1]) << r.name << " " << n;
      }
    }
  }
}

TEST(Working, CompoundIsTheValueBeforeTheLastStep) {
  for (std::int32_t n = -100; n <= 100000; ++n) {
    const Reduced plain = ReduceWithCompound(n);
    const std::optional<std::int32_t> before = WorkedReduceWithCompound(n).BeforeLastStep();
    ASSERT_EQ(before.has_value(), plain.hasCompound) << n;
    if (before) {
      ASSERT_EQ(*before, plain.compound) << n;
    }
  }
}

TEST(Working, WorkedExamples) {
  struct Case {
    const char* label;
    WorkedNumber worked;
    std::vector<std::int32_t> steps;
    std::optional<std::int32_t> beforeLastStep;
  };
  // By tens, 1985 goes 198 + 5 = 203, 20 + 3 = 23, 2 + 3 = 5, while the digit sum reaches 23 at
  // once.
  const Case cases[] = {
      // The life path of 15.8.1985: 6 + 8 + 23.
      {"LifePath", WorkedReduceWithCompound(37, DigitSumTerms(15, 8, 1985)), {37, 10, 1}, 10},
      {"OneDigitTakesNoStep", WorkedReduceByTens(7), {7}, std::nullopt},
      {"ByTensOfAYear", WorkedReduceByTens(1985), {1985, 203, 23, 5}, 23},
      {"DigitsOfAYear", WorkedReduceDigits(1985), {1985, 23, 5}, 23},
      {"To22KeepsTwoDigits", WorkedReduceTo22(1999), {1999, 28, 10}, 28},
      {"To22Stops", WorkedReduceTo22(1975), {1975, 22}, 1975},
      // A negative value still takes the one step ReduceByTens always takes.
      {"NegativeByTens", WorkedReduceByTens(-15), {-15, -6}, -15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.worked.working.steps, c.steps) << c.label;
    EXPECT_EQ(c.worked.BeforeLastStep(), c.beforeLastStep) << c.label;
  }
  // 1 + 5 = 6, 8 and 1 + 9 + 8 + 5 = 23 add up to 37, the number the LifePath case starts from.
  EXPECT_EQ(DigitSumTerms(15, 8, 1985), (std::vector<std::int32_t>{6, 8, 23}));
}

TEST(Working, HousesHaveNoValueBeforeALastStep) {
  // Two steps are recorded, so the list alone would offer 38; the rule is what must make
  // BeforeLastStep return nothing.
  const WorkedNumber house{11, {Working::Rule::HouseOfAge, {}, {38, 11}}};
  EXPECT_EQ(house.BeforeLastStep(), std::nullopt);
}

}  // namespace
}  // namespace numchart
