#pragma once

#include <QRgb>
#include <QString>
#include <array>

namespace numchart {

// The chart colours (entries of the picture's 16-colour palette).
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kGreen = 0xff008000;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kWhite = 0xffffffff;

// The chart picture's palette, the 16 VGA colours in index order.
inline constexpr std::array<QRgb, 16> kChartPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

// The palette entry nearest to `color` by distance in RGB, the first of
// equally near ones; alpha is ignored.
[[nodiscard]] QRgb NearestChartColor(QRgb color);

// The drawing surface of the chart. Coordinates are chart pixels, x to the
// right and y downward from the top-left corner.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // Paints the text with (x, y) at the top-left corner of its first cell.
  // The whole box of the cells is first filled with the brush colour.
  virtual void TextOut(int x, int y, const QString& text) = 0;
  // As TextOut, but characters the chart font lacks are drawn from a system
  // font that has them instead of as empty boxes. A text the chart font can
  // draw whole paints exactly as with TextOut.
  virtual void TextOutWithFallback(int x, int y, const QString& text) = 0;
  // The sum of the characters' advances in the chart font, in pixels.
  [[nodiscard]] virtual int TextWidth(const QString& text) = 0;
  // Outlines with the pen and fills with the brush the pixels x1 to x2 - 1
  // and y1 to y2 - 1.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void SetFontColor(QRgb color) = 0;
  virtual void SetPenColor(QRgb color) = 0;
  virtual void SetBrushColor(QRgb color) = 0;
};

}  // namespace numchart
