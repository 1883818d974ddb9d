/*
 * Listens on a Unix socket path without ever accepting or answering, so a client connects and then
 * waits in vain for a reply.
 */
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>

namespace numchart::testing {

// A Unix socket that takes connections and never says a word: a database
// server that hangs.
class SilentSocket {
 public:
  explicit SilentSocket(const QString& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name must be shorter than sun_path, so that the zeroed array keeps its closing null. On
    // this return Listening() stays false.
    if (fd_ < 0 || name.size() >= int(sizeof(address.sun_path))) return;
    std::copy(name.begin(), name.end(), address.sun_path);
    // The kernel completes connections into the backlog by itself, without accept().
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(fd_, 8) == 0;
  }
  ~SilentSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;
  [[nodiscard]] bool Listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

}  // namespace numchart::testing
