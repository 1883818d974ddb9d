#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/unicode_text.h"

namespace numchart {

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
