#pragma once

#include <QString>

namespace numchart {

// The context of every text the program translates: one for all of them, so
// that a constant marked with NUMCHART_TRANSLATABLE carries only its text.
inline constexpr char kTextContext[] = "numchart";

// A marked text (core/translatable.h) in the language in use: its translation
// in the catalogue installed (translations/catalogues.h), or the text itself
// when the catalogue has none, or there is none (Slovak), or before the
// application exists. The one way a text becomes what the user reads; safe
// on any thread.
[[nodiscard]] QString Translated(const char* text);

}  // namespace numchart
