#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace numchart {

// Encodes the chart as a baseline JFIF JPEG of quality 90 with the
// floating-point DCT. Empty when the encoder fails.
[[nodiscard]] std::vector<unsigned char> EncodeJpeg(const QImage& chart);
// The same; on failure also gives the encoder's reason in *error.
[[nodiscard]] std::vector<unsigned char> EncodeJpeg(const QImage& chart, QString* error);

// Writes the chart as JPEG to fileName through WriteFileSafely (safe_file.h):
// never a half-written file, the old one kept on any failure. Returns the
// error message, or nothing on success.
[[nodiscard]] std::optional<QString> SaveChartJpeg(const QImage& chart, const QString& fileName);

}  // namespace numchart
