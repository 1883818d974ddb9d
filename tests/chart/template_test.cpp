// The chart template pictures, one a language: their file format and
// palette, and every figure on them (rules, grid, pyramid outline, emblem,
// labels, day numbers), checked against the pictures' description rather than
// against a stored copy. The templates differ in their labels only.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/layout.h"
#include "chart/template_file.h"
#include "core/language.h"

namespace numchart {

// The languages by their codes in the tests' messages.
void PrintTo(Language language, std::ostream* out) {
  *out << LanguageCode(language);
}

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The 16-colour VGA palette, in index order.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// Each language's template, loaded once.
const QImage& TemplateOf(Language language) {
  static const std::map<Language, QImage> pictures = [] {
    std::map<Language, QImage> loaded;
    for (const Language each : kChartLanguages) loaded[each] = LoadChartTemplate(each);
    return loaded;
  }();
  return pictures.at(language);
}

// The language whose template the running test looks at: every test below
// runs once a language (LanguageTest sets it).
Language g_language = Language::kSlovak;

const QImage& Template() {
  return TemplateOf(g_language);
}

class LanguageTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override { g_language = GetParam(); }
};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
  return std::string(LanguageCode(info.param));
}

QString ResourceOf(Language language) {
  const std::string_view file = TemplateFileName(language);
  return QStringLiteral(":/numchart/") + QString::fromLatin1(file.data(), file.size());
}

QRgb At(int x, int y) {
  return Template().pixel(x, y);
}
bool Ink(int x, int y) {
  return At(x, y) != kWhite;
}

