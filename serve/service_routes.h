#pragma once

#include "serve/metrics.h"
#include "serve/routes.h"

namespace numchart::serve {

// The routes of the service itself: /healthz for load balancers and
// /metrics, the Prometheus text of `metrics`, which must outlive the table.
void AddServiceRoutes(RouteTable& routes, const Metrics& metrics);

}  // namespace numchart::serve
