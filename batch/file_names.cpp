#include "batch/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "batch/cell_text.h"
#include "core/latin_letters.h"

namespace numchart {

namespace {

// What a character becomes in a file name.
std::string_view Replacement(char32_t cp) {
  static constexpr std::string_view kForbidden = "<>:\"/\\|?*";
  if (cp >= 0x20 && cp < 0x7F) {
    if (kForbidden.find(static_cast<char>(cp)) != std::string_view::npos) return "_";
    return {};  // kept, as a capital when a letter
  }
  const std::string_view letter = LatinLetterWithoutDiacritics(cp);
  return letter.empty() ? "_" : letter;
}

// The length of the Windows device name (CON, NUL, COM1, CONIN$, ...) that
// the stem starts with, or 0. Windows refuses these with any extension and
// with blanks before it too: "NUL.TXT" and "CON .X" are the device.
std::size_t DeviceNameLength(std::string_view stem) {
  std::string_view word = stem.substr(0, stem.find('.'));
  while (word.ends_with(' ')) word.remove_suffix(1);
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (word == device) return word.size();
  }
  const bool numbered = word.size() == 4 && (word.starts_with("COM") || word.starts_with("LPT")) &&
                        word[3] >= '0' && word[3] <= '9';
  return numbered ? word.size() : 0;
}

void TrimBlanksAndDots(std::string& stem) {
  const auto trimmed = [](char c) { return c == ' ' || c == '.'; };
  while (!stem.empty() && trimmed(stem.back())) stem.pop_back();
  std::size_t start = 0;
  while (start < stem.size() && trimmed(stem[start])) ++start;
  stem.erase(0, start);
}

}  // namespace

std::string SafeFileStem(std::string_view utf8Name) {
  std::string stem;
  bool blank = false;
  for (std::size_t pos = 0; pos < utf8Name.size();) {
    const auto [cp, length] = DecodeUtf8(utf8Name, pos);
    pos += length;
    if (IsBlank(cp)) {
      blank = true;
      continue;
    }
    if (blank && !stem.empty()) stem += ' ';
    blank = false;
    const std::string_view replacement = Replacement(cp);
    if (replacement.empty()) {
      const char c = static_cast<char>(cp);
      stem += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    } else {
      stem += replacement;
    }
  }
  TrimBlanksAndDots(stem);
  // The "_" goes in before the cut, which would otherwise leave a long name
  // after a device name one byte too long.
  if (const std::size_t device = DeviceNameLength(stem)) stem.insert(device, 1, '_');
  if (stem.size() > kMaxFileStemBytes) {
    stem.resize(kMaxFileStemBytes);  // every byte is ASCII by now
    TrimBlanksAndDots(stem);
  }
  return stem;
}

std::string FileStems::Take(std::string_view utf8Name, std::size_t row) {
  std::string stem = SafeFileStem(utf8Name);
  // A name in another script leaves only "_" and blanks.
  if (std::none_of(stem.begin(), stem.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
    stem = "RIADOK " + std::to_string(row);
  }
  // Each stem counts on from its last number: counting up from (2) for every
  // namesake took 14 s for 20,000 people of one name.
  std::uint64_t& n = nextNumber_[stem];
  std::string candidate = stem;
  if (n == 0)
    n = 2;
  else
    candidate = stem + " (" + std::to_string(n++) + ")";
  while (taken_.contains(candidate)) candidate = stem + " (" + std::to_string(n++) + ")";
  taken_.insert(candidate);
  return candidate;
}

}  // namespace numchart
