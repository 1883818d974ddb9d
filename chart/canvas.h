#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRgb>
#include <QString>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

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

// Texts laid out in one font, kept from one chart to the next: the day table
// paints the same few short texts again and again, and laying a text out
// costs more than painting it.
class TextShaper {
 public:
  struct Shaped {
    QList<QGlyphRun> glyphs;  // positions relative to the baseline's left end
    QRect ink;                // the glyphs' pixels, relative to the same point
    int width = 0;            // the sum of the advances, in pixels
  };

  explicit TextShaper(const QFont& font);
  // Glyphs of the font only: a character it lacks is its missing-glyph box.
  [[nodiscard]] const Shaped& Shape(const QString& text);
  // Characters the font lacks come from other fonts of the system (Qt's font
  // fallback); a text the font has whole is shaped as by Shape.
  [[nodiscard]] const Shaped& ShapeWithFallback(const QString& text);
  [[nodiscard]] const QFont& Font() const { return font_; }
  // Ascent and cell height of the font, in pixels.
  [[nodiscard]] int Ascent() const { return metrics_.ascent(); }
  [[nodiscard]] int Height() const { return metrics_.height(); }

 private:
  // Names, dates and times vary from run to run; the cache starts afresh
  // when it holds this many texts.
  static constexpr std::size_t kMaxTexts = 512;

  // The texts are a few characters long: FNV-1a over them is much quicker
  // than QString's seeded hash.
  struct ShortTextHash {
    std::size_t operator()(const QString& text) const noexcept;
  };
  using Cache = std::unordered_map<QString, Shaped, ShortTextHash>;

  [[nodiscard]] const Shaped& Lay(const QString& text, const QFont& font,
                                  const QFontMetrics& metrics, Cache& cache);
  [[nodiscard]] bool FontHasAll(const QString& text) const;

  QImage device_;  // a chart-resolution device to measure and lay out on
  QFont font_;
  QFontMetrics metrics_;
  QFont fallbackFont_;  // font_ with Qt's font merging allowed
  QFontMetrics fallbackMetrics_;
  Cache shaped_;
  Cache fallbackShaped_;  // only texts that need another font
};

// Paints onto a QImage without anti-aliasing, so every pixel keeps an exact
// palette colour. Starts with a black font, a black pen and a white brush.
class ImageCanvas final : public Canvas {
 public:
  ImageCanvas(QImage& image, const QFont& font);
  // Lays texts out with `shaper`, which must outlive the canvas.
  ImageCanvas(QImage& image, TextShaper& shaper);
  void TextOut(int x, int y, const QString& text) override;
  void TextOutWithFallback(int x, int y, const QString& text) override;
  [[nodiscard]] int TextWidth(const QString& text) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void SetFontColor(QRgb color) override { font_ = color; }
  void SetPenColor(QRgb color) override { pen_ = color; }
  void SetBrushColor(QRgb color) override { brush_ = color; }

  // False when the painter could not start: a null picture or no memory for
  // the paint engine. Nothing is painted then.
  [[nodiscard]] bool IsActive() const { return painter_.isActive(); }

  // The areas painted so far (text boxes with their glyphs, rectangles), so
  // that exactly these can be restored from the template.
  [[nodiscard]] const std::vector<QRect>& Touched() const { return touched_; }

 private:
  void Paint(int x, int y, const TextShaper::Shaped& shaped);

  std::vector<QRect> touched_;
  std::optional<TextShaper> ownShaper_;
  TextShaper& shaper_;
  QPainter painter_;
  QRgb font_ = kBlack;
  QRgb pen_ = kBlack;
  QRgb brush_ = kWhite;
};

// One call of the display list: the ordered canvas calls of one chart.
struct DrawCall {
  enum class Kind { Text, Rect };
  Kind kind = Kind::Text;
  int x = 0;
  int y = 0;
  int x2 = 0;           // Rect only
  int y2 = 0;           // Rect only
  QRgb color = kBlack;  // font colour of a text, pen colour of a rectangle
  QRgb brush = kWhite;
  QString text;
  bool operator==(const DrawCall&) const = default;
};

// Forwards every call to the canvas it wraps and records the drawing calls.
class RecordingCanvas final : public Canvas {
 public:
  explicit RecordingCanvas(Canvas& inner) : inner_(inner) {}
  void TextOut(int x, int y, const QString& text) override;
  void TextOutWithFallback(int x, int y, const QString& text) override;
  [[nodiscard]] int TextWidth(const QString& text) override { return inner_.TextWidth(text); }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void SetFontColor(QRgb color) override;
  void SetPenColor(QRgb color) override;
  void SetBrushColor(QRgb color) override;

  [[nodiscard]] const std::vector<DrawCall>& Calls() const { return calls_; }
  [[nodiscard]] std::vector<DrawCall> TakeCalls() { return std::move(calls_); }

 private:
  Canvas& inner_;
  std::vector<DrawCall> calls_;
  QRgb font_ = kBlack;
  QRgb pen_ = kBlack;
  QRgb brush_ = kWhite;
};

// The text form of a display list, one call a line:
//   text X Y #rrggbb TEXT
//   rect X1 Y1 X2 Y2 #pen #brush
[[nodiscard]] QString DisplayListText(const std::vector<DrawCall>& calls);
[[nodiscard]] QString DisplayListLine(const DrawCall& call);

}  // namespace numchart
