#include "output/picture_pdf.h"

#include <QDateTime>
#include <QTransform>
#include <algorithm>

namespace numchart {

namespace {

// Object numbers given before any page.
constexpr int kCatalog = 1;
constexpr int kPages = 2;
constexpr int kInfo = 3;
constexpr int kGraphicsState = 4;

// A number as Qt's PDF engine writes it: nine digits in all, cut rather than
// rounded (13.9916666). The same digits give a viewer the same transform to
// the last bit, and so the same device pixels.
void AppendReal(QByteArray& out, double value) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  auto whole = static_cast<unsigned>(value);
  int fraction = static_cast<int>((value - static_cast<double>(whole)) * 1000000000);
  if (fraction == 1000000000) {
    ++whole;
    fraction = 0;
  }
  int unit = 100000000;
  if (whole == 0) {
    out += '0';
  } else {
    const QByteArray digits = QByteArray::number(whole);
    out += digits;
    for (qsizetype i = 0; i < digits.size(); ++i) {
      unit /= 10;
      fraction /= 10;
    }
  }
  if (fraction != 0) {
    out += '.';
    for (; unit != 0; unit /= 10) out += static_cast<char>('0' + fraction / unit % 10);
  }
  out += ' ';
}

void AppendMatrix(QByteArray& out, const QTransform& m) {
  for (const double value : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()})
    AppendReal(out, value);
  out += "cm\n";
}

// A picture's samples as the image XObject stores them: indices into
// `palette` (RGB triplets) of `bits` bits, each row starting on a byte; or,
// with an empty palette, 8-bit RGB.
struct Samples {
  int bits = 8;
  QByteArray palette;
  QByteArray data;
};

Samples RgbSamples(const QImage& picture) {
  Samples samples;
  samples.data.resize(qsizetype{3} * picture.width() * picture.height());
  char* out = samples.data.data();
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      *out++ = static_cast<char>(qRed(line[x]));
      *out++ = static_cast<char>(qGreen(line[x]));
      *out++ = static_cast<char>(qBlue(line[x]));
    }
  }
  return samples;
}

// `picture` is RGB32.
Samples SamplesOf(const QImage& picture) {
  const int width = picture.width();
  const int height = picture.height();
  std::vector<QRgb> colours;
  colours.reserve(256);
  Samples samples;
  samples.data = QByteArray(qsizetype{width} * height, Qt::Uninitialized);
  auto* const indices = reinterpret_cast<unsigned char*>(samples.data.data());
  auto* index = indices;
  // Runs of one colour are the rule in a chart: the last colour is tried
  // first.
  QRgb last = 0xffffffff;
  unsigned char lastIndex = 0;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb colour = line[x] & RGB_MASK;
      if (colour != last) {
        const auto found = std::find(colours.begin(), colours.end(), colour) - colours.begin();
        if (found == static_cast<std::ptrdiff_t>(colours.size())) {
          if (colours.size() == 256) return RgbSamples(picture);
          colours.push_back(colour);
        }
        last = colour;
        lastIndex = static_cast<unsigned char>(found);
      }
      *index++ = lastIndex;
    }
  }
  for (const QRgb colour : colours) {
    samples.palette += static_cast<char>(qRed(colour));
    samples.palette += static_cast<char>(qGreen(colour));
    samples.palette += static_cast<char>(qBlue(colour));
  }
  if (colours.size() > 16) return samples;
  // Two indices to a byte, in place: a row never overtakes what it reads.
  samples.bits = 4;
  unsigned char* packed = indices;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = indices + static_cast<std::size_t>(y) * width;
    int x = 0;
    for (; x + 1 < width; x += 2) *packed++ = static_cast<unsigned char>(row[x] << 4 | row[x + 1]);
    if (x < width) *packed++ = static_cast<unsigned char>(row[x] << 4);
  }
  samples.data.truncate(packed - indices);
  return samples;
}

}  // namespace

PicturePdf::PicturePdf(const QPageLayout& layout, int resolution, CreationDate creationDate)
    : resolution_(resolution),
      creationDate_(creationDate),
      deviceSize_(layout.fullRectPixels(resolution).size()),
      pagePoints_(layout.fullRectPoints()),
      offsets_(kGraphicsState, 0) {
  out_.reserve(16384);
  // The bytes after the header line tell a transfer program that the file is
  // binary.
  out_ += "%PDF-1.4\n%\xc3\xa2\xc3\xa3\n";
  offsets_[kGraphicsState - 1] = out_.size();
  out_ += QByteArray::number(kGraphicsState) +
          " 0 obj\n<< /Type /ExtGState /SA true /SM 0.02 /ca 1.0 /CA 1.0 /AIS false "
          "/SMask /None >>\nendobj\n";
}

