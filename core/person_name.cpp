#include "core/person_name.h"

#include "core/unicode_text.h"

namespace numchart {

namespace {

bool IsControl(char32_t cp) {
  return cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string PersonName(std::string_view utf8) {
  std::string name;
  name.reserve(utf8.size());
  // Where the name ends without its trailing blanks.
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto [cp, length] = DecodeUtf8(utf8, pos);
    const std::string_view character = utf8.substr(pos, length);
    pos += length;
    const bool blank = IsBlank(cp);
    // A tab, a line or page break: a space. U+0020 and the other spaces stay.
    const bool breaks = blank && (IsControl(cp) || cp == 0x2028 || cp == 0x2029);
    if (!blank && IsControl(cp)) continue;
    if (blank && name.empty()) continue;
    // A Windows line break is one break.
    if (cp == U'\r' && pos < utf8.size() && utf8[pos] == '\n') continue;
    if (breaks) {
      name += ' ';
    } else {
      name += character;
    }
    if (!blank) end = name.size();
  }
  name.resize(end);
  return name;
}

}  // namespace numchart
