#include "tests/output/sample_chart.h"

#include <QTime>

#include "chart/chart_builder.h"

namespace numchart::testing {

namespace {

// The pixels of the text's box that carry the text's colour.
void CollectTextPixels(const QImage& chart, const DrawCall& call, int width, int height,
                       std::vector<QPoint>& into) {
  for (int y = call.y; y < call.y + height; ++y) {
    for (int x = call.x; x < call.x + width; ++x) {
      if (chart.pixel(x, y) == call.color) into.emplace_back(x, y);
    }
  }
}

}  // namespace

SampleChart MakeSampleChart() {
  ChartBuilder builder([] { return QTime(10, 20, 30); }, QLocale(QLocale::C));
  const BuildResult result = builder.Build({"19", "8", "1975", "8", "2024", "Jan Novak"});
  SampleChart sample;
  if (!result.Ok() || builder.Chart().isNull()) return sample;
  sample.image = builder.Chart().convertToFormat(QImage::Format_RGB32);
  // A day-table text is two cells of the 12-pixel chart font (7.2 pixels
  // wide each); 8 x 14 per character covers every cell.
  for (const DrawCall& call : builder.DisplayList()) {
    if (call.kind != DrawCall::Kind::Text) continue;
    const int width = call.text.size() * 8;
    if (call.color == kGreen && call.y == 257) {
      CollectTextPixels(sample.image, call, width, 14, sample.greenTextPixels);
    }
    if (call.color == kRed && call.y == 307) {
      CollectTextPixels(sample.image, call, width, 14, sample.redTextPixels);
    }
  }
  return sample;
}

}  // namespace numchart::testing
