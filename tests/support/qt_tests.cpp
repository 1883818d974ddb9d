#include "tests/support/qt_tests.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace numchart::testing {

int RunQtTests(int argc, char** argv, const std::function<void()>& started) {
  // The one place the tests choose their platform; ctest's discovery runs the
  // programs too, without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (started) started();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace numchart::testing
