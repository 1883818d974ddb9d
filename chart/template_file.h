#pragma once

#include <array>
#include <string_view>

#include "core/language.h"

// The chart templates' files, one a language: tools/make_template writes them
// into chart/assets/ under these names and the chart resource serves them
// under :/numchart/. No Qt here: the template generator uses the standard
// library only.
namespace numchart {

// Every language that has a chart template, Slovak first.
inline constexpr std::array kChartLanguages = {Language::kSlovak, Language::kEnglish};

// The file name of a language's template. Slovak's is the template's name from
// before there were others.
[[nodiscard]] constexpr std::string_view TemplateFileName(Language language) {
  switch (language) {
    case Language::kSlovak:
      return "template.bmp";
    case Language::kEnglish:
      return "template_en.bmp";
  }
  return "template.bmp";
}

}  // namespace numchart