std::string Where(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// ---------------------------------------------------------------------------
// The figures, as the description gives them.

struct Straight {
  std::string name;
  int x0, y0, x1, y1;  // horizontal or vertical, both ends included
};

std::vector<Straight> StraightLines() {
  std::vector<Straight> lines = {
      {"header rule", 0, 70, 465, 70},  {"pyramid base", 434, 143, 620, 143},
      {"grid y 235", 0, 235, 622, 235}, {"grid y 255", 0, 255, 622, 255},
      {"grid y 295", 0, 295, 622, 295}, {"grid y 335", 0, 335, 622, 335},
      {"grid x 0", 0, 235, 0, 335},
  };
  for (int k = 0; k <= 31; ++k) {
    const int x = 64 + 18 * k;
    lines.push_back({"grid x " + std::to_string(x), x, 235, x, 335});
  }
  return lines;
}

bool OnStraight(const Straight& line, int x, int y) {
  return x >= line.x0 && x <= line.x1 && y >= line.y0 && y <= line.y1;
}

struct Segment {
  const char* name;
  int x0, y0, x1, y1;
};

constexpr Segment kPyramid[] = {
    {"outer left", 527, 2, 434, 143},  {"outer right", 527, 2, 620, 143},
    {"inner left", 527, 49, 465, 143}, {"inner right", 527, 49, 589, 143},
    {"V left", 496, 96, 527, 143},     {"V right", 558, 96, 527, 143},
};

// Whether (x, y) is a pixel that a Bresenham line between the segment's end
// points may set: within the ends along the major axis and no more than half
// a pixel off the ideal line along the minor one.
bool InBand(const Segment& s, int x, int y) {
  const int dx = s.x1 - s.x0;
  const int dy = s.y1 - s.y0;
  if (std::abs(dx) >= std::abs(dy)) {
    if (x < std::min(s.x0, s.x1) || x > std::max(s.x0, s.x1)) return false;
    return std::abs(2 * (y - s.y0) * dx - 2 * (x - s.x0) * dy) <= std::abs(dx);
  }
  if (y < std::min(s.y0, s.y1) || y > std::max(s.y0, s.y1)) return false;
  return std::abs(2 * (x - s.x0) * dy - 2 * (y - s.y0) * dx) <= std::abs(dy);
}

struct Label {
  std::string text;
  QRgb colour;
  int left_x;
  int cap_top;
  // Where the values of the label's row begin (chart/layout.h): the header's
  // value, the value rows' values, day 1's column.
  int values_x;
};

// The places of the labels, the same in every language: colour, leftmost
// pixel, top of the capitals and the values' column.
struct Spot {
  QRgb colour;
  int left_x;
  int cap_top;
  int values_x;
};
constexpr int kRowValues = layout::kValueX;
constexpr int kDayValues = layout::DayColumnLeft(1);
constexpr std::array<Spot, 15> kSpots = {{
    {kBlack, 31, 28, layout::kBirthDateAt.x},
    {kBlack, 31, 44, layout::kPeriodAt.x},
    {kBlack, 31, 82, kRowValues},
    {kBlack, 31, 98, kRowValues},
    {kBlack, 31, 114, kRowValues},
    {kBlack, 31, 130, kRowValues},
    {kBlack, 31, 146, kRowValues},
    {kBlack, 31, 162, kRowValues},
    {kBlack, 31, 178, kRowValues},
    {kBlack, 31, 194, kRowValues},
    {kBlue, 4, 241, kDayValues},
    {kGreen, 4, 261, kDayValues},
    {kGreen, 4, 281, kDayValues},
    {kRed, 4, 301, kDayValues},
    {kRed, 4, 321, kDayValues},
}};

// The labels' texts in the places' order: the header, the value rows, and
// the day table's headings, the two-line ones line by line.
using Texts = std::array<const char*, kSpots.size()>;
constexpr Texts kSlovak = {
    "Datum narodenia:",
    "Obdobie:",
    "Zivotna cesta:",
    "Zivotny cyklus:",
    "Devatrocny cyklus:",
    "Rocna vibracia:",
    "Vyrocny cyklus roka:",
    "Astrologicky dom roka:",
    "Astrologicky dom mesiaca:",
    "Mesacny cyklus:",
    "DEN",
    "DENNY",
    "CYKLUS",
    "ASPEKT",
    "DNA",
};
constexpr Texts kEnglish = {
    "Date of birth:",
    "Period:",
    "Life path:",
    "Life cycle:",
    "Nine-year cycle:",
    "Year vibration:",
    "Year anniversary cycle:",
    "House of the year:",
    "House of the month:",
    "Month cycle:",
    "DAY",
    "DAILY",
    "CYCLE",
    "DAY",
    "ASPECT",
};

const std::vector<Label>& LabelsOf(Language language) {
  static const std::map<Language, std::vector<Label>> labels = [] {
    std::map<Language, std::vector<Label>> made;
    for (const auto& [each, texts] :
         {std::pair{Language::kSlovak, kSlovak}, std::pair{Language::kEnglish, kEnglish}}) {
      for (std::size_t i = 0; i < kSpots.size(); ++i) {
        const Spot& spot = kSpots[i];
        made[each].push_back({texts[i], spot.colour, spot.left_x, spot.cap_top, spot.values_x});
      }
    }
    return made;
  }();
  return labels.at(language);
}

const std::vector<Label>& Labels() {
  return LabelsOf(g_language);
}

constexpr int kPitch = 8;

// A label's character cells: 8 pixels each from its leftmost pixel, rows from
// the top of the capitals down to the descender row.
bool InLabel(const Label& label, int x, int y) {
  return x >= label.left_x && x < label.left_x + kPitch * static_cast<int>(label.text.size()) &&
         y >= label.cap_top && y <= label.cap_top + 7;
}

constexpr int kDayTop = 241;
constexpr int kDayBaseline = 247;
int DayRight(int day) {
  return 62 + 18 * day;
}
int DayInsideLeft(int day) {
  return 65 + 18 * (day - 1);
}

constexpr int kEmblemLeft = 609, kEmblemRight = 639, kEmblemTop = 0, kEmblemBottom = 30;
constexpr int kCx = 624, kCy = 15;

bool InEmblem(int x, int y) {
  return x >= kEmblemLeft && x <= kEmblemRight && y >= kEmblemTop && y <= kEmblemBottom;
}

// 4 * the squared distance from the emblem's centre, so that half-pixel
// radii compare in whole numbers.
int Dist4(int x, int y) {
  return 4 * ((x - kCx) * (x - kCx) + (y - kCy) * (y - kCy));
}

// ---------------------------------------------------------------------------

std::uint32_t Le(const QByteArray& bytes, int at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

class TemplateFormat : public LanguageTest {};
class TemplateLines : public LanguageTest {};
class TemplateLabels : public LanguageTest {};
class TemplateDayNumbers : public LanguageTest {};
class TemplateEmblem : public LanguageTest {};
class TemplateFigures : public LanguageTest {};

TEST_P(TemplateFormat, IsA4BitBmpWithTheVgaPaletteAt96Dpi) {
  QFile file(ResourceOf(GetParam()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 14 + 40 + 64);

  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  EXPECT_EQ(Le(bytes, 2, 4), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_EQ(Le(bytes, 14, 4), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(static_cast<std::int32_t>(Le(bytes, 18, 4)), 640);
  EXPECT_EQ(std::abs(static_cast<std::int32_t>(Le(bytes, 22, 4))), 480);
  EXPECT_EQ(Le(bytes, 26, 2), 1u);  // planes
  EXPECT_EQ(Le(bytes, 28, 2), 4u);  // bits per pixel
  EXPECT_EQ(Le(bytes, 30, 4), 0u);  // BI_RGB, no compression
  // 96 dots per inch is 3779.5 dots per metre.
  EXPECT_NEAR(Le(bytes, 38, 4), 3780u, 1u);
  EXPECT_NEAR(Le(bytes, 42, 4), 3780u, 1u);
  const std::uint32_t used = Le(bytes, 46, 4);
  EXPECT_TRUE(used == 0 || used == 16) << used;
  EXPECT_EQ(Le(bytes, 10, 4), 14u + 40u + 64u);  // the pixels follow the colour table

  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("colour table entry " + std::to_string(i));
    const int at = 14 + 40 + 4 * i;  // blue, green, red, reserved
    const QRgb entry =
        qRgb(static_cast<std::uint8_t>(bytes[at + 2]), static_cast<std::uint8_t>(bytes[at + 1]),
             static_cast<std::uint8_t>(bytes[at]));
    EXPECT_EQ(entry, kPalette[static_cast<std::size_t>(i)]);
  }

  // The toolkit reads the same palette from it.
  const QImage raw(ResourceOf(GetParam()));
  ASSERT_FALSE(raw.isNull());
  const QList<QRgb> table = raw.colorTable();
  ASSERT_EQ(table.size(), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(table[i], kPalette[static_cast<std::size_t>(i)]) << "index " << i;
  }
  EXPECT_EQ(raw.dotsPerMeterX(), raw.dotsPerMeterY());
  EXPECT_NEAR(raw.dotsPerMeterX(), 3780, 1);
}

TEST_P(TemplateFormat, LoadsAs640By480InTheTemplateColoursOnly) {
  const QImage& picture = Template();
  ASSERT_EQ(picture.width(), 640);
  ASSERT_EQ(picture.height(), 480);
  const std::set<QRgb> allowed = {kWhite, kBlack, kBlue, kGreen, kRed};
  std::map<QRgb, int> seen;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb colour = At(x, y);
      ASSERT_TRUE(allowed.count(colour)) << Where(x, y) << " has " << std::hex << colour;
      ++seen[colour];
    }
  }
  EXPECT_EQ(seen.size(), allowed.size()) << "every template colour is used";
}

TEST_P(TemplateLines, RulesAndGridLinesAreBlackAndEndWhereStated) {
  for (const Straight& line : StraightLines()) {
    SCOPED_TRACE(line.name);
    for (int y = line.y0; y <= line.y1; ++y) {
      for (int x = line.x0; x <= line.x1; ++x) {
        ASSERT_EQ(At(x, y), kBlack) << Where(x, y);
      }
    }
    // One pixel past each end is white (there is nothing else there).
    const bool horizontal = line.y0 == line.y1;
    const int bx = horizontal ? line.x0 - 1 : line.x0;
    const int by = horizontal ? line.y0 : line.y0 - 1;
    const int ax = horizontal ? line.x1 + 1 : line.x1;
    const int ay = horizontal ? line.y1 : line.y1 + 1;
    if (bx >= 0) {
      EXPECT_EQ(At(bx, by), kWhite) << "before " << Where(bx, by);
    }
    EXPECT_EQ(At(ax, ay), kWhite) << "after " << Where(ax, ay);
  }
}

TEST_P(TemplateLines, PyramidLinesJoinTheirEndPoints) {
  for (const Segment& s : kPyramid) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(At(s.x0, s.y0), kBlack) << "start " << Where(s.x0, s.y0);
    EXPECT_EQ(At(s.x1, s.y1), kBlack) << "end " << Where(s.x1, s.y1);

    // Everything set near the line is black.
    for (int y = std::min(s.y0, s.y1); y <= std::max(s.y0, s.y1); ++y) {
      for (int x = std::min(s.x0, s.x1); x <= std::max(s.x0, s.x1); ++x) {
        if (InBand(s, x, y) && Ink(x, y)) {
          ASSERT_EQ(At(x, y), kBlack) << Where(x, y);
        }
      }
    }

    // The black pixels of the line form one 8-connected path from end to end.
    std::set<std::pair<int, int>> reached = {{s.x0, s.y0}};
    std::vector<std::pair<int, int>> todo = {{s.x0, s.y0}};
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (InBand(s, nx, ny) && At(nx, ny) == kBlack && reached.insert({nx, ny}).second) {
            todo.push_back({nx, ny});
          }
        }
      }
    }
    EXPECT_TRUE(reached.count({s.x1, s.y1})) << "the line breaks before its end";
    // A line of 1 pixel width has one pixel per step along its longer axis
    // (a few more where other lines cross it).
    const int steps = std::max(std::abs(s.x1 - s.x0), std::abs(s.y1 - s.y0)) + 1;
    EXPECT_GE(static_cast<int>(reached.size()), steps);
    EXPECT_LE(static_cast<int>(reached.size()), steps + 3);
  }
}

