/*
 * Decodes the text of a URL's query or path and refuses what is malformed. ReadQueryParameters
 * splits a query into pairs, decodes both sides, and stores the values of wanted names through the
 * caller's pointers; ParseQuery is that reader applied to the chart's parameters. Escapes are
 * decoded before the NUL and UTF-8 checks, so the checks see the bytes that would be used.
 */
#include "serve/query.h"

#include <array>
#include <cstdint>
#include <utility>

namespace numchart::serve {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes decoded, and "+" as a space where a form sent it.
std::optional<std::string> Unescape(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Counts the "%" itself: "%4" at the end leaves two characters and is refused, which also
      // keeps the two reads below within the text.
      if (text.size() - i < 3) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%2B" gives 2 * 16 + 11 = 43, a "+". Decoded bytes are not looked at again, so an escaped
      // plus stays a plus and "%2541" becomes "%41".
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      decoded.push_back(' ');
    } else {
      decoded.push_back(c);
    }
  }
  return decoded;
}

bool HasNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

}  // namespace

bool IsStrictUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // The range of the second byte, narrower than 80..BF right after the
    // leads that would begin an overlong form, a surrogate or a code point
    // past U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 could only begin overlong forms, so they fall to the refusal below, as do a stray
    // continuation byte (80..BF) and F5 upwards.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // Since i is below the size the subtraction cannot wrap; a sequence cut short by the end of
    // the text is refused before its bytes are read.
    if (text.size() - i < length) return false;
    const auto second = static_cast<std::uint8_t>(text[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if (next < 0x80 || next > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

std::optional<std::string> DecodePath(std::string_view path) {
  std::optional<std::string> decoded = Unescape(path, false);
  if (!decoded || HasNul(*decoded) || !IsStrictUtf8(*decoded)) return std::nullopt;
  return decoded;
}

std::string QueryProblem::Told() const {
  std::string told = text;
  // Only the first "%1" is replaced; a text without one is told unchanged.
  const std::size_t at = told.find("%1");
  if (at != std::string::npos) told.replace(at, 2, parameter);
  return told;
}

bool QueryProblem::operator==(const QueryProblem& other) const {
  // Compares the characters of the texts, not their addresses.
  return std::string_view(text) == other.text && parameter == other.parameter;
}

Result<Done, QueryProblem> ReadQueryParameters(std::string_view query,
                                               std::span<const QueryParameter> wanted) {
  using Failure = Result<Done, QueryProblem>;
  std::size_t start = 0;
  // After the last pair `start` is one past the size, which ends the loop. When it equals the size
  // (an empty query or a trailing "&") substr still allows it and gives an empty pair, passed over
  // below.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    // Without "=" the count is npos and the whole pair is the name. Names are decoded too, so
    // "%6Eame" matches "name".
    const std::optional<std::string> name = Unescape(pair.substr(0, equals), true);
    std::optional<std::string> value =
        equals == std::string_view::npos ? std::string() : Unescape(pair.substr(equals + 1), true);
    // Checked before the name is looked up, so a broken escape in a parameter nobody wants refuses
    // the query as well.
    if (!name || !value) {
      return Failure::Fail({.text = kBrokenEscapeProblem, .parameter = {}});
    }
    for (const auto& [known, field] : wanted) {
      if (*name != known) continue;
      if (HasNul(*value)) {
        return Failure::Fail({.text = kNulProblem, .parameter = std::string(known)});
      }
      if (!IsStrictUtf8(*value)) {
        return Failure::Fail({.text = kNotUtf8Problem, .parameter = std::string(known)});
      }
      // Tests presence, not content: "name=&name=x" is refused. The caller must therefore pass
      // empty optionals. After a refusal, those read earlier may already be filled.
      if (field->has_value()) {
        return Failure::Fail({.text = kGivenTwiceProblem, .parameter = std::string(known)});
      }
      *field = std::move(*value);
      // The value has been moved away by now, so the search must stop here.
      break;
    }
  }
  return Done{};
}

Result<ChartQuery, QueryProblem> ParseQuery(std::string_view query) {
  ChartQuery parsed;
  // The pointers lead into `parsed`, which has to stay in place until the reading is done.
  const std::array<QueryParameter, 7> ours = {{
      {"birth", &parsed.birth},
      {"period", &parsed.period},
      {"name", &parsed.name},
      {"time", &parsed.time},
      {"page", &parsed.page},
      {"lang", &parsed.lang},
      {"scale", &parsed.scale},
  }};
  Result<Done, QueryProblem> read = ReadQueryParameters(query, ours);
  if (!read) return Result<ChartQuery, QueryProblem>::Fail(std::move(read).Error());
  return parsed;
}

}  // namespace numchart::serve
