/*
 * Tests EncodeJpeg and SaveChartJpeg by holding their output against libjpeg itself. Decode reads
 * a stream back into a Decoded with its header facts and pixels, HeaderMarkers walks the raw
 * segments, and a second encoder run with known settings gives bytes to compare. The fixture's
 * tests share one sample chart, made before the first and freed after the last. Decoding errors
 * leave libjpeg by longjmp, so a bad stream gives a failed test instead of ending the program.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "output/jpeg_writer.h"
#include "output/messages.h"
#include "tests/output/colour_checks.h"
#include "tests/output/sample_chart.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

using testing::ClearlyGreen;
using testing::ClearlyRed;
using testing::MakeSampleChart;
using testing::SampleChart;
using testing::ShareOf;
using QuantTable = std::array<unsigned, DCTSIZE2>;

// pub must stay the first member: libjpeg keeps a pointer to it, and JumpOut casts that pointer
// back to the whole struct to reach jump.
struct JumpingErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Takes the place of libjpeg's default error_exit, which ends the program. It must not return, and
// DecodeInto's frame must still be active when it jumps there.
extern "C" void JumpOut(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->jump, 1);
}

// What libjpeg reads back from a stream.
struct Decoded {
  // True only after the whole picture has been decoded. The header fields may be filled in even
  // when it is false.
  bool ok = false;
  int width = 0;
  int height = 0;
  int components = 0;
  J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
  bool progressive = false;
  bool arithmetic = false;
  bool jfif = false;
  std::vector<std::pair<int, int>> sampling;  // h, v of each component
  std::vector<QuantTable> quantOfComponent;
  QImage pixels;  // RGB888
};

// Lives in Decode's frame, outside the function that is jumped back into, so it can still be
// destroyed after a failure.
struct Decoder {
  jpeg_decompress_struct cinfo;
  JumpingErrors errors;
  bool created = false;
};

// Plain data only in this frame, so the longjmp of a failure skips nothing.
bool DecodeInto(Decoder& d, const unsigned char* data, unsigned long size, Decoded& out) {
  d.cinfo.err = jpeg_std_error(&d.errors.pub);
  d.errors.pub.error_exit = JumpOut;
  // The first pass returns 0 and goes on; an error in a later libjpeg call lands here again with
  // 1. It must come before the first call that can fail.
  if (setjmp(d.errors.jump) != 0) return false;
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  jpeg_mem_src(&d.cinfo, data, size);
  jpeg_read_header(&d.cinfo, TRUE);
  out.width = static_cast<int>(d.cinfo.image_width);
  out.height = static_cast<int>(d.cinfo.image_height);
  out.components = d.cinfo.num_components;
  out.colorSpace = d.cinfo.jpeg_color_space;
  out.progressive = d.cinfo.progressive_mode;
  out.arithmetic = d.cinfo.arith_code;
  out.jfif = d.cinfo.saw_JFIF_marker;
  // Sampling factors and tables are copied out, because libjpeg owns them and frees them on
  // destroy. A component without a table keeps zeros, which match no expected table.
  for (int c = 0; c < d.cinfo.num_components; ++c) {
    const jpeg_component_info& comp = d.cinfo.comp_info[c];
    out.sampling.emplace_back(comp.h_samp_factor, comp.v_samp_factor);
    QuantTable table{};
    const JQUANT_TBL* q = d.cinfo.quant_tbl_ptrs[comp.quant_tbl_no];
    if (q != nullptr) std::copy(q->quantval, q->quantval + DCTSIZE2, table.begin());
    out.quantOfComponent.push_back(table);
  }
  // Must follow jpeg_read_header, which sets the default, and precede jpeg_start_decompress, which
  // uses it. Three bytes per pixel then fit the rows of an RGB888 image.
  d.cinfo.out_color_space = JCS_RGB;
  out.pixels = QImage(out.width, out.height, QImage::Format_RGB888);
  jpeg_start_decompress(&d.cinfo);
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = out.pixels.scanLine(static_cast<int>(d.cinfo.output_scanline));
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

Decoded Decode(const std::vector<unsigned char>& bytes) {
  Decoded out;
  Decoder d;
  // Empty input stops here without reaching libjpeg, and created stays false, so there is nothing
  // to destroy.
  out.ok = !bytes.empty() && DecodeInto(d, bytes.data(), bytes.size(), out);
  if (d.created) jpeg_destroy_decompress(&d.cinfo);
  return out;
}

// libjpeg's own tables for the chart's settings: luminance and chrominance.
std::pair<QuantTable, QuantTable> ExpectedQuality90Tables() {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  c.in_color_space = JCS_RGB;
  c.input_components = 3;
  // Installs the standard tables, and needs in_color_space set first. No compression is started,
  // as the tables can be read right after the quality is set.
  jpeg_set_defaults(&c);
  // Quality 90 means a scale of 200 - 2 x 90 = 20 percent. In whole numbers a step of 16 becomes
  // (16 x 20 + 50) / 100 = 3. TRUE keeps the steps within 1 to 255, as baseline needs.
  jpeg_set_quality(&c, 90, TRUE);
  QuantTable luma{};
  QuantTable chroma{};
  std::copy(c.quant_tbl_ptrs[0]->quantval, c.quant_tbl_ptrs[0]->quantval + DCTSIZE2, luma.begin());
  std::copy(c.quant_tbl_ptrs[1]->quantval, c.quant_tbl_ptrs[1]->quantval + DCTSIZE2,
            chroma.begin());
  jpeg_destroy_compress(&c);
  return {luma, chroma};
}

// The marker codes of the stream from SOI up to and including SOS.
std::vector<int> HeaderMarkers(const std::vector<unsigned char>& b) {
  std::vector<int> markers;
  if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return markers;
  markers.push_back(0xD8);
  std::size_t i = 2;
  // Four bytes must remain for the marker and its length. A stream cut short gives the markers
  // found so far.
  while (i + 4 <= b.size() && b[i] == 0xFF) {
    const int marker = b[i + 1];
    markers.push_back(marker);
    // Coded picture data follows SOS, so the chain of segment lengths ends here.
    if (marker == 0xDA) break;
    // The length counts its own two bytes but not the marker's two. A first segment at 2 with
    // length bytes 00 10 gives 2 + 2 + 16 = 20 as the next position.
    i += 2 + (std::size_t{b[i + 2]} << 8 | b[i + 3]);
  }
  return markers;
}

bool Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

std::vector<unsigned char> ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return std::vector<unsigned char>(data.begin(), data.end());
}

class JpegOfChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample_ = new SampleChart(MakeSampleChart());
    ASSERT_FALSE(sample_->image.isNull());
    // ShareOf gives 0.0 for an empty list, so without these checks the tests that expect a share
    // of 0.0 would pass with nothing examined.
    ASSERT_FALSE(sample_->redTextPixels.empty());
    ASSERT_FALSE(sample_->greenTextPixels.empty());
  }
  static void TearDownTestSuite() {
    delete sample_;
    sample_ = nullptr;
  }
  static SampleChart* sample_;
};
SampleChart* JpegOfChart::sample_ = nullptr;

TEST_F(JpegOfChart, IsBaselineJfifOfTheChartsSizeWithQuality90Tables) {
  const std::vector<unsigned char> stream = EncodeJpeg(sample_->image).Value();
  const Decoded d = Decode(stream);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  EXPECT_EQ(d.components, 3);
  EXPECT_EQ(d.colorSpace, JCS_YCbCr);
  EXPECT_TRUE(d.jfif);
  EXPECT_FALSE(d.progressive);
  EXPECT_FALSE(d.arithmetic);

  // Baseline sequential: SOF0, never the extended (SOF1) or progressive (SOF2)
  // frame, and the JFIF APP0 right after SOI.
  const std::vector<int> markers = HeaderMarkers(stream);
  ASSERT_GE(markers.size(), 3u);
  EXPECT_EQ(markers[1], 0xE0);
  EXPECT_TRUE(Contains(markers, 0xC0));
  EXPECT_FALSE(Contains(markers, 0xC1));
  EXPECT_FALSE(Contains(markers, 0xC2));
  EXPECT_EQ(stream[stream.size() - 2], 0xFF);
  EXPECT_EQ(stream[stream.size() - 1], 0xD9);

  // libjpeg's default sampling: full-resolution luminance, halved chroma.
  const std::vector<std::pair<int, int>> sampling{{2, 2}, {1, 1}, {1, 1}};
  EXPECT_EQ(d.sampling, sampling);

  const auto [luma, chroma] = ExpectedQuality90Tables();
  // Quality 90 scales the standard tables to 20 %: the luminance DC step 16
  // becomes 3. Guards the reference itself.
  EXPECT_EQ(luma[0], 3u);
  ASSERT_EQ(d.quantOfComponent.size(), 3u);
  EXPECT_EQ(d.quantOfComponent[0], luma);
  EXPECT_EQ(d.quantOfComponent[1], chroma);
  EXPECT_EQ(d.quantOfComponent[2], chroma);
}

// The floating-point DCT leaves no marker in the stream; an encoder that is
// told the same settings must produce the very same bytes, and the integer DCT
// must not.
TEST_F(JpegOfChart, BytesAreThoseOfLibjpegWithTheFloatingPointDct) {
  const QImage rgb = sample_->image.convertToFormat(QImage::Format_RGB888);
  // Encodes the chart with libjpeg directly, changing nothing but the DCT method between calls.
  auto encodeWith = [&rgb](J_DCT_METHOD method) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    // Starting from null and size 0, libjpeg allocates the buffer and sets both by the end of
    // jpeg_finish_compress. The caller must free it, as jpeg_destroy_compress does not.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = 640;
    c.image_height = 480;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // Set after jpeg_set_defaults, which would put the default method back.
    c.dct_method = method;
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(c.next_scanline)));
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return bytes;
  };
  const std::vector<unsigned char> stream = EncodeJpeg(sample_->image).Value();
  EXPECT_EQ(stream, encodeWith(JDCT_FLOAT));
  // Shows that the method does change the bytes for this chart, so the equality above really tells
  // the two apart.
  EXPECT_NE(stream, encodeWith(JDCT_ISLOW));
}

TEST_F(JpegOfChart, KeepsTheRedAndGreenDayTableTextsInTheirColours) {
  const Decoded d = Decode(EncodeJpeg(sample_->image).Value());
  ASSERT_TRUE(d.ok);
  // Thin strokes lose some colour to the halved chroma, but stay red or green.
  EXPECT_GE(ShareOf(d.pixels, sample_->redTextPixels, ClearlyRed), 0.95);
  EXPECT_GE(ShareOf(d.pixels, sample_->greenTextPixels, ClearlyGreen), 0.95);
  EXPECT_EQ(ShareOf(d.pixels, sample_->redTextPixels, ClearlyGreen), 0.0);
  EXPECT_EQ(ShareOf(d.pixels, sample_->greenTextPixels, ClearlyRed), 0.0);

  // Everywhere else the picture is the chart, up to the coding noise.
  double error = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const QRgb a = sample_->image.pixel(x, y);
      const QRgb b = d.pixels.pixel(x, y);
      error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    }
  }
  // The sum covers three channels of each pixel, text included: 640 x 480 x 3 = 921600 values. The
  // mean difference must stay below 4 of 255 levels.
  EXPECT_LT(error / (640.0 * 480.0 * 3.0), 4.0);
}

TEST_F(JpegOfChart, SavedFileHoldsExactlyTheStream) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The name ends in .bmp on purpose of the check: the file must hold JPEG bytes whatever its
  // extension says.
  const QString path = dir.filePath(QStringLiteral("chart.bmp"));
  ASSERT_EQ(ErrorOf(SaveChartJpeg(sample_->image, path)), std::nullopt);
  EXPECT_EQ(ReadAll(path), EncodeJpeg(sample_->image).Value());
  // Hidden entries are listed too, so a temporary file left next to the chart would fail the test.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("chart.bmp")});
}

TEST(JpegEncoder, FailsWithoutEndingTheProgram) {
  // Wider than libjpeg's 65500-pixel limit: jpeg_start_compress fails.
  QImage tooWide(70000, 1, QImage::Format_RGB32);
  tooWide.fill(Qt::white);
  const auto wide = EncodeJpeg(tooWide);
  ASSERT_FALSE(wide.Ok());
  // The text must carry libjpeg's own limit, which shows that its message reaches the caller.
  EXPECT_TRUE(wide.Error().contains(QStringLiteral("65500"))) << wide.Error().toStdString();

  const auto empty = EncodeJpeg(QImage());
  ASSERT_FALSE(empty.Ok());
  EXPECT_EQ(empty.Error(), QString::fromLatin1(kEmptyPictureMessage));

  // The encoder is usable again after a failure.
  QImage small(16, 8, QImage::Format_RGB32);
  small.fill(Qt::red);
  EXPECT_TRUE(Decode(EncodeJpeg(small).Value()).ok);
}

}  // namespace
}  // namespace numchart
