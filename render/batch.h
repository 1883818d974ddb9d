#pragma once

#include <QByteArray>
#include <QTime>
#include <string>

#include "output/chart_page.h"

namespace numchart {

// The exit statuses of a batch besides 0 (every row charted) and the
// program's own 1 (a file could not be written) and 2 (bad usage).
inline constexpr int kBatchRowsSkipped = 3;

enum class BatchFormat { Jpeg, Png, Pdf };

struct BatchRequest {
  QByteArray list;  // the CSV file as given; "-" is standard input
  std::string periodMonth;
  std::string periodYear;
  QByteArray folder;  // as given
  BatchFormat format = BatchFormat::Jpeg;
  PaperSize paper = PaperSize::A4;  // of a PDF
  QTime time;                       // painted on every chart
};

// Charts every person of the list into the folder, one file (or one year)
// each, on all cores; reports skipped rows on standard error. Needs a
// QGuiApplication. The exit status.
[[nodiscard]] int RunBatch(const BatchRequest& request);

}  // namespace numchart
