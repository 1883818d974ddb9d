#pragma once

#include "core/translatable.h"

namespace numchart {

// The texts the calculation shows the user, each written here only.

// The caption of the boxes of a failed check.
inline constexpr char kCheckCaption[] = NUMCHART_TRANSLATABLE("numchart", "Chyba");

inline constexpr char kEmptyNameMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Vyplnte Meno a priezvisko");
inline constexpr char kBadMonthMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Chybne zadany mesiac!");
inline constexpr char kBadDayMessage[] = NUMCHART_TRANSLATABLE("numchart", "Chybne zadany den!");
inline constexpr char kBadPeriodMonthMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Chybne zadany mesiac obdobia!");
// The chart picture, its painter or its font could not be made.
inline constexpr char kOutOfMemoryMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Nedostatok pamate na obrazok");

// The conversion error of a field text that is no whole number: the text
// stands between the apostrophes (NotAnIntegerMessage).
inline constexpr char kNotAnIntegerBefore[] = NUMCHART_TRANSLATABLE("numchart", "'");
inline constexpr char kNotAnIntegerAfter[] =
    NUMCHART_TRANSLATABLE("numchart", "' is not a valid integer value.");

}  // namespace numchart
