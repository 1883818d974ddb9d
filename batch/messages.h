#pragma once

#include "core/translatable.h"

namespace numchart {

// The texts of a batch run's refusals, each written here only. A row's
// message follows "row N: ".

inline constexpr char kUnclosedQuoteMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "a quoted field has no closing quote");
inline constexpr char kRowTooLongMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "the row is longer than 64 KiB");
// The byte (two hexadecimal digits) and where it is in the list, counted in
// bytes from 0: a NUL, or a byte that is no character in the list's encoding.
inline constexpr char kNotTextMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "the byte 0x%1 at offset %2 of the list is not text");
inline constexpr char kMissingNameMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "the name is missing");
inline constexpr char kMissingBirthMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "the birth date is missing");
inline constexpr char kBadBirthMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "the birth date must be D.M.Y: up to 2, 2 and 4 digits");

}  // namespace numchart
