/*
 * Chooses the language of an answer: an explicit `lang` first, then the Accept-Language header,
 * then Slovak. The header is cut at its commas, and items with an unknown language or an
 * unreadable weight are dropped. The rest are ordered by weight and the first one wins.
 */
#include "serve/request_language.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace numchart::serve {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A q-value as RFC 9110 writes it: "0" to "1" with up to three decimals, in
// thousandths; nothing for anything else.
std::optional<int> QValue(std::string_view text) {
  // Five characters are the longest form, as "0.125".
  if (text.empty() || text.size() > 5 || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  int value = (text[0] - '0') * 1000;
  if (text.size() == 1) return value;
  if (text[1] != '.') return std::nullopt;
  int scale = 100;
  // "0.85" adds 8 * 100 and 5 * 10 to 0, giving 850. A bare "0." or "1." passes with no decimals.
  for (std::size_t i = 2; i < text.size(); ++i, scale /= 10) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value += (text[i] - '0') * scale;
  }
  // Refuses values above one, such as "1.5", which adds up to 1500.
  return value <= 1000 ? std::optional<int>(value) : std::nullopt;
}

struct Wanted {
  Language language;
  int q;
};

}  // namespace

Language RequestLanguage(const std::optional<std::string>& lang, std::string_view acceptLanguage) {
  if (lang) {
    // A code that is not recognised is no error; the header decides instead.
    if (const std::optional<Language> chosen = ParseLanguageCode(*lang)) return *chosen;
  }
  std::vector<Wanted> wanted;
  while (!acceptLanguage.empty()) {
    const std::size_t comma = acceptLanguage.find(',');
    const std::string_view item = acceptLanguage.substr(0, comma);
    acceptLanguage =
        comma == std::string_view::npos ? std::string_view() : acceptLanguage.substr(comma + 1);
    const std::size_t semicolon = item.find(';');
    const std::string_view range = Trim(item.substr(0, semicolon));
    // "en-GB" and "EN" are English; "*" and the languages we lack say nothing.
    std::string primary(range.substr(0, range.find('-')));
    std::transform(primary.begin(), primary.end(), primary.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::optional<Language> language = ParseLanguageCode(primary);
    if (!language) continue;
    // An item without a weight counts as 1, the highest.
    int q = 1000;
    if (semicolon != std::string_view::npos) {
      const std::string_view parameter = Trim(item.substr(semicolon + 1));
      // Only a lone weight is understood: an item whose first parameter is something else is
      // dropped whole, not taken at full weight.
      if (!parameter.starts_with("q=") && !parameter.starts_with("Q=")) continue;
      const std::optional<int> value = QValue(Trim(parameter.substr(2)));
      if (!value) continue;
      q = *value;
    }
    // A weight of 0 means the language is not wanted, so "en;q=0" alone ends in Slovak.
    if (q > 0) wanted.push_back({*language, q});
  }
  // Stable, so equal weights keep the header's order: "en, sk" gives English, while "en;q=0.8, sk"
  // gives Slovak, 1000 against 800.
  std::stable_sort(wanted.begin(), wanted.end(),
                   [](const Wanted& a, const Wanted& b) { return a.q > b.q; });
  return wanted.empty() ? Language::kSlovak : wanted.front().language;
}

}  // namespace numchart::serve
