#include "chart/canvas.h"

namespace numchart {

ImageCanvas::ImageCanvas(QImage& image, const QFont& font)
    : painter_(&image), metrics_(font, &image) {
  painter_.setFont(font);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
}

void ImageCanvas::TextOut(int x, int y, const QString& text) {
  // The box is the text's advance times the font's cell height.
  painter_.fillRect(x, y, TextWidth(text), metrics_.height(), QColor::fromRgb(brush_));
  painter_.setPen(QColor::fromRgb(font_));
  painter_.drawText(x, y + metrics_.ascent(), text);
}

int ImageCanvas::TextWidth(const QString& text) {
  return metrics_.horizontalAdvance(text);
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 - 1 < x1 || y2 - 1 < y1) return;  // nothing to cover
  painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), QColor::fromRgb(brush_));
  painter_.setPen(QPen(QColor::fromRgb(pen_), 0));
  painter_.setBrush(Qt::NoBrush);
  // A cosmetic pen draws the outline through the pixel centres of both ends.
  painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
}

void RecordingCanvas::TextOut(int x, int y, const QString& text) {
  calls_.push_back({DrawCall::Kind::Text, x, y, 0, 0, font_, brush_, text});
  inner_.TextOut(x, y, text);
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  calls_.push_back({DrawCall::Kind::Rect, x1, y1, x2, y2, pen_, brush_, {}});
  inner_.Rectangle(x1, y1, x2, y2);
}

void RecordingCanvas::SetFontColor(QRgb color) {
  font_ = color;
  inner_.SetFontColor(color);
}

void RecordingCanvas::SetPenColor(QRgb color) {
  pen_ = color;
  inner_.SetPenColor(color);
}

void RecordingCanvas::SetBrushColor(QRgb color) {
  brush_ = color;
  inner_.SetBrushColor(color);
}

namespace {
QString Hex(QRgb color) {
  return QStringLiteral("#%1").arg(color & 0xffffffu, 6, 16, QLatin1Char('0'));
}
}  // namespace

QString DisplayListLine(const DrawCall& call) {
  if (call.kind == DrawCall::Kind::Text) {
    return QStringLiteral("text %1 %2 %3 %4")
        .arg(call.x)
        .arg(call.y)
        .arg(Hex(call.color), call.text);
  }
  return QStringLiteral("rect %1 %2 %3 %4 %5 %6")
      .arg(call.x)
      .arg(call.y)
      .arg(call.x2)
      .arg(call.y2)
      .arg(Hex(call.color), Hex(call.brush));
}

QString DisplayListText(const std::vector<DrawCall>& calls) {
  QString out;
  for (const DrawCall& call : calls) {
    out += DisplayListLine(call);
    out += QLatin1Char('\n');
  }
  return out;
}

}  // namespace numchart
