#pragma once

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "serve/metrics.h"
#include "serve/routes.h"
#include "serve/server.h"
#include "serve/service_routes.h"
#include "tests/serve/http_client.h"

namespace numchart::testing {

// Holds the handlers of a route until the test lets them go, and counts
// those that have begun.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Until `count` handlers have begun; false when they did not within 20 s.
  bool AwaitEntered(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entered_ >= count; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t entered_ = 0;
  bool open_ = false;
};

// The size of /big's body: more than loopback's socket buffers hold on
// both sides, so that a client that never reads stops its response.
inline constexpr std::size_t kBigBody = 64u << 20;

// A real server on an ephemeral loopback port in the test's process, with
// the service's own routes and two of the tests': /held, a pooled handler
// that waits at the gate, and /big, a response larger than the socket
// buffers. Timeouts are short so that the tests of them take a few seconds.
class ServeFixture : public ::testing::Test {
 protected:
  ServeFixture() {
    serve::AddServiceRoutes(routes_, metrics_);
    routes_.Add("/held", serve::Work::kPooled, [this](const serve::Request&) {
      gate_.Pass();
      return serve::Response{
          .status = 200, .contentType = "text/plain", .body = "held\n", .fields = {}};
    });
    routes_.Add("/big", serve::Work::kInline, [](const serve::Request&) {
      return serve::Response{.status = 200,
                             .contentType = "application/octet-stream",
                             .body = std::string(kBigBody, 'x'),
                             .fields = {}};
    });
  }
  ~ServeFixture() override {
    gate_.Open();
    server_.reset();
  }

  serve::ServerConfig Config() {
    serve::ServerConfig config;
    config.address = "127.0.0.1";
    config.port = 0;
    config.networkThreads = 2;
    config.workers = 2;
    config.queueCapacity = 8;
    config.headTimeout = std::chrono::seconds(2);
    config.idleTimeout = std::chrono::seconds(20);
    config.responseTimeout = std::chrono::seconds(2);
    config.log = [this](std::string_view line) {
      const std::lock_guard lock(logMutex_);
      log_.emplace_back(line);
      logged_.notify_all();
    };
    return config;
  }

  void Start(serve::ServerConfig config) {
    server_ = std::make_unique<serve::Server>(std::move(config), routes_, metrics_);
    const auto port = server_->Start();
    ASSERT_TRUE(port.Ok()) << port.Error();
    port_ = port.Value();
  }
  void Start() { Start(Config()); }

  std::vector<std::string> Log() {
    const std::lock_guard lock(logMutex_);
    return log_;
  }
  // The log once it has `lines` lines (or after 20 s): a response may reach
  // the client before the server has logged it.
  std::vector<std::string> LogOf(std::size_t lines) {
    std::unique_lock lock(logMutex_);
    logged_.wait_for(lock, std::chrono::seconds(20), [&] { return log_.size() >= lines; });
    return log_;
  }

  // The value of one line of /metrics ("numchart_serve_connections"), or -1.
  double Metric(const std::string& series) {
    Connection client(port_);
    const auto response = client.Ask("/metrics");
    if (!response) return -1;
    const std::string& text = response->body();
    const std::string start = series + " ";
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      if (line.starts_with(start)) return std::stod(line.substr(start.size()));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return -1;
  }

  // Asks /metrics until `series` reads `value`, at most 200 times.
  bool MetricBecomes(const std::string& series, double value) {
    for (int i = 0; i < 200; ++i) {
      if (Metric(series) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  serve::Metrics metrics_;
  serve::RouteTable routes_;
  Gate gate_;
  std::unique_ptr<serve::Server> server_;
  unsigned short port_ = 0;

 private:
  std::mutex logMutex_;
  std::condition_variable logged_;
  std::vector<std::string> log_;
};

// Room for a few thousand descriptors, which the connection tests hold on
// both ends.
inline void RaiseDescriptorLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace numchart::testing
