#pragma once

#include <string>

#include "serve/chart_request.h"
#include "serve/metrics.h"
#include "serve/routes.h"

namespace numchart::serve {

// The chart routes, each taking numchart-render's options as its query
// (serve/chart_request.h) and answering with the bytes numchart-render
// writes for them:
//   /chart.jpg, /chart.png  one month's picture
//   /chart.pdf              a PDF of the month, or of the twelve months of a year
//   /values.json            --values json, described by /values.schema.json
//   /values.csv             --values csv
// The charts are built on the pool of workers, each worker with builders of
// its own, and counted in `metrics`, which must outlive the table. Needs a
// QGuiApplication; loads the chart font on the calling thread.
void AddChartRoutes(RouteTable& routes, Metrics& metrics);

// A refusal's text told in its language, its "%1" filled in.
[[nodiscard]] std::string RefusalText(const RequestRefusal& refusal);

}  // namespace numchart::serve
