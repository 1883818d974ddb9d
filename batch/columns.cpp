#include "batch/columns.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "batch/cell_text.h"

namespace numchart {

namespace {

constexpr std::string_view kNameHeaders[] = {"meno", "meno a priezvisko", "name"};
constexpr std::string_view kBirthHeaders[] = {"datum narodenia", "d\xC3\xA1tum narodenia",
                                              "narodenie", "birth", "birth date"};

constexpr std::string_view kSmallAWithAcute = "\xC3\xA1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The cell as the names are compared: blanks folded, ASCII letters in lower
// case, and the few other characters that Unicode's canonical composition and
// simple case folding turn into a letter of the names turned into it. Nothing
// for a cell with any other character outside ASCII: no name matches it then.
// Every code point alone and every letter followed by each combining mark
// were tried against Qt's QString::normalized and toCaseFolded: only these
// come out as letters of the names, so the list needs no Unicode tables.
std::optional<std::string> HeaderKey(std::string_view cell) {
  const std::string folded = FoldedBlanks(cell);
  std::string key;
  // A byte order mark before the cell's text is no part of it: a list saved
  // with two, or one pasted in front of a later column, still has its columns.
  std::size_t pos = folded.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < folded.size()) {
    const auto [cp, length] = DecodeUtf8(folded, pos);
    pos += length;
    if (cp < 0x80) {
      const char c = static_cast<char>(cp);
      key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (cp == 0xC1 || cp == 0xE1) {  // Á, á
      key += kSmallAWithAcute;
    } else if ((cp == 0x0301 || cp == 0x0341) && !key.empty() && key.back() == 'a') {
      // A combining acute accent (or its tone mark twin) composes with the a
      // before it: "a\u0301" is á.
      key.back() = kSmallAWithAcute[0];
      key += kSmallAWithAcute[1];
    } else if (cp == 0x017F) {  // the long s, ſ
      key += 's';
    } else if (cp == 0x212A) {  // the Kelvin sign, K
      key += 'k';
    } else {
      return std::nullopt;
    }
  }
  return key;
}

}  // namespace

std::optional<Columns> FindColumns(const std::vector<std::string>& header) {
  std::optional<std::size_t> name;
  std::optional<std::size_t> birth;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::optional<std::string> key = HeaderKey(header[i]);
    if (!key) continue;
    const auto is = [&](const auto& names) {
      return std::find(std::begin(names), std::end(names), *key) != std::end(names);
    };
    if (!name && is(kNameHeaders)) name = i;
    if (!birth && is(kBirthHeaders)) birth = i;
  }
  if (!name || !birth) return std::nullopt;
  return Columns{*name, *birth};
}

}  // namespace numchart
