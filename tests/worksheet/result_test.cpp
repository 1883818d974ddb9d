/*
 * Checks that a Result keeps success and failure apart by how it was made, not by the type it
 * holds, and that Done serves where success has no value to give.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/result.h"

namespace numchart {
namespace {

// Value and error of the same type must not be confused.
Result<std::string, std::string> Parse(bool good) {
  if (good) return std::string("value");
  return Result<std::string, std::string>::Fail("why");
}

TEST(Result, HoldsTheValueOrTheErrorEvenOfTheSameType) {
  const auto good = Parse(true);
  ASSERT_TRUE(good.Ok());
  EXPECT_EQ(good.Value(), "value");
  const auto bad = Parse(false);
  // Used as a condition, a failed result is false, in agreement with Ok().
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.Error(), "why");
}

TEST(Result, DoneCarriesOnlySuccess) {
  const Result<Done, int> ok = Done{};
  EXPECT_TRUE(ok.Ok());
  const auto failed = Result<Done, int>::Fail(5);
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Error(), 5);
}

}  // namespace
}  // namespace numchart
