#pragma once

#include <QRgb>
#include <QString>
#include <utility>
#include <vector>

#include "chart/canvas.h"

namespace numchart {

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
