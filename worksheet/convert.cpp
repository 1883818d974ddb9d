/*
 * Turns field texts into numbers, messages, capitals and shortened prefixes, byte by byte and
 * without a locale.
 */
#include "worksheet/convert.h"

#include "worksheet/messages.h"

namespace numchart {

std::optional<std::int32_t> StrToInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after every digit, so the 64-bit value cannot overflow however long the text:
    // 2147483647 passes, 2147483648 does not.
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::string NotAnIntegerMessage(std::string_view text) {
  std::string message = kNotAnIntegerBefore;
  message.append(text);
  message.append(kNotAnIntegerAfter);
  return message;
}

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out. With a limit of 2, the bytes 61 C3 A9 step back from A9
  // to C3 and keep only 61.
  std::size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) so no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace numchart