TEST_P(TemplateLines, InnerVMeetsTheInnerTriangleAndTheBase) {
  // The V starts on the inner triangle's sides and ends on the base.
  const Segment& inner_left = kPyramid[2];
  const Segment& inner_right = kPyramid[3];
  EXPECT_TRUE(InBand(inner_left, 496, 96));
  EXPECT_TRUE(InBand(inner_right, 558, 96));
  for (auto [x, y] : {std::pair{496, 96}, {558, 96}, {527, 143}, {434, 143}, {620, 143}}) {
    EXPECT_EQ(At(x, y), kBlack) << Where(x, y);
  }
  // Nothing above the apexes.
  EXPECT_EQ(At(527, 1), kWhite);
  EXPECT_EQ(At(527, 48), kWhite);
}

// ---------------------------------------------------------------------------
// Labels and day numbers.

enum class Shape { kCapital, kShort, kDescender, kDotted, kHyphen, kPunctuation, kBlank };

Shape ShapeOf(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return Shape::kCapital;
  if (std::string_view("bdfhklt").find(c) != std::string_view::npos) {
    return Shape::kCapital;  // ascenders
  }
  if (std::string_view("gjpqy").find(c) != std::string_view::npos) return Shape::kDescender;
  if (c == 'i') return Shape::kDotted;
  if (c >= 'a' && c <= 'z') return Shape::kShort;
  if (c == ' ') return Shape::kBlank;
  if (c == '-') return Shape::kHyphen;
  return Shape::kPunctuation;
}

