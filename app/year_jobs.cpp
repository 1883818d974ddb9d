#include "app/year_jobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "app/window_texts.h"
#include "app/year_saves.h"
#include "output/save_name.h"
#include "translations/translated.h"

namespace numchart {

namespace {

// One part of a job's progress: steps 1 to `total` of the part are steps
// offset + 1 to offset + total of the whole job of `whole` steps.
Progress PartOf(JobProgress& job, int offset, int whole) {
  return [&job, offset, whole](int done, int /*total*/) { return job.Step(offset + done, whole); };
}

// Runs `work` on a thread of its own while the window's events go on: each
// of its steps is handed to `steps` on this thread, the work waiting for the
// answer. The window's input waits until `dialog` is shown, and is then
// the dialog's (it is modal): nothing else of the window runs meanwhile.
JobResult RunAside(const JobProgress& dialog, const Progress& steps,
                   const std::function<JobResult(const Progress&)>& work) {
  QObject here;
  std::atomic<bool> finished = false;
  std::optional<JobResult> result;
  std::thread worker([&] {
    result.emplace(work([&here, &steps](int done, int total) {
      bool goOn = false;
      QMetaObject::invokeMethod(
          &here, [&] { goOn = steps(done, total); }, Qt::BlockingQueuedConnection);
      return goOn;
    }));
    finished = true;
    // Wakes the loop below, which may be waiting for events.
    QMetaObject::invokeMethod(
        &here, [] {}, Qt::QueuedConnection);
  });
  while (!finished) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!dialog.Shown()) flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
  }
  worker.join();
  return std::move(*result);
}

}  // namespace

YearJobs::YearJobs(Window window) : window_(std::move(window)) {}

std::optional<QString> YearJobs::ChooseYearFile(const FieldTexts& charted, const char* filter,
                                                const QString& extension, bool dialogAsks) {
  const std::optional<QString> chosen = window_.dialogs.ExecuteSaveDialog(
      Translated(filter),
      {.folder = YearSaveFolder(lastYearFile_),
       .name = YearFileName(QString::fromStdString(charted.Name),
                            QString::fromStdString(charted.PeriodYear), extension),
       .askBeforeReplacing = dialogAsks});
  if (chosen) lastYearFile_ = *chosen;
  return chosen;
}

std::optional<std::vector<QImage>> YearJobs::RunWithProgress(const FieldTexts& charted,
                                                             const char* label, int thenSteps,
                                                             const ChartsJob& then) {
  std::optional<std::vector<QImage>> charts;
  std::vector<StageMessage> messages;
  QString report;
  {
    // Gone before any message: a progress dialog shown late would cover it.
    const std::unique_ptr<JobProgress> progress = window_.dialogs.StartProgress(Translated(label));
    // Twelve charts, then the pages or files made of them.
    const int steps = then ? kMonthsInYear + thenSteps : kMonthsInYear;
    const YearLook look{.time = window_.clock(),
                        .locale = QLocale::system(),
                        .windowText = window_.window.palette().color(QPalette::WindowText).rgb(),
                        .language = window_.language()};
    YearCharts year = BuildYearCharts(charted, look, PartOf(*progress, 0, steps));
    if (!year) {
      messages = std::move(year).Error().messages;
    } else {
      charts.emplace();
      for (MonthChart& month : std::move(year).Value()) charts->push_back(std::move(month.chart));
      if (then) {
        const std::vector<QImage>& built = *charts;
        const JobResult done =
            RunAside(*progress, PartOf(*progress, kMonthsInYear, steps),
                     [&then, &built](const Progress& aside) { return then(built, aside); });
        if (!done) {
          report = done.Error().message;  // empty when cancelled
          charts.reset();
        }
      }
    }
  }
  ShowBuildMessages(window_.dialogs, messages);
  if (!report.isEmpty()) window_.dialogs.ShowErrorReport(report);
  return charts;
}

void YearJobs::SaveYearPdf(const FieldTexts& charted) {
  // The dialog asks itself before replacing the one file.
  const std::optional<QString> chosen =
      ChooseYearFile(charted, kPdfFilter, QStringLiteral(".pdf"), true);
  if (!chosen) return;
  // The twelve pages, then the file.
  RunWithProgress(charted, kSavingYearText, kMonthsInYear + 1,
                  [&chosen](const std::vector<QImage>& charts, const Progress& progress) {
                    return SaveChartsPdf(charts, UserFilePath(PdfFileName(*chosen)), PaperSize::A4,
                                         progress);
                  });
}

void YearJobs::SaveYearJpeg(const FieldTexts& charted) {
  const std::optional<QString> chosen =
      ChooseYearFile(charted, kSaveFilter, QStringLiteral(".jpg"), false);
  if (!chosen) return;
  // One question for the twelve files, before any work.
  const QStringList targets = NumberedFileNames(*chosen);
  if (const QStringList existing = ExistingFiles(targets);
      !existing.isEmpty() &&
      !window_.dialogs.AskQuestion(ReplaceFilesQuestion(existing, static_cast<int>(targets.size())),
                                   Translated(kReplaceFilesCaption))) {
    return;
  }
  // The twelve pictures encoded, then their files.
  RunWithProgress(charted, kSavingYearText, 2 * kMonthsInYear,
                  [&chosen](const std::vector<QImage>& charts, const Progress& progress) {
                    return SaveYearJpegs(charts, *chosen, progress);
                  });
}

void YearJobs::PrintYear(const FieldTexts& charted) {
  const std::optional<std::vector<QImage>> charts =
      RunWithProgress(charted, kPrintingYearText, 0, nullptr);
  if (charts) window_.print(*charts);
}

}  // namespace numchart
