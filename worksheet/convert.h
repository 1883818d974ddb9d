#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numchart {

// Converts a field text to a whole number: ASCII digits only, within the
// 32-bit range. The number fields can hold nothing else, and the worksheet
// carries their digits without a sign, so a sign, blanks and other digit
// scripts are refused rather than read as some other number.
[[nodiscard]] std::optional<std::int32_t> StrToInt(std::string_view text);

// The conversion error's message for `text`, the text between apostrophes.
[[nodiscard]] std::string NotAnIntegerMessage(std::string_view text);

// Letters a to z become A to Z; every other byte (accented letters in UTF-8
// included) is left as it is.
[[nodiscard]] std::string UpperCaseAscii(std::string_view text);

// The longest prefix of at most maxBytes bytes that ends on a UTF-8 character
// boundary.
[[nodiscard]] std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace numchart
