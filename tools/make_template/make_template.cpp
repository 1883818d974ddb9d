// make_template: draws the chart template picture (labels, rules, the day
// table grid, the pyramid outline and the yin-yang emblem) and writes it as a
// 640 x 480 Windows BMP with 4 bits per pixel and the 16-colour VGA palette.
//
// The committed chart/assets/template.bmp is this program's output. After a
// change here, rebuild and regenerate it from the repository root:
//
//   cmake --build build-x --target make_template -j2
//   build-x/tools/make_template/make_template chart/assets/template.bmp
//
// `make_template --check FILE` writes nothing and exits with 1 when FILE is not
// byte for byte what the program would write. The output depends on nothing
// but this file: every run gives the same bytes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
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

enum Colour : std::uint8_t { kBlack = 0, kGreen = 2, kRed = 9, kBlue = 12, kWhite = 15 };

// The label face: bold, fixed pitch of 8 pixels. Each glyph has 8 rows: rows
// 0 to 6 hold capitals, digits and ascenders (row 6 is the baseline), the
// x-height of lower-case letters is rows 2 to 6 and row 7 is the descender.
constexpr int kPitch = 8;
constexpr int kGlyphRows = 8;

struct Glyph {
  char ch;
  std::array<std::string_view, kGlyphRows> rows;
};

