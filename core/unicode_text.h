#pragma once

#include <cstddef>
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

}  // namespace numchart
