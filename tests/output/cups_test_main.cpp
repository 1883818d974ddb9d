// The GoogleTest main of tests that print: starts a print server before the
// QApplication, so that Qt's printing talks to it, and stops it when the
// tests end: a private cupsd with the printers NUMCHART_CUPS_PRINTERS names,
// or with NUMCHART_SILENT_SERVER a server that never answers.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tests/output/cups_fixture.h"
#include "tests/support/qt_tests.h"

int main(int argc, char** argv) {
  using numchart::testing::PrivateCups;
  using numchart::testing::SilentServer;
  // Listing the tests (as ctest's discovery does) needs no server.
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  if (listing) return numchart::testing::RunQtTests(argc, argv);

  std::string error;
#ifdef NUMCHART_SILENT_SERVER
  std::unique_ptr<SilentServer> server = SilentServer::Start(error);
  if (!server) {
    std::fprintf(stderr, "Cannot start a silent server: %s\n", error.c_str());
    return 1;
  }
  numchart::testing::SetActiveSilentServer(server.get());
  const int result = numchart::testing::RunQtTests(argc, argv);
  numchart::testing::SetActiveSilentServer(nullptr);
#else
  std::unique_ptr<PrivateCups> cups =
      PrivateCups::Start(PrivateCups::Printers::NUMCHART_CUPS_PRINTERS, error);
  if (!cups) {
    std::fprintf(stderr, "Cannot start a private cupsd: %s\n", error.c_str());
    return 1;
  }
  numchart::testing::SetActiveCups(cups.get());
  const int result = numchart::testing::RunQtTests(argc, argv);
  numchart::testing::SetActiveCups(nullptr);
#endif
  return result;
}
