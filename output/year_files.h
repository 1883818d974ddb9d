#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "chart/year_charts.h"
#include "core/result.h"
#include "output/chart_file.h"
#include "output/chart_page.h"
#include "output/picture_pdf.h"
#include "output/safe_file.h"
#include "output/save_name.h"

namespace numchart {

// A year from the window, in outline: YearBuilder::Build (chart/year_charts.h)
// with the time the job started and the window text colour, then one of
// SaveChartsPdf(charts, UserFilePath(PdfFileName(chosen)), PaperSize::A4),
// SaveYearJpegs(charts, chosen) or ChartPrinter::PrintJob(charts)
// (output/printing.h). Each takes a Progress that can cancel the job.

// How a job of several pages or files ended when it did not finish: cancelled
// through its progress function (message empty), or failed with the message
// the user is shown.
struct JobStopped {
  bool cancelled = false;
  QString message;
};
using JobResult = Result<Done, JobStopped>;

// The charts as one PDF document, one portrait page per chart, each page laid
// out exactly as Tlac lays out its page (PrintRect at kPdfResolution,
// chart_page.h), each chart a lossless picture (PicturePdf).
// `progress` is asked after each page.
[[nodiscard]] Result<QByteArray, JobStopped> EncodeChartsPdf(
    const std::vector<QImage>& charts, PaperSize paper, const Progress& progress = {},
    CreationDate creationDate = CreationDate::kNow);

// The document of EncodeChartsPdf made a chart at a time, for a caller that
// builds every chart into the same picture: no chart is copied or kept.
class ChartsPdfWriter {
 public:
  explicit ChartsPdfWriter(PaperSize paper, CreationDate creationDate = CreationDate::kNow);

  // False with kPdfErrorMessage's failure (memory ran out).
  [[nodiscard]] bool AddChart(const QImage& chart);
  [[nodiscard]] QByteArray Finish();

 private:
  PicturePdf document_;
};

// Encodes the PDF and writes it with WriteFileSafely: a cancelled or failed
// job leaves no partial file and the old file whole. `progress` counts the
// pages and then the file: charts.size() + 1 steps, the last one once the
// file is ready, before it replaces the old one.
[[nodiscard]] JobResult SaveChartsPdf(const std::vector<QImage>& charts, const FilePath& target,
                                      PaperSize paper, const Progress& progress = {},
                                      CreationDate creationDate = CreationDate::kNow);

// The file names of a numbered set: the save rule of Uloz (SaveFileName) is
// applied to the chosen name, then "-01", "-02", ... go before its last four
// characters (the extension the rule added or kept): "rok" and "rok.jpg" both
// give "rok-01.jpg" .. "rok-12.jpg", "rok.png" gives "rok-01.png". `count`
// names, numbered from 1 with two digits.
[[nodiscard]] QStringList NumberedFileNames(const QString& chosen, int count = kMonthsInYear);

// Writes each chart in the format to its file (JPEG is Uloz's encoder) as one
// set with WriteFilesTogether: every chart is encoded and every file written
// aside before any of them takes its name, so a cancel, an encoder failure
// or a failed write (a full disk) leaves every old file as it was and no
// new or temporary file. `progress` counts twice charts.size() steps: each
// encoded chart, then each file ready (WriteFilesTogether), the last one
// before any file takes its name.
// `charts` and `targets` are of the same length.
[[nodiscard]] JobResult SaveChartFiles(const std::vector<QImage>& charts,
                                       const std::vector<FilePath>& targets, ChartFormat format,
                                       const Progress& progress = {},
                                       FileSync sync = FileSync::Now);

// Whether the name ends where a file name would stand ("dir/", "dir/.",
// ".."): numbering it would make hidden files such as "dir/-01.jpg" of a
// name that one chart cannot be saved under.
[[nodiscard]] bool NamesAFolder(QStringView name);

// The year as Uloz would save each month: NumberedFileNames of the name
// chosen in the save dialog, then SaveChartFiles as JPEG. An empty name is
// refused with kEmptyFileNameMessage, a name of a folder (NamesAFolder) with
// kCannotCreateFileMessage.
[[nodiscard]] JobResult SaveYearJpegs(const std::vector<QImage>& charts, const QString& chosen,
                                      const Progress& progress = {});

}  // namespace numchart
