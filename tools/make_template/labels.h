#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/language.h"

// The template's labels: their places, shared by every language, and one
// table of texts per language.
namespace numchart::make_template {

// The labels of the template, in the order of every language's table: the
// header's two, the eight value rows', and the day table's, the two-line
// headings as their first and second lines.
enum class LabelPlace : int {
  kBirthDate,
  kPeriod,
  kLifePath,
  kLifeCycle,
  kNineYearCycle,
  kYearVibration,
  kAnniversaryCycle,
  kYearHouse,
  kMonthHouse,
  kMonthCycle,
  kDay,          // beside the day numbers
  kDailyCycle1,  // the daily cycle's heading, first line
  kDailyCycle2,  // ... and second line
  kDayAspect1,   // the day aspect's heading, first line
  kDayAspect2,   // ... and second line
};
inline constexpr std::size_t kLabelPlaceCount = 15;

// Where a label sits and what it must keep clear of.
struct LabelSpot {
  LabelPlace place;
  std::uint8_t colour;
  int left_x;   // the label's leftmost glyph pixel
  int cap_top;  // the top row of its capitals
  // Where the values of the label's row begin (the x of the header's value,
  // of the value rows' values, of day 1's column): every label of every
  // language ends left of it.
  int values_x;
};

// The spots of every place, in LabelPlace order.
[[nodiscard]] std::span<const LabelSpot, kLabelPlaceCount> LabelSpots();

// One language's label texts, in LabelPlace order: letters, digits, spaces,
// ':' and '-' of the label face (glyphs.cpp).
using LabelTexts = std::array<std::string_view, kLabelPlaceCount>;

struct TemplateLanguage {
  Language language;
  LabelTexts labels;
};

// Every language's labels, Slovak first; the generator writes one template a
// language (the file names are chart/template_file.h's).
[[nodiscard]] std::span<const TemplateLanguage> TemplateLanguages();

}  // namespace numchart::make_template
