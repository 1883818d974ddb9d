#pragma once

// Reading the page's HTML in tests as far as they need it, without
// std::regex (which GCC's sanitizer builds warn about).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numchart::testing {

// Every piece of `text` between an `open` and the next `close` after it.
inline std::vector<std::string> Between(std::string_view text, std::string_view open,
                                        std::string_view close) {
  std::vector<std::string> pieces;
  for (std::size_t at = text.find(open); at != std::string_view::npos;
       at = text.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    const std::size_t end = text.find(close, start);
    if (end == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, end - start));
  }
  return pieces;
}

// Every start tag, "<name attributes...>", of an element (not "</...>" or
// "<!...>").
inline std::vector<std::string> StartTags(std::string_view html) {
  std::vector<std::string> tags;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    const char next = at + 1 < html.size() ? html[at + 1] : '\0';
    if (!((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z'))) continue;
    const std::size_t end = html.find('>', at);
    if (end == std::string_view::npos) break;
    tags.emplace_back(html.substr(at, end - at + 1));
  }
  return tags;
}

// A start tag's attributes with their values in double quotes, as the page
// writes them: name and value, the value as written (escaped).
inline std::vector<std::pair<std::string, std::string>> Attributes(std::string_view tag) {
  std::vector<std::pair<std::string, std::string>> attributes;
  std::size_t at = tag.find(' ');
  while (at != std::string_view::npos && at < tag.size()) {
    const std::size_t nameStart = at + 1;
    std::size_t nameEnd = nameStart;
    while (nameEnd < tag.size() && tag[nameEnd] != '=' && tag[nameEnd] != ' ' &&
           tag[nameEnd] != '>') {
      ++nameEnd;
    }
    std::string name(tag.substr(nameStart, nameEnd - nameStart));
    std::string value;
    at = nameEnd;
    if (at < tag.size() && tag[at] == '=' && at + 1 < tag.size() && tag[at + 1] == '"') {
      const std::size_t close = tag.find('"', at + 2);
      if (close == std::string_view::npos) break;
      value = std::string(tag.substr(at + 2, close - at - 2));
      at = close + 1;
    }
    if (!name.empty()) attributes.emplace_back(std::move(name), std::move(value));
    if (at >= tag.size() || tag[at] != ' ') at = tag.find(' ', at);
  }
  return attributes;
}

}  // namespace numchart::testing
