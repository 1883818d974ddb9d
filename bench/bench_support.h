#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace numchart::bench {

// Runs a program (looked up on PATH) to its end; the processor time (user and
// system) it took, in seconds, or nothing when it did not exit with 0.
inline std::optional<double> RunProcessCpuSeconds(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a program (looked up on PATH) to its end; true when it exited with 0.
inline bool RunProcess(std::vector<std::string> args) {
  return RunProcessCpuSeconds(std::move(args)).has_value();
}

}  // namespace numchart::bench
