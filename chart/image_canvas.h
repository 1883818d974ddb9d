#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRgb>
#include <QString>
#include <cstddef>
#include <optional>
#include <unordered_map>

#include "chart/canvas.h"

namespace numchart {

// Texts laid out in one font, kept from one chart to the next: the day table
// paints the same few short texts again and again, and laying a text out
// costs more than painting it.
class TextShaper {
 public:
  struct Shaped {
    QList<QGlyphRun> glyphs;  // positions relative to the baseline's left end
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

 private:
  void Paint(int x, int y, const TextShaper::Shaped& shaped);

  std::optional<TextShaper> ownShaper_;
  TextShaper& shaper_;
  QPainter painter_;
  QRgb font_ = kBlack;
  QRgb pen_ = kBlack;
  QRgb brush_ = kWhite;
};

}  // namespace numchart
