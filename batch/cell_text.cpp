/*
 * Removes or folds the blanks of a UTF-8 cell, and takes off the quote that guards a formula. The
 * three blank functions share one walk, which decodes each character and hands on its original
 * bytes.
 */
#include "batch/cell_text.h"

#include <algorithm>

namespace numchart {

namespace {

// Calls take(bytes, blank) for each character of the text in turn.
template <typename Take>
void EachCharacter(std::string_view utf8, Take take) {
  // Each length must be at least 1, or the walk would not end.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto [cp, length] = DecodeUtf8(utf8, pos);
    take(utf8.substr(pos, length), IsBlank(cp));
    pos += length;
  }
}

}  // namespace

std::string TrimmedBlanks(std::string_view utf8) {
  // These starting values leave first >= end when no character is kept, which gives an empty text;
  // " ab " gives 1 and 3.
  std::size_t first = utf8.size();
  std::size_t end = 0;
  std::size_t pos = 0;
  EachCharacter(utf8, [&](std::string_view character, bool blank) {
    if (!blank) {
      first = std::min(first, pos);
      end = pos + character.size();
    }
    pos += character.size();
  });
  return first < end ? std::string(utf8.substr(first, end - first)) : std::string();
}

std::string FoldedBlanks(std::string_view utf8) {
  std::string folded;
  bool blank = false;
  EachCharacter(utf8, [&](std::string_view character, bool isBlank) {
    if (isBlank) {
      blank = true;
      return;
    }
    // A space waits for the next kept character, so a trailing run adds nothing.
    if (blank && !folded.empty()) folded += ' ';
    blank = false;
    folded += character;
  });
  return folded;
}

std::string WithoutBlanks(std::string_view utf8) {
  std::string kept;
  EachCharacter(utf8, [&](std::string_view character, bool blank) {
    if (!blank) kept += character;
  });
  return kept;
}

std::string_view WithoutFormulaGuard(std::string_view cell) {
  static constexpr std::string_view kGuarded = "=+-@\t\r";
  // One quote goes at most: "'=1" becomes "=1", while "'abc" and a lone "'" stay.
  if (cell.size() >= 2 && cell[0] == '\'' && kGuarded.find(cell[1]) != std::string_view::npos) {
    cell.remove_prefix(1);
  }
  return cell;
}

}  // namespace numchart
