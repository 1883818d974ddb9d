#include "output/printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

namespace numchart {

namespace {

// The job options that Qt's CUPS print engine hands to CUPS as they are, as
// name, value, name, value... (the engine's own key, PPK_CupsOptions; other
// engines ignore it).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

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
  // The printable area is what the printer can reach, not the page less
  // Qt's default margins of 10 points.
  QPageLayout layout = printer.pageLayout();
  layout.setOrientation(QPageLayout::Portrait);
  layout.setMargins(layout.minimumMargins());
  printer.setPageLayout(layout);
  // Qt's CUPS engine asks for landscape when needed but never for portrait,
  // so a printer whose default is landscape would turn the page.
  if (QPrintEngine* engine = printer.printEngine()) {
    QStringList options = engine->property(kCupsOptions).toStringList();
    options << QStringLiteral("orientation-requested") << QStringLiteral("3");
    engine->setProperty(kCupsOptions, options);
  }
  // The paint device's size is the printable area in device pixels, and the
  // painter's origin is that area's top-left corner.
  const QRect target = PrintRect(printer.width(), printer.height());

  QPainter painter;
  if (!painter.begin(&printer)) {
    return QStringLiteral("Cannot start printing on %1").arg(defaultPrinter.printerName());
  }
  // Qt would otherwise store the chart in the print job as a JPEG, which
  // pales the thin red and green strokes.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.drawImage(target, chart);
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    return QStringLiteral("Printing on %1 failed").arg(defaultPrinter.printerName());
  }
  return std::nullopt;
}

}  // namespace numchart