// The inked rows of a cell (or -1, -1).
std::pair<int, int> InkRows(int left, int right, int top, int bottom) {
  int first = -1, last = -1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (Ink(x, y)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

// The inked pixels of a cell, row by row, as text.
std::string CellBitmap(int left, int top) {
  std::string bits;
  for (int y = top; y < top + 8; ++y) {
    for (int x = left; x < left + kPitch; ++x) bits += Ink(x, y) ? '#' : '.';
    bits += '\n';
  }
  return bits;
}

TEST_P(TemplateLabels, StartAtTheirLeftmostPixelOnTheirCapitalRowsInTheirColour) {
  for (const Label& label : Labels()) {
    SCOPED_TRACE(label.text);
    const int right = label.left_x + kPitch * static_cast<int>(label.text.size()) - 1;

    int leftmost = -1;
    for (int x = label.left_x; x <= right && leftmost < 0; ++x) {
      for (int y = label.cap_top; y <= label.cap_top + 7; ++y) {
        if (Ink(x, y)) {
          leftmost = x;
          break;
        }
      }
    }
    EXPECT_EQ(leftmost, label.left_x);

    for (int y = label.cap_top; y <= label.cap_top + 7; ++y) {
      for (int x = label.left_x; x <= right; ++x) {
        if (Ink(x, y)) {
          ASSERT_EQ(At(x, y), label.colour) << Where(x, y);
        }
      }
    }

    // Capitals, digits and ascenders fill the capital rows; lower-case
    // letters without ascenders are 5 rows high on the same baseline;
    // descenders go one row deeper.
    const int top = label.cap_top;
    const int baseline = label.cap_top + 6;
    for (int i = 0; i < static_cast<int>(label.text.size()); ++i) {
      const char ch = label.text[static_cast<std::size_t>(i)];
      SCOPED_TRACE(std::string("character '") + ch + "'");
      const int cell = label.left_x + kPitch * i;
      const auto [first, last] = InkRows(cell, cell + kPitch - 1, top, top + 7);
      switch (ShapeOf(ch)) {
        case Shape::kCapital:
          EXPECT_EQ(first, top);
          EXPECT_EQ(last, baseline);
          break;
        case Shape::kShort:
          EXPECT_EQ(first, baseline - 4);
          EXPECT_EQ(last, baseline);
          break;
        case Shape::kDescender:
          EXPECT_EQ(first, baseline - 4);
          EXPECT_EQ(last, baseline + 1);
          break;
        case Shape::kDotted:
          EXPECT_GE(first, top);
          EXPECT_LT(first, baseline - 4);
          EXPECT_EQ(last, baseline);
          break;
        case Shape::kHyphen:
          // One row, in the middle of the lower-case letters.
          EXPECT_EQ(first, baseline - 2);
          EXPECT_EQ(last, baseline - 2);
          break;
        case Shape::kPunctuation:
          EXPECT_GE(first, top);
          EXPECT_EQ(last, baseline);
          break;
        case Shape::kBlank:
          EXPECT_EQ(first, -1);
          break;
      }
    }
  }
}

TEST_P(TemplateLabels, OneGlyphPerCharacterAtAFixedPitch) {
  // Every occurrence of a character, in any label, shows the same glyph in
  // its 8-pixel cell; different characters show different glyphs.
  std::map<char, std::string> glyph_of;
  for (const Label& label : Labels()) {
    for (int i = 0; i < static_cast<int>(label.text.size()); ++i) {
      const char ch = label.text[static_cast<std::size_t>(i)];
      if (ch == ' ') continue;
      const std::string bits = CellBitmap(label.left_x + kPitch * i, label.cap_top);
      const auto [it, fresh] = glyph_of.insert({ch, bits});
      EXPECT_TRUE(fresh || it->second == bits) << "'" << ch << "' in " << label.text;
    }
  }
  std::map<std::string, char> char_of;
  for (const auto& [ch, bits] : glyph_of) {
    const auto [it, fresh] = char_of.insert({bits, ch});
    EXPECT_TRUE(fresh) << "'" << ch << "' looks like '" << it->second << "'\n" << bits;
  }
}

TEST_P(TemplateLabels, EndLeftOfTheColumnTheirValuesStartIn) {
  // A label's painted pixels are those of its colour in its cells (nothing
  // else is there: NothingElseIsOnTheTemplate); the rightmost of them lies
  // left of where the values of its row begin.
  for (const Label& label : Labels()) {
    SCOPED_TRACE(label.text);
    const int cells_right = label.left_x + kPitch * static_cast<int>(label.text.size()) - 1;
    int rightmost = -1;
    for (int y = label.cap_top; y <= label.cap_top + 7; ++y) {
      for (int x = label.left_x; x <= cells_right; ++x) {
        if (At(x, y) == label.colour) rightmost = std::max(rightmost, x);
      }
    }
    ASSERT_GE(rightmost, label.left_x);
    EXPECT_LT(rightmost, label.values_x)
        << "the label reaches x " << rightmost << "; its values begin at x " << label.values_x;
  }
}

TEST(TemplateLanguages, EveryCharacterHasOneGlyphInEveryTemplate) {
  // The templates share one label face: a character shows the same glyph in
  // every language's labels.
  std::map<char, std::pair<std::string, std::string>> glyph_of;  // bits, where first seen
  for (const Language language : kChartLanguages) {
    g_language = language;
    for (const Label& label : Labels()) {
      for (int i = 0; i < static_cast<int>(label.text.size()); ++i) {
        const char ch = label.text[static_cast<std::size_t>(i)];
        if (ch == ' ') continue;
        const std::string bits = CellBitmap(label.left_x + kPitch * i, label.cap_top);
        const std::string where = std::string(LanguageCode(language)) + " " + label.text;
        const auto [it, fresh] = glyph_of.insert({ch, {bits, where}});
        EXPECT_TRUE(fresh || it->second.first == bits)
            << "'" << ch << "' in " << where << " differs from the one in " << it->second.second;
      }
    }
  }
  g_language = Language::kSlovak;
}

TEST(TemplateLanguages, DifferOnlyInsideTheirLabels) {
  const QImage& slovak = TemplateOf(Language::kSlovak);
  int differing = 0;
  for (const Language language : kChartLanguages) {
    if (language == Language::kSlovak) continue;
    SCOPED_TRACE(std::string(LanguageCode(language)));
    const QImage& other = TemplateOf(language);
    ASSERT_EQ(other.size(), slovak.size());
    auto in_a_label = [language](int x, int y) {
      for (const Language each : {Language::kSlovak, language}) {
        for (const Label& label : LabelsOf(each)) {
          if (InLabel(label, x, y)) return true;
        }
      }
      return false;
    };
    for (int y = 0; y < slovak.height(); ++y) {
      for (int x = 0; x < slovak.width(); ++x) {
        if (slovak.pixel(x, y) == other.pixel(x, y)) continue;
        ++differing;
        ASSERT_TRUE(in_a_label(x, y)) << Where(x, y) << " differs outside the labels";
      }
    }
  }
  EXPECT_GT(differing, 0) << "the templates are one picture";
}

// The glyphs of a day number, cut apart at blank columns, each as its rows of
// ink between its own leftmost and rightmost columns.
struct Cut {
  int left;
  std::string bits;
};

std::vector<Cut> CutGlyphs(int left, int right) {
  std::vector<Cut> cuts;
  int x = left;
  while (x <= right) {
    auto column_has_ink = [](int cx) {
      for (int y = kDayTop; y <= kDayBaseline; ++y) {
        if (Ink(cx, y)) return true;
      }
      return false;
    };
    if (!column_has_ink(x)) {
      ++x;
      continue;
    }
    int end = x;
    while (end + 1 <= right && column_has_ink(end + 1)) ++end;
    Cut cut{x, {}};
    for (int y = kDayTop; y <= kDayBaseline; ++y) {
      for (int cx = x; cx <= end; ++cx) cut.bits += Ink(cx, y) ? '#' : '.';
      cut.bits += '\n';
    }
    cuts.push_back(cut);
    x = end + 1;
  }
  return cuts;
}

TEST_P(TemplateDayNumbers, RightAlignedInEachDayColumnInBlue) {
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const int inside_left = DayInsideLeft(day);
    const int inside_right = 63 + 18 * day;
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 236; y <= 254; ++y) {
      for (int x = inside_left; x <= inside_right; ++x) {
        if (!Ink(x, y)) continue;
        ASSERT_EQ(At(x, y), kBlue) << Where(x, y);
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
        if (top < 0) top = y;
        bottom = y;
      }
    }
    EXPECT_EQ(right, DayRight(day));
    EXPECT_EQ(top, kDayTop);
    EXPECT_EQ(bottom, kDayBaseline);
    // One glyph per digit: within one cell, or two cells of the same pitch.
    const int width = right - left + 1;
    if (day < 10) {
      EXPECT_LT(width, kPitch);
    } else {
      EXPECT_GT(width, kPitch);
      EXPECT_LT(width, 2 * kPitch);
    }
  }
}