// clang-format off
constexpr Glyph kFont[] = {
    {' ', {"", "", "", "", "", "", "", ""}},
    {':', {"",
           "",
           "..##",
           "..##",
           "",
           "..##",
           "..##",
           ""}},
    {'0', {".####.",
           "##..##",
           "##.###",
           "######",
           "###.##",
           "##..##",
           ".####.",
           ""}},
    {'1', {"..##",
           ".###",
           "####",
           "..##",
           "..##",
           "..##",
           "######",
           ""}},
    {'2', {".####.",
           "##..##",
           "....##",
           "..###.",
           ".##...",
           "##....",
           "######",
           ""}},
    {'3', {".####.",
           "##..##",
           "....##",
           "..###.",
           "....##",
           "##..##",
           ".####.",
           ""}},
    {'4', {"...###",
           "..####",
           ".##.##",
           "##..##",
           "######",
           "....##",
           "....##",
           ""}},
    {'5', {"######",
           "##....",
           "#####.",
           "....##",
           "....##",
           "##..##",
           ".####.",
           ""}},
    {'6', {"..###.",
           ".##...",
           "##....",
           "#####.",
           "##..##",
           "##..##",
           ".####.",
           ""}},
    {'7', {"######",
           "##..##",
           "....##",
           "...##.",
           "..##..",
           "..##..",
           "..##..",
           ""}},
    {'8', {".####.",
           "##..##",
           "##..##",
           ".####.",
           "##..##",
           "##..##",
           ".####.",
           ""}},
    {'9', {".####.",
           "##..##",
           "##..##",
           ".#####",
           "....##",
           "...##.",
           ".###..",
           ""}},
    {'A', {"..##..",
           ".####.",
           "##..##",
           "##..##",
           "######",
           "##..##",
           "##..##",
           ""}},
    {'C', {".####.",
           "##..##",
           "##....",
           "##....",
           "##....",
           "##..##",
           ".####.",
           ""}},
    {'D', {"#####.",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           "#####.",
           ""}},
    {'E', {"######",
           "##....",
           "##....",
           "#####.",
           "##....",
           "##....",
           "######",
           ""}},
    {'K', {"##..##",
           "##.##.",
           "####..",
           "###...",
           "####..",
           "##.##.",
           "##..##",
           ""}},
    {'L', {"##....",
           "##....",
           "##....",
           "##....",
           "##....",
           "##....",
           "######",
           ""}},
    {'M', {"##...##",
           "###.###",
           "#######",
           "##.#.##",
           "##...##",
           "##...##",
           "##...##",
           ""}},
    {'N', {"##..##",
           "###.##",
           "######",
           "##.###",
           "##..##",
           "##..##",
           "##..##",
           ""}},
    {'O', {".####.",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           ".####.",
           ""}},
    {'P', {"#####.",
           "##..##",
           "##..##",
           "#####.",
           "##....",
           "##....",
           "##....",
           ""}},
    {'R', {"#####.",
           "##..##",
           "##..##",
           "#####.",
           "####..",
           "##.##.",
           "##..##",
           ""}},
    {'S', {".####.",
           "##..##",
           "##....",
           ".####.",
           "....##",
           "##..##",
           ".####.",
           ""}},
    {'T', {"######",
           "..##..",
           "..##..",
           "..##..",
           "..##..",
           "..##..",
           "..##..",
           ""}},
    {'U', {"##..##",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           ".####.",
           ""}},
    {'V', {"##..##",
           "##..##",
           "##..##",
           "##..##",
           ".####.",
           ".####.",
           "..##..",
           ""}},
    {'Y', {"##..##",
           "##..##",
           "##..##",
           ".####.",
           "..##..",
           "..##..",
           "..##..",
           ""}},
    {'Z', {"######",
           "....##",
           "...##.",
           "..##..",
           ".##...",
           "##....",
           "######",
           ""}},
    {'a', {"",
           "",
           ".####.",
           "....##",
           ".#####",
           "##..##",
           ".#####",
           ""}},
    {'b', {"##....",
           "##....",
           "#####.",
           "##..##",
           "##..##",
           "##..##",
           "#####.",
           ""}},
    {'c', {"",
           "",
           ".####.",
           "##..##",
           "##....",
           "##..##",
           ".####.",
           ""}},
    {'d', {"....##",
           "....##",
           ".#####",
           "##..##",
           "##..##",
           "##..##",
           ".#####",
           ""}},
    {'e', {"",
           "",
           ".####.",
           "##..##",
           "######",
           "##....",
           ".####.",
           ""}},
    {'g', {"",
           "",
           ".#####",
           "##..##",
           "##..##",
           ".#####",
           "....##",
           ".####."}},
    {'i', {"..##",
           "",
           ".###",
           "..##",
           "..##",
           "..##",
           ".####",
           ""}},
    {'k', {"##....",
           "##....",
           "##..##",
           "##.##.",
           "####..",
           "##.##.",
           "##..##",
           ""}},
    {'l', {".###",
           "..##",
           "..##",
           "..##",
           "..##",
           "..##",
           ".####",
           ""}},
    {'m', {"",
           "",
           "######.",
           "##.#.##",
           "##.#.##",
           "##.#.##",
           "##.#.##",
           ""}},
    {'n', {"",
           "",
           "#####.",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           ""}},
    {'o', {"",
           "",
           ".####.",
           "##..##",
           "##..##",
           "##..##",
           ".####.",
           ""}},
    {'r', {"",
           "",
           "##.##.",
           "###.##",
           "##....",
           "##....",
           "##....",
           ""}},
    {'s', {"",
           "",
           ".#####",
           "##....",
           ".####.",
           "....##",
           "#####.",
           ""}},
    {'t', {".##",
           ".##",
           "######",
           ".##",
           ".##",
           ".##.##",
           "..###.",
           ""}},
    {'u', {"",
           "",
           "##..##",
           "##..##",
           "##..##",
           "##..##",
           ".#####",
           ""}},
    {'v', {"",
           "",
           "##..##",
           "##..##",
           "##..##",
           ".####.",
           "..##..",
           ""}},
    {'y', {"",
           "",
           "##..##",
           "##..##",
           "##..##",
           ".#####",
           "....##",
           ".####."}},
};
// clang-format on

const Glyph& FindGlyph(char ch) {
  for (const Glyph& glyph : kFont) {
    if (glyph.ch == ch) return glyph;
  }
  std::cerr << "make_template: no glyph for '" << ch << "'\n";
  std::exit(2);
}

// The leftmost and rightmost inked columns of a glyph (-1 when it has none).
int LeftInk(const Glyph& glyph) {
  int left = -1;
  for (std::string_view row : glyph.rows) {
    const auto col = row.find('#');
    if (col != std::string_view::npos && (left < 0 || static_cast<int>(col) < left)) {
      left = static_cast<int>(col);
    }
  }
  return left;
}

int RightInk(const Glyph& glyph) {
  int right = -1;
  for (std::string_view row : glyph.rows) {
    const auto col = row.rfind('#');
    if (col != std::string_view::npos && static_cast<int>(col) > right) {
      right = static_cast<int>(col);
    }
  }
  return right;
}

