#include "output/jpeg_writer.h"

#include "output/messages.h"
#include "output/safe_file.h"
#include "translations/translated.h"

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

// jpeglib.h needs stdio.h before it.
#include <jpeglib.h>
// After jpeglib.h.
#include <jerror.h>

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

// The memory destination: the stream grows in a vector that the caller owns,
// so it is freed whether or not the encoder finishes.
struct VectorDestination {
  jpeg_destination_mgr pub;
  std::vector<unsigned char>* stream;
};

constexpr std::size_t kFirstChunk = 128 * 1024;  // a chart's stream fits at once

extern "C" void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->stream->resize(kFirstChunk);
  dest->pub.next_output_byte = dest->stream->data();
  dest->pub.free_in_buffer = dest->stream->size();
}

extern "C" boolean GrowDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  const std::size_t used = dest->stream->size();
  try {
    dest->stream->resize(used * 2);
  } catch (const std::bad_alloc&) {
    ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  }
  dest->pub.next_output_byte = dest->stream->data() + used;
  dest->pub.free_in_buffer = dest->stream->size() - used;
  return TRUE;
}

extern "C" void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->stream->resize(dest->stream->size() - dest->pub.free_in_buffer);
}

// Everything the encoder touches lives here, outside the frame that calls
// setjmp, so nothing needs to survive in registers across a longjmp.
struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  VectorDestination destination;
  bool created = false;
};

// libjpeg-turbo reads 32-bit pixels as they lie in memory; converting them
// to 3-byte rows first cost a fifth of each encode, with the same stream.
#if defined(JCS_EXTENSIONS) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr bool kReadsQRgb = true;
constexpr J_COLOR_SPACE kQRgbSpace = JCS_EXT_BGRX;
#elif defined(JCS_EXTENSIONS)
constexpr bool kReadsQRgb = true;
constexpr J_COLOR_SPACE kQRgbSpace = JCS_EXT_XRGB;
#else
constexpr bool kReadsQRgb = false;
constexpr J_COLOR_SPACE kQRgbSpace = JCS_RGB;
#endif

// Only plain data lives in this frame: a longjmp out of libjpeg skips no
// destructor. The picture is 32-bit RGB; without libjpeg-turbo each row is
// handed to libjpeg as 3 components of 8 bits through row (width * 3 bytes).
bool Compress(Encoder& enc, const QImage& picture, unsigned char* row) {
  enc.cinfo.err = jpeg_std_error(&enc.errors.pub);
  enc.errors.pub.error_exit = JumpOnError;
  enc.errors.pub.output_message = IgnoreMessage;
  enc.errors.message[0] = '\0';
  if (setjmp(enc.errors.jump) != 0) return false;

  jpeg_CreateCompress(&enc.cinfo, JPEG_LIB_VERSION, sizeof(enc.cinfo));
  enc.created = true;
  enc.destination.pub.init_destination = InitDestination;
  enc.destination.pub.empty_output_buffer = GrowDestination;
  enc.destination.pub.term_destination = TermDestination;
  enc.cinfo.dest = &enc.destination.pub;
  enc.cinfo.image_width = static_cast<JDIMENSION>(picture.width());
  enc.cinfo.image_height = static_cast<JDIMENSION>(picture.height());
  enc.cinfo.input_components = kReadsQRgb ? 4 : 3;
  enc.cinfo.in_color_space = kQRgbSpace;
  jpeg_set_defaults(&enc.cinfo);
  enc.cinfo.dct_method = JDCT_FLOAT;
  jpeg_set_quality(&enc.cinfo, 90, TRUE);
  // jpeg_set_defaults already chose these; stated so that no later default
  // change can slip a progressive or headerless stream in.
  enc.cinfo.write_JFIF_header = TRUE;
  enc.cinfo.progressive_mode = FALSE;
  jpeg_start_compress(&enc.cinfo, TRUE);
  const int width = picture.width();
  while (enc.cinfo.next_scanline < enc.cinfo.image_height) {
    const uchar* line = picture.constScanLine(static_cast<int>(enc.cinfo.next_scanline));
    JSAMPROW rows[] = {const_cast<JSAMPROW>(line)};  // libjpeg only reads the row
    if (!kReadsQRgb) {
      const auto* pixels = reinterpret_cast<const QRgb*>(line);
      for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<unsigned char>(qRed(pixels[x]));
        row[3 * x + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
        row[3 * x + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
      }
      rows[0] = row;
    }
    jpeg_write_scanlines(&enc.cinfo, rows, 1);
  }
  jpeg_finish_compress(&enc.cinfo);
  return true;
}

}  // namespace

Result<std::vector<unsigned char>, QString> EncodeJpeg(const QImage& chart) {
  using Encoded = Result<std::vector<unsigned char>, QString>;
  if (chart.isNull()) return Encoded::Fail(Translated(kEmptyPictureMessage));
  std::vector<unsigned char> stream;
  const QImage picture =
      chart.format() == QImage::Format_RGB32 ? chart : chart.convertToFormat(QImage::Format_RGB32);
  std::vector<unsigned char> row(kReadsQRgb ? 0 : static_cast<std::size_t>(picture.width()) * 3);
  Encoder enc;
  enc.destination.stream = &stream;
  const bool ok = Compress(enc, picture, row.data());
  if (enc.created) jpeg_destroy_compress(&enc.cinfo);
  if (!ok) {
    return Encoded::Fail(
        Translated(kJpegErrorMessage).arg(QString::fromLocal8Bit(enc.errors.message)));
  }
  return stream;
}

DoneOrMessage SaveChartJpeg(const QImage& chart, const QString& fileName) {
  const auto stream = EncodeJpeg(chart);
  if (!stream) return DoneOrMessage::Fail(stream.Error());
  return WriteFileSafely(fileName, stream.Value());
}

}  // namespace numchart
