#include "bmp.h"

#include <array>

#include "chart/layout.h"

namespace numchart::make_template {

namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dots per inch

// The standard VGA palette, in index order.
struct Rgb {
  std::uint8_t r, g, b;
};
constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

}  // namespace

// BITMAPFILEHEADER, BITMAPINFOHEADER, the colour table and the rows
// bottom-up, two pixels a byte with the left one in the high nibble.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
  constexpr std::uint32_t kRowBytes = layout::kChartWidth / 2;  // 320, already a multiple of 4
  constexpr std::uint32_t kHeaderBytes = 14 + 40 + 4 * kPalette.size();
  constexpr std::uint32_t kImageBytes = kRowBytes * layout::kChartHeight;
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + kImageBytes);
  auto u16 = [&out](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  auto u32 = [&u16](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(kHeaderBytes + kImageBytes);  // file size
  u32(0);                           // reserved
  u32(kHeaderBytes);                // offset of the pixels
  u32(40);                          // BITMAPINFOHEADER size
  u32(layout::kChartWidth);
  u32(layout::kChartHeight);  // positive: bottom-up rows
  u16(1);                     // planes
  u16(4);                     // bits per pixel
  u32(0);                     // BI_RGB
  u32(kImageBytes);
  u32(kDotsPerMeter);
  u32(kDotsPerMeter);
  u32(static_cast<std::uint32_t>(kPalette.size()));  // colours used
  u32(0);                                            // all colours important
  for (const Rgb& c : kPalette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = layout::kChartHeight - 1; y >= 0; --y) {
    for (int x = 0; x < layout::kChartWidth; x += 2) {
      out.push_back(static_cast<std::uint8_t>((picture.At(x, y) << 4) | picture.At(x + 1, y)));
    }
  }
  return out;
}

}  // namespace numchart::make_template
