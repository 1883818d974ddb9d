/*
 * Splits an Accept-Language field at its commas and keeps the best usable element in one pass,
 * with no sorting. Each element goes through ReadElement, which checks the range's syntax, reads
 * its weight and maps its primary subtag to a Language. An element that fails any of these steps
 * yields nothing and is passed over, so a malformed part never spoils the rest of the field.
 */
#include "serve/accept_language.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace numchart::serve {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*", or 1 to 8 letters, then any "-" subtags of 1 to 8 letters or digits.
bool IsRange(std::string_view range) {
  if (range == "*") return true;
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    // With no "-" left, find gives npos and min turns it into the size, which marks the last
    // subtag. A trailing "-" as in "en-" leaves an empty subtag, refused below.
    const std::size_t end = std::min(range.find('-', start), range.size());
    const std::string_view tag = range.substr(start, end - start);
    if (tag.empty() || tag.size() > 8) return false;
    for (const char c : tag) {
      if (!IsAlpha(c) && (first || !IsDigit(c))) return false;
    }
    if (end == range.size()) return true;
    start = end + 1;
  }
}

// A weight, "q=" and a qvalue, in thousandths: "0", "0.5", "1.000"; nothing
// when it does not read as one.
std::optional<int> Weight(std::string_view parameter) {
  if (parameter.size() < 3 || Lower(parameter[0]) != 'q' || parameter[1] != '=') {
    return std::nullopt;
  }
  // Not empty, since at least three characters were required above; value[0] can be read.
  const std::string_view value = parameter.substr(2);
  if (value[0] != '0' && value[0] != '1') return std::nullopt;
  int thousandths = (value[0] - '0') * 1000;
  if (value.size() > 1) {
    // At most three decimals, "1.000" being five characters; a bare "0." passes as 0.
    if (value[1] != '.' || value.size() > 5) return std::nullopt;
    int scale = 100;
    for (const char c : value.substr(2)) {
      if (!IsDigit(c)) return std::nullopt;
      // "0.85" adds 8 * 100 and 5 * 10: 850.
      thousandths += (c - '0') * scale;
      scale /= 10;
    }
  }
  // A leading 1 admits only zeros after it: "1.5" comes to 1500 and is refused.
  if (thousandths > 1000) return std::nullopt;
  return thousandths;
}

struct Choice {
  Language language;
  int weight;
};

// One element of the list: a range with no weight (1) or one weight.
std::optional<Choice> ReadElement(std::string_view element) {
  const std::size_t semicolon = element.find(';');
  const std::string_view range = Trimmed(element.substr(0, semicolon));
  if (!IsRange(range)) return std::nullopt;
  int weight = 1000;
  if (semicolon != std::string_view::npos) {
    // Everything after the first semicolon must be the weight, so "en;q=0.5;x" is dropped whole.
    const std::optional<int> read = Weight(Trimmed(element.substr(semicolon + 1)));
    if (!read) return std::nullopt;
    weight = *read;
  }
  if (range == "*") return Choice{Language::kSlovak, weight};
  std::string primary(range.substr(0, range.find('-')));
  std::transform(primary.begin(), primary.end(), primary.begin(), Lower);
  const std::optional<Language> language = ParseLanguageCode(primary);
  if (!language) return std::nullopt;
  return Choice{*language, weight};
}

}  // namespace

Language PreferredLanguage(std::string_view acceptLanguage) {
  // The heaviest range we speak; of equal weights, the one given first.
  std::optional<Choice> best;
  std::size_t start = 0;
  // "<=" lets an empty field, or the end after a last comma, be read as one empty element, which
  // IsRange refuses; the last element sets start past the size and ends the loop.
  while (start <= acceptLanguage.size()) {
    const std::size_t end = std::min(acceptLanguage.find(',', start), acceptLanguage.size());
    const std::optional<Choice> choice = ReadElement(acceptLanguage.substr(start, end - start));
    // In "en;q=0.5, sk;q=0.8, en;q=0.8", sk replaces en at 800 and the last en, not heavier,
    // changes nothing.
    if (choice && choice->weight > 0 && (!best || choice->weight > best->weight)) best = choice;
    start = end + 1;
  }
  return best ? best->language : Language::kSlovak;
}

}  // namespace numchart::serve
