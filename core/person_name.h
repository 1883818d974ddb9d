#pragma once

#include <string>
#include <string_view>

namespace numchart {

// A name as the register records and matches it and the batch reads it: each
// line break (LF, VT, FF, CR, CR LF, U+0085, U+2028, U+2029) and tab a space, every
// other control character (U+0000 to U+001F, U+007F to U+009F: a terminal's
// escape sequences among them) dropped, and no blanks (IsBlank) at either
// end. A cell copied from a spreadsheet ("JAN NOVAK\n") is then the person
// typed by hand. Bytes that are no UTF-8 stay as they are; the spaces inside
// the name stay as typed.
[[nodiscard]] std::string PersonName(std::string_view utf8);

}  // namespace numchart
