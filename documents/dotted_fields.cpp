/*
 * Cuts a text at its dots, then refuses it whole if the number of parts, a length or a character
 * is wrong.
 */
#include "documents/dotted_fields.h"

namespace numchart {

std::optional<std::vector<std::string>> SplitDottedFields(
    std::string_view text, const std::vector<std::size_t>& maxLengths) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // With no dot left, npos as the count takes the rest; "3." thus gives "3" and an empty part.
    parts.emplace_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != maxLengths.size()) return std::nullopt;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].size() > maxLengths[i]) return std::nullopt;
    for (const char c : parts[i]) {
      if (c < '0' || c > '9') return std::nullopt;
    }
  }
  return parts;
}

}  // namespace numchart
