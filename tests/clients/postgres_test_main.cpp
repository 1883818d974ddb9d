// The GoogleTest main of the register's tests: starts a private PostgreSQL
// server before the tests and stops it after them. When it cannot start, the
// tests on it fail with the reason and the others still run.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tests/clients/postgres_fixture.h"
#include "tests/support/qt_tests.h"

int main(int argc, char** argv) {
  using numchart::testing::PrivatePostgres;
  // Listing the tests (as ctest's discovery does) needs no server, nor does a
  // writer process started by a test.
  bool needsServer = std::getenv("NUMCHART_REGISTER_WRITER") == nullptr;
  for (int i = 1; i < argc; ++i)
    needsServer = needsServer && std::strcmp(argv[i], "--gtest_list_tests") != 0;
  if (!needsServer) return numchart::testing::RunQtTests(argc, argv);

  std::string error;
  std::unique_ptr<PrivatePostgres> server = PrivatePostgres::Start(error);
  if (!server)
    std::fprintf(stderr, "Cannot start a private PostgreSQL server: %s\n", error.c_str());
  numchart::testing::SetActivePostgres(server.get(), error);
  const int result = numchart::testing::RunQtTests(argc, argv);
  numchart::testing::SetActivePostgres(nullptr, {});
  return result;
}
