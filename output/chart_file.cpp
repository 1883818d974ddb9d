#include "output/chart_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <vector>

#include "output/jpeg_writer.h"
#include "output/messages.h"

namespace numchart {

ChartFormat FormatForName(QByteArrayView name) {
  constexpr QByteArrayView kPng(".png");
  if (name.size() >= kPng.size() &&
      name.last(kPng.size()).compare(kPng, Qt::CaseInsensitive) == 0) {
    return ChartFormat::Png;
  }
  return ChartFormat::Jpeg;
}

QByteArray EncodeChart(const QImage& chart, ChartFormat format, QString* error) {
  if (format == ChartFormat::Jpeg) {
    const std::vector<unsigned char> stream = EncodeJpeg(chart, error);
    return QByteArray(reinterpret_cast<const char*>(stream.data()),
                      static_cast<qsizetype>(stream.size()));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "PNG");
  if (!writer.write(chart)) {
    if (error) *error = QString::fromLatin1(kPngErrorMessage).arg(writer.errorString());
    return {};
  }
  return bytes;
}

std::optional<QString> SaveChart(const QImage& chart, const FilePath& target, ChartFormat format) {
  QString encodeError;
  const QByteArray bytes = EncodeChart(chart, format, &encodeError);
  if (bytes.isEmpty()) return encodeError;
  return WriteFileSafely(target, bytes);
}

}  // namespace numchart
