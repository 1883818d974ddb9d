#pragma once

#include <array>
#include <streambuf>

namespace numchart {

// A stream buffer that reads a file descriptor (a list's file, or standard
// input) with read(2). A read error throws std::system_error with its errno,
// so that a reader tells it from the end of the input: std::cin's buffer
// takes an error for the end, and std::filebuf's exception is only known to
// be some std::ios_base::failure. The descriptor stays open.
class ListBuffer : public std::streambuf {
 public:
  explicit ListBuffer(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::array<char, 64 * 1024> buffer_{};
};

}  // namespace numchart
