#pragma once

#include "serve/routes.h"

namespace numchart::serve {

// The page's own files (page_files.h), each at its path.
void AddPageFileRoutes(RouteTable& routes);

}  // namespace numchart::serve
