#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/result.h"
#include "output/safe_file.h"

namespace numchart {

enum class ChartFormat { Jpeg, Png };

// PNG for a name ending in ".png" in any case, JPEG for every other name.
[[nodiscard]] ChartFormat FormatForName(QByteArrayView name);

// The chart's file content in the format, or the encoder's reason when it
// fails.
[[nodiscard]] Result<QByteArray, QString> EncodeChart(const QImage& chart, ChartFormat format);

// Encodes the chart and writes it with WriteFileSafely, or gives the error
// message.
[[nodiscard]] DoneOrMessage SaveChart(const QImage& chart, const FilePath& target,
                                      ChartFormat format, FileSync sync = FileSync::Now);

}  // namespace numchart
