#pragma once

namespace numchart {

// The texts the calculation shows the user, each written here only.

// The caption of the boxes of a failed check.
inline constexpr char kCheckCaption[] = "Chyba";

inline constexpr char kEmptyNameMessage[] = "Vyplnte Meno a priezvisko";
inline constexpr char kBadMonthMessage[] = "Chybne zadany mesiac!";
inline constexpr char kBadDayMessage[] = "Chybne zadany den!";
inline constexpr char kBadPeriodMonthMessage[] = "Chybne zadany mesiac obdobia!";
// The chart picture, its painter or its font could not be made.
inline constexpr char kOutOfMemoryMessage[] = "Nedostatok pamate na obrazok";

// The conversion error of a field text that is no whole number: the text
// stands between the apostrophes (NotAnIntegerMessage).
inline constexpr char kNotAnIntegerBefore[] = "'";
inline constexpr char kNotAnIntegerAfter[] = "' is not a valid integer value.";

}  // namespace numchart
