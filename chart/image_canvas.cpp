/*
 * Turns canvas calls into pixels of a QImage, keeping laid-out text for reuse. A text call goes to
 * the shaper, which returns glyphs and width from a cache or lays the text out once, and Paint
 * then fills the text's box and draws the glyphs over it. Rectangles go straight to the painter.
 * The colour setters only store values, which the next drawing call reads, so a colour must be set
 * before the call it is meant for.
 */
#include "chart/image_canvas.h"

#include <QRect>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace numchart {

namespace {
QFont WithFontMerging(QFont font) {
  font.setStyleStrategy(
      QFont::StyleStrategy(font.styleStrategy() & ~QFont::StyleStrategy(QFont::NoFontMerging)));
  return font;
}
}  // namespace

TextShaper::TextShaper(const QFont& font)
    : device_(1, 1, QImage::Format_RGB32),
      font_(font),
      metrics_(font, &device_),
      fallbackFont_(WithFontMerging(font)),
      fallbackMetrics_(fallbackFont_, &device_) {}

std::size_t TextShaper::ShortTextHash::operator()(const QString& text) const noexcept {
  std::uint64_t hash = 14695981039346656037u;
  for (const QChar c : text) {
    // Mixes in whole UTF-16 units rather than bytes; the unsigned product wraps modulo 2^64 by
    // design.
    hash = (hash ^ c.unicode()) * 1099511628211u;
  }
  return static_cast<std::size_t>(hash);
}

const TextShaper::Shaped& TextShaper::Shape(const QString& text) {
  return Lay(text, font_, metrics_, shaped_);
}

const TextShaper::Shaped& TextShaper::ShapeWithFallback(const QString& text) {
  // Keeps texts the font has whole in the one cache that Shape uses, so they are not laid out
  // twice.
  if (FontHasAll(text)) return Shape(text);
  return Lay(text, fallbackFont_, fallbackMetrics_, fallbackShaped_);
}

bool TextShaper::FontHasAll(const QString& text) const {
  // UCS-4 joins surrogate pairs, so a character beyond 16 bits is looked up as one and not as two
  // halves.
  for (const char32_t c : text.toUcs4()) {
    if (!metrics_.inFontUcs4(c)) return false;
  }
  return true;
}

const TextShaper::Shaped& TextShaper::Lay(const QString& text, const QFont& font,
                                          const QFontMetrics& metrics, Cache& cache) {
  if (const auto found = cache.find(text); found != cache.end()) return found->second;
  // Reached only on a miss. Clearing destroys the entries that earlier calls returned by
  // reference, so a result must be used before the next text is shaped.
  if (cache.size() >= kMaxTexts) cache.clear();

  QTextLayout layout(text, font, &device_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();

  Shaped shaped;
  shaped.width = metrics.horizontalAdvance(text);
  shaped.glyphs = layout.glyphRuns();
  // Layout positions count from the line's top; with an ascent of 12, a glyph at y 12 moves to 0,
  // the baseline.
  const QPointF toBaseline(0, -line.ascent());
  for (QGlyphRun& run : shaped.glyphs) {
    // The layout may have stored the bounds, which moving the glyphs leaves.
    const QRectF bounds = run.boundingRect().translated(toBaseline);
    QList<QPointF> positions = run.positions();
    for (QPointF& position : positions) position += toBaseline;
    run.setPositions(positions);
    run.setBoundingRect(bounds);
  }
  return cache.emplace(text, std::move(shaped)).first->second;
}

ImageCanvas::ImageCanvas(QImage& image, const QFont& font)
    : ownShaper_(std::in_place, font), shaper_(*ownShaper_), painter_(&image) {
  painter_.setFont(font);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  // Source mode replaces pixels instead of blending with them.
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
}

ImageCanvas::ImageCanvas(QImage& image, TextShaper& shaper) : shaper_(shaper), painter_(&image) {
  painter_.setFont(shaper.Font());
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
}

void ImageCanvas::TextOut(int x, int y, const QString& text) {
  Paint(x, y, shaper_.Shape(text));
}

void ImageCanvas::TextOutWithFallback(int x, int y, const QString& text) {
  Paint(x, y, shaper_.ShapeWithFallback(text));
}

void ImageCanvas::Paint(int x, int y, const TextShaper::Shaped& shaped) {
  // The box is the text's advance times the chart font's cell height.
  const QRect box(x, y, shaped.width, shaper_.Height());
  // The fill comes first because it covers whatever was under the text, template included.
  painter_.fillRect(box, QColor::fromRgb(brush_));
  painter_.setPen(QColor::fromRgb(font_));
  const QPoint baseline(x, y + shaper_.Ascent());
  for (const QGlyphRun& run : shaped.glyphs) painter_.drawGlyphRun(baseline, run);
}

int ImageCanvas::TextWidth(const QString& text) {
  // Shares TextOut's cache, so measuring a text to centre it also prepares its painting.
  return shaper_.Shape(text).width;
}

void ImageCanvas::Rectangle(int left, int top, int right, int bottom) {
  // Right and bottom are exclusive: blanking after day 31 gives left 623 and right 623, so nothing
  // is drawn. The 64-bit subtraction cannot overflow at the lowest int.
  if (std::int64_t{right} - 1 < left || std::int64_t{bottom} - 1 < top) return;  // nothing to cover
  // Edges far outside the picture are pulled in to just outside it: the
  // pixels stay the same and Qt's rectangles never see overflowing sizes.
  const auto pull = [](int v, int size) { return std::clamp(v, -4, size + 4); };
  const int width = painter_.device()->width();
  const int height = painter_.device()->height();
  const int x1 = pull(left, width);
  const int y1 = pull(top, height);
  const int x2 = pull(right, width);
  const int y2 = pull(bottom, height);
  // QRect includes both corner points, hence the minus one: edges 605 and 623 fill pixels 605 to
  // 622.
  const QRect area(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
  painter_.fillRect(area, QColor::fromRgb(brush_));
  painter_.setPen(QPen(QColor::fromRgb(pen_), 0));
  // The area is already filled, so only the outline is drawn.
  painter_.setBrush(Qt::NoBrush);
  // A cosmetic pen draws the outline through the pixel centres of both ends.
  painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
}

}  // namespace numchart
