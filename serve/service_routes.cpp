/*
 * Adds the service's own two routes, both inline, so that they need no chart worker and are
 * answered even when every one is busy.
 */
#include "serve/service_routes.h"

namespace numchart::serve {

void AddServiceRoutes(RouteTable& routes, const Metrics& metrics) {
  routes.Add("/healthz", Work::kInline, [](const Request&) {
    return Response{.status = 200,
                    .contentType = "text/plain; charset=utf-8",
                    .body = "ok\n",
                    .fields = {{"Cache-Control", "no-store"}}};
  });
  // Exposition is called at each request, so the figures are those of that moment.
  routes.Add("/metrics", Work::kInline, [&metrics](const Request&) {
    return Response{.status = 200,
                    .contentType = "text/plain; version=0.0.4; charset=utf-8",
                    .body = metrics.Exposition(),
                    .fields = {{"Cache-Control", "no-store"}}};
  });
}

}  // namespace numchart::serve
