#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace numchart::testing {

// Ends a server the tests started: sends `signal` (to a stopped process
// too), waits up to `grace` for it to exit, then kills it.
void StopServer(pid_t pid, int signal, std::chrono::milliseconds grace);

// Removes the server's private folder and everything in it; nothing when
// `root` is empty.
void RemoveServerRoot(const std::string& root);

}  // namespace numchart::testing
