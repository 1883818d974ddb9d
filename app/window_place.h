#pragma once

#include <QRect>
#include <QSize>

namespace numchart {

// Where a window goes on a screen whose free area (without panels) is
// `available`: at `wanted`, its stored place and outer size, where that fits;
// otherwise as much of the size as fits, never less than `minimum`, moved
// just far enough to lie inside the area. A window larger than the area keeps
// its top-left corner (and so its title bar) inside it.
[[nodiscard]] QRect PlaceWindow(const QRect& wanted, const QRect& available, const QSize& minimum);

}  // namespace numchart
