// Feeds arbitrary bytes to numchart-serve's reading of a URL's query and
// path. Whatever the bytes, the reader must end without a fault; a query it
// takes must give the same fields when written out again with every byte
// escaped, and again with a parameter of another name put before it; a
// value it takes must be UTF-8 as a decoder written here from RFC 3629
// reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "serve/query.h"

namespace {

using numchart::serve::ChartQuery;

// RFC 3629 the long way: each sequence decoded to its code point, which
// must need that many bytes and be no surrogate and no more than U+10FFFF.
bool ReferenceUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    escaped += '%';
    escaped += kHex[byte >> 4];
    escaped += kHex[byte & 15];
  }
  return escaped;
}

std::string Written(const ChartQuery& query) {
  std::string text;
  const std::pair<const char*, const std::optional<std::string>*> fields[] = {
      {"birth", &query.birth}, {"period", &query.period}, {"name", &query.name},
      {"time", &query.time},   {"page", &query.page},     {"lang", &query.lang},
      {"scale", &query.scale}};
  for (const auto& [name, value] : fields) {
    if (!*value) continue;
    if (!text.empty()) text += '&';
    text += name;
    text += '=';
    text += Escaped(**value);
  }
  return text;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  Check(numchart::serve::IsStrictUtf8(input) == ReferenceUtf8(input));

  const auto parsed = numchart::serve::ParseQuery(input);
  if (parsed) {
    const ChartQuery& query = parsed.Value();
    for (const auto* value : {&query.birth, &query.period, &query.name, &query.time, &query.page,
                              &query.lang, &query.scale}) {
      if (!*value) continue;
      Check(ReferenceUtf8(**value));
      Check((*value)->find('\0') == std::string::npos);
    }
    const auto again = numchart::serve::ParseQuery(Written(query));
    Check(again.Ok() && again.Value() == query);
    const auto tracked = numchart::serve::ParseQuery("utm_source=x&" + std::string(input));
    Check(tracked.Ok() && tracked.Value() == query);
  } else {
    Check(!parsed.Error().Told().empty());
  }

  if (const auto path = numchart::serve::DecodePath(input)) {
    Check(ReferenceUtf8(*path));
    Check(numchart::serve::DecodePath(Escaped(*path)) == path);
  }
  return 0;
}
