#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "output/safe_file.h"

namespace numchart {

enum class ChartFormat { Jpeg, Png };

// PNG for a name ending in ".png" in any case, JPEG for every other name.
[[nodiscard]] ChartFormat FormatForName(QByteArrayView name);

// The chart's file content in the format; empty, with the reason in *error,
// when the encoder fails.
[[nodiscard]] QByteArray EncodeChart(const QImage& chart, ChartFormat format, QString* error);

// Encodes the chart and writes it with WriteFileSafely. Returns the error
// message, or nothing on success.
[[nodiscard]] std::optional<QString> SaveChart(const QImage& chart, const FilePath& target,
                                               ChartFormat format);

}  // namespace numchart
