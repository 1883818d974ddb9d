#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <vector>

namespace numchart::testing {

// A chart painted by the real ChartBuilder: born 19.8.1975, period 8.2024,
// JAN NOVAK, at a fixed time of day.
struct SampleChart {
  QImage image;
  // Chart pixels of the painted day-table texts, in exact palette colours:
  // the green daily cycles and the red day aspects.
  std::vector<QPoint> greenTextPixels;
  std::vector<QPoint> redTextPixels;
};

// Needs a QGuiApplication (the chart font).
[[nodiscard]] SampleChart MakeSampleChart();

}  // namespace numchart::testing
