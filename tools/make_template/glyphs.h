#pragma once

#include <array>
#include <string_view>

// The label face of the template: bold, fixed pitch of 8 pixels. Each glyph
// has 8 rows: rows 0 to 6 hold capitals, digits and ascenders (row 6 is the
// baseline), the x-height of lower-case letters is rows 2 to 6 and row 7 is
// the descender. A row is drawn left to right, '#' inked.
namespace numchart::make_template {

inline constexpr int kPitch = 8;
inline constexpr int kGlyphRows = 8;

struct Glyph {
  char ch;
  std::array<std::string_view, kGlyphRows> rows;
};

// The glyph of a character the labels use; ends the program for any other.
[[nodiscard]] const Glyph& FindGlyph(char ch);

// The leftmost and rightmost inked columns of a glyph (-1 when it has none).
[[nodiscard]] int LeftInk(const Glyph& glyph);
[[nodiscard]] int RightInk(const Glyph& glyph);

}  // namespace numchart::make_template
