#include "output/jpeg_writer.h"

#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <jpeglib.h>

namespace numchart {

namespace {

// libjpeg's own error_exit ends the process; this one jumps back to the
// encoder, which then cleans up and reports the failure.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void JumpOnError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  errors->pub.format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (corrupt-data notices and the like) are not errors for an encoder.
extern "C" void IgnoreMessage(j_common_ptr) {}

// Everything the encoder touches lives here, outside the frame that calls
// setjmp, so nothing needs to survive in registers across a longjmp.
struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  unsigned char* buffer = nullptr;  // the memory destination
  unsigned long size = 0;
  bool created = false;
};

// libjpeg's memory destination replaces a full buffer by a bigger one that it
// hands back only when the stream is finished; after a failure halfway that
// one could be neither found nor freed. A buffer of the worst-case size (six
// bytes per pixel of whole 16 x 16 blocks, plus the headers) is never replaced.
std::size_t WorstCaseSize(int width, int height) {
  const auto padded = [](int n) { return (static_cast<std::size_t>(n) + 15) / 16 * 16; };
  return padded(width) * padded(height) * 6 + 65536;
}

// Only plain data lives in this frame: a longjmp out of libjpeg skips no
// destructor. rgb holds height rows of width * 3 bytes, bytesPerLine apart.
bool Compress(Encoder& enc, const unsigned char* rgb, int width, int height, int bytesPerLine) {
  enc.cinfo.err = jpeg_std_error(&enc.errors.pub);
  enc.errors.pub.error_exit = JumpOnError;
  enc.errors.pub.output_message = IgnoreMessage;
  enc.errors.message[0] = '\0';
  if (setjmp(enc.errors.jump) != 0) return false;

  jpeg_create_compress(&enc.cinfo);
  enc.created = true;
  jpeg_mem_dest(&enc.cinfo, &enc.buffer, &enc.size);
  enc.cinfo.image_width = static_cast<JDIMENSION>(width);
  enc.cinfo.image_height = static_cast<JDIMENSION>(height);
  enc.cinfo.input_components = 3;
  enc.cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&enc.cinfo);
  enc.cinfo.dct_method = JDCT_FLOAT;
  jpeg_set_quality(&enc.cinfo, 90, TRUE);
  // jpeg_set_defaults already chose these; stated so that no later default
  // change can slip a progressive or headerless stream in.
  enc.cinfo.write_JFIF_header = TRUE;
  enc.cinfo.progressive_mode = FALSE;
  jpeg_start_compress(&enc.cinfo, TRUE);
  while (enc.cinfo.next_scanline < enc.cinfo.image_height) {
    // libjpeg's row pointer is not const, but it only reads the rows.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::ptrdiff_t>(enc.cinfo.next_scanline) *
                                                  bytesPerLine);
    jpeg_write_scanlines(&enc.cinfo, &row, 1);
  }
  jpeg_finish_compress(&enc.cinfo);
  return true;
}

}  // namespace

std::vector<unsigned char> EncodeJpeg(const QImage& chart, QString* error) {
  std::vector<unsigned char> result;
  if (chart.isNull()) {
    if (error) *error = QStringLiteral("Cannot encode an empty picture as JPEG");
    return result;
  }
  const QImage rgb = chart.convertToFormat(QImage::Format_RGB888);
  const std::size_t capacity = WorstCaseSize(rgb.width(), rgb.height());
  const std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[capacity]);
  if (!buffer) {
    if (error) *error = QStringLiteral("JPEG error: not enough memory");
    return result;
  }
  Encoder enc;
  enc.buffer = buffer.get();
  enc.size = static_cast<unsigned long>(capacity);
  const bool ok = Compress(enc, rgb.constBits(), rgb.width(), rgb.height(),
                           static_cast<int>(rgb.bytesPerLine()));
  if (ok) result.assign(enc.buffer, enc.buffer + enc.size);
  if (!ok && error)
    *error = QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(enc.errors.message));
  if (enc.created) jpeg_destroy_compress(&enc.cinfo);
  // Only if the worst case was wrong after all did libjpeg allocate its own.
  if (ok && enc.buffer != buffer.get()) std::free(enc.buffer);
  return result;
}

std::vector<unsigned char> EncodeJpeg(const QImage& chart) {
  return EncodeJpeg(chart, nullptr);
}

std::optional<QString> SaveChartJpeg(const QImage& chart, const QString& fileName) {
  QString encodeError;
  const std::vector<unsigned char> stream = EncodeJpeg(chart, &encodeError);
  if (stream.empty()) return encodeError;
  return WriteFileSafely(fileName, stream);
}

std::optional<QString> WriteFileSafely(const QString& fileName,
                                       const std::vector<unsigned char>& bytes) {
  // QSaveFile writes a temporary file in the target's folder and renames it
  // over the target on commit; an uncommitted one is removed. A new file gets
  // 0666 & ~umask, a replaced one keeps the old file's mode.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("Cannot create file %1").arg(fileName);
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit()) {
    file.cancelWriting();
    return QStringLiteral("Stream write error");
  }
  return std::nullopt;
}

}  // namespace numchart
