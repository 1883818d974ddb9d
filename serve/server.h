#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.h"
#include "serve/metrics.h"
#include "serve/routes.h"

namespace numchart::serve {

// The longest URL and the most header-field bytes a request may carry; a
// longer one is refused (414, 431) before any of it is looked at.
inline constexpr std::size_t kMaxTargetBytes = 8 * 1024;
inline constexpr std::size_t kMaxFieldBytes = 16 * 1024;

struct ServerConfig {
  std::string address = "127.0.0.1";  // numeric, IPv4 or IPv6
  unsigned short port = 8080;         // 0: one the system chooses
  std::size_t networkThreads = 1;
  std::size_t workers = 1;
  std::size_t queueCapacity = 32;  // jobs waiting for a worker; more are refused with 503
  // Connections open at once, idle ones included; one more is answered 503
  // and closed at once (logged once a second at most).
  std::size_t maxConnections = 10'000;
  // From a request's first byte to the end of its head (a slow client);
  // also a new connection's wait for its first byte.
  std::chrono::milliseconds headTimeout{10'000};
  // Between one response and the first byte of the next request.
  std::chrono::milliseconds idleTimeout{60'000};
  // For a response to be taken in whole (a client that never reads).
  std::chrono::milliseconds responseTimeout{30'000};
  // What is in flight when Stop is called has this long to finish.
  std::chrono::milliseconds drainDeadline{5'000};
  // One line without its line feed, from any thread; no logging when empty.
  std::function<void(std::string_view)> log;
};

// An asynchronous HTTP/1.1 server for the routes of a table: the network on
// `networkThreads` threads, whatever the number of connections, pooled
// handlers on `workers` threads of their own.
class Server {
 public:
  Server(ServerConfig config, const RouteTable& routes, Metrics& metrics);
  // Stops and waits, when Start succeeded and Wait was not called.
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens and starts serving; the port listened on, or why it cannot.
  Result<unsigned short, std::string> Start();
  // From any thread: takes no more connections (but those the system has
  // queued already), closes the idle ones, and lets each connection finish
  // the request in hand within drainDeadline; one that has sent nothing yet
  // has kDrainGrace for its request.
  void Stop();
  // Until everything has stopped. False when the deadline cut off requests
  // still in flight: their handlers may still run, so the process is to end
  // without destroying the server (std::_Exit).
  [[nodiscard]] bool Wait();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace numchart::serve
