#pragma once

#include <cstdint>

namespace numchart {

// Digit arithmetic of the chart. Division truncates toward zero and the
// remainder takes the sign of the dividend, so negative values give negative
// sums. None of these can overflow for any 32-bit input.

// Thousands (as a whole), hundreds, tens and units added: 12345 gives 24.
[[nodiscard]] std::int32_t SumDigits(std::int32_t x);
[[nodiscard]] std::int32_t SumDigits3(std::int32_t a, std::int32_t b, std::int32_t c);
// One reduction step: x div 10 + x mod 10 (199 gives 28).
[[nodiscard]] std::int32_t TensStep(std::int32_t x);
// While n > 9, replace n by SumDigits(n).
[[nodiscard]] std::int32_t ReduceDigits(std::int32_t n);
// At least one TensStep, repeated until n <= 9.
[[nodiscard]] std::int32_t ReduceByTens(std::int32_t n);
// While n > 22, replace n by SumDigits(n).
[[nodiscard]] std::int32_t ReduceTo22(std::int32_t n);

// A reduction that remembers the value before its last step, as the chart
// shows it: 38 gives 2 with compound 11; a value <= 9 has no compound.
struct Reduced {
  std::int32_t value = 0;
  std::int32_t compound = 0;
  bool hasCompound = false;
};
[[nodiscard]] Reduced ReduceWithCompound(std::int32_t n);

// The reductions above with `onStep` called with the value each step gives,
// so that a value can be shown with its working. The plain forms call these.
template <typename OnStep>
std::int32_t ReduceDigits(std::int32_t n, OnStep&& onStep) {
  while (n > 9) onStep(n = SumDigits(n));
  return n;
}
template <typename OnStep>
std::int32_t ReduceByTens(std::int32_t n, OnStep&& onStep) {
  do {
    onStep(n = TensStep(n));
  } while (n > 9);
  return n;
}
template <typename OnStep>
std::int32_t ReduceTo22(std::int32_t n, OnStep&& onStep) {
  while (n > 22) onStep(n = SumDigits(n));
  return n;
}
// TensStep while the value has two digits or more: no step for 0 to 9.
template <typename OnStep>
std::int32_t ReduceByTensFromTwoDigits(std::int32_t n, OnStep&& onStep) {
  while (n > 9) onStep(n = TensStep(n));
  return n;
}

// 32-bit wrap-around arithmetic for values read back from the worksheet, whose
// size the user controls: the result is what a two's complement machine gives.
[[nodiscard]] constexpr std::int32_t Wrap32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace numchart
