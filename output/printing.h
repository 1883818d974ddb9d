#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace numchart {

// The area of a portrait page (in device pixels) that the chart is stretched
// over: left 150, top 150, right pageWidth - 150, bottom pageHeight div 2 - 150
// (right and bottom as edges, so the rectangle is right - left wide).
[[nodiscard]] QRect PrintRect(int pageWidth, int pageHeight);

// Prints the chart as one portrait page on the system's default printer, at
// the printer's own resolution, without a dialog. Returns the error text
// ("There is no default printer currently selected", or the print system's)
// or nothing on success.
[[nodiscard]] std::optional<QString> PrintChart(const QImage& chart);

}  // namespace numchart
