#pragma once

#include <utility>
#include <variant>

namespace numchart {

// The one way a function reports a failure: either its value or why it
// failed, never both, never an out-parameter. `Result<Done, E>` is a step
// that gives nothing back but may fail.
struct Done {
  bool operator==(const Done&) const = default;
};

template <typename T, typename E>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  [[nodiscard]] static Result Fail(E error) {
    return Result(std::in_place_index<1>, std::move(error));
  }

  [[nodiscard]] bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  // Only on success.
  [[nodiscard]] const T& Value() const& { return std::get<0>(v_); }
  [[nodiscard]] T& Value() & { return std::get<0>(v_); }
  [[nodiscard]] T&& Value() && { return std::get<0>(std::move(v_)); }
  // Only on failure.
  [[nodiscard]] const E& Error() const& { return std::get<1>(v_); }
  [[nodiscard]] E&& Error() && { return std::get<1>(std::move(v_)); }

 private:
  template <std::size_t I, typename A>
  Result(std::in_place_index_t<I> index, A&& a) : v_(index, std::forward<A>(a)) {}
  std::variant<T, E> v_;
};

}  // namespace numchart
