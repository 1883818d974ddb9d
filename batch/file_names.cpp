/*
 * Turns a person's name in UTF-8 into an ASCII file stem, then makes it unique within a run.
 * SafeFileStem decodes one character at a time, folds or replaces it, and only then trims,
 * shortens and checks for device names, since those steps work on the finished capitals. Take
 * builds on that result and remembers in taken_ each stem it has given, so uniqueness holds per
 * FileStems object.
 */
#include "batch/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "batch/latin_letters.h"

namespace numchart {

namespace {

// Lies above U+10FFFF, so no decoded character can equal it; Replacement turns it into "_".
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point at text[pos] and its length in bytes; kInvalid for a byte
// that starts no well-formed UTF-8 character (taken alone).
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {kInvalid, 1};
  }
  if (pos + length > text.size()) return {kInvalid, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return {kInvalid, 1};
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past Unicode's end. The bytes C0 AF would give
  // 0x2F, a "/", but that is below the least 0x80 for two bytes, so each byte becomes "_" instead.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid, 1};
  return {cp, length};
}

bool IsBlank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0;
}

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

bool IsDeviceName(std::string_view stem) {
  // Windows refuses these with any extension too: "NUL.TXT" is the device.
  const std::string_view word = stem.substr(0, stem.find('.'));
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (word == device) return true;
  }
  return word.size() == 4 && (word.starts_with("COM") || word.starts_with("LPT")) &&
         word[3] >= '0' && word[3] <= '9';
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
    // A blank is written only once a further character follows, so a run of them gives one space
    // and those at either end give none.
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
  if (stem.size() > kMaxFileStemBytes) {
    stem.resize(kMaxFileStemBytes);  // every byte is ASCII by now
    // The cut can fall just after a space or a dot, which would then end the stem.
    TrimBlanksAndDots(stem);
  }
  // Comes after trimming, which can lay a device name bare: ".con" has become "CON". Without a
  // dot, find gives npos and min picks the end; "NUL.TXT" becomes "NUL_.TXT".
  if (IsDeviceName(stem)) stem.insert(std::min(stem.find('.'), stem.size()), 1, '_');
  return stem;
}

std::string FileStems::Take(std::string_view utf8Name, std::size_t row) {
  std::string stem = SafeFileStem(utf8Name);
  // A name in another script leaves only "_" and blanks.
  if (std::none_of(stem.begin(), stem.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
    stem = "RIADOK " + std::to_string(row);
  }
  std::string candidate = stem;
  // Compares folded stems, so "Ján Novák" and "JAN NOVAK" collide. Numbers already in use are
  // passed over, including one that came from a name itself ending in "(2)".
  for (std::uint64_t n = 2; taken_.contains(candidate); ++n) {
    candidate = stem + " (" + std::to_string(n) + ")";
  }
  taken_.insert(candidate);
  return candidate;
}

}  // namespace numchart
