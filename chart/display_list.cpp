/*
 * Passes canvas calls on to another canvas while recording the texts and rectangles drawn, and
 * turns such a record into lines of text. A colour setter adds no entry; it changes the stored
 * colour that later drawing calls copy into theirs, so an entry can be read without the ones
 * before it.
 */
#include "chart/display_list.h"

namespace numchart {

void RecordingCanvas::TextOut(int x, int y, const QString& text) {
  calls_.push_back({DrawCall::Kind::Text, x, y, 0, 0, font_, brush_, text});
  inner_.TextOut(x, y, text);
}

void RecordingCanvas::TextOutWithFallback(int x, int y, const QString& text) {
  // Recorded just as TextOut does it: the list does not tell which of the two calls drew a text.
  calls_.push_back({DrawCall::Kind::Text, x, y, 0, 0, font_, brush_, text});
  inner_.TextOutWithFallback(x, y, text);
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
    // The brush is recorded for a text but not written here, so lists differing only in it give
    // equal lines.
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
