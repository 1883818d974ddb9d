/*
 * Accepts connections, serves them on the network threads and shuts down in order. Start binds the
 * listener, queues the first accept and then starts the threads, which run the io_context; each
 * socket taken becomes a Connection, which Take enters in open_ while there is room and Ended
 * removes. The listener, the drain and both timers are worked on one strand, control_, once the
 * threads run, while open_ and stopping_ are guarded by mutex_. Stop only posts BeginDrain; Wait
 * returns when the io_context has run out of work or the deadline has stopped it.
 */
#include "serve/server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "serve/connection.h"
#include "serve/worker_pool.h"

namespace numchart::serve {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// A line that may come thousands of times a second (a flood of refusals,
// no descriptor left) is logged once a second at most, with how many times
// it came since it was last logged.
class OncePerSecond {
 public:
  // Of 500 calls within a second the first is logged as it is and 499 are counted; the next call
  // after that second logs the line with "500 times", itself included. The log is called with the
  // lock released, so a slow write does not hold up other callers here.
  void Count(const std::function<void(std::string_view)>& log, const std::string& line) {
    if (!log) return;
    const auto now = std::chrono::steady_clock::now();
    std::uint64_t count = 0;
    {
      const std::lock_guard lock(mutex_);
      ++count_;
      if (logged_ && now - *logged_ < std::chrono::seconds(1)) return;
      logged_ = now;
      count = std::exchange(count_, 0);
    }
    log(count == 1 ? line
                   : line + " (" + std::to_string(count) + " times since the last such line)");
  }

 private:
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> logged_;
  std::uint64_t count_ = 0;
};

}  // namespace

class Server::Impl {
 public:
  Impl(ServerConfig config, const RouteTable& routes, Metrics& metrics)
      : config_(std::move(config)),
        metrics_(metrics),
        pool_(config_.workers, config_.queueCapacity,
              [&metrics](std::size_t length) { metrics.SetQueueLength(length); }),
        host_{config_, routes, metrics, pool_, [this](Connection* ended) { Ended(ended); }} {}

  Result<unsigned short, std::string> Start() {
    const std::string where = config_.address + ":" + std::to_string(config_.port);
    boost::system::error_code error;
    const net::ip::address address = net::ip::make_address(config_.address, error);
    if (error) return Result<unsigned short, std::string>::Fail(where + ": not an IP address");
    const tcp::endpoint endpoint(address, config_.port);
    const auto failed = [&](const char* step) {
      return Result<unsigned short, std::string>::Fail("cannot " + std::string(step) + " " + where +
                                                       ": " + error.message());
    };
    if (acceptor_.open(endpoint.protocol(), error)) return failed("listen on");
    // Lets a restarted service bind while connections of the one before are still in TIME_WAIT.
    if (acceptor_.set_option(net::socket_base::reuse_address(true), error)) {
      return failed("listen on");
    }
    if (acceptor_.bind(endpoint, error)) return failed("listen on");
    if (acceptor_.listen(net::socket_base::max_listen_connections, error)) {
      return failed("listen on");
    }
    const unsigned short port = acceptor_.local_endpoint().port();
    // Queued before the threads start, since run() returns at once when the io_context has no
    // work.
    Accept();
    for (std::size_t i = 0; i < config_.networkThreads; ++i) {
      threads_.emplace_back([this] { Run(); });
    }
    started_ = true;
    return port;
  }

  void Stop() {
    net::post(control_, [this] { BeginDrain(); });
  }

