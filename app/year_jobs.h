#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/dialogs.h"
#include "chart/chart_builder.h"
#include "chart/year_charts.h"
#include "output/year_files.h"

class QWidget;

namespace numchart {

// The whole year of the chart shown, from the chart's menu: one PDF, twelve
// JPEGs, or one print job of twelve pages. A job first settles what it needs
// from the user (the file, whether to replace files); the twelve months are
// then built, and saved, under a progress dialog that can cancel the job, and
// what stopped it is shown only once that dialog has gone: a progress dialog
// that appears late would cover the message. A print goes to the window's
// printer after that. The window stays as it was.
class YearJobs {
 public:
  struct Window {
    FormDialogs& dialogs;
    // The time painted in the twelve headers, read as a job starts building.
    Clock clock;
    // Its window text colour is the charts' too.
    const QWidget& window;
    // The language of the chart shown: its year's charts are painted in it.
    std::function<Language()> language;
    // Hands the twelve pages to the window's printer, as one job.
    std::function<void(const std::vector<QImage>&)> print;
  };

  // `window`'s dialogs and widget outlive the jobs.
  explicit YearJobs(Window window);

  // Each for the year of `charted`: the fields of the chart shown, as its
  // calculation took them.
  void SaveYearPdf(const FieldTexts& charted);
  void SaveYearJpeg(const FieldTexts& charted);
  void PrintYear(const FieldTexts& charted);

 private:
  // What a job does with the built charts while its progress is still shown:
  // steps 1 to 12 of `progress` follow the twelve charts.
  using ChartsJob =
      std::function<JobResult(const std::vector<QImage>& charts, const Progress& progress)>;

  // The save dialog of a year job, opened where the last one was answered
  // with the person's name and the year offered; `dialogAsks`: the dialog
  // asks before replacing the chosen file.
  [[nodiscard]] std::optional<QString> ChooseYearFile(const FieldTexts& charted, const char* filter,
                                                      const QString& extension, bool dialogAsks);
  // Builds the year under a progress dialog with `label`, then runs `then`
  // on the charts (when given: `thenSteps` more steps) on a thread of its
  // own, while the window repaints and the dialog can cancel it (a save
  // waits on the disk: a sync can take a second), and once the dialog has
  // gone shows why the job stopped: the refused run's messages or the
  // failure's report, nothing when cancelled. The twelve charts when
  // nothing stopped the job.
  std::optional<std::vector<QImage>> RunWithProgress(const FieldTexts& charted, const char* label,
                                                     int thenSteps, const ChartsJob& then);

  Window window_;
  // The file a year save dialog was last answered with, for the next one.
  QString lastYearFile_;
};

}  // namespace numchart
