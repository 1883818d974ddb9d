/*
 * Blocks the calling thread until an ending signal arrives, then calls Stop and Wait on the
 * server, in that order, and logs each stage.
 */
#include "serve/termination.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ending_signals.h"

namespace numchart::serve {
namespace {

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "SIGHUP";
  }
}

}  // namespace

int ServeUntilTerminated(Server& server, const std::function<void(std::string_view)>& log) {
  const int received = WaitForEndingSignal();
  log(std::string("stopping on ") + SignalName(received) +
      ": no new connections; finishing the requests in flight");
  server.Stop();
  if (!server.Wait()) {
    log("stopped at the deadline with requests still in flight; they are cut off");
    // _Exit runs no destructors, which handlers still at work could collide with, and need not
    // flush stdio, hence this call.
    std::fflush(stderr);
    std::_Exit(0);
  }
  log("stopped");
  return 0;
}

}  // namespace numchart::serve
