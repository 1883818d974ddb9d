#include "app/window_place.h"

#include <algorithm>

namespace numchart {

QRect PlaceWindow(const QRect& wanted, const QRect& available, const QSize& minimum) {
  if (available.isEmpty() || available.contains(wanted)) return wanted;
  const QSize size = wanted.size().boundedTo(available.size()).expandedTo(minimum);
  // Past the right or bottom edge: back in; then never past the left or top.
  const int x = std::max(std::min(wanted.x(), available.x() + available.width() - size.width()),
                         available.x());
  const int y = std::max(std::min(wanted.y(), available.y() + available.height() - size.height()),
                         available.y());
  return {QPoint(x, y), size};
}

}  // namespace numchart