class Picture {
 public:
  Picture() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kWhite) {}

  void Set(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = colour;
  }

  [[nodiscard]] std::uint8_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }

  void HLine(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) Set(x, y, kBlack);
  }

  void VLine(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) Set(x, y, kBlack);
  }

  // Bresenham's line from (x0, y0) to (x1, y1), both ends set.
  void Line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Set(x0, y0, kBlack);
      if (x0 == x1 && y0 == y1) break;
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

  // Draws text with its first character cell at cell_x; cap_top is the top
  // row of the capitals.
  void TextAtCell(int cell_x, int cap_top, std::string_view text, std::uint8_t colour) {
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

  // Text whose leftmost glyph pixel is at left_x.
  void TextFromLeft(int left_x, int cap_top, std::string_view text, std::uint8_t colour) {
    TextAtCell(left_x - LeftInk(FindGlyph(text.front())), cap_top, text, colour);
  }

  // Text whose rightmost glyph pixel is at right_x.
  void TextToRight(int right_x, int cap_top, std::string_view text, std::uint8_t colour) {
    const int last_cell = right_x - RightInk(FindGlyph(text.back()));
    const int first_cell = last_cell - kPitch * (static_cast<int>(text.size()) - 1);
    TextAtCell(first_cell, cap_top, text, colour);
  }

  // The file bytes: BITMAPFILEHEADER, BITMAPINFOHEADER, the colour table and
  // the rows bottom-up, two pixels a byte with the left one in the high nibble.
  [[nodiscard]] std::vector<std::uint8_t> Bmp() const {
    constexpr std::uint32_t kRowBytes = kWidth / 2;  // 320, already a multiple of 4
    constexpr std::uint32_t kHeaderBytes = 14 + 40 + 4 * kPalette.size();
    constexpr std::uint32_t kImageBytes = kRowBytes * kHeight;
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
    u32(kWidth);
    u32(kHeight);  // positive: bottom-up rows
    u16(1);        // planes
    u16(4);        // bits per pixel
    u32(0);        // BI_RGB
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
    for (int y = kHeight - 1; y >= 0; --y) {
      for (int x = 0; x < kWidth; x += 2) {
        out.push_back(static_cast<std::uint8_t>((At(x, y) << 4) | At(x + 1, y)));
      }
    }
    return out;
  }

 private:
  std::vector<std::uint8_t> pixels_;
};

// The yin-yang emblem in the square x 609 to 639, y 0 to 30.
void DrawEmblem(Picture& picture) {
  constexpr int kCx = 624;
  constexpr int kCy = 15;
  constexpr int kRadius = 15;

  // Outline: the midpoint circle.
  std::array<std::array<bool, 2 * kRadius + 1>, 2 * kRadius + 1> ring{};
  auto plot8 = [&ring](int a, int b) {
    for (int sa : {-1, 1}) {
      for (int sb : {-1, 1}) {
        ring[static_cast<std::size_t>(kRadius + sb * b)]
            [static_cast<std::size_t>(kRadius + sa * a)] = true;
        ring[static_cast<std::size_t>(kRadius + sa * a)]
            [static_cast<std::size_t>(kRadius + sb * b)] = true;
      }
    }
  };
  int a = kRadius;
  int b = 0;
  int err = 1 - kRadius;
  while (a >= b) {
    plot8(a, b);
    ++b;
    if (err < 0) {
      err += 2 * b + 1;
    } else {
      --a;
      err += 2 * (b - a) + 1;
    }
  }

  // Inside the ring, the halves: in doubled coordinates the heads are discs
  // of radius 7.5 centred 7.5 left and right of the centre. The black half is
  // the lower half with the left head added and the right head taken away,
  // so each pixel and its mirror through the centre differ in colour.
  for (int row = 0; row <= 2 * kRadius; ++row) {
    const auto& line = ring[static_cast<std::size_t>(row)];
    int first = -1;
    int last = -1;
    for (int col = 0; col <= 2 * kRadius; ++col) {
      if (line[static_cast<std::size_t>(col)]) {
        if (first < 0) first = col;
        last = col;
      }
    }
    for (int col = first; col <= last; ++col) {
      const int dx = col - kRadius;
      const int dy = row - kRadius;
      std::uint8_t colour = kWhite;
      if (line[static_cast<std::size_t>(col)]) {
        colour = kBlack;
      } else {
        const int l = 2 * dx + kRadius;
        const int r = 2 * dx - kRadius;
        const bool left_head = l * l + 4 * dy * dy <= kRadius * kRadius;
        const bool right_head = r * r + 4 * dy * dy <= kRadius * kRadius;
        if ((dy > 0 || left_head) && !right_head) colour = kBlack;
      }
      picture.Set(kCx + dx, kCy + dy, colour);
    }
  }

  // Where the left head touches the outline, the white sliver between them
  // thins out to single pixels walled in by black; those read as specks and
  // are filled.
  for (int y = kCy - kRadius + 1; y < kCy + kRadius; ++y) {
    for (int x = kCx - kRadius + 1; x < kCx + kRadius; ++x) {
      if (picture.At(x, y) == kWhite && picture.At(x - 1, y) == kBlack &&
          picture.At(x + 1, y) == kBlack && picture.At(x, y - 1) == kBlack &&
          picture.At(x, y + 1) == kBlack) {
        picture.Set(x, y, kBlack);
      }
    }
  }

  // The cross-shaped dots, each of the opposite colour to its head.
  auto cross = [&picture](int x, int y, std::uint8_t colour) {
    picture.Set(x, y, colour);
    picture.Set(x - 1, y, colour);
    picture.Set(x + 1, y, colour);
    picture.Set(x, y - 1, colour);
    picture.Set(x, y + 1, colour);
  };
  cross(kCx - 7, kCy, kWhite);
  cross(kCx + 7, kCy, kBlack);
}

