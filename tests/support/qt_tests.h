#pragma once

#include <functional>

namespace numchart::testing {

// The one screen of the tests' platform: a usual desktop's, so that the
// window stands at its stored place.
struct TestScreen {
  int width = 1280;
  int height = 1024;
};

// Runs the GoogleTest tests of this program inside a QApplication on the
// offscreen platform: every test runs headless, and the chart font is
// embedded, so pixels do not depend on the machine. `started` runs once the
// application exists, before the first test.
int RunQtTests(int argc, char** argv, const std::function<void()>& started = {},
               TestScreen screen = {});

}  // namespace numchart::testing
