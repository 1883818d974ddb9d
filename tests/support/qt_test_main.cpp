/*
 * Hands the command line to RunQtTests and returns its exit code.
 */
#include "tests/support/qt_tests.h"

int main(int argc, char** argv) {
  return numchart::testing::RunQtTests(argc, argv);
}
