#include "output/printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace numchart {

QRect PrintRect(int pageWidth, int pageHeight) {
  const int left = 150;
  const int top = 150;
  const int right = pageWidth - 150;
  const int bottom = pageHeight / 2 - 150;
  return QRect(left, top, right - left, bottom - top);
}

std::optional<QString> PrintChart(const QImage& chart) {
  const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
  if (defaultPrinter.isNull())
    return QStringLiteral("There is no default printer currently selected");

  // Without HighResolution QPrinter works at the screen's 96 dpi.
  QPrinter printer(defaultPrinter, QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Portrait);
  // The paint device's size is the printable area in device pixels, and the
  // painter's origin is that area's top-left corner.
  const QRect target = PrintRect(printer.width(), printer.height());

  QPainter painter;
  if (!painter.begin(&printer)) {
    return QStringLiteral("Cannot start printing on %1").arg(defaultPrinter.printerName());
  }
  painter.drawImage(target, chart);
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    return QStringLiteral("Printing on %1 failed").arg(defaultPrinter.printerName());
  }
  return std::nullopt;
}

}  // namespace numchart
