/*
 * Pins down the digit arithmetic of the worksheet with fixed examples and with rules checked over
 * many values. The table runs functions of one shared signature through a single test body. The
 * tests after it cover what does not fit that shape: three arguments, a result with several
 * fields, and 64-bit input. Negative values and the ends of the 32-bit range are included, since
 * sums of digits behave differently there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "worksheet/digits.h"

namespace numchart {
namespace {

using Fn = std::int32_t (*)(std::int32_t);

struct DigitCase {
  const char* name;
  Fn fn;
  std::int32_t input;
  std::int32_t expected;
};

class DigitFunctions : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitFunctions, GiveTheDefinedValue) {
  const DigitCase& c = GetParam();
  EXPECT_EQ(c.fn(c.input), c.expected) << c.name << "(" << c.input << ")";
}

// SumDigits splits off three digits and adds the rest whole: 12345 gives 12 + 3 + 4 + 5 = 24.
// TensStep splits off one: 199 gives 19 + 9 = 28. ReduceTo22 stops as soon as the value is 22 or
// less, so 1999 goes over 28 to 10, while 1993 stays at 22.
INSTANTIATE_TEST_SUITE_P(
    Examples, DigitFunctions,
    ::testing::Values(
        // The thousands term is taken as a whole.
        DigitCase{"SumDigits", SumDigits, 1985, 23}, DigitCase{"SumDigits", SumDigits, 9999, 36},
        DigitCase{"SumDigits", SumDigits, 12345, 24}, DigitCase{"SumDigits", SumDigits, 0, 0},
        DigitCase{"SumDigits", SumDigits, -1985, -23},
        DigitCase{"SumDigits", SumDigits, INT32_MIN, -2147483 - 6 - 4 - 8},
        DigitCase{"TensStep", TensStep, 29, 11}, DigitCase{"TensStep", TensStep, 199, 28},
        DigitCase{"TensStep", TensStep, 7, 7}, DigitCase{"TensStep", TensStep, -15, -6},
        DigitCase{"ReduceDigits", ReduceDigits, 1985, 5},
        DigitCase{"ReduceDigits", ReduceDigits, 0, 0},
        DigitCase{"ReduceDigits", ReduceDigits, 9, 9},
        DigitCase{"ReduceDigits", ReduceDigits, 10, 1},
        DigitCase{"ReduceDigits", ReduceDigits, -1985, -1985},
        DigitCase{"ReduceByTens", ReduceByTens, 1985, 5},
        DigitCase{"ReduceByTens", ReduceByTens, 29, 2},
        DigitCase{"ReduceByTens", ReduceByTens, 10, 1},
        DigitCase{"ReduceByTens", ReduceByTens, 0, 0},
        DigitCase{"ReduceByTens", ReduceByTens, 9, 9},
        // A negative value goes through exactly one step.
        DigitCase{"ReduceByTens", ReduceByTens, -15, -6},
        DigitCase{"ReduceTo22", ReduceTo22, 1985, 5}, DigitCase{"ReduceTo22", ReduceTo22, 1999, 10},
        DigitCase{"ReduceTo22", ReduceTo22, 1993, 22}, DigitCase{"ReduceTo22", ReduceTo22, 9999, 9},
        DigitCase{"ReduceTo22", ReduceTo22, 15, 15}, DigitCase{"ReduceTo22", ReduceTo22, 22, 22},
        DigitCase{"ReduceTo22", ReduceTo22, 23, 5}, DigitCase{"ReduceTo22", ReduceTo22, 10, 10},
        DigitCase{"ReduceTo22", ReduceTo22, 0, 0}, DigitCase{"ReduceTo22", ReduceTo22, -40, -40}),
    [](const ::testing::TestParamInfo<DigitCase>& info) {
      // Test names may hold only letters, digits and underscores, so the sign is spelled out. The
      // value is widened before it is negated, because INT32_MIN has no positive counterpart in 32
      // bits.
      const std::int32_t v = info.param.input;
      return std::string(info.param.name) + "_" + (v < 0 ? "minus" : "") +
             std::to_string(v < 0 ? -static_cast<std::int64_t>(v) : v);
    });

TEST(DigitFunctions, SumDigits3AddsThePlaceValueSums) {
  // 15 gives 6, 8 stays 8 and 1985 gives 23, together 37.
  EXPECT_EQ(SumDigits3(15, 8, 1985), 37);
  EXPECT_EQ(SumDigits3(0, 0, 0), 0);
  EXPECT_EQ(SumDigits3(INT32_MAX, INT32_MAX, INT32_MAX), 3 * SumDigits(INT32_MAX));
}

// The steps differ on the way but end on the same digit: n mod 9, 9 for 0.
TEST(DigitFunctions, ReductionsEndOnTheSameDigitForPositiveValues) {
  // The step 7 shares no factor with 9, so the loop meets every remainder of 9.
  for (std::int32_t n = 1; n < 100000; n += 7) {
    const std::int32_t expected = (n - 1) % 9 + 1;
    ASSERT_EQ(ReduceDigits(n), expected) << n;
    ASSERT_EQ(ReduceByTens(n), expected) << n;
    const std::int32_t r22 = ReduceTo22(n);
    // ReduceTo22 may stop at two digits, so only its range and its final digit are compared: 1993
    // gives 22, and (22 - 1) % 9 + 1 = 4.
    ASSERT_TRUE(r22 >= 1 && r22 <= 22 && (r22 - 1) % 9 + 1 == expected) << n;
  }
  EXPECT_EQ(ReduceByTens(INT32_MAX), (INT32_MAX - 1) % 9 + 1);
  EXPECT_EQ(ReduceDigits(INT32_MAX), (INT32_MAX - 1) % 9 + 1);
}

// 38 goes over 11 to 2, so its compound is 11; 25 reaches 7 in one step and is its own compound. A
// single digit or a negative value takes no step and has none.
TEST(DigitFunctions, CompoundIsTheValueBeforeTheLastStep) {
  struct Case {
    std::int32_t n, value, compound;
    bool has;
  };
  for (const Case& c : {Case{4, 4, 0, false}, Case{10, 1, 10, true}, Case{25, 7, 25, true},
                        Case{36, 9, 36, true}, Case{38, 2, 11, true}, Case{48, 3, 12, true},
                        Case{19, 1, 10, true}, Case{-12, -12, 0, false}}) {
    const Reduced r = ReduceWithCompound(c.n);
    EXPECT_EQ(r.value, c.value) << c.n;
    EXPECT_EQ(r.hasCompound, c.has) << c.n;
    if (c.has) {
      EXPECT_EQ(r.compound, c.compound) << c.n;
    }
  }
}

TEST(DigitFunctions, Wrap32WrapsLikeA32BitRegister) {
  // The sum is formed in 64 bits, since adding 1 to INT32_MAX in 32 bits would be undefined.
  EXPECT_EQ(Wrap32(std::int64_t{INT32_MAX} + 1), INT32_MIN);
  EXPECT_EQ(Wrap32(std::int64_t{INT32_MIN} - 1), INT32_MAX);
  EXPECT_EQ(Wrap32(-5), -5);
}

}  // namespace
}  // namespace numchart
