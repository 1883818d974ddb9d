#pragma once

#include <QFont>
#include <QImage>

#include "chart/layout.h"
#include "core/language.h"

namespace numchart {

using layout::kChartHeight;
using layout::kChartWidth;

// The chart font: "Courier New" bold with a character height of 12 pixels,
// served by the Liberation Mono Bold embedded in the program, without
// anti-aliasing. Needs a QGuiApplication.
[[nodiscard]] QFont ChartFont();

// The embedded chart template of a language (640 x 480, 16 colours), as a
// 32-bit picture ready to be copied and painted on; Slovak without a language.
// The templates differ in their labels only: the grid, the pyramid, the emblem
// and the day numbers, and every place a value is painted at, are the same in
// every language. A null picture when there was no memory for it.
[[nodiscard]] QImage LoadChartTemplate(Language language = Language::kSlovak);

}  // namespace numchart
