#include "serve/connection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <cstdio>
#include <ctime>
#include <new>
#include <utility>

namespace numchart::serve {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// What a read asks the socket for at once; a head longer than that takes
// more reads.
constexpr std::size_t kReadSize = 4096;
// The start line's method, spaces, version and line ends, beyond the URL.
constexpr std::size_t kStartLineExtra = 64;
// How long a closing connection still reads what the client sends, so that
// the client's unread bytes do not make the system reset the connection
// before the client has read our answer (a refused body, a long head).
constexpr std::chrono::seconds kLingerTime{2};

// The Date field: the time now, formatted once a second per thread.
std::string_view HttpDate() {
  thread_local std::time_t formatted = -1;
  thread_local char text[64];
  const std::time_t now = std::time(nullptr);
  if (now != formatted) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    formatted = now;
  }
  return text;
}

bool IsHttpSyntaxError(beast::error_code error) {
  return error.category() == http::make_error_code(http::error::bad_target).category() &&
         error != http::error::end_of_stream && error != http::error::partial_message;
}

std::size_t FieldBytes(const http::fields& fields) {
  std::size_t bytes = 0;
  for (const auto& field : fields) {
    bytes += field.name_string().size() + field.value().size() + 4;  // ": " and CR LF
  }
  return bytes;
}

// The path and query of a request's target: the origin form "/path?query",
// or the absolute form "http://host/path?query" with its scheme and host
// left out; any other target is taken as a path, which no route has.
std::pair<std::string_view, std::string_view> SplitTarget(std::string_view target) {
  if (!target.starts_with('/')) {
    if (const std::size_t scheme = target.find("://"); scheme != std::string_view::npos) {
      const std::size_t rest = target.find_first_of("/?", scheme + 3);
      target = rest == std::string_view::npos ? std::string_view() : target.substr(rest);
    }
  }
  const std::size_t question = target.find('?');
  std::string_view path = target.substr(0, question);
  if (path.empty()) path = "/";  // "http://host" or "http://host?x"
  if (question == std::string_view::npos) return {path, {}};
  return {path, target.substr(question + 1)};
}

// Which limit a head too long for the parser broke: the URL's when its start
// line holds more than kMaxTargetBytes of URL. Once the parser has read the
// start line it has its target, and has taken the line out of the buffer.
unsigned HeadLimitStatus(std::string_view parsedTarget, std::string_view raw) {
  if (!parsedTarget.empty()) return parsedTarget.size() > kMaxTargetBytes ? 414 : 431;
  const std::string_view line = raw.substr(0, raw.find('\n'));
  const std::size_t start = line.find(' ');
  if (start == std::string_view::npos) return line.size() > kMaxTargetBytes ? 414 : 431;
  const std::size_t end = line.find(' ', start + 1);
  const std::size_t target = (end == std::string_view::npos ? line.size() : end) - start - 1;
  return target > kMaxTargetBytes ? 414 : 431;
}

Response TooLong(unsigned status) {
  return status == 414 ? ErrorResponse(414, "the URL is longer than 8 KiB")
                       : ErrorResponse(431, "the request's header fields are longer than 16 KiB");
}

}  // namespace

Connection::Connection(net::ip::tcp::socket socket, ConnectionHost& host, bool counted)
    : stream_(std::move(socket)), host_(host), counted_(counted), grace_(stream_.get_executor()) {}

Connection::~Connection() {
  if (counted_) host_.ended(this);
}

void Connection::Start() {
  net::dispatch(stream_.get_executor(),
                beast::bind_front_handler(&Connection::AwaitRequest, shared_from_this()));
}

void Connection::Refuse() {
  net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
    self->started_ = Clock::now();
    Response busy = ErrorResponse(503, "too many connections at once; try again in a moment");
    busy.fields.emplace_back("Retry-After", "1");
    self->Send(std::move(busy), false);
  });
}

void Connection::Drain() {
  net::post(stream_.get_executor(), [self = shared_from_this()] {
    self->draining_ = true;
    if (!self->awaiting_) return;
    // A connection between requests has nothing in flight: it closes now.
    if (!self->first_) return self->stream_.cancel();
    // One just taken may have its request on the way.
    self->grace_.expires_after(kDrainGrace);
    self->grace_.async_wait([self](beast::error_code error) {
      if (!error && self->awaiting_) self->stream_.cancel();
    });
  });
}

