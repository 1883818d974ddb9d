#pragma once

#include <functional>

namespace numchart::testing {

// Runs the GoogleTest tests of this program inside a QApplication on the
// offscreen platform: every test runs headless, and the chart font is
// embedded, so pixels do not depend on the machine. `started` runs once the
// application exists, before the first test.
int RunQtTests(int argc, char** argv, const std::function<void()>& started = {});

}  // namespace numchart::testing
