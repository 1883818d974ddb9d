/*
 * Draws a chart-sized picture held as one colour byte per pixel, row after row in a single buffer.
 * Lines and letters alike reach the buffer through Set, which drops points off the chart, so a
 * shape may run over an edge. The two aligned text methods only work out the first cell and leave
 * the drawing to TextAtCell.
 */
#include "picture.h"

#include <cstdlib>

#include "chart/layout.h"
#include "glyphs.h"

namespace numchart::make_template {

Picture::Picture()
    : pixels_(static_cast<std::size_t>(layout::kChartWidth) * layout::kChartHeight, kWhite) {}

void Picture::Set(int x, int y, std::uint8_t colour) {
  if (x < 0 || x >= layout::kChartWidth || y < 0 || y >= layout::kChartHeight) return;
  pixels_[static_cast<std::size_t>(y) * layout::kChartWidth + static_cast<std::size_t>(x)] = colour;
}

// Unlike Set, does no range check: x and y must lie on the chart.
std::uint8_t Picture::At(int x, int y) const {
  return pixels_[static_cast<std::size_t>(y) * layout::kChartWidth + static_cast<std::size_t>(x)];
}

void Picture::HLine(int y, int x0, int x1) {
  for (int x = x0; x <= x1; ++x) Set(x, y, kBlack);
}

void Picture::VLine(int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) Set(x, y, kBlack);
}

void Picture::Line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, kBlack);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use this one e2, so a pass can step in x and y together. From (0,0) to (2,1), err
    // starts at 1 and the points are (0,0), (1,1), (2,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Picture::TextAtCell(int cell_x, int cap_top, std::string_view text, std::uint8_t colour) {
  for (char ch : text) {
    const Glyph& glyph = FindGlyph(ch);
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::string_view bits = glyph.rows[static_cast<std::size_t>(row)];
      for (std::size_t col = 0; col < bits.size(); ++col) {
        if (bits[col] == '#') Set(cell_x + static_cast<int>(col), cap_top + row, colour);
      }
    }
    cell_x += kPitch;
  }
}

// The text must not be empty, because its first character is read to find the ink offset.
void Picture::TextFromLeft(int left_x, int cap_top, std::string_view text, std::uint8_t colour) {
  TextAtCell(left_x - LeftInk(FindGlyph(text.front())), cap_top, text, colour);
}

void Picture::TextToRight(int right_x, int cap_top, std::string_view text, std::uint8_t colour) {
  const int last_cell = right_x - RightInk(FindGlyph(text.back()));
  // Cells are kPitch apart, so three characters start two pitches left of the last cell. Empty
  // text is not allowed here either.
  const int first_cell = last_cell - kPitch * (static_cast<int>(text.size()) - 1);
  TextAtCell(first_cell, cap_top, text, colour);
}

}  // namespace numchart::make_template
