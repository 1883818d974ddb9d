/*
 * Picks a picture format from a file name, encodes the chart wholly in memory and passes the
 * finished bytes on to be written; a failure at either step comes back as a message.
 */
#include "output/chart_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <vector>

#include "output/jpeg_writer.h"
#include "output/messages.h"
#include "translations/translated.h"

namespace numchart {

ChartFormat FormatForName(QByteArrayView name) {
  constexpr QByteArrayView kPng(".png");
  // last() needs a view at least that long, so the size is tested first: "a.PNG" matches, "png" is
  // too short.
  if (name.size() >= kPng.size() &&
      name.last(kPng.size()).compare(kPng, Qt::CaseInsensitive) == 0) {
    return ChartFormat::Png;
  }
  return ChartFormat::Jpeg;
}

Result<QByteArray, QString> EncodeChart(const QImage& chart, ChartFormat format) {
  using Encoded = Result<QByteArray, QString>;
  if (format == ChartFormat::Jpeg) {
    const auto stream = EncodeJpeg(chart);
    if (!stream) return Encoded::Fail(stream.Error());
    // QByteArray copies the bytes here, as the stream dies with this block.
    return QByteArray(reinterpret_cast<const char*>(stream.Value().data()),
                      static_cast<qsizetype>(stream.Value().size()));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "PNG");
  if (!writer.write(chart)) {
    return Encoded::Fail(Translated(kPngErrorMessage).arg(writer.errorString()));
  }
  return bytes;
}

DoneOrMessage SaveChart(const QImage& chart, const FilePath& target, ChartFormat format,
                        FileSync sync) {
  // Encoding comes first, so a chart that fails to encode leaves the target untouched.
  const auto bytes = EncodeChart(chart, format);
  if (!bytes) return DoneOrMessage::Fail(bytes.Error());
  return WriteFileSafely(target, bytes.Value(), sync);
}

}  // namespace numchart
