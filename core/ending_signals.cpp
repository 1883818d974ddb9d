/*
 * Builds one shared signal set for both blocking and sigwait, and ends the process through the
 * signal's default action.
 */
#include "core/ending_signals.h"

#include <pthread.h>
#include <unistd.h>

namespace numchart {

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

void BlockEndingSignals() {
  const sigset_t signals = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int WaitForEndingSignal() {
  const sigset_t signals = EndingSignals();
  int received = 0;
  // sigwait reports failure by its return value, and received holds a signal only after it returns
  // 0.
  while (sigwait(&signals, &received) != 0) {
  }
  return received;
}

void EndBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  // Only this signal is unblocked: while blocked it would stay pending and raise would return.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // Raised in this thread, the only one where it is not blocked.
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

}  // namespace numchart
