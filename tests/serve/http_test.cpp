// The HTTP layer over real connections on loopback: what it refuses and
// how, HEAD, the metrics, the queue of the chart workers, the timeouts, the
// connection cap, idle connections, the log and stopping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/serve/http_client.h"
#include "tests/serve/serve_fixture.h"

namespace {

using numchart::testing::Connection;
using numchart::testing::HttpResponse;
using numchart::testing::kBigBody;
using numchart::testing::ServeFixture;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::chrono::seconds kEnd{10};

std::string Field(const HttpResponse& response, std::string_view name) {
  const auto found = response.find(name);
  return found == response.end() ? std::string("(none)") : std::string(found->value());
}

// Every response, refusals included, carries the fields of a page.
void ExpectSecurityFields(const HttpResponse& response) {
  EXPECT_EQ(Field(response, "Content-Security-Policy"), "default-src 'self'");
  EXPECT_EQ(Field(response, "X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(Field(response, "Referrer-Policy"), "no-referrer");
}

std::string Request(const std::string& target, const std::string& fields = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: test\r\n" + fields + "\r\n";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A comment "# HELP ..." or "# TYPE ...", or a sample: a metric's name, its
// labels in braces, a space and a number.
bool IsExpositionLine(const std::string& line) {
  if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) return true;
  std::size_t at = 0;
  while (at < line.size() &&
         (std::islower(static_cast<unsigned char>(line[at])) || line[at] == '_')) {
    ++at;
  }
  if (at == 0) return false;
  if (at < line.size() && line[at] == '{') {
    at = line.find('}', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  if (at >= line.size() || line[at] != ' ') return false;
  const std::string number = line.substr(at + 1);
  char* end = nullptr;
  std::strtod(number.c_str(), &end);
  return !number.empty() && *end == '\0';
}

struct Refusal {
  const char* label;
  std::string request;
  unsigned status;
  std::string error;  // the JSON body's message; empty for a success
  bool closes;        // the server ends the connection after answering
  std::string allow = "(none)";
};

void PrintTo(const Refusal& c, std::ostream* out) {
  *out << c.label;
}

class BadRequests : public ServeFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BadRequests, AnswerTheirStatusAsJson) {
  Start();
  const Refusal& c = GetParam();
  Connection client(port_);
  ASSERT_TRUE(client.Send(c.request));
  const auto response = client.Receive(c.request.starts_with("HEAD"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result_int(), c.status) << response->body();
  ExpectSecurityFields(*response);
  EXPECT_EQ(Field(*response, "Allow"), c.allow);
  if (!c.error.empty()) {
    EXPECT_EQ(Field(*response, "Content-Type"), "application/json");
    EXPECT_EQ(response->body(), "{\"error\": \"" + c.error + "\"}\n");
  }
  if (c.closes) {
    EXPECT_FALSE(response->keep_alive());
    EXPECT_TRUE(client.EndsWithin(kEnd));
  } else {
    // The connection goes on: the next request on it is answered.
    const auto next = client.Ask("/healthz");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->result_int(), 200u);
  }
}

// The value that brings the fields to 16 KiB: "Host: test" and "X-Pad: ",
// each with its line end, take 21 bytes.
constexpr std::size_t kFieldRoom = 16384 - 21;

INSTANTIATE_TEST_SUITE_P(
    Table, BadRequests,
    ::testing::Values(
        Refusal{"unknown path", Request("/nothing"), 404, "there is nothing at this path", false},
        Refusal{"the root, which has no page yet", Request("/"), 404,
                "there is nothing at this path", false},
        Refusal{"a path that only begins like a route", Request("/healthz/x"), 404,
                "there is nothing at this path", false},
        Refusal{"POST", "POST /healthz HTTP/1.1\r\nHost: test\r\nContent-Length: 0\r\n\r\n", 405,
                "only GET and HEAD are answered here", false, "GET, HEAD"},
        Refusal{"DELETE", "DELETE /metrics HTTP/1.1\r\nHost: test\r\n\r\n", 405,
                "only GET and HEAD are answered here", false, "GET, HEAD"},
        Refusal{"a method HTTP does not know", "BREW /healthz HTTP/1.1\r\nHost: test\r\n\r\n", 405,
                "only GET and HEAD are answered here", false, "GET, HEAD"},
        Refusal{"another method of an unknown path", "PUT /x HTTP/1.1\r\nHost: test\r\n\r\n", 404,
                "there is nothing at this path", false},
        Refusal{"HEAD of an unknown path, answered without its body",
                "HEAD /x HTTP/1.1\r\nHost: test\r\n\r\n", 404, "", false},
        Refusal{"a URL of exactly 8 KiB", Request("/healthz?x=" + std::string(8192 - 11, 'a')), 200,
                "", false},
        Refusal{"a URL one byte over 8 KiB", Request("/healthz?x=" + std::string(8192 - 10, 'a')),
                414, "the URL is longer than 8 KiB", true},
        Refusal{"a URL of 40 KiB", Request("/healthz?x=" + std::string(40 << 10, 'a')), 414,
                "the URL is longer than 8 KiB", true},
        Refusal{"header fields of exactly 16 KiB",
                Request("/healthz", "X-Pad: " + std::string(kFieldRoom, 'a') + "\r\n"), 200, "",
                false},
        Refusal{"header fields one byte over 16 KiB",
                Request("/healthz", "X-Pad: " + std::string(kFieldRoom + 1, 'a') + "\r\n"), 431,
                "the request's header fields are longer than 16 KiB", true},
        Refusal{"many header fields, 40 KiB in all",
                Request("/healthz",
                        [] {
                          std::string fields;
                          for (int i = 0; i < 400; ++i)
                            fields +=
                                "X-Pad" + std::to_string(i) + ": " + std::string(90, 'b') + "\r\n";
                          return fields;
                        }()),
                431, "the request's header fields are longer than 16 KiB", true},
        // Whatever field comes first, one past the whole head's limit is the
        // fields' fault, not the URL's.
        Refusal{"a cookie of 25 KiB, first of the fields",
                "GET /healthz HTTP/1.1\r\nCookie: " + std::string(25 << 10, 'c') +
                    "\r\nHost: test\r\n\r\n",
                431, "the request's header fields are longer than 16 KiB", true},
        Refusal{"a cookie of 25 KiB after Host",
                Request("/healthz", "Cookie: " + std::string(25 << 10, 'c') + "\r\n"), 431,
                "the request's header fields are longer than 16 KiB", true},
        Refusal{"a URL of 10 KiB and fields of 20 KiB",
                Request("/healthz?x=" + std::string(10 << 10, 'a'),
                        "Cookie: " + std::string(20 << 10, 'c') + "\r\n"),
                414, "the URL is longer than 8 KiB", true},
        Refusal{"a body", "GET /healthz HTTP/1.1\r\nHost: test\r\nContent-Length: 5\r\n\r\nhello",
                413, "a request may not carry a body", true},
        Refusal{"a body announced, not sent",
                "POST /healthz HTTP/1.1\r\nHost: test\r\nContent-Length: 100000\r\n\r\n", 413,
                "a request may not carry a body", true},
        Refusal{"a chunked body",
                "POST /x HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: "
                "chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
                413, "a request may not carry a body", true},
        // A last coding other than chunked leaves the body's end unknown: what
        // follows must not be taken for the next request.
        Refusal{"a body coded gzip alone",
                Request("/healthz", "Transfer-Encoding: gzip\r\n") + Request("/metrics"), 400,
                "the request's last transfer coding is not chunked", true},
        Refusal{"a body coded chunked, then gzip",
                Request("/healthz", "Transfer-Encoding: chunked, gzip\r\n") + Request("/metrics"),
                400, "the request's last transfer coding is not chunked", true},
        Refusal{"a body coded gzip, then chunked",
                Request("/healthz", "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n") +
                    "0\r\n\r\n",
                413, "a request may not carry a body", true},
        Refusal{"an empty body announced", Request("/healthz", "Content-Length: 0\r\n"), 200, "",
                false},
        Refusal{"no Host in HTTP/1.1", "GET /healthz HTTP/1.1\r\n\r\n", 400,
                "the request has no Host field", true},
        Refusal{"two Host fields", Request("/healthz", "Host: other\r\n"), 400,
                "the request has more than one Host field", true},
        // HTTP/1.0 is served, without a Host field too, and closed after the
        // answer unless it asks to be kept.
        Refusal{"HTTP/1.0", "GET /healthz HTTP/1.0\r\n\r\n", 200, "", true},
        Refusal{"HTTP/1.0 kept alive", "GET /healthz HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
                200, "", false},
        Refusal{"two Host fields in HTTP/1.0",
                "GET /healthz HTTP/1.0\r\nHost: test\r\nHost: other\r\n\r\n", 400,
                "the request has more than one Host field", true},
        Refusal{"not HTTP", "hello there\r\n\r\n", 400, "the request is not valid HTTP/1.1", true},
        Refusal{"an unknown version", "GET /healthz HTTP/7.5\r\nHost: test\r\n\r\n", 400,
                "the request is not valid HTTP/1.1", true},
        Refusal{"a field without a colon", "GET /healthz HTTP/1.1\r\nHost: test\r\nbroken\r\n\r\n",
                400, "the request is not valid HTTP/1.1", true},
        Refusal{
            "two Content-Lengths",
            "GET /healthz HTTP/1.1\r\nHost: test\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
            400, "the request is not valid HTTP/1.1", true},
        // Each route reads its own query and refuses it in its own way; one
        // that takes no parameters passes it over.
        Refusal{"a broken escape in the query of a route without parameters",
                Request("/healthz?name=%zz"), 200, "", false},
        Refusal{"a parameter of the charts given twice to a route without parameters",
                Request("/metrics?birth=1.1.1990&birth=2.2.1990"), 200, "", false},
        Refusal{"parameters of other names, twice", Request("/healthz?utm=1&utm=2"), 200, "",
                false},
        Refusal{"a broken escape in the path", Request("/%zz"), 400,
                "the URL's path has a broken %-escape or is not UTF-8", false},
        Refusal{"an escaped path", Request("/%68ealthz"), 200, "", false},
        Refusal{"the absolute form", Request("http://test/healthz?x=1"), 200, "", false},
        Refusal{"the asterisk form", "OPTIONS * HTTP/1.1\r\nHost: test\r\n\r\n", 404,
                "there is nothing at this path", false}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST_F(ServeFixture, HeadAnswersTheFieldsOfGetWithoutTheBody) {
  Start();
  Connection client(port_);
  const auto get = client.Ask("/healthz");
  const auto head = client.Ask("/healthz", "HEAD");
  ASSERT_TRUE(get && head);
  EXPECT_EQ(get->body(), "ok\n");
  EXPECT_EQ(head->result_int(), get->result_int());
  for (const char* name :
       {"Content-Type", "Content-Length", "Cache-Control", "Content-Security-Policy",
        "X-Content-Type-Options", "Referrer-Policy"}) {
    EXPECT_EQ(Field(*head, name), Field(*get, name)) << name;
  }
  EXPECT_EQ(Field(*head, "Content-Length"), "3");
  // Had a body followed the HEAD's answer, this would read it as a response.
  const auto after = client.Ask("/metrics");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->result_int(), 200u);
  EXPECT_THAT(after->body(), HasSubstr("numchart_serve_requests_total"));
}

TEST_F(ServeFixture, MetricsCountRequestsByRouteAndStatusInPrometheusText) {
  Start();
  {
    Connection client(port_);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.Ask("/healthz"));
    ASSERT_TRUE(client.Ask("/healthz", "HEAD"));
    ASSERT_TRUE(client.Ask("/nothing"));
    ASSERT_TRUE(client.Ask("/personal/name?birth=1.1.1990"));
  }
  metrics_.CountChartBuilt();
  // A request is counted once its response is sent, which the client may
  // see first; the connection's end too.
  ASSERT_TRUE(MetricBecomes("numchart_serve_requests_total{route=\"other\",status=\"404\"}", 2));
  ASSERT_TRUE(MetricBecomes("numchart_serve_connections", 1));
  Connection client(port_);
  const auto response = client.Ask("/metrics");
  ASSERT_TRUE(response);
  EXPECT_EQ(Field(*response, "Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  const std::string& text = response->body();
  EXPECT_THAT(text, HasSubstr("# TYPE numchart_serve_requests_total counter\n"));
  EXPECT_THAT(text,
              HasSubstr("numchart_serve_requests_total{route=\"/healthz\",status=\"200\"} 4\n"));
  // Paths outside the table are one label, never the path sent.
  EXPECT_THAT(text, HasSubstr("numchart_serve_requests_total{route=\"other\",status=\"404\"} 2\n"));
  EXPECT_THAT(text, Not(HasSubstr("personal")));
  EXPECT_THAT(text, HasSubstr("# TYPE numchart_serve_request_duration_seconds histogram\n"));
  EXPECT_THAT(
      text,
      HasSubstr(
          "numchart_serve_request_duration_seconds_bucket{route=\"/healthz\",le=\"+Inf\"} 4\n"));
  EXPECT_THAT(text,
              HasSubstr("numchart_serve_request_duration_seconds_count{route=\"/healthz\"} 4\n"));
  EXPECT_THAT(text, HasSubstr("numchart_serve_charts_built_total 1\n"));
  EXPECT_THAT(text, HasSubstr("numchart_serve_queue_length 0\n"));
  // Its value is the metric's own connection and, for a moment, the one
  // before it: MetricBecomes above has read it.
  EXPECT_THAT(text, HasSubstr("# TYPE numchart_serve_connections gauge\n"));

  // The buckets of each histogram only grow, up to its count.
  const std::string bucket =
      "numchart_serve_request_duration_seconds_bucket{route=\"/healthz\",le=\"";
  std::vector<long> counts;
  for (const std::string& line : Lines(text)) {
    if (line.starts_with(bucket)) counts.push_back(std::stol(line.substr(line.rfind(' ') + 1)));
  }
  ASSERT_EQ(counts.size(), numchart::serve::Metrics::kLatencyBounds.size() + 1);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_EQ(counts.back(), 4);
  ASSERT_TRUE(text.ends_with('\n'));
  for (const std::string& line : Lines(text)) {
    EXPECT_TRUE(IsExpositionLine(line)) << line;
  }
}

TEST_F(ServeFixture, AFullQueueAnswers503WithRetryAfter) {
  auto config = Config();
  config.workers = 1;
  config.queueCapacity = 2;
  Start(config);
  // One held by the worker, two waiting: the queue is full.
  std::vector<Connection> held;
  for (int i = 0; i < 3; ++i) {
    held.emplace_back(port_);
    ASSERT_TRUE(held.back().Send(Request("/held")));
    if (i == 0) {
      ASSERT_TRUE(gate_.AwaitEntered(1));
    }
  }
  ASSERT_TRUE(MetricBecomes("numchart_serve_queue_length", 2));
  Connection refused(port_);
  const auto busy = refused.Ask("/held");
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->result_int(), 503u);
  EXPECT_EQ(Field(*busy, "Retry-After"), "1");
  EXPECT_EQ(busy->body(), "{\"error\": \"the server is busy; try again in a moment\"}\n");
  // The network is not held up meanwhile.
  const auto health = refused.Ask("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->result_int(), 200u);

  gate_.Open();
  for (Connection& client : held) {
    const auto response = client.Receive();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result_int(), 200u);
    EXPECT_EQ(response->body(), "held\n");
  }
  EXPECT_TRUE(MetricBecomes("numchart_serve_queue_length", 0));
}

TEST_F(ServeFixture, AClientSendingItsHeadAByteASecondIsCutOff) {
  Start();  // a head timeout of 2 s
  Connection slow(port_);
  const std::string request = Request("/healthz");
  std::size_t sent = 0;
  bool ended = false;
  while (sent < request.size() && !ended) {
    if (!slow.Send(request.substr(sent, 1))) break;
    ++sent;
    // A second's pause, in which the server may end the connection.
    const auto reply = slow.ReadSome(std::chrono::seconds(1));
    ended = reply.has_value();
    if (reply) {
      EXPECT_EQ(*reply, "") << "the server answered a head it had not read";
    }
  }
  EXPECT_LT(sent, request.size()) << "the whole head went through";
  EXPECT_LE(sent, 5u);
  // The line is written before the connection ends on the server's side.
  ASSERT_TRUE(MetricBecomes("numchart_serve_connections", 1));
  EXPECT_THAT(Log(), ::testing::Contains("cut off: the request's head did not arrive in time"));
  // Others are served as ever.
  Connection other(port_);
  const auto response = other.Ask("/healthz");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result_int(), 200u);
}

TEST_F(ServeFixture, AClientThatNeverReadsLosesItsResponseAtTheTimeout) {
  Start();  // a response timeout of 2 s
  Connection stalled(port_);
  ASSERT_TRUE(stalled.Send(Request("/big")));
  // Once the server has given up, only the metrics' own connection is open.
  EXPECT_TRUE(MetricBecomes("numchart_serve_connections", 1));
  std::size_t received = 0;
  EXPECT_TRUE(stalled.EndsWithin(kEnd, &received));
  EXPECT_LT(received, kBigBody);
  EXPECT_THAT(Log(), ::testing::Contains(::testing::MatchesRegex(
                         "GET /big 200 [0-9]+ bytes [0-9.]+ ms, cut off: the response was not "
                         "taken in time")));
  // What went out was not an answer: counted as cut off, not as a 200.
  EXPECT_EQ(Metric("numchart_serve_requests_cut_off_total{route=\"/big\",reason=\"timeout\"}"), 1);
  EXPECT_EQ(Metric("numchart_serve_requests_total{route=\"/big\",status=\"200\"}"), -1);
}

TEST_F(ServeFixture, AClientThatResetsIsLoggedAndCountedAsClosedNotAsAnswered) {
  Start();
  {
    Connection gone(port_);
    ASSERT_TRUE(gone.Send(Request("/big")));
    // The head of the response arrives: the server is writing when the
    // client resets.
    ASSERT_TRUE(gone.ReadSome(kEnd));
    gone.Reset();
  }
  ASSERT_TRUE(MetricBecomes(
      "numchart_serve_requests_cut_off_total{route=\"/big\",reason=\"client_closed\"}", 1));
  EXPECT_THAT(LogOf(1), ::testing::Contains(::testing::MatchesRegex(
                            "GET /big 200 [0-9]+ bytes [0-9.]+ ms, cut off: the client closed "
                            "the connection")));
  EXPECT_EQ(Metric("numchart_serve_requests_total{route=\"/big\",status=\"200\"}"), -1);
  EXPECT_EQ(Metric("numchart_serve_requests_cut_off_total{route=\"/big\",reason=\"timeout\"}"), -1);
}

TEST_F(ServeFixture, ThousandIdleConnectionsAreHeldWhileAnotherIsServed) {
  numchart::testing::RaiseDescriptorLimit();
  auto config = Config();
  config.networkThreads = 1;  // a thread per connection could not do this
  Start(config);
  constexpr int kIdle = 1000;
  std::vector<Connection> idle;
  idle.reserve(kIdle);
  for (int i = 0; i < kIdle; ++i) {
    idle.emplace_back(port_);
    ASSERT_TRUE(idle.back().Connected()) << i;
    // Half have asked once and wait on keep-alive, half have sent nothing.
    if (i % 2 == 0) {
      ASSERT_TRUE(idle.back().Ask("/healthz")) << i;
    }
  }
  ASSERT_TRUE(MetricBecomes("numchart_serve_connections", kIdle + 1));
  Connection active(port_);
  for (int i = 0; i < 20; ++i) {
    const auto response = active.Ask("/healthz");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result_int(), 200u);
  }
  // None of the idle ones was dropped.
  for (int i = 0; i < kIdle; ++i) {
    const auto response = idle[i].Ask("/healthz");
    ASSERT_TRUE(response) << i;
    EXPECT_EQ(response->result_int(), 200u);
  }
}

TEST_F(ServeFixture, OneConnectionOverTheCapIsAnswered503AndClosed) {
  auto config = Config();
  config.maxConnections = 3;
  Start(config);
  std::vector<Connection> open;
  for (int i = 0; i < 3; ++i) {
    open.emplace_back(port_);
    ASSERT_TRUE(open.back().Ask("/healthz"));
  }
  Connection over(port_);
  const auto refused = over.Receive();  // answered before it asks
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->result_int(), 503u);
  EXPECT_EQ(Field(*refused, "Retry-After"), "1");
  EXPECT_FALSE(refused->keep_alive());
  EXPECT_TRUE(over.EndsWithin(kEnd));

  // A place freed is taken by the next connection.
  open.pop_back();
  bool served = false;
  for (int attempt = 0; attempt < 100 && !served; ++attempt) {
    Connection next(port_);
    const auto response = next.Ask("/healthz");
    served = response && response->result_int() == 200;
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(served);
}

TEST_F(ServeFixture, LogLinesHoldRouteStatusSizeAndTimeButNoQueryOrPath) {
  Start();
  {
    Connection client(port_);
    ASSERT_TRUE(client.Ask("/healthz?name=Jozef+Mrkvicka&birth=15.8.1985"));
    ASSERT_TRUE(client.Ask("/Jozef-Mrkvicka"));
    ASSERT_TRUE(client.Ask("/healthz", "HEAD"));
  }
  const auto log = LogOf(3);
  EXPECT_THAT(log, ::testing::ElementsAre(
                       ::testing::MatchesRegex("GET /healthz 200 3 bytes [0-9]+\\.[0-9]+ ms"),
                       ::testing::MatchesRegex("GET other 404 43 bytes [0-9]+\\.[0-9]+ ms"),
                       ::testing::MatchesRegex("HEAD /healthz 200 3 bytes [0-9]+\\.[0-9]+ ms")));
  for (const std::string& line : log) {
    EXPECT_THAT(line, Not(HasSubstr("Jozef")));
    EXPECT_THAT(line, Not(HasSubstr("1985")));
  }
}

TEST_F(ServeFixture, StoppingFinishesWhatIsInFlightAndTakesNoMore) {
  Start();
  Connection idle(port_);
  ASSERT_TRUE(idle.Ask("/healthz"));
  Connection busy(port_);
  ASSERT_TRUE(busy.Send(Request("/held")));
  ASSERT_TRUE(gate_.AwaitEntered(1));

  server_->Stop();
  // The idle connection is closed at once; the busy one waits for its answer.
  EXPECT_TRUE(idle.EndsWithin(kEnd));
  bool refused = false;
  for (int attempt = 0; attempt < 100 && !refused; ++attempt) {
    Connection late(port_);
    refused = !late.Connected();
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(refused) << "connections are still taken after Stop";

  gate_.Open();
  const auto response = busy.Receive();
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result_int(), 200u);
  EXPECT_FALSE(response->keep_alive());
  EXPECT_TRUE(busy.EndsWithin(kEnd));
  busy.Close();  // or the server lingers for what the client may still send
  EXPECT_TRUE(server_->Wait());
}

// A client that connected just before the stop sends its request as the
// drain begins: it is answered, not closed unread.
TEST_F(ServeFixture, AConnectionTakenButNotYetReadIsStillAnsweredAtTheStop) {
  Start();
  Connection fresh(port_);
  ASSERT_TRUE(fresh.Connected());
  // Taken by the server: it and the metrics' own connection are open.
  ASSERT_TRUE(MetricBecomes("numchart_serve_connections", 2));
  server_->Stop();
  bool refused = false;
  for (int attempt = 0; attempt < 100 && !refused; ++attempt) {
    refused = !Connection(port_).Connected();
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(refused) << "the stop has not begun";
  const auto response = fresh.Ask("/healthz");
  ASSERT_TRUE(response) << "closed without an answer";
  EXPECT_EQ(response->result_int(), 200u);
  EXPECT_FALSE(response->keep_alive());
  EXPECT_TRUE(fresh.EndsWithin(kEnd));
  fresh.Close();
  EXPECT_TRUE(server_->Wait());
}

// One the system has connected while the server's only network thread was
// busy is in the listener's queue when the stop comes: it is taken and
// answered, not reset with the listener.
TEST_F(ServeFixture, AConnectionStillQueuedAtTheStopIsAnswered) {
  routes_.Add("/stall", numchart::serve::Work::kInline, [this](const numchart::serve::Request&) {
    gate_.Pass();
    return numchart::serve::Response{
        .status = 200, .contentType = "text/plain", .body = "stalled\n", .fields = {}};
  });
  auto config = Config();
  config.networkThreads = 1;
  Start(config);
  Connection staller(port_);
  ASSERT_TRUE(staller.Send(Request("/stall")));
  ASSERT_TRUE(gate_.AwaitEntered(1));
  Connection queued(port_);
  ASSERT_TRUE(queued.Connected());
  ASSERT_TRUE(queued.Send(Request("/healthz")));
  server_->Stop();
  gate_.Open();
  const auto stalled = staller.Receive();
  ASSERT_TRUE(stalled);
  EXPECT_EQ(stalled->body(), "stalled\n");
  const auto response = queued.Receive();
  ASSERT_TRUE(response) << "reset without an answer";
  EXPECT_EQ(response->result_int(), 200u);
  EXPECT_FALSE(response->keep_alive());
  staller.Close();
  queued.Close();
  EXPECT_TRUE(server_->Wait());
}

}  // namespace