void Connection::AwaitRequest() {
  if (draining_) return Linger();
  // Bytes already read (a pipelined request) begin the next head at once.
  if (buffer_.size() > 0) return ReadHead();
  awaiting_ = true;
  stream_.expires_after(first_ ? host_.config.headTimeout : host_.config.idleTimeout);
  stream_.async_read_some(buffer_.prepare(kReadSize),
                          beast::bind_front_handler(&Connection::OnFirstBytes, shared_from_this()));
}

void Connection::OnFirstBytes(beast::error_code error, std::size_t bytes) {
  awaiting_ = false;
  grace_.cancel();
  // A timeout, the client's close, or Drain: nothing was asked, nothing is
  // answered.
  if (error) return;
  buffer_.commit(bytes);
  ReadHead();
}

void Connection::ReadHead() {
  first_ = false;
  parser_.emplace();
  parser_->header_limit(
      static_cast<std::uint32_t>(kMaxTargetBytes + kMaxFieldBytes + kStartLineExtra));
  stream_.expires_after(host_.config.headTimeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          beast::bind_front_handler(&Connection::OnHead, shared_from_this()));
}

void Connection::OnHead(beast::error_code error, std::size_t) {
  started_ = Clock::now();
  route_ = kOtherRoute;
  method_ = "-";
  version_ = 11;
  head_ = false;
  status_ = 0;
  bodyBytes_ = 0;
  if (error == http::error::header_limit) {
    const std::string_view raw(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    return Send(TooLong(HeadLimitStatus(parser_->get().target(), raw)), false);
  }
  if (error == beast::error::timeout) {
    return Log("cut off: the request's head did not arrive in time");
  }
  if (error && IsHttpSyntaxError(error)) {
    return Send(ErrorResponse(400, "the request is not valid HTTP/1.1"), false);
  }
  if (error) return;  // the client went away
  Dispatch();
}

void Connection::Dispatch() {
  const auto& request = parser_->get();
  version_ = request.version();
  head_ = request.method() == http::verb::head;
  method_ = request.method() == http::verb::unknown ? std::string_view("?")
                                                    : http::to_string(request.method());
  if (request.target().size() > kMaxTargetBytes) return Send(TooLong(414), false);
  if (FieldBytes(request.base()) > kMaxFieldBytes) return Send(TooLong(431), false);
  if (version_ >= 11 && request.find(http::field::host) == request.end()) {
    return Send(ErrorResponse(400, "the request has no Host field"), false);
  }
  if (request.count(http::field::host) > 1) {
    return Send(ErrorResponse(400, "the request has more than one Host field"), false);
  }
  // Without chunked last the body's end is unknown (Beast reads none): what
  // follows could be taken for a request of its own.
  if (request.find(http::field::transfer_encoding) != request.end() && !parser_->chunked()) {
    return Send(ErrorResponse(400, "the request's last transfer coding is not chunked"), false);
  }
  // Its body is never read: the connection cannot go on after it.
  if (parser_->chunked() || parser_->content_length().value_or(0) > 0) {
    return Send(ErrorResponse(413, "a request may not carry a body"), false);
  }
  const auto [rawPath, rawQuery] = SplitTarget(request.target());
  const std::optional<std::string> path = DecodePath(rawPath);
  if (!path) {
    return Send(ErrorResponse(400, "the URL's path has a broken %-escape or is not UTF-8"), true);
  }
  const Route* route = host_.routes.Find(*path);
  if (!route) return Send(ErrorResponse(404, "there is nothing at this path"), true);
  route_ = route->path;
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    Response refused = ErrorResponse(405, "only GET and HEAD are answered here");
    refused.fields.emplace_back("Allow", "GET, HEAD");
    return Send(std::move(refused), true);
  }
  rawQuery_ = rawQuery;
  path_ = *path;
  RunHandler(*route);
}

void Connection::RunHandler(const Route& route) {
  if (route.work == Work::kInline) return Send(Handle(route), true);
  const bool queued = host_.pool.TrySubmit(
      [self = shared_from_this(), &route, work = net::make_work_guard(stream_.get_executor())] {
        Response response = self->Handle(route);
        net::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
          self->Send(std::move(response), true);
        });
      });
  if (!queued) {
    Response busy = ErrorResponse(503, "the server is busy; try again in a moment");
    busy.fields.emplace_back("Retry-After", "1");
    Send(std::move(busy), true);
  }
}