  bool Wait() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    // After a cut-off, pooled handlers may still be running, so the pool is not waited for.
    if (cutOff_) return false;
    return pool_.Stop(std::chrono::milliseconds::max());
  }

  [[nodiscard]] bool Started() const { return started_; }

 private:
  void Run() {
    // A handler that throws (out of memory) ends its own work, not the
    // thread that serves every other connection.
    while (true) {
      try {
        ioc_.run();
        return;
      } catch (const std::exception& failure) {
        if (config_.log) config_.log(std::string("a connection failed: ") + failure.what());
      }
    }
  }

  void Accept() {
    // The new socket gets a strand of its own, so that connections can run in parallel; this
    // handler runs on the acceptor's, control_.
    acceptor_.async_accept(
        net::make_strand(ioc_), [this](boost::system::error_code error, tcp::socket socket) {
          // One taken as the stop began is still answered.
          if (!error) {
            Take(std::move(socket));
            if (acceptor_.is_open()) Accept();
            return;
          }
          // No new accept after the close: a pending one would keep run() from returning.
          if (error == net::error::operation_aborted || !acceptor_.is_open()) return;
          // Out of descriptors, most likely: try again shortly rather than spin.
          cannotAccept_.Count(config_.log, "cannot take a connection: " + error.message());
          retry_.expires_after(std::chrono::milliseconds(100));
          retry_.async_wait([this](boost::system::error_code waited) {
            if (!waited) Accept();
          });
        });
  }

  void Take(tcp::socket socket) {
    std::shared_ptr<Connection> connection;
    bool stopping = false;
    {
      const std::lock_guard lock(mutex_);
      const bool counted = open_.size() < config_.maxConnections;
      connection = std::make_shared<Connection>(std::move(socket), host_, counted);
      if (!counted) {
        connection->Refuse();
        refused_.Count(config_.log, "refused a connection with 503: over the cap of " +
                                        std::to_string(config_.maxConnections) + " connections");
        return;
      }
      open_.emplace(connection.get(), connection);
      metrics_.SetConnections(open_.size());
      stopping = stopping_;
    }
    // Called with the lock released, because Ended takes the same mutex. A connection that finds
    // stopping_ set came too late for BeginDrain's list, so it is drained here.
    connection->Start();
    if (stopping) connection->Drain();
  }

  void Ended(Connection* connection) {
    const std::lock_guard lock(mutex_);
    open_.erase(connection);
    metrics_.SetConnections(open_.size());
    // After a cut-off the io_context is being torn down: nothing is posted.
    if (stopping_ && open_.empty() && !cutOff_) {
      // A pending deadline timer would keep run() going until it fired; cancelling it lets Wait
      // return as soon as the last connection is done. It is posted because a timer must not be
      // used from two threads at once.
      net::post(control_, [this] { deadline_.cancel(); });
    }
  }

  void BeginDrain() {
    boost::system::error_code ignored;
    // What the system has connected but not handed over yet is taken too:
    // closing the listener would reset those clients, whose requests may be
    // sent already.
    if (acceptor_.is_open() && !acceptor_.non_blocking(true, ignored)) {
      // The listener no longer blocks, so accept fails once the queue is empty, rather than
      // waiting for another client, and the loop ends.
      while (true) {
        tcp::socket socket(net::make_strand(ioc_));
        boost::system::error_code error;
        acceptor_.accept(socket, error);
        if (error) break;
        Take(std::move(socket));
      }
    }
    acceptor_.close(ignored);
    retry_.cancel();
    std::vector<std::shared_ptr<Connection>> draining;
    {
      const std::lock_guard lock(mutex_);
      // A second Stop ends here, without setting the deadline anew.
      if (stopping_) return;
      stopping_ = true;
      for (const auto& [key, connection] : open_) {
        if (auto alive = connection.lock()) draining.push_back(std::move(alive));
      }
      if (open_.empty()) return;
    }
    deadline_.expires_after(config_.drainDeadline);
    deadline_.async_wait([this](boost::system::error_code error) {
      if (error) return;
      // Set before the stop, so that Wait finds it once the threads are joined.
      cutOff_ = true;
      ioc_.stop();
    });
    for (const auto& connection : draining) connection->Drain();
  }

  ServerConfig config_;
  Metrics& metrics_;
  WorkerPool pool_;
  ConnectionHost host_;
  std::mutex mutex_;
  // Weak pointers, so the table keeps no connection alive; BeginDrain locks each before using it.
  std::unordered_map<Connection*, std::weak_ptr<Connection>> open_;
  bool stopping_ = false;
  bool started_ = false;
  std::atomic<bool> cutOff_ = false;
  OncePerSecond refused_;
  OncePerSecond cannotAccept_;
  // Destroyed before what its pending handlers use above, after what uses it
  // below.
  net::io_context ioc_;
  net::strand<net::io_context::executor_type> control_{net::make_strand(ioc_)};
  tcp::acceptor acceptor_{control_};
  net::steady_timer deadline_{control_};
  net::steady_timer retry_{control_};
  std::vector<std::thread> threads_;
};

Server::Server(ServerConfig config, const RouteTable& routes, Metrics& metrics)
    : impl_(std::make_unique<Impl>(std::move(config), routes, metrics)) {}

Server::~Server() {
  if (impl_->Started()) {
    impl_->Stop();
    (void)impl_->Wait();
  }
}

Result<unsigned short, std::string> Server::Start() {
  return impl_->Start();
}
void Server::Stop() {
  impl_->Stop();
}
bool Server::Wait() {
  return impl_->Wait();
}

}  // namespace numchart::serve
