#include "output/chart_page.h"

#include "output/printing.h"

namespace numchart {

QPageSize PageSizeOf(PaperSize paper) {
  return QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

void PaintChartPage(QPainter& painter, int deviceWidth, int deviceHeight, const QImage& chart) {
  // Qt would otherwise store the chart in the print job as a JPEG, which
  // pales the thin red and green strokes.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.drawImage(PrintRect(deviceWidth, deviceHeight), chart);
}

}  // namespace numchart
