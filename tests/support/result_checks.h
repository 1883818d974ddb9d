#pragma once

#include <optional>

#include "core/result.h"

namespace numchart {

// The failure's error, or nothing on success: a test compares it with the
// message it expects, or with std::nullopt.
template <typename T, typename E>
[[nodiscard]] std::optional<E> ErrorOf(const Result<T, E>& result) {
  if (result) return std::nullopt;
  return result.Error();
}

}  // namespace numchart
