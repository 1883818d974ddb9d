#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace numchart::serve {

// The label of the requests that reached no route: unknown paths, and
// requests refused before their path was read.
inline constexpr std::string_view kOtherRoute = "other";

// What /metrics tells, in Prometheus's text exposition format: requests by
// route and status with a latency histogram per route, the charts built,
// and the queue's and the connections' gauges. Counted from every thread.
class Metrics {
 public:
  // The upper bounds of the latency histogram's buckets, in seconds.
  static constexpr std::array<double, 12> kLatencyBounds = {
      0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 5};

  // `route` is a path of the route table or kOtherRoute, never a path as sent.
  void CountRequest(std::string_view route, unsigned status, std::chrono::nanoseconds latency);
  // A response that never went out whole, instead of CountRequest: `reason`
  // is "timeout" (the client did not take it in time) or "client_closed".
  void CountCutOff(std::string_view route, std::string_view reason);
  void CountChartBuilt() { chartsBuilt_.fetch_add(1, std::memory_order_relaxed); }
  void SetQueueLength(std::size_t length) { queueLength_.store(length, std::memory_order_relaxed); }
  void SetConnections(std::size_t count) { connections_.store(count, std::memory_order_relaxed); }

  [[nodiscard]] std::string Exposition() const;

 private:
  struct Latencies {
    std::array<std::uint64_t, kLatencyBounds.size()> buckets{};  // not cumulative
    std::uint64_t count = 0;
    double sum = 0;  // seconds
  };
  struct RouteCounts {
    std::map<unsigned, std::uint64_t> statuses;
    Latencies latencies;
    std::map<std::string, std::uint64_t, std::less<>> cutOff;  // by reason
  };
  mutable std::mutex mutex_;
  std::map<std::string, RouteCounts, std::less<>> routes_;
  std::atomic<std::uint64_t> chartsBuilt_ = 0;
  std::atomic<std::size_t> queueLength_ = 0;
  std::atomic<std::size_t> connections_ = 0;
};

}  // namespace numchart::serve
