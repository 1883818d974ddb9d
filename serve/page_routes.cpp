#include "serve/page_routes.h"

#include <string>

#include "serve/page_files.h"

namespace numchart::serve {

void AddPageFileRoutes(RouteTable& routes) {
  for (const PageFile& file : PageFiles()) {
    routes.Add(std::string(file.path), Work::kInline, [&file](const Request&) {
      // A browser keeps them for an hour: a new version of the program
      // reaches every visitor within that.
      return Response{.status = 200,
                      .contentType = std::string(file.contentType),
                      .body = std::string(file.bytes),
                      .fields = {{"Cache-Control", "public, max-age=3600"}}};
    });
  }
}

}  // namespace numchart::serve
