#pragma once

#include <QByteArray>
#include <QTime>
#include <string>

#include "core/language.h"
#include "output/chart_page.h"
#include "render/exit_status.h"

namespace numchart {

enum class BatchFormat { Jpeg, Png, Pdf };

struct BatchRequest {
  QByteArray list;  // the CSV file as given; "-" is standard input
  std::string periodMonth;
  std::string periodYear;
  QByteArray folder;  // as given
  BatchFormat format = BatchFormat::Jpeg;
  PaperSize paper = PaperSize::A4;        // of a PDF
  QTime time;                             // painted on every chart
  Language language = Language::kSlovak;  // of the charts' template
};

// Charts every person of the list into the folder, one file (or one year)
// each, on all cores; reports skipped rows on standard error. Needs a
// QGuiApplication. The exit status (render/exit_status.h).
[[nodiscard]] int RunBatch(const BatchRequest& request);

}  // namespace numchart