struct Label {
  std::string_view text;
  std::uint8_t colour;
  int left_x;
  int cap_top;
};

constexpr Label kLabels[] = {
    {"Datum narodenia:", kBlack, 31, 28},
    {"Obdobie:", kBlack, 31, 44},
    {"Zivotna cesta:", kBlack, 31, 82},
    {"Zivotny cyklus:", kBlack, 31, 98},
    {"Devatrocny cyklus:", kBlack, 31, 114},
    {"Rocna vibracia:", kBlack, 31, 130},
    {"Vyrocny cyklus roka:", kBlack, 31, 146},
    {"Astrologicky dom roka:", kBlack, 31, 162},
    {"Astrologicky dom mesiaca:", kBlack, 31, 178},
    {"Mesacny cyklus:", kBlack, 31, 194},
    {"DEN", kBlue, 4, 241},
    {"DENNY", kGreen, 4, 261},
    {"CYKLUS", kGreen, 4, 281},
    {"ASPEKT", kRed, 4, 301},
    {"DNA", kRed, 4, 321},
};

Picture DrawTemplate() {
  Picture picture;

  // Header rule.
  picture.HLine(70, 0, 465);

  // Pyramid outline: outer triangle, inner triangle, inner V, base.
  picture.Line(527, 2, 434, 143);
  picture.Line(527, 2, 620, 143);
  picture.Line(527, 49, 465, 143);
  picture.Line(527, 49, 589, 143);
  picture.Line(496, 96, 527, 143);
  picture.Line(558, 96, 527, 143);
  picture.HLine(143, 434, 620);

  DrawEmblem(picture);

  // Day table grid.
  for (int y : {235, 255, 295, 335}) picture.HLine(y, 0, 622);
  picture.VLine(0, 235, 335);
  for (int k = 0; k <= 31; ++k) picture.VLine(64 + 18 * k, 235, 335);

  for (const Label& label : kLabels) {
    picture.TextFromLeft(label.left_x, label.cap_top, label.text, label.colour);
  }

  // Day numbers, right-aligned one pixel inside each day column.
  for (int day = 1; day <= 31; ++day) {
    picture.TextToRight(62 + 18 * day, 241, std::to_string(day), kBlue);
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!(argc == 2 || check)) {
    std::cerr << "usage: make_template OUTPUT.bmp\n"
                 "       make_template --check FILE.bmp\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes = DrawTemplate().Bmp();

  if (check) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::cerr << "make_template: cannot read " << argv[2] << '\n';
      return 1;
    }
    const std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
    if (existing != bytes) {
      std::cerr << "make_template: " << argv[2]
                << " is not the generated template; regenerate it with make_template\n";
      return 1;
    }
    return 0;
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make_template: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
