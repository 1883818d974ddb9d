#pragma once

#include <memory>
#include <string>

#include "clients/client_register.h"

namespace numchart::testing {

// A PostgreSQL server of the test's own: a cluster made by initdb under one
// temporary folder, listening only on a Unix socket in that folder (no TCP),
// with trust for the one user. PostgreSQL refuses to run as root, so under
// root the cluster belongs to, and the server runs as, the user "nobody".
// The destructor stops the server and removes the folder; if the test
// program dies first, the server gets SIGTERM from the kernel.
class PrivatePostgres {
 public:
  // Null, with the reason in error, when the server cannot be set up.
  [[nodiscard]] static std::unique_ptr<PrivatePostgres> Start(std::string& error);
  ~PrivatePostgres();
  PrivatePostgres(const PrivatePostgres&) = delete;
  PrivatePostgres& operator=(const PrivatePostgres&) = delete;

  [[nodiscard]] ServerAddress Address() const;
  // Freezes the server and its sessions (SIGSTOP), so that it takes
  // connections and never answers them, nor the statements of connections
  // already made, and thaws them again.
  void Freeze() const;
  void Thaw() const;
  // Stops the server (its sessions end as on a real shutdown) and starts it
  // again on the same data and socket; StartAgain returns once it takes
  // connections, false (with the log in error) when it does not.
  void Stop();
  [[nodiscard]] bool StartAgain(std::string& error);
  // The folder a server of nobody's would have its socket in.
  [[nodiscard]] std::string EmptySocketFolder() const { return root_ + "/nosocket"; }

 private:
  PrivatePostgres() = default;
  // Starts postgres on the cluster and waits until it takes connections.
  [[nodiscard]] bool Run(std::string& error);
  std::string root_;
  std::string bin_;
  bool asNobody_ = false;
  int pid_ = -1;
};

// The test program's server, started by the first test that asks for it (the
// tests on SQLite files need none), or null (with the reason from
// PostgresStartError) when it could not be started. The program's main stops
// it with StopActivePostgres after the tests.
[[nodiscard]] PrivatePostgres* ActivePostgres();
[[nodiscard]] const std::string& PostgresStartError();
void StopActivePostgres();

}  // namespace numchart::testing
