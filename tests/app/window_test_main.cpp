#include <QSettings>

#include "clients/settings_keys.h"
#include "tests/support/qt_tests.h"

// The window tests' main: a window the test gives no register of its own
// records nobody, so that no run leaves people behind for the next, or shares
// them with another. Only the window's programs write settings at start: in
// the others a settings write at start made LeakSanitizer's tracer crash at
// exit.
int main(int argc, char** argv) {
  return numchart::testing::RunQtTests(argc, argv, [] {
    QSettings().setValue(QString::fromLatin1(numchart::kRecordingKey), false);
  });
}
