/*
 * Decides whether a run's options call for a document or a set of pictures, checks them, and
 * writes the charts. IsDocumentRun picks the route, PlanDocument turns the raw options into a
 * DocumentPlan or a problem text, and WriteMonths acts on that plan. One test of the .pdf ending
 * serves all three, so routing, checking and writing agree on what counts as a PDF.
 */
#include "render/year_output.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include "chart/display_list.h"
#include "documents/chart_arguments.h"
#include "output/chart_file.h"
#include "output/messages.h"
#include "output/year_files.h"
#include "render/year_messages.h"
#include "translations/translated.h"

namespace numchart::render {

namespace {

bool EqualsNoCase(std::string_view text, std::string_view other) {
  return text.size() == other.size() &&
         QByteArrayView(text).compare(QByteArrayView(other), Qt::CaseInsensitive) == 0;
}

// The size test must come first: with a shorter text the subtraction would wrap around and substr
// would throw.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool IsPdfName(const std::optional<std::string>& output) {
  return output && EndsWithNoCase(*output, ".pdf");
}

// The name as the save rule reads it: characters of the locale's encoding
// when the bytes are valid in it, one character a byte otherwise, so that
// every byte of the name comes back.
QString NameAsTyped(const QByteArray& bytes) {
  const QString decoded = QFile::decodeName(bytes);
  // A lone byte 0xE9 is invalid in UTF-8, so it does not survive decoding and encoding; Latin-1
  // reads it as U+00E9 and gives the same byte back.
  if (QFile::encodeName(decoded) == bytes) return decoded;
  return QString::fromLatin1(bytes);
}

// Undoes NameAsTyped, so latin1 must say which of its two readings was taken.
QByteArray NameBytes(const QString& name, bool latin1) {
  return latin1 ? name.toLatin1() : QFile::encodeName(name);
}

}  // namespace

bool IsDocumentRun(bool wholeYear, const std::optional<std::string>& output,
                   const std::optional<std::string>& page) {
  return wholeYear || IsPdfName(output) || page.has_value();
}

Result<DocumentPlan, std::string> PlanDocument(bool wholeYear,
                                               const std::optional<std::string>& output,
                                               const std::optional<std::string>& page) {
  using Planned = Result<DocumentPlan, std::string>;
  DocumentPlan plan{.wholeYear = wholeYear, .output = output, .paper = PaperSize::A4};
  if (page) {
    // The paper is read before the output is looked at, so a bad value is reported ahead of a
    // missing PDF name.
    const auto paper = ReadPaper(*page);
    if (!paper) return Planned::Fail(paper.Error());
    plan.paper = paper.Value();
    if (!IsPdfName(output)) return Planned::Fail(kPageNotPdfProblem);
  }
  if (wholeYear && output && *output == "-") {
    return Planned::Fail(kYearToStdoutProblem);
  }
  // The creationDate is still the default kNow here; the options checked above do not affect it.
  return plan;
}

QByteArray MonthTexts(const std::vector<MonthChart>& months, bool wholeYear) {
  QString texts;
  for (const MonthChart& month : months) {
    if (wholeYear) texts += QStringLiteral("month %1\n").arg(month.month);
    texts += DisplayListText(month.displayList);
  }
  return texts.toUtf8();
}

DoneOrMessage WriteMonths(const std::vector<MonthChart>& months, const DocumentPlan& plan) {
  // No -o counts as success with nothing written, while an empty name fails below.
  if (!plan.output) return Done{};
  std::vector<QImage> charts;
  charts.reserve(months.size());
  for (const MonthChart& month : months) charts.push_back(month.chart);
  const QByteArray output = QByteArray::fromStdString(*plan.output);
  if (output.isEmpty()) return DoneOrMessage::Fail(Translated(kEmptyFileNameMessage));

  const JobResult written = [&]() -> JobResult {
    if (IsPdfName(plan.output)) {
      return SaveChartsPdf(charts, NativeFilePath(output.constData()), plan.paper, {},
                           plan.creationDate);
    }
    // With a plan from PlanDocument only a year gets here, since --page without a PDF name was
    // refused.
    const QString name = NameAsTyped(output);
    // As one chart refuses "-o dir/": no file can have that name.
    if (NamesAFolder(name)) {
      return JobResult::Fail(
          {.cancelled = false,
           .message = Translated(kCannotCreateFileMessage).arg(QFile::decodeName(output))});
    }
    // Repeats the round trip test of NameAsTyped, so the numbered names go back to bytes the same
    // way the name was read.
    const bool latin1 = QFile::encodeName(QFile::decodeName(output)) != output;
    std::vector<FilePath> targets;
    for (const QString& numbered : NumberedFileNames(name, static_cast<int>(charts.size()))) {
      targets.push_back(NativeFilePath(NameBytes(numbered, latin1).constData()));
    }
    // One format for the whole set, from the first name: all end alike.
    return SaveChartFiles(charts, targets, FormatForName(targets.front().native));
  }();
  if (written) return Done{};
  return DoneOrMessage::Fail(written.Error().message);
}

}  // namespace numchart::render
