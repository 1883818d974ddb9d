#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <algorithm>
#include <functional>
#include <vector>

namespace numchart::testing {

// Red (255, 0, 0) and green (0, 128, 0) strokes a few pixels thin may darken
// or pale where a JPEG codec halves the chroma, but their own channel stays
// well above the other two.
inline bool ClearlyRed(QRgb c) {
  return qRed(c) - std::max(qGreen(c), qBlue(c)) >= 50;
}
inline bool ClearlyGreen(QRgb c) {
  return qGreen(c) - std::max(qRed(c), qBlue(c)) >= 25;
}

// The share of the points that pass the check; where(p) gives the pixel of the
// picture that shows point p.
inline double ShareOf(
    const QImage& picture, const std::vector<QPoint>& points,
    const std::function<bool(QRgb)>& check,
    const std::function<QPoint(QPoint)>& where = [](QPoint p) { return p; }) {
  if (points.empty()) return 0.0;
  int passed = 0;
  for (const QPoint& p : points) passed += check(picture.pixel(where(p))) ? 1 : 0;
  return static_cast<double>(passed) / static_cast<double>(points.size());
}

}  // namespace numchart::testing
