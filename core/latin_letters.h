#pragma once

#include <string_view>

namespace numchart {

// A Latin letter of Central and Western Europe (U+00C0 to U+017F) without its
// diacritics, in capitals: "C" for Č, "L" for Ł, "SS" for ß, "AE" for Æ.
// Unicode's decomposition leaves Ł, Đ, Ø, Æ, Œ, Þ and ß as they are, so names
// are folded through this table first. Empty for any other character, and
// for the two signs in that range (× and ÷).
[[nodiscard]] std::string_view LatinLetterWithoutDiacritics(char32_t cp);

}  // namespace numchart
