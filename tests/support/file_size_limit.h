#pragma once

#include <sys/resource.h>

#include <csignal>

namespace numchart::testing {

// While alive, no file may grow beyond the given size: a write past it fails
// (EFBIG) as on a full disk, and the SIGXFSZ that comes with it is ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  [[nodiscard]] bool Active() const { return active_; }

 private:
  rlimit previous_{};
  bool active_ = false;
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace numchart::testing
