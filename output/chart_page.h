#pragma once

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QRect>

#include "output/paper_size.h"

namespace numchart {

// The device pixels per inch of a PDF page: those of Qt's high resolution
// on a PDF printer, so that the chart lands on the same device pixels as in
// a print.
inline constexpr int kPdfResolution = 1200;

[[nodiscard]] QPageSize PageSizeOf(PaperSize paper);

// Paints one chart onto a portrait page as Tlac prints it: stretched over
// PrintRect of the device's size (printing.h) in the painter's device
// pixels, copied without loss. `deviceWidth` and `deviceHeight` are the
// painted area (the printable area of a printer, the whole page of a PDF).
void PaintChartPage(QPainter& painter, int deviceWidth, int deviceHeight, const QImage& chart);

}  // namespace numchart