Response Connection::Handle(const Route& route) {
  try {
    return route.handle(
        Request{.path = path_, .rawQuery = rawQuery_, .fields = parser_->get().base()});
  } catch (const std::bad_alloc&) {
    Response busy = ErrorResponse(503, "the server is out of memory; try again in a moment");
    busy.fields.emplace_back("Retry-After", "5");
    return busy;
  } catch (const std::exception&) {
    // A fault of ours, whatever the request was.
    return ErrorResponse(500, "the server failed to answer this request");
  }
}

void Connection::Send(Response response, bool mayKeepAlive) {
  status_ = response.status;
  bodyBytes_ = response.body.size();
  response_ = std::make_shared<http::response<http::string_body>>();
  auto& message = *response_;
  message.version(version_);
  message.result(response.status);
  message.set(http::field::date, HttpDate());
  if (!response.contentType.empty()) message.set(http::field::content_type, response.contentType);
  for (const auto& [name, value] : response.fields) message.set(name, value);
  message.set("Content-Security-Policy", "default-src 'self'");
  message.set("X-Content-Type-Options", "nosniff");
  message.set("Referrer-Policy", "no-referrer");
  // A 304 has no body; a Content-Length there would have to be the 200's.
  if (response.status != 304) message.content_length(response.body.size());
  if (!head_) message.body() = std::move(response.body);
  message.keep_alive(mayKeepAlive && !draining_ && parser_ && parser_->get().keep_alive());
  stream_.expires_after(host_.config.responseTimeout);
  http::async_write(stream_, message,
                    beast::bind_front_handler(&Connection::OnWritten, shared_from_this()));
}

void Connection::OnWritten(beast::error_code error, std::size_t) {
  if (!counted_) {
    // The server logs refusals a few at a time.
    if (!error) host_.metrics.CountRequest(route_, status_, Clock::now() - started_);
    return LetGo();
  }
  if (!error) {
    host_.metrics.CountRequest(route_, status_, Clock::now() - started_);
    Log("");
  } else if (error == beast::error::timeout) {
    host_.metrics.CountCutOff(route_, "timeout");
    Log("cut off: the response was not taken in time");
  } else {
    // A reset or a closed socket: the client went away before the end.
    host_.metrics.CountCutOff(route_, "client_closed");
    Log("cut off: the client closed the connection");
  }
  const bool keepAlive = !error && response_->keep_alive();
  response_.reset();
  if (error) return;
  if (!keepAlive) return Linger();
  parser_.reset();
  // An idle connection keeps no more than a read's room, whatever a long
  // head made the buffer grow to: thousands of them are held at once.
  if (buffer_.size() == 0 && buffer_.capacity() > kReadSize) buffer_.shrink_to_fit();
  AwaitRequest();
}

void Connection::Linger() {
  beast::error_code ignored;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
  stream_.expires_after(kLingerTime);
  buffer_.clear();
  stream_.async_read_some(buffer_.prepare(kReadSize),
                          beast::bind_front_handler(&Connection::OnLinger, shared_from_this()));
}

void Connection::LetGo() {
  beast::error_code ignored;
  net::ip::tcp::socket& socket = stream_.socket();
  socket.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
  // What the client has sent by now is read, so that the close does not
  // reset the connection under the answer; what comes later is not waited
  // for, since refusals come in floods and each holds a descriptor.
  socket.non_blocking(true, ignored);
  char bytes[kReadSize];
  for (int reads = 0; reads < 16; ++reads) {
    beast::error_code error;
    socket.read_some(net::buffer(bytes), error);
    if (error) break;
  }
  socket.close(ignored);
}

void Connection::OnLinger(beast::error_code error, std::size_t) {
  if (error) {
    beast::error_code ignored;
    stream_.socket().close(ignored);
    return;
  }
  stream_.async_read_some(buffer_.prepare(kReadSize),
                          beast::bind_front_handler(&Connection::OnLinger, shared_from_this()));
}

// Route, status, size and time: never the path as sent or a query value,
// which may hold a name and a birth date.
void Connection::Log(std::string_view outcome) {
  if (!host_.config.log) return;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  char line[256];
  if (status_ == 0) {
    std::snprintf(line, sizeof line, "%.*s", static_cast<int>(outcome.size()), outcome.data());
  } else {
    std::snprintf(line, sizeof line, "%.*s %.*s %u %zu bytes %.2f ms%s%.*s",
                  static_cast<int>(method_.size()), method_.data(), static_cast<int>(route_.size()),
                  route_.data(), status_, bodyBytes_, ms, outcome.empty() ? "" : ", ",
                  static_cast<int>(outcome.size()), outcome.data());
  }
  host_.config.log(line);
}

}  // namespace numchart::serve
