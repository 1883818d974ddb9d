#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace numchart {

// Encodes the chart as a baseline JFIF JPEG of quality 90 with the
// floating-point DCT. Empty when the encoder fails.
[[nodiscard]] std::vector<unsigned char> EncodeJpeg(const QImage& chart);

// Writes the chart as JPEG to fileName without ever leaving a half-written
// file: the stream goes to a temporary file in the same folder, which then
// replaces the target. Returns the error text ("Cannot create file <name>")
// or nothing on success.
[[nodiscard]] std::optional<QString> SaveChartJpeg(const QImage& chart, const QString& fileName);

}  // namespace numchart
