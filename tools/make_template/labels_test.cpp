// The label tables of the template generator: every language's labels, as
// the generator paints them, end left of the column where their row's values
// begin, and every language with a template has a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "chart/layout.h"
#include "chart/template_file.h"
#include "labels.h"
#include "picture.h"

namespace numchart::make_template {
namespace {

struct Ink {
  int left = -1;
  int right = -1;
  int top = -1;
  int bottom = -1;
};

// Where the label's painted pixels lie when it is painted alone at its spot.
Ink PaintedInk(const LabelSpot& spot, std::string_view text) {
  Picture picture;
  picture.TextFromLeft(spot.left_x, spot.cap_top, text, spot.colour);
  Ink ink;
  for (int y = 0; y < layout::kChartHeight; ++y) {
    for (int x = 0; x < layout::kChartWidth; ++x) {
      if (picture.At(x, y) == kWhite) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

std::string Name(Language language) {
  return std::string(LanguageCode(language));
}

TEST(TemplateLabelTables, EveryLabelEndsLeftOfItsValuesColumn) {
  for (const TemplateLanguage& language : TemplateLanguages()) {
    for (const LabelSpot& spot : LabelSpots()) {
      const std::string_view text = language.labels[static_cast<std::size_t>(spot.place)];
      SCOPED_TRACE(Name(language.language) + " \"" + std::string(text) + "\"");
      ASSERT_FALSE(text.empty());
      const Ink ink = PaintedInk(spot, text);
      EXPECT_EQ(ink.left, spot.left_x);
      EXPECT_LT(ink.right, spot.values_x)
          << "the label reaches x " << ink.right << "; its values begin at x " << spot.values_x;
      // On its own line: the capitals' rows down to the descenders'.
      EXPECT_GE(ink.top, spot.cap_top);
      EXPECT_LE(ink.bottom, spot.cap_top + 7);
    }
  }
}

TEST(TemplateLabelTables, TheValuesColumnsAreTheLayoutsOwn) {
  // The header's values, the value rows' and the day table's first column.
  std::vector<int> columns;
  for (const LabelSpot& spot : LabelSpots()) columns.push_back(spot.values_x);
  EXPECT_EQ(columns[static_cast<std::size_t>(LabelPlace::kBirthDate)], layout::kBirthDateAt.x);
  EXPECT_EQ(columns[static_cast<std::size_t>(LabelPlace::kPeriod)], layout::kPeriodAt.x);
  for (LabelPlace place = LabelPlace::kLifePath; place <= LabelPlace::kMonthCycle;
       place = static_cast<LabelPlace>(static_cast<int>(place) + 1)) {
    EXPECT_EQ(columns[static_cast<std::size_t>(place)], layout::kValueX);
  }
  for (LabelPlace place = LabelPlace::kDay; place <= LabelPlace::kDayAspect2;
       place = static_cast<LabelPlace>(static_cast<int>(place) + 1)) {
    EXPECT_EQ(columns[static_cast<std::size_t>(place)], layout::DayColumnLeft(1));
  }
}

TEST(TemplateLabelTables, OneTableForEveryLanguageWithATemplate) {
  std::vector<Language> tables;
  for (const TemplateLanguage& language : TemplateLanguages()) {
    tables.push_back(language.language);
  }
  EXPECT_EQ(tables, std::vector<Language>(kChartLanguages.begin(), kChartLanguages.end()));
}

}  // namespace
}  // namespace numchart::make_template
