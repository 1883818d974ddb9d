#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/buffer.hpp>
// GCC 12 with the sanitizers takes an optional of Beast's response parser for
// one read before it is set; the warning is about Boost's code, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#pragma GCC diagnostic pop
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace numchart::testing {

using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// A client's TCP connection to the server under test on loopback: it sends
// whatever bytes a test gives, well-formed or not, at the pace it chooses,
// and reads the answers with Beast's response parser. Every wait is bounded,
// so that a server that never answers fails the test instead of hanging it.
class Connection {
 public:
  explicit Connection(unsigned short port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 &&
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

  [[nodiscard]] bool Connected() const { return fd_ >= 0; }
  // Closes with a reset (RST), as a client that gives up does, whatever the
  // server still sends.
  void Reset() {
    if (fd_ < 0) return;
    const linger abort{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    Close();
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // False when the server has closed the connection (the write fails).
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // The next response; nothing when the connection ends before a whole one
  // arrives or nothing comes for `wait`. `head`: the answer to a HEAD, whose
  // Content-Length announces no body.
  std::optional<HttpResponse> Receive(bool head = false,
                                      std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    namespace http = boost::beast::http;
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    parser.body_limit(std::uint64_t{1} << 30);
    while (true) {
      if (!pending_.empty()) {
        boost::beast::error_code error;
        const std::size_t used = parser.put(boost::asio::buffer(pending_), error);
        pending_.erase(0, used);
        if (error && error != http::error::need_more) return std::nullopt;
        if (parser.is_done()) return parser.release();
        if (!error && used > 0) continue;
      }
      const std::optional<std::string> more = ReadSome(wait);
      if (!more) return std::nullopt;
      if (more->empty()) {
        // Beast takes an end before any byte for a complete response.
        if (!parser.got_some()) return std::nullopt;
        boost::beast::error_code error;
        parser.put_eof(error);
        if (!error && parser.is_done()) return parser.release();
        return std::nullopt;
      }
      pending_ += *more;
    }
  }

  // GET or HEAD of `target` with a Host field, and its response.
  std::optional<HttpResponse> Ask(std::string_view target, std::string_view method = "GET") {
    const std::string request =
        std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: test\r\n\r\n";
    if (!Send(request)) return std::nullopt;
    return Receive(method == "HEAD");
  }

  // Whether the server ends the connection within `wait`: reads and drops
  // whatever still comes until the end (or a reset). The bytes dropped are
  // added to `*dropped` when given.
  bool EndsWithin(std::chrono::milliseconds wait, std::size_t* dropped = nullptr) {
    pending_.clear();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      const std::optional<std::string> more = ReadSome(left, true);
      if (!more) return false;
      if (more->empty()) return true;
      if (dropped) *dropped += more->size();
    }
    return false;
  }

  // Up to `wait` for some bytes: "" at the end of the connection (or a
  // reset when `resetEnds`), nothing when no byte came.
  std::optional<std::string> ReadSome(std::chrono::milliseconds wait, bool resetEnds = true) {
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(wait.count()));
    if (polled <= 0) return std::nullopt;
    char bytes[65536];
    const ssize_t got = ::recv(fd_, bytes, sizeof bytes, 0);
    if (got < 0) {
      if (resetEnds && errno == ECONNRESET) return std::string();
      return std::nullopt;
    }
    return std::string(bytes, static_cast<std::size_t>(got));
  }

  [[nodiscard]] int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::string pending_;  // read, not yet parsed
};

}  // namespace numchart::testing
