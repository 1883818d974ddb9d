#pragma once

namespace numchart {

// The characters that turn the direction of the text around them: the
// Arabic letter mark, the left-to-right and right-to-left marks, the
// embeddings and overrides (U+202A to U+202E) and the isolates (U+2066 to
// U+2069). Shown as themselves they let a name pass for another ("KAVON NAJ"
// after U+202E reads "JAN NOVAK"), so the window and the web page show them
// as "<U+202E>".
[[nodiscard]] constexpr bool TurnsTextDirection(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace numchart
