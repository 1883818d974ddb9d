#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "worksheet/result.h"

namespace numchart {

// Encodes the chart as a baseline JFIF JPEG of quality 90 with the
// floating-point DCT, or gives the encoder's reason when it fails.
[[nodiscard]] Result<std::vector<unsigned char>, QString> EncodeJpeg(const QImage& chart);

// Writes the chart as JPEG to fileName through WriteFileSafely (safe_file.h):
// never a half-written file, the old one kept on any failure. Returns the
// error message, or nothing on success.
[[nodiscard]] std::optional<QString> SaveChartJpeg(const QImage& chart, const QString& fileName);

}  // namespace numchart
