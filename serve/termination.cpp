#include "serve/termination.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace numchart::serve {
namespace {

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // A closed terminal or a supervisor's "reload": nothing to reload, so it
  // drains as SIGTERM does rather than end the process with requests cut.
  // Other signals keep their default action.
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t signals = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int ServeUntilTerminated(Server& server, const std::function<void(std::string_view)>& log) {
  const sigset_t signals = TerminationSignals();
  int received = 0;
  while (sigwait(&signals, &received) != 0) {
  }
  const char* name = received == SIGTERM ? "SIGTERM" : received == SIGHUP ? "SIGHUP" : "SIGINT";
  log(std::string("stopping on ") + name +
      ": no new connections; finishing the requests in flight");
  server.Stop();
  if (!server.Wait()) {
    log("stopped at the deadline with requests still in flight; they are cut off");
    std::fflush(stderr);
    std::_Exit(0);
  }
  log("stopped");
  return 0;
}

}  // namespace numchart::serve
