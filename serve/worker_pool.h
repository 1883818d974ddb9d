#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace numchart::serve {

// The chart workers: a fixed number of threads taking jobs from a queue of
// bounded length. A job that finds the queue full is refused at once
// (the server answers 503) rather than waiting behind work it cannot
// overtake.
class WorkerPool {
 public:
  // `onQueueLength` is told the number of jobs waiting after every change.
  WorkerPool(std::size_t threads, std::size_t capacity,
             std::function<void(std::size_t)> onQueueLength);
  // Finishes what was queued and joins the threads, however long that takes.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False, and the job dropped, when the queue is full or the pool stopping.
  [[nodiscard]] bool TrySubmit(std::function<void()> job);

  // Takes no more jobs, waits up to `deadline` for those queued and running,
  // and joins the threads. False when some were still running then: the
  // process is to end without waiting for them (std::_Exit).
  [[nodiscard]] bool Stop(std::chrono::milliseconds deadline);

 private:
  void Work();

  const std::size_t capacity_;
  const std::function<void(std::size_t)> onQueueLength_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace numchart::serve