int PicturePdf::BeginObject() {
  offsets_.push_back(out_.size());
  const int number = static_cast<int>(offsets_.size());
  out_ += QByteArray::number(number) + " 0 obj\n";
  return number;
}

void PicturePdf::EndObject() {
  out_ += "endobj\n";
}

bool PicturePdf::AddPage(const QImage& picture, const QRect& target) {
  QByteArray content = "/GSa gs\n";
  // Device pixels with a top left origin to points with a bottom left one.
  const double scale = 72.0 / resolution_;
  AppendMatrix(content, QTransform(scale, 0, 0, -scale, 0, pagePoints_.height()));
  int image = 0;
  if (!picture.isNull()) {
    // A picture with an alpha channel is shown opaque; charts have none.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const Samples samples = SamplesOf(rgb);
    // zlib's fastest level: a year's pictures take 44 million instructions
    // against 121 million at its default level, and the file is still
    // smaller than Qt's (89 KB against 106 KB).
    const QByteArray compressed = qCompress(samples.data, 1);
    // qCompress puts the length before the zlib stream: 4 bytes.
    if (compressed.size() <= 4) return false;
    image = BeginObject();
    out_ += "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) +
            " /Height " + QByteArray::number(rgb.height()) + " /BitsPerComponent " +
            QByteArray::number(samples.bits) + " /ColorSpace ";
    if (samples.palette.isEmpty()) {
      out_ += "/DeviceRGB";
    } else {
      out_ += "[/Indexed /DeviceRGB " + QByteArray::number(samples.palette.size() / 3 - 1) + " <" +
              samples.palette.toHex() + ">]";
    }
    out_ += " /Filter /FlateDecode /Length " + QByteArray::number(compressed.size() - 4) +
            " >>\nstream\n";
    out_.append(compressed.constData() + 4, compressed.size() - 4);
    out_ += "\nendstream\n";
    EndObject();
    content += "q\n";
    AppendMatrix(content, QTransform(static_cast<double>(target.width()) / rgb.width(), 0, 0,
                                     static_cast<double>(target.height()) / rgb.height(),
                                     target.x(), target.y()));
    content += QByteArray::number(rgb.width()) + " 0 0 -" + QByteArray::number(rgb.height()) +
               " 0 " + QByteArray::number(rgb.height()) + " cm /Im" + QByteArray::number(image) +
               " Do\nQ\n";
  }
  const int contents = BeginObject();
  out_ += "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
          "endstream\n";
  EndObject();
  pages_.push_back(BeginObject());
  out_ += "<< /Type /Page /Parent " + QByteArray::number(kPages) + " 0 R /MediaBox [0 0 " +
          QByteArray::number(pagePoints_.width()) + ' ' + QByteArray::number(pagePoints_.height()) +
          "] /Resources << /ExtGState << /GSa " + QByteArray::number(kGraphicsState) + " 0 R >>";
  if (image != 0) {
    out_ += " /XObject << /Im" + QByteArray::number(image) + ' ' + QByteArray::number(image) +
            " 0 R >>";
  }
  out_ += " >> /Contents " + QByteArray::number(contents) + " 0 R >>\n";
  EndObject();
  return true;
}

QByteArray PicturePdf::Finish() {
  if (pages_.empty()) (void)AddPage(QImage(), QRect());
  const auto place = [this](int number) {
    offsets_[static_cast<std::size_t>(number - 1)] = out_.size();
    out_ += QByteArray::number(number) + " 0 obj\n";
  };
  place(kCatalog);
  out_ += "<< /Type /Catalog /Pages " + QByteArray::number(kPages) + " 0 R >>\n";
  EndObject();
  place(kPages);
  out_ += "<< /Type /Pages /Kids [";
  for (const int page : pages_) out_ += QByteArray::number(page) + " 0 R ";
  out_ += "] /Count " + QByteArray::number(static_cast<qsizetype>(pages_.size())) + " >>\n";
  EndObject();
  place(kInfo);
  out_ += "<< /Creator (numchart) /Producer (numchart) ";
  if (creationDate_ == CreationDate::kNow) {
    out_ += "/CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
            "Z) ";
  }
  out_ += ">>\n";
  EndObject();
  const qsizetype table = out_.size();
  const qsizetype objects = static_cast<qsizetype>(offsets_.size()) + 1;
  out_ += "xref\n0 " + QByteArray::number(objects) + "\n0000000000 65535 f \n";
  for (const qsizetype offset : offsets_)
    out_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  out_ += "trailer\n<< /Size " + QByteArray::number(objects) + " /Root " +
          QByteArray::number(kCatalog) + " 0 R /Info " + QByteArray::number(kInfo) +
          " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
  return std::move(out_);
}

}  // namespace numchart
