/*
 * Snaps a colour to the chart palette by a linear scan over squared RGB distances.
 */
#include "chart/canvas.h"

namespace numchart {

QRgb NearestChartColor(QRgb color) {
  const auto distance = [color](QRgb entry) {
    const int r = qRed(entry) - qRed(color);
    const int g = qGreen(entry) - qGreen(color);
    const int b = qBlue(entry) - qBlue(color);
    return r * r + g * g + b * b;
  };
  QRgb nearest = kChartPalette.front();
  for (const QRgb entry : kChartPalette) {
    // On a tie the earlier entry stays: 0x404040 gives black, not 0x808080.
    if (distance(entry) < distance(nearest)) nearest = entry;
  }
  return nearest;
}

}  // namespace numchart
