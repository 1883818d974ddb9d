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

// Writes the chart as JPEG to fileName without ever leaving a half-written
// file: the stream goes to a temporary file in the same folder, which then
// replaces the target. Returns the error text ("Cannot create file <name>")
// or nothing on success.
[[nodiscard]] std::optional<QString> SaveChartJpeg(const QImage& chart, const QString& fileName);

// Replaces fileName by the bytes, or leaves it untouched: the bytes go to a
// temporary file in the same folder that is renamed over the target only once
// everything is written. "Cannot create file <name>" when the file cannot be
// created, "Stream write error" when writing or renaming fails.
[[nodiscard]] std::optional<QString> WriteFileSafely(const QString& fileName,
                                                     const std::vector<unsigned char>& bytes);

}  // namespace numchart
