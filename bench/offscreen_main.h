#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <functional>

namespace numchart::bench {

// The main of a benchmark program that needs a QApplication but no display of
// its own; `finished` runs while the application still exists (for what must
// go before it).
inline int RunOffscreenBenchmarks(int argc, char** argv,
                                  const std::function<void()>& finished = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (finished) finished();
  return 0;
}

}  // namespace numchart::bench
