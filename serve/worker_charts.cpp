/*
 * Keeps chart builders per thread and language, made on first use, so that threads share none.
 */
#include "serve/worker_charts.h"

#include <QLocale>

namespace numchart::serve {

ChartBuilder& WorkerCharts::Builder(Language language, QTime time) {
  time_ = time;
  std::unique_ptr<ChartBuilder>& builder = builders_[language];
  if (!builder) {
    // The clock reads time_ at each call, so a kept builder follows the latest request's time.
    builder = std::make_unique<ChartBuilder>([this] { return time_; }, QLocale::system(), language);
  }
  return *builder;
}

WorkerCharts& ThisWorkersCharts() {
  thread_local WorkerCharts charts;
  return charts;
}

}  // namespace numchart::serve
