#pragma once

#include <QString>

namespace numchart {

// The save rule: unless the fourth character from the end is ".", ".jpg" is
// appended ("chart" -> "chart.jpg", "chart.bmp" stays, "chart.jpeg" ->
// "chart.jpeg.jpg").
[[nodiscard]] QString SaveFileName(const QString& chosen);

}  // namespace numchart
