#pragma once

#include <QTime>
#include <map>
#include <memory>

#include "chart/chart_builder.h"
#include "core/language.h"

namespace numchart::serve {

// The builders of one chart worker, one a language, made on the worker's
// first chart in that language and kept for all after it: fonts and pictures
// are not shared between threads, and a first chart costs most of all.
class WorkerCharts {
 public:
  // The builder of `language`, painting `time` from now on.
  ChartBuilder& Builder(Language language, QTime time);

 private:
  QTime time_;
  std::map<Language, std::unique_ptr<ChartBuilder>> builders_;
};

// The builders of the calling thread, for every route that charts.
[[nodiscard]] WorkerCharts& ThisWorkersCharts();

}  // namespace numchart::serve
