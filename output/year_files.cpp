/*
 * Turns a list of chart pictures into either one PDF document or a numbered set of picture files,
 * and reports each step to a progress function that can cancel the job. Both ways finish the
 * encoding in memory first and only then hand the bytes to the safe file writers, so a cancel or
 * an encoder failure before that point touches no file. Every early end is a JobStopped, where an
 * empty message from a writer means cancelled and other text means failed.
 */
#include "output/year_files.h"

#include <QList>
#include <QPageLayout>

#include "output/messages.h"
#include "output/printing.h"
#include "output/save_name.h"
#include "translations/translated.h"

namespace numchart {

namespace {

JobStopped Cancelled() {
  return {.cancelled = true, .message = {}};
}

JobStopped Failed(QString message) {
  return {.cancelled = false, .message = std::move(message)};
}

// A set of files the progress cancelled fails with no message.
JobStopped StoppedBy(QString message) {
  return message.isEmpty() ? Cancelled() : Failed(std::move(message));
}

// A Progress that holds no function counts as consent, so the callers can wrap and pass on an
// empty one without testing it.
bool GoOn(const Progress& progress, int done, int total) {
  return !progress || progress(done, total);
}

}  // namespace

ChartsPdfWriter::ChartsPdfWriter(PaperSize paper, CreationDate creationDate)
    // The whole page is the painted area, as on a printer that reaches the
    // edges of the paper.
    : document_(QPageLayout(PageSizeOf(paper), QPageLayout::Portrait, QMarginsF()), kPdfResolution,
                creationDate) {}

bool ChartsPdfWriter::AddChart(const QImage& chart) {
  const QSize device = document_.DeviceSize();
  return document_.AddPage(chart, PrintRect(device.width(), device.height()));
}

QByteArray ChartsPdfWriter::Finish() {
  return document_.Finish();
}

Result<QByteArray, JobStopped> EncodeChartsPdf(const std::vector<QImage>& charts, PaperSize paper,
                                               const Progress& progress,
                                               CreationDate creationDate) {
  using Encoded = Result<QByteArray, JobStopped>;
  ChartsPdfWriter document(paper, creationDate);
  const int total = static_cast<int>(charts.size());
  for (int i = 0; i < total; ++i) {
    if (!document.AddChart(charts[static_cast<std::size_t>(i)]))
      return Encoded::Fail(Failed(Translated(kPdfErrorMessage)));
    // Asked after the last page too, so a cancel there still drops the whole document.
    if (!GoOn(progress, i + 1, total)) return Encoded::Fail(Cancelled());
  }
  return document.Finish();
}

JobResult SaveChartsPdf(const std::vector<QImage>& charts, const FilePath& target, PaperSize paper,
                        const Progress& progress, CreationDate creationDate) {
  // The pages, then the file.
  const int total = static_cast<int>(charts.size()) + 1;
  // The count of pages that EncodeChartsPdf passes is ignored in favour of the total with the
  // file: 12 charts report 1 to 12 of 13.
  const auto pdf = EncodeChartsPdf(
      charts, paper, [&progress, total](int done, int) { return GoOn(progress, done, total); },
      creationDate);
  if (!pdf) return JobResult::Fail(pdf.Error());
  // With 12 charts, a wait for another program's lock repeats 12 of 13 (done is 0) and the ready
  // file gives 13 of 13.
  const DoneOrMessage written = WriteFileSafely(
      target, pdf.Value(), FileSync::Now,
      [&progress, total](int done, int) { return GoOn(progress, total - 1 + done, total); });
  if (!written) return JobResult::Fail(StoppedBy(written.Error()));
  return Done{};
}

QStringList NumberedFileNames(const QString& chosen, int count) {
  // Characters, as the save rule counts them: the extension is the last four.
  const QList<uint> name = SaveFileName(chosen).toUcs4();
  // Never negative: SaveFileName keeps only names of at least four characters and adds four to the
  // others. "rok" becomes "rok.jpg", seven characters, so the stem is the first three.
  const qsizetype stem = name.size() - 4;
  const QString before =
      QString::fromUcs4(reinterpret_cast<const char32_t*>(name.constData()), stem);
  const QString extension =
      QString::fromUcs4(reinterpret_cast<const char32_t*>(name.constData()) + stem, 4);
  QStringList names;
  for (int i = 1; i <= count; ++i) {
    // Two digits is a minimum width: 7 gives "07", 100 stays "100".
    names << QStringLiteral("%1-%2%3").arg(before).arg(i, 2, 10, QLatin1Char('0')).arg(extension);
  }
  return names;
}

JobResult SaveChartFiles(const std::vector<QImage>& charts, const std::vector<FilePath>& targets,
                         ChartFormat format, const Progress& progress, FileSync sync) {
  // Each chart encoded, then each file ready.
  const int count = static_cast<int>(charts.size());
  // For 12 charts the steps run to 24: 1 to 12 while encoding, 13 to 24 as the files become ready.
  const int total = 2 * count;
  std::vector<QByteArray> encoded;
  encoded.reserve(charts.size());
  for (int i = 0; i < count; ++i) {
    auto bytes = EncodeChart(charts[static_cast<std::size_t>(i)], format);
    if (!bytes) return JobResult::Fail(Failed(bytes.Error()));
    encoded.push_back(std::move(bytes).Value());
    if (!GoOn(progress, i + 1, total)) return JobResult::Fail(Cancelled());
  }
  // These views only point into the arrays of `encoded`, which must stay alive and unchanged until
  // WriteFilesTogether returns.
  const std::vector<QByteArrayView> contents(encoded.begin(), encoded.end());
  const auto written = WriteFilesTogether(
      targets, contents, sync,
      [&progress, count, total](int done, int) { return GoOn(progress, count + done, total); });
  if (!written) return JobResult::Fail(StoppedBy(written.Error()));
  return Done{};
}

bool NamesAFolder(QStringView name) {
  // Without a slash lastIndexOf gives -1, so the part starts at 0 and is the whole name; "dir/.."
  // leaves "..". An empty name also counts as a folder.
  const QStringView last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  return last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
}

JobResult SaveYearJpegs(const std::vector<QImage>& charts, const QString& chosen,
                        const Progress& progress) {
  // The save rule would make "-01.jpg" of an empty name.
  if (chosen.isEmpty()) return JobResult::Fail(Failed(Translated(kEmptyFileNameMessage)));
  // Tested after the empty name, which NamesAFolder would accept as well and so report with the
  // wrong message.
  if (NamesAFolder(chosen)) {
    return JobResult::Fail(Failed(Translated(kCannotCreateFileMessage).arg(chosen)));
  }
  std::vector<FilePath> targets;
  // One name per chart keeps `targets` as long as `charts`, as SaveChartFiles requires.
  for (const QString& name : NumberedFileNames(chosen, static_cast<int>(charts.size()))) {
    targets.push_back(UserFilePath(name));
  }
  return SaveChartFiles(charts, targets, ChartFormat::Jpeg, progress);
}

}  // namespace numchart
