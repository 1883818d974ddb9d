/*
 * Reduces numbers by repeated digit sums; the plain forms run the header's templates with a
 * callback that does nothing, so both forms agree.
 */
#include "worksheet/digits.h"

namespace numchart {

std::int32_t SumDigits(std::int32_t x) {
  return x / 1000 + (x % 1000) / 100 + (x % 100) / 10 + x % 10;
}

std::int32_t SumDigits3(std::int32_t a, std::int32_t b, std::int32_t c) {
  return SumDigits(a) + SumDigits(b) + SumDigits(c);
}

std::int32_t TensStep(std::int32_t x) {
  return x / 10 + x % 10;
}

namespace {
constexpr auto kNoWorking = [](std::int32_t) {};
}  // namespace

std::int32_t ReduceDigits(std::int32_t n) {
  return ReduceDigits(n, kNoWorking);
}

std::int32_t ReduceByTens(std::int32_t n) {
  return ReduceByTens(n, kNoWorking);
}

std::int32_t ReduceTo22(std::int32_t n) {
  return ReduceTo22(n, kNoWorking);
}

Reduced ReduceWithCompound(std::int32_t n) {
  Reduced r{n, 0, false};
  // Trails one step behind the callback: for 38 the compound is first 38, then 11, while the value
  // ends at 2.
  std::int32_t before = n;
  r.value = ReduceByTensFromTwoDigits(n, [&](std::int32_t after) {
    r.compound = before;
    r.hasCompound = true;
    before = after;
  });
  return r;
}

}  // namespace numchart
