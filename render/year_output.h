#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/year_charts.h"
#include "core/result.h"
#include "output/chart_page.h"
#include "output/outcome.h"
#include "output/picture_pdf.h"

namespace numchart::render {

// What -o and --page ask of a run that charts a year (period month 99) or
// writes a PDF. A year without -o only builds (and prints with --texts).
struct DocumentPlan {
  bool wholeYear = false;
  std::optional<std::string> output;  // -o as given, bytes
  PaperSize paper = PaperSize::A4;
  // Left out of a PDF when --time fixes what the charts show.
  CreationDate creationDate = CreationDate::kNow;
};

// Whether the run goes this way rather than as a single picture: a year, a
// PDF (-o NAME.pdf, in any case), or --page given (which PlanDocument checks).
[[nodiscard]] bool IsDocumentRun(bool wholeYear, const std::optional<std::string>& output,
                                 const std::optional<std::string>& page);

// Checks --page and -o for the run: --page takes a4 or letter (in any case)
// and only with a PDF output; a year cannot go to standard output ("-o -").
// The problem for the usage message when refused.
[[nodiscard]] Result<DocumentPlan, std::string> PlanDocument(
    bool wholeYear, const std::optional<std::string>& output,
    const std::optional<std::string>& page);

// --texts: a month's display list as for a single chart; for a year the
// twelve lists one after another, each after a line "month N".
[[nodiscard]] QByteArray MonthTexts(const std::vector<MonthChart>& months, bool wholeYear);

// Writes -o: one PDF of one page per month (NAME.pdf), or for a year the
// numbered pictures NAME-01 .. NAME-12 (the save rule of Uloz on NAME, PNG
// when the numbered name ends in .png, JPEG otherwise), written as one set:
// all twelve or, on any failure, none, the old files as they were. A name
// of a folder ("dir/") is refused as one chart refuses it. The message for
// standard error when it fails.
[[nodiscard]] DoneOrMessage WriteMonths(const std::vector<MonthChart>& months,
                                        const DocumentPlan& plan);

}  // namespace numchart::render
