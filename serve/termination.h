#pragma once

#include <functional>
#include <string_view>

#include "serve/server.h"

namespace numchart::serve {

// Serves until SIGTERM, SIGINT or SIGHUP, which BlockEndingSignals
// (core/ending_signals.h) keeps from every other thread, then stops the started `server` and lets
// what is in flight finish within its drain deadline. The exit status, 0;
// when the deadline cut requests off, the process ends here with 0 too,
// since their handlers may still be running.
int ServeUntilTerminated(Server& server, const std::function<void(std::string_view)>& log);

}  // namespace numchart::serve
