#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace numchart {

// The code point at text[pos] and its length in bytes; kInvalidCodePoint for
// a byte that starts no well-formed UTF-8 character (taken alone).
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;
[[nodiscard]] std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t pos);

// A blank as Unicode counts one (White_Space): the space, the tab and the
// other ASCII line and page breaks, the no-break space, the ideographic
// space and the other spaces of general category Zs, U+0085, U+2028, U+2029.
// A spreadsheet or a pasted name brings any of them.
[[nodiscard]] bool IsBlank(char32_t cp);

// The text without blanks at either end.
[[nodiscard]] std::string TrimmedBlanks(std::string_view utf8);
// The text without blanks at either end and each run of blanks inside it one space.
[[nodiscard]] std::string FoldedBlanks(std::string_view utf8);
// The text without any blank ("15. 8. 1985" is "15.8.1985").
[[nodiscard]] std::string WithoutBlanks(std::string_view utf8);

// A cell as its text was before the register's CSV export guarded it: the
// export writes a ' before a leading = + - @ TAB or CR, so that a spreadsheet
// takes the cell as text and not as a formula. Any other cell is as it is.
[[nodiscard]] std::string_view WithoutFormulaGuard(std::string_view cell);

}  // namespace numchart
