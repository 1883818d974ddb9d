// The GoogleTest main of tests that print: starts a private cupsd (with the
// printers NUMCHART_CUPS_PRINTERS names) before the QApplication, so that Qt's
// printing talks to it, and stops it when the tests end.
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "tests/output/cups_fixture.h"

int main(int argc, char** argv) {
  using numchart::testing::PrivateCups;
  // Listing the tests (as ctest's discovery does) needs no server.
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;

  std::unique_ptr<PrivateCups> cups;
  if (!listing) {
    std::string error;
    cups = PrivateCups::Start(PrivateCups::Printers::NUMCHART_CUPS_PRINTERS, error);
    if (!cups) {
      std::fprintf(stderr, "Cannot start a private cupsd: %s\n", error.c_str());
      return 1;
    }
    numchart::testing::SetActiveCups(cups.get());
  }
  int result = 0;
  {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  numchart::testing::SetActiveCups(nullptr);
  return result;
}
