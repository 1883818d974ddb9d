#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "serve/metrics.h"
#include "serve/query.h"
#include "serve/routes.h"
#include "serve/server.h"
#include "serve/worker_pool.h"

namespace numchart::serve {

class Connection;

// How long a connection that has sent nothing yet is still waited for when
// the server stops.
inline constexpr std::chrono::milliseconds kDrainGrace{1000};

// What the connections share with the server that accepted them.
struct ConnectionHost {
  const ServerConfig& config;
  const RouteTable& routes;
  Metrics& metrics;
  WorkerPool& pool;
  // Told from a connection's destructor, on any thread.
  std::function<void(Connection*)> ended;
};

// One client's connection: reads its requests one after another, checks
// each, has its route answer it and sends the response, within the
// timeouts of the configuration. Lives as long as a handler of its own is
// pending; every handler runs on the connection's strand.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // `counted` is false for a connection over the cap, which is only refused.
  Connection(boost::asio::ip::tcp::socket socket, ConnectionHost& host, bool counted);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start();
  // Answers 503 at once and closes, without reading a request.
  void Refuse();
  // From any thread: finishes the request in hand, if any, then closes. One
  // that has not sent its first request yet still has kDrainGrace to send
  // it, since its client may have sent it as the drain began.
  void Drain();

 private:
  using Clock = std::chrono::steady_clock;

  void AwaitRequest();
  void OnFirstBytes(boost::beast::error_code error, std::size_t bytes);
  void ReadHead();
  void OnHead(boost::beast::error_code error, std::size_t bytes);
  void Dispatch();
  void RunHandler(const Route& route);
  Response Handle(const Route& route);
  void Send(Response response, bool mayKeepAlive);
  void OnWritten(boost::beast::error_code error, std::size_t bytes);
  void Linger();
  // Closes a refused connection at once.
  void LetGo();
  void OnLinger(boost::beast::error_code error, std::size_t bytes);
  void Log(std::string_view outcome);

  boost::beast::tcp_stream stream_;
  ConnectionHost& host_;
  const bool counted_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
  std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
  bool awaiting_ = false;  // for the first byte of a request, which Drain may cut short
  bool draining_ = false;
  bool first_ = true;
  boost::asio::steady_timer grace_;

  // The request in hand.
  std::string rawQuery_;
  std::string path_;
  Clock::time_point started_;
  std::string_view route_ = kOtherRoute;
  std::string_view method_ = "-";
  unsigned version_ = 11;
  bool head_ = false;
  unsigned status_ = 0;
  std::size_t bodyBytes_ = 0;
};

}  // namespace numchart::serve
