#pragma once

#include <QByteArray>
#include <QTime>
#include <string>

#include "core/language.h"
#include "documents/exit_status.h"
#include "output/chart_page.h"
#include "output/picture_pdf.h"

namespace numchart {

enum class BatchFormat { Jpeg, Png, Pdf };

struct BatchRequest {
  QByteArray list;  // the CSV file as given; "-" is standard input
  std::string periodMonth;
  std::string periodYear;
  QByteArray folder;  // as given
  BatchFormat format = BatchFormat::Jpeg;
  PaperSize paper = PaperSize::A4;  // of a PDF
  QTime time;                       // painted on every chart
  // Of a PDF: left out when the time is given rather than the time now.
  CreationDate creationDate = CreationDate::kNow;
  Language language = Language::kSlovak;  // of the charts' template
  // How far the run is, on standard error, after its first seconds.
  bool progress = false;
};

// Charts every person of the list into the folder, one file (or one year)
// each, on all cores; reports skipped rows on standard error. Needs a
// QGuiApplication. The exit status (documents/exit_status.h).
[[nodiscard]] int RunBatch(const BatchRequest& request);

}  // namespace numchart
