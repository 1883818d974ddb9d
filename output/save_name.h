#pragma once

#include <QString>

namespace numchart {

// The save rule: unless the fourth character from the end is ".", ".jpg" is
// appended ("chart" -> "chart.jpg", "chart.bmp" stays, "chart.jpeg" ->
// "chart.jpeg.jpg").
[[nodiscard]] QString SaveFileName(const QString& chosen);

// The name of a PDF document: ".pdf" is appended unless the name ends in
// ".pdf" in any case, so that the file opens as a PDF everywhere.
[[nodiscard]] QString PdfFileName(const QString& chosen);

}  // namespace numchart
