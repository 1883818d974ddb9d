#pragma once

#include <signal.h>

namespace numchart {

// SIGINT, SIGTERM and SIGHUP: what ends a program from outside (Ctrl+C,
// kill, the terminal closed). Each program blocks them in every thread and
// takes them on one thread of its own with sigwait, where it may do what no
// signal handler may (take a lock, remove files, log).
[[nodiscard]] sigset_t EndingSignals();

// Blocks the ending signals in this thread and in every thread started after
// it: call it first in main, before any thread starts.
void BlockEndingSignals();

// Waits for one of the ending signals, which must be blocked; its number.
[[nodiscard]] int WaitForEndingSignal();

// Ends the process by `signal` itself, as if it had not been caught, so that
// the shell sees 128 + its number (130, 143, 129) and a script or make that
// ran the program stops too.
[[noreturn]] void EndBySignal(int signal);

}  // namespace numchart
