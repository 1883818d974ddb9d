/*
 * Keeps the server's counters and writes them out as text. Counts by route live in one map behind
 * a mutex, and a route gets its entry the first time it is counted, whether for an answer or a
 * cut-off response. The chart count and the two gauges are separate atomics that need no lock.
 * Exposition reads both kinds, so its gauges may be slightly newer or older than the counts by
 * route beside them.
 */
#include "serve/metrics.h"

#include <cstdio>

namespace numchart::serve {
namespace {

// A label value as the exposition format writes it: \, " and line feeds
// escaped. Route labels are paths of ours, but the format is kept whole.
std::string LabelValue(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Up to nine significant digits without trailing zeros, so the bounds read as "0.0005" and "5".
// The longest such text, with sign and exponent, fits well within the 32 bytes.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

void Metrics::CountRequest(std::string_view route, unsigned status,
                           std::chrono::nanoseconds latency) {
  const double seconds = std::chrono::duration<double>(latency).count();
  // Finds the first bound that is not below the latency. Bounds are inclusive, as "le" demands:
  // exactly 0.001 s goes to index 1, 0.003 s to index 3. The search needs no lock, as it reads
  // only constants.
  std::size_t bucket = 0;
  while (bucket < kLatencyBounds.size() && seconds > kLatencyBounds[bucket]) ++bucket;
  const std::lock_guard lock(mutex_);
  // The map's transparent comparison looks the view up as it is; a string is made only when the
  // route is new.
  auto counts = routes_.find(route);
  if (counts == routes_.end()) counts = routes_.emplace(route, RouteCounts{}).first;
  ++counts->second.statuses[status];
  Latencies& latencies = counts->second.latencies;
  // A latency above 5 s has no bucket of its own. It shows only in the count, and so in the +Inf
  // line.
  if (bucket < kLatencyBounds.size()) ++latencies.buckets[bucket];
  ++latencies.count;
  latencies.sum += seconds;
}

void Metrics::CountCutOff(std::string_view route, std::string_view reason) {
  const std::lock_guard lock(mutex_);
  auto counts = routes_.find(route);
  if (counts == routes_.end()) counts = routes_.emplace(route, RouteCounts{}).first;
  auto count = counts->second.cutOff.find(reason);
  if (count == counts->second.cutOff.end()) {
    count = counts->second.cutOff.emplace(reason, 0).first;
  }
  ++count->second;
}

std::string Metrics::Exposition() const {
  std::string text;
  text +=
      "# HELP numchart_serve_requests_total Requests answered in whole, by route and status.\n"
      "# TYPE numchart_serve_requests_total counter\n";
  // Held through all three loops over the routes, so that a request counted meanwhile cannot
  // appear in one metric and be missing from another.
  const std::lock_guard lock(mutex_);
  for (const auto& [route, counts] : routes_) {
    for (const auto& [status, count] : counts.statuses) {
      text += "numchart_serve_requests_total{route=\"" + LabelValue(route) + "\",status=\"" +
              std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    }
  }
  text +=
      "# HELP numchart_serve_requests_cut_off_total Responses that never went out whole, by "
      "route and reason: timeout, client_closed.\n"
      "# TYPE numchart_serve_requests_cut_off_total counter\n";
  // The routes are walked again for each metric, because the format wants all lines of one metric
  // together under its HELP and TYPE.
  for (const auto& [route, counts] : routes_) {
    for (const auto& [reason, count] : counts.cutOff) {
      text += "numchart_serve_requests_cut_off_total{route=\"" + LabelValue(route) +
              "\",reason=\"" + reason + "\"} " + std::to_string(count) + "\n";
    }
  }
  text +=
      "# HELP numchart_serve_request_duration_seconds Time from a request's head read to its "
      "response sent, by route.\n"
      "# TYPE numchart_serve_request_duration_seconds histogram\n";
  for (const auto& [route, counts] : routes_) {
    const Latencies& latencies = counts.latencies;
    const std::string label = "route=\"" + LabelValue(route) + "\"";
    // The format's buckets each include the smaller ones, so the stored counts are summed on the
    // way: 2, 0, 3 is written as 2, 2, 5.
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < kLatencyBounds.size(); ++i) {
      cumulative += latencies.buckets[i];
      text += "numchart_serve_request_duration_seconds_bucket{" + label + ",le=\"" +
              Number(kLatencyBounds[i]) + "\"} " + std::to_string(cumulative) + "\n";
    }
    // Must equal the _count line below, so both come from the same field.
    text += "numchart_serve_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " +
            std::to_string(latencies.count) + "\n";
    text += "numchart_serve_request_duration_seconds_sum{" + label + "} " + Number(latencies.sum) +
            "\n";
    text += "numchart_serve_request_duration_seconds_count{" + label + "} " +
            std::to_string(latencies.count) + "\n";
  }
  text +=
      "# HELP numchart_serve_charts_built_total Charts built for the chart routes.\n"
      "# TYPE numchart_serve_charts_built_total counter\n"
      "numchart_serve_charts_built_total " +
      std::to_string(chartsBuilt_.load(std::memory_order_relaxed)) +
      "\n"
      "# HELP numchart_serve_queue_length Requests waiting for a chart worker.\n"
      "# TYPE numchart_serve_queue_length gauge\n"
      "numchart_serve_queue_length " +
      std::to_string(queueLength_.load(std::memory_order_relaxed)) +
      "\n"
      "# HELP numchart_serve_connections Connections open, idle ones included.\n"
      "# TYPE numchart_serve_connections gauge\n"
      "numchart_serve_connections " +
      std::to_string(connections_.load(std::memory_order_relaxed)) + "\n";
  return text;
}

}  // namespace numchart::serve
