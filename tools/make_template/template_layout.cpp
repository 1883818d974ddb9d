#include "template_layout.h"

#include <cstddef>
#include <string>

#include "chart/layout.h"
#include "emblem.h"

namespace numchart::make_template {

using namespace layout;

namespace {

void Line(Picture& picture, ChartPoint from, ChartPoint to) {
  picture.Line(from.x, from.y, to.x, to.y);
}

}  // namespace

Picture DrawTemplate(const LabelTexts& labels) {
  Picture picture;

  picture.HLine(kHeaderRuleY, 0, kHeaderRuleRight);

  // Pyramid outline: outer triangle, inner triangle, inner V, base.
  Line(picture, kPyramidApex, {kPyramidBaseLeft, kPyramidBaseY});
  Line(picture, kPyramidApex, {kPyramidBaseRight, kPyramidBaseY});
  Line(picture, kPyramidInnerApex, kPyramidInnerLeft);
  Line(picture, kPyramidInnerApex, kPyramidInnerRight);
  Line(picture, kPyramidVLeft, kPyramidBaseMiddle);
  Line(picture, kPyramidVRight, kPyramidBaseMiddle);
  picture.HLine(kPyramidBaseY, kPyramidBaseLeft, kPyramidBaseRight);

  DrawEmblem(picture);

  // Day table grid: the label column's left edge, then the left line of every
  // day column and the right line of the last.
  for (int y : kTableLineYs) picture.HLine(y, 0, kTableRight);
  picture.VLine(0, kTableTop, kTableBottom);
  for (int day = 1; day <= kLastDay + 1; ++day) {
    picture.VLine(DayColumnLeft(day), kTableTop, kTableBottom);
  }

  for (const LabelSpot& spot : LabelSpots()) {
    picture.TextFromLeft(spot.left_x, spot.cap_top, labels[static_cast<std::size_t>(spot.place)],
                         spot.colour);
  }

  for (int day = 1; day <= kLastDay; ++day) {
    picture.TextToRight(DayNumberRight(day), kDayNumberTop, std::to_string(day), kBlue);
  }
  return picture;
}

}  // namespace numchart::make_template
