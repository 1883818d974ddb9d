#pragma once

namespace numchart {

// The texts of a batch run's refusals, each written here only. A row's
// message follows "row N: ".

inline constexpr char kUnclosedQuoteMessage[] = "a quoted field has no closing quote";
inline constexpr char kRowTooLongMessage[] = "the row is longer than 64 KiB";
inline constexpr char kMissingNameMessage[] = "the name is missing";
inline constexpr char kMissingBirthMessage[] = "the birth date is missing";
inline constexpr char kBadBirthMessage[] = "the birth date must be D.M.Y: up to 2, 2 and 4 digits";

}  // namespace numchart