TEST_P(TemplateDayNumbers, EachDigitHasOneGlyph) {
  std::map<char, std::string> glyph_of;
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::string digits = std::to_string(day);
    const std::vector<Cut> cuts = CutGlyphs(DayInsideLeft(day), 63 + 18 * day);
    ASSERT_EQ(cuts.size(), digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
      const auto [it, fresh] = glyph_of.insert({digits[i], cuts[i].bits});
      EXPECT_EQ(it->second, cuts[i].bits) << "digit " << digits[i];
    }
    // A repeated digit sits one pitch further on.
    if (digits.size() == 2 && digits[0] == digits[1]) {
      EXPECT_EQ(cuts[1].left - cuts[0].left, kPitch);
    }
  }
  ASSERT_EQ(glyph_of.size(), 10u);
  std::set<std::string> distinct;
  for (const auto& [digit, bits] : glyph_of) {
    EXPECT_TRUE(distinct.insert(bits).second) << "digit " << digit << " is not distinct";
  }
}

// ---------------------------------------------------------------------------
// The emblem.

TEST_P(TemplateEmblem, CircleOutlineFillsTheSquareAndIsClosed) {
  // The outline touches the square's four sides at their middles.
  for (auto [x, y] : {std::pair{609, 15}, {639, 15}, {624, 0}, {624, 30}}) {
    EXPECT_EQ(At(x, y), kBlack) << Where(x, y);
  }
  // Outside the circle the square is white, and that white reaches no
  // further in than the outline: filling it from the corners stays outside.
  // (The circle touches the sides, so each corner is a fill of its own.)
  std::set<std::pair<int, int>> outside = {{kEmblemLeft, kEmblemTop},
                                           {kEmblemRight, kEmblemTop},
                                           {kEmblemLeft, kEmblemBottom},
                                           {kEmblemRight, kEmblemBottom}};
  std::vector<std::pair<int, int>> todo(outside.begin(), outside.end());
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (InEmblem(nx, ny) && !Ink(nx, ny) && outside.insert({nx, ny}).second) {
        todo.push_back({nx, ny});
      }
    }
  }
  for (int y = kEmblemTop; y <= kEmblemBottom; ++y) {
    for (int x = kEmblemLeft; x <= kEmblemRight; ++x) {
      const int d4 = Dist4(x, y);
      if (d4 > 31 * 31) {  // more than 15.5 from the centre
        EXPECT_TRUE(outside.count({x, y})) << Where(x, y) << " beyond the circle";
      }
      if (d4 < 29 * 29) {  // less than 14.5 from the centre
        EXPECT_FALSE(outside.count({x, y})) << Where(x, y) << " inside the circle";
      }
    }
  }
  // Next to the white half the outline is one pixel wide.
  EXPECT_EQ(At(624, 1), kWhite);
  EXPECT_EQ(At(638, 15), kWhite);
}

