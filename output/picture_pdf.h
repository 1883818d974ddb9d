#pragma once

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <vector>

namespace numchart {

// Whether a document names the time it was made (its /CreationDate). A run
// whose charts show a time given rather than the time now leaves it out, so
// that the same charts always make the same bytes.
enum class CreationDate { kNow, kLeftOut };

// A PDF document whose pages each show one picture, written here rather than
// through QPdfWriter: Qt's engine stores every picture as 8-bit RGB and
// deflates it, and has no indexed pictures. A chart of at most 16 colours is
// stored here as an indexed picture of 4 bits a pixel (at most 256: 8 bits;
// more: RGB), losslessly. The twelve pages of a year took 701 million
// instructions in Qt's engine and take 99 million here (callgrind), 110 ms
// against 10 ms of processor time (BM_YearPdfEncode).
//
// Each page is the same as Qt's engine writes it for QPainter::drawImage
// with lossless rendering: the same page box, the same graphics state, the
// same transforms written with the same digits, so that a viewer puts every
// picture on the same device pixels as in a print of it.
class PicturePdf {
 public:
  // `layout` gives the page (its full page is painted); `resolution` the
  // device pixels per inch that the targets of AddPage are in.
  PicturePdf(const QPageLayout& layout, int resolution,
             CreationDate creationDate = CreationDate::kNow);

  // The size of the page in device pixels, as QPdfWriter's width() and
  // height() give it.
  [[nodiscard]] QSize DeviceSize() const { return deviceSize_; }

  // A new page with `picture` stretched over `target` (device pixels, top
  // left origin). A null picture gives an empty page. False when memory ran
  // out compressing it.
  [[nodiscard]] bool AddPage(const QImage& picture, const QRect& target);

  // The whole document. A document without pages gets one empty page, as
  // QPdfWriter gives it.
  [[nodiscard]] QByteArray Finish();

 private:
  int BeginObject();
  void EndObject();

  int resolution_;
  CreationDate creationDate_;
  QSize deviceSize_;
  QRect pagePoints_;
  QByteArray out_;
  std::vector<qsizetype> offsets_;  // of object i + 1
  std::vector<int> pages_;          // their object numbers
};

}  // namespace numchart
