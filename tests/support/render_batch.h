#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace numchart::testing {

// What the real numchart-render --batch made of a list of people.
struct BatchRun {
  bool finished = false;
  int exitCode = -1;
  QString output;     // its standard output and errors
  QStringList files;  // the files it wrote, sorted
};

// Charts the list for April 2025 into the new folder `folder`/grafy.
[[nodiscard]] inline BatchRun RenderBatch(const QString& program, const QString& csv,
                                          const QString& folder) {
  BatchRun run;
  const QString charts = folder + "/grafy";
  if (!QDir().mkpath(charts)) return run;
  QProcess render;
  render.setProcessChannelMode(QProcess::MergedChannels);
  // In Slovak, as the window of the tests, whoever runs them.
  render.start(program, {"--lang", "sk", "--batch", csv, "--period", "4.2025", "-o", charts});
  run.finished = render.waitForFinished(120000);
  run.exitCode = render.exitCode();
  run.output = QString::fromUtf8(render.readAll());
  run.files = QDir(charts).entryList(QDir::Files);
  run.files.sort();
  return run;
}

}  // namespace numchart::testing