TEST_P(TemplateEmblem, BlackLowerHalfWithItsHeadLeftWhiteUpperHalfWithItsHeadRight) {
  struct Point {
    const char* what;
    int x, y;
    QRgb colour;
  };
  const Point points[] = {
      {"upper middle", 624, 5, kWhite},
      {"lower middle", 624, 25, kBlack},
      {"black head, above the axis", 614, 11, kBlack},
      {"white head, below the axis", 634, 19, kWhite},
      {"black tail, lower right", 632, 26, kBlack},
      {"white tail, upper left", 616, 4, kWhite},
  };
  for (const Point& p : points) {
    EXPECT_EQ(At(p.x, p.y), p.colour) << p.what << " " << Where(p.x, p.y);
  }
  // The division crosses the horizontal axis at the centre: the left of it is
  // black and the right white (dots aside); on the vertical axis the upper
  // part is white and the lower black.
  for (int x = 610; x <= 638; ++x) {
    if (std::abs(x - 617) <= 1 || std::abs(x - 631) <= 1 || x == kCx) continue;
    EXPECT_EQ(At(x, kCy), x < kCx ? kBlack : kWhite) << Where(x, kCy);
  }
  for (int y = 1; y <= 29; ++y) {
    if (y == kCy) continue;
    EXPECT_EQ(At(kCx, y), y < kCy ? kWhite : kBlack) << Where(kCx, y);
  }
  // The halves are of one size.
  int black = 0, white = 0;
  for (int y = kEmblemTop; y <= kEmblemBottom; ++y) {
    for (int x = kEmblemLeft; x <= kEmblemRight; ++x) {
      if (Dist4(x, y) >= 29 * 29) continue;
      (Ink(x, y) ? black : white) += 1;
    }
  }
  EXPECT_LE(std::abs(black - white), (black + white) / 50)
      << black << " black, " << white << " white";
}

