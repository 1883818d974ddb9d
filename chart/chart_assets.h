#pragma once

#include <QFont>
#include <QImage>

#include "chart/layout.h"

namespace numchart {

using layout::kChartHeight;
using layout::kChartWidth;

// The chart font: "Courier New" bold with a character height of 12 pixels,
// served by the Liberation Mono Bold embedded in the program, without
// anti-aliasing. Needs a QGuiApplication.
[[nodiscard]] QFont ChartFont();

// The embedded chart template (640 x 480, 16 colours), as a 32-bit picture
// ready to be copied and painted on.
[[nodiscard]] QImage LoadChartTemplate();

}  // namespace numchart
