// numchart-serve's service for the tests of stopping: the routes of the
// service and /held, a pooled route that answers only once a line arrives on
// standard input, as a chart that takes long would. Prints "port N" when it
// listens and "held" as each /held begins, on standard output.
//
//   held_server DRAIN_DEADLINE_MS
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/ending_signals.h"
#include "serve/metrics.h"
#include "serve/routes.h"
#include "serve/server.h"
#include "serve/service_routes.h"
#include "serve/termination.h"

namespace {

std::mutex mutex;
std::condition_variable released;
bool open = false;

void Log(std::string_view line) {
  std::fprintf(stderr, "held_server: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  numchart::BlockEndingSignals();
  std::thread([] {
    std::string line;
    std::getline(std::cin, line);
    const std::lock_guard lock(mutex);
    open = true;
    released.notify_all();
  }).detach();

  numchart::serve::Metrics metrics;
  numchart::serve::RouteTable routes;
  numchart::serve::AddServiceRoutes(routes, metrics);
  routes.Add("/held", numchart::serve::Work::kPooled, [](const numchart::serve::Request&) {
    std::unique_lock lock(mutex);
    std::printf("held\n");
    std::fflush(stdout);
    released.wait(lock, [] { return open; });
    return numchart::serve::Response{
        .status = 200, .contentType = "text/plain", .body = "held\n", .fields = {}};
  });
  numchart::serve::ServerConfig config;
  config.port = 0;
  config.networkThreads = 2;
  config.workers = 4;
  config.drainDeadline = std::chrono::milliseconds(std::atoi(argv[1]));
  config.log = Log;
  numchart::serve::Server server(config, routes, metrics);
  const auto port = server.Start();
  if (!port) {
    Log(port.Error());
    return 1;
  }
  std::printf("port %u\n", port.Value());
  std::fflush(stdout);
  return numchart::serve::ServeUntilTerminated(server, Log);
}
