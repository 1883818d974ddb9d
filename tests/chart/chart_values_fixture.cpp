/*
 * Helpers that turn short date strings into the builder's field texts and recorded canvas calls
 * into plain text lines. Tests pass the result of Fields to the builder, then compare Lines,
 * TextsAt or Rects of its display list with lines made by hand or by Black. The results own their
 * strings, so they outlive the next build.
 */
#include "tests/chart/chart_values_fixture.h"

#include <utility>

namespace numchart {

void PrintTo(const StageMessage& message, std::ostream* out) {
  *out << (message.kind == MessageKind::Check ? "Check: " : "ConversionError: ") << message.text;
}

namespace {

// The text must hold at least parts - 1 dots; the last part takes whatever remains.
std::vector<std::string> Split(std::string_view text, std::size_t parts) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 1; i < parts; ++i) {
    const std::size_t dot = text.find('.', start);
    out.emplace_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  out.emplace_back(text.substr(start));
  return out;
}

}  // namespace

FieldTexts Fields(std::string_view birth, std::string_view period, std::string name) {
  const std::vector<std::string> b = Split(birth, 3);
  const std::vector<std::string> p = Split(period, 2);
  return {b[0], b[1], b[2], p[0], p[1], std::move(name)};
}

std::vector<std::string> Lines(const std::vector<DrawCall>& calls) {
  std::vector<std::string> out;
  for (const DrawCall& call : calls) out.push_back(DisplayListLine(call).toStdString());
  return out;
}

std::vector<std::string> TextsAt(const std::vector<DrawCall>& calls, int y, std::optional<int> x) {
  std::vector<std::string> out;
  for (const DrawCall& call : calls) {
    if (call.kind != DrawCall::Kind::Text || call.y != y) continue;
    if (x && call.x != *x) continue;
    out.push_back(DisplayListLine(call).toStdString());
  }
  return out;
}

std::vector<std::string> Rects(const std::vector<DrawCall>& calls) {
  std::vector<std::string> out;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Rect) out.push_back(DisplayListLine(call).toStdString());
  }
  return out;
}

std::string Black(int x, int y, std::string_view text) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " #000000 " + std::string(text);
}

// Day 1 starts at 66 and day 31 at 606.
int DayX(int day) {
  return 18 * day + 48;
}

}  // namespace numchart