TEST_P(TemplateEmblem, CrossShapedDotsOfTheOppositeColourInTheHeads) {
  struct Dot {
    int x, y;
    QRgb dot, head;
  };
  for (const Dot& d : {Dot{617, 15, kWhite, kBlack}, Dot{631, 15, kBlack, kWhite}}) {
    SCOPED_TRACE("dot at " + Where(d.x, d.y));
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const bool in_cross = (dx == 0 && std::abs(dy) <= 1) || (dy == 0 && std::abs(dx) <= 1);
        EXPECT_EQ(At(d.x + dx, d.y + dy), in_cross ? d.dot : d.head) << Where(d.x + dx, d.y + dy);
      }
    }
  }
}

// ---------------------------------------------------------------------------

TEST_P(TemplateFigures, NothingElseIsOnTheTemplate) {
  const std::vector<Straight> lines = StraightLines();
  auto allowed = [&lines](int x, int y) {
    if (InEmblem(x, y)) return true;
    for (const Straight& line : lines) {
      if (OnStraight(line, x, y)) return true;
    }
    for (const Segment& s : kPyramid) {
      if (InBand(s, x, y)) return true;
    }
    for (const Label& label : Labels()) {
      if (InLabel(label, x, y)) return true;
    }
    if (y >= kDayTop && y <= kDayBaseline) {
      for (int day = 1; day <= 31; ++day) {
        if (x >= DayInsideLeft(day) && x <= DayRight(day)) return true;
      }
    }
    return false;
  };
  int stray = 0;
  for (int y = 0; y < kChartHeight; ++y) {
    for (int x = 0; x < kChartWidth; ++x) {
      if (!allowed(x, y) && Ink(x, y)) {
        ADD_FAILURE() << "stray pixel at " << Where(x, y);
        if (++stray > 20) return;
      }
    }
  }
}

#define NUMCHART_EVERY_LANGUAGE(suite) \
  INSTANTIATE_TEST_SUITE_P(Languages, suite, ::testing::ValuesIn(kChartLanguages), LanguageName)
NUMCHART_EVERY_LANGUAGE(TemplateFormat);
NUMCHART_EVERY_LANGUAGE(TemplateLines);
NUMCHART_EVERY_LANGUAGE(TemplateLabels);
NUMCHART_EVERY_LANGUAGE(TemplateDayNumbers);
NUMCHART_EVERY_LANGUAGE(TemplateEmblem);
NUMCHART_EVERY_LANGUAGE(TemplateFigures);

}  // namespace
}  // namespace numchart
