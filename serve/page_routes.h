#pragma once

#include "serve/routes.h"

namespace numchart::serve {

// "/": the page, on the chart workers (it builds the chart for its values).
// Its form empty when none of its fields is given; else the chart of what
// was sent, or the messages that refuse it beside the form as sent (400).
void AddPageRoute(RouteTable& routes);

// The page's own files (page_files.h), each at its path.
void AddPageFileRoutes(RouteTable& routes);

}  // namespace numchart::serve
