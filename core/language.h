#pragma once

#include <optional>
#include <string_view>

namespace numchart {

// The languages the program speaks: Slovak, its own, and English. The chart's
// template, the window's texts and numchart-render's messages follow it; the
// painted values never do.
enum class Language { kSlovak, kEnglish };

// "sk" or "en", as --lang and the settings write it.
[[nodiscard]] constexpr std::string_view LanguageCode(Language language) {
  return language == Language::kEnglish ? "en" : "sk";
}

// Each language's name in itself, as a choice of language shows it: the same
// words whichever language is in use, so that everyone finds their own.
inline constexpr char kSlovakName[] = "Slovencina";
inline constexpr char kEnglishName[] = "English";

[[nodiscard]] constexpr std::string_view LanguageName(Language language) {
  return language == Language::kEnglish ? kEnglishName : kSlovakName;
}

// The language of a code as --lang takes it ("sk", "en"); nothing for any
// other text.
[[nodiscard]] constexpr std::optional<Language> ParseLanguageCode(std::string_view code) {
  if (code == "sk") return Language::kSlovak;
  if (code == "en") return Language::kEnglish;
  return std::nullopt;
}

}  // namespace numchart
