#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numchart {

// Splits a dotted text (a birth date "15.8.1985", a period "3.2024") into
// field texts as a user types them: exactly one text per field, each digits
// only and no longer than the field holds; a text may be empty (a field left
// empty).
[[nodiscard]] std::optional<std::vector<std::string>> SplitDottedFields(
    std::string_view text, const std::vector<std::size_t>& maxLengths);

}  // namespace numchart
