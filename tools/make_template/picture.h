#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace numchart::make_template {

// Indices into the 16-colour VGA palette that the BMP writer stores.
enum Colour : std::uint8_t { kBlack = 0, kGreen = 2, kRed = 9, kBlue = 12, kWhite = 15 };

// A chart-sized picture of palette indices, white to begin with. Drawing
// outside it is ignored.
class Picture {
 public:
  Picture();

  void Set(int x, int y, std::uint8_t colour);
  [[nodiscard]] std::uint8_t At(int x, int y) const;

  // Black lines, both ends included.
  void HLine(int y, int x0, int x1);
  void VLine(int x, int y0, int y1);
  // Bresenham's line from (x0, y0) to (x1, y1).
  void Line(int x0, int y0, int x1, int y1);

  // Text in the label face with its first character cell at cell_x; cap_top
  // is the top row of the capitals.
  void TextAtCell(int cell_x, int cap_top, std::string_view text, std::uint8_t colour);
  // Text whose leftmost glyph pixel is at left_x.
  void TextFromLeft(int left_x, int cap_top, std::string_view text, std::uint8_t colour);
  // Text whose rightmost glyph pixel is at right_x.
  void TextToRight(int right_x, int cap_top, std::string_view text, std::uint8_t colour);

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace numchart::make_template
