/*
 * Runs submitted jobs in queue order on threads that live until the pool is stopped. TrySubmit()
 * and Work() change the queue under mutex_ but call onQueueLength_ after releasing it, so the
 * callback must bear calls from several threads at once. Stop() sets stopping_, lets the workers
 * drain the queue, and joins them once none is running a job.
 */
#include "serve/worker_pool.h"

#include <utility>

namespace numchart::serve {

WorkerPool::WorkerPool(std::size_t threads, std::size_t capacity,
                       std::function<void(std::size_t)> onQueueLength)
    : capacity_(capacity), onQueueLength_(std::move(onQueueLength)) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  if (!threads_.empty()) (void)Stop(std::chrono::milliseconds::max());
}

bool WorkerPool::TrySubmit(std::function<void()> job) {
  std::size_t length = 0;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= capacity_) return false;
    queue_.push_back(std::move(job));
    length = queue_.size();
  }
  onQueueLength_(length);
  wake_.notify_one();
  return true;
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    const std::size_t length = queue_.size();
    lock.unlock();
    onQueueLength_(length);
    job();
    job = nullptr;  // what the job holds goes before the pool is told it is done
    lock.lock();
    --running_;
    // An empty queue alone is not idle: another worker may still be inside its job.
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

bool WorkerPool::Stop(std::chrono::milliseconds deadline) {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  const auto done = [this] { return queue_.empty() && running_ == 0; };
  // wait_for() adds its timeout to the current time, which max() would overflow, so this value
  // waits without a clock.
  if (deadline == std::chrono::milliseconds::max()) {
    idle_.wait(lock, done);
  } else if (!idle_.wait_for(lock, deadline, done)) {
    // stopping_ stays set and threads_ stays filled, so the destructor would wait again, without a
    // limit.
    return false;
  }
  lock.unlock();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  return true;
}

}  // namespace numchart::serve
