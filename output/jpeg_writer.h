#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "core/result.h"
#include "output/outcome.h"

namespace numchart {

// Encodes the chart as a baseline JFIF JPEG of quality 90 with the
// floating-point DCT, or gives the encoder's reason when it fails.
[[nodiscard]] Result<std::vector<unsigned char>, QString> EncodeJpeg(const QImage& chart);

// Writes the chart as JPEG to fileName through WriteFileSafely (safe_file.h):
// never a half-written file, the old one kept on any failure. Gives the error
// message when it fails.
[[nodiscard]] DoneOrMessage SaveChartJpeg(const QImage& chart, const QString& fileName);

}  // namespace numchart
