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

std::int32_t ReduceDigits(std::int32_t n) {
  while (n > 9) n = SumDigits(n);
  return n;
}

std::int32_t ReduceByTens(std::int32_t n) {
  do {
    n = TensStep(n);
  } while (n > 9);
  return n;
}

std::int32_t ReduceTo22(std::int32_t n) {
  while (n > 22) n = SumDigits(n);
  return n;
}

Reduced ReduceWithCompound(std::int32_t n) {
  Reduced r{n, 0, false};
  while (r.value > 9) {
    r.compound = r.value;
    r.hasCompound = true;
    r.value = TensStep(r.value);
  }
  return r;
}

}  // namespace numchart
