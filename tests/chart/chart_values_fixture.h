#pragma once

// What the chart value tests share: field texts as a user types them, the
// display list as lines, and a builder with a fixed clock and locale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>
#include <QTime>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/display_list.h"
#include "worksheet/compose.h"
#include "worksheet/messages.h"

namespace numchart {

void PrintTo(const StageMessage& message, std::ostream* out);

inline const QTime kRunTime(14, 5, 9);

// The six field texts from "D.M.Y" and "M.Y", as a user types them.
[[nodiscard]] FieldTexts Fields(std::string_view birth, std::string_view period,
                                std::string name = "JAN NOVAK");

[[nodiscard]] std::vector<std::string> Lines(const std::vector<DrawCall>& calls);

// The texts painted with their top at y (and, when given, left edge at x), in
// painting order, as display-list lines.
[[nodiscard]] std::vector<std::string> TextsAt(const std::vector<DrawCall>& calls, int y,
                                               std::optional<int> x = std::nullopt);

[[nodiscard]] std::vector<std::string> Rects(const std::vector<DrawCall>& calls);

[[nodiscard]] std::string Black(int x, int y, std::string_view text);

// x of the left edge of the day column's texts.
[[nodiscard]] int DayX(int day);

class ChartValues : public ::testing::Test {
 protected:
  // Builds a chart that must pass every check and returns its display list.
  const std::vector<DrawCall>& Paint(std::string_view birth, std::string_view period,
                                     std::string name = "JAN NOVAK") {
    const BuildResult result = builder_.Build(Fields(birth, period, std::move(name)));
    EXPECT_TRUE(result.Ok()) << birth << " " << period;
    if (!result.Ok()) {
      EXPECT_THAT(result.Error(), ::testing::IsEmpty());
    }
    return builder_.DisplayList();
  }

  ChartBuilder builder_{[] { return kRunTime; }, QLocale(QLocale::German, QLocale::Germany)};
};

}  // namespace numchart
