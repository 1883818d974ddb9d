#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

#include <gtest/gtest.h>

namespace numchart::testing {

// numchart-render speaks the language of its environment; the tests' runs
// speak Slovak whoever runs them: --lang sk goes before their arguments.
inline QStringList InSlovak(const QStringList& arguments) {
  return QStringList{QStringLiteral("--lang"), QStringLiteral("sk")} + arguments;
}

// How a run of numchart-render ended and what it wrote.
struct Outcome {
  int status = -1;  // -1 when a signal ended the process
  int signal = 0;
  std::string out;
  std::string err;
};

// Waits for a started run and collects its outcome.
inline Outcome Finish(QProcess& process, int timeoutMs = 60000) {
  EXPECT_TRUE(process.waitForFinished(timeoutMs));
  Outcome run;
  if (process.exitStatus() == QProcess::NormalExit) {
    run.status = process.exitCode();
  } else {
    run.signal = process.exitCode();  // the signal's number
  }
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

}  // namespace numchart::testing
