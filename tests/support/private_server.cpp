/*
 * Stops a test server's process and deletes its folder; waiting for the exit also reaps the child,
 * so no zombie is left.
 */
#include "tests/support/private_server.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>
#include <thread>

namespace numchart::testing {

void StopServer(pid_t pid, int signal, std::chrono::milliseconds grace) {
  // kill() takes 0 or a negative pid as a group of processes, not one.
  if (pid <= 0) return;
  ::kill(pid, SIGCONT);
  ::kill(pid, signal);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void RemoveServerRoot(const std::string& root) {
  if (root.empty()) return;
  // With an error code, remove_all reports a failure there instead of throwing.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace numchart::testing
