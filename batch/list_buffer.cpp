/*
 * Refills a stream buffer from a file descriptor with blocking semantics, waiting in poll even
 * when the descriptor itself is non-blocking.
 */
#include "batch/list_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace numchart {

ListBuffer::int_type ListBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t got = 0;
  while ((got = ::read(fd_, buffer_.data(), buffer_.size())) < 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {  // standard input left non-blocking by whoever opened it
      pollfd wait{fd_, POLLIN, 0};
      ::poll(&wait, 1, -1);
      continue;
    }
    throw std::system_error(errno, std::generic_category());
  }
  if (got == 0) return traits_type::eof();
  // Only the bytes that arrived become readable, so a short read from a pipe is handed on at once.
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}

}  // namespace numchart
