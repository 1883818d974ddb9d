#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace numchart {

// The program from its start to the end of its event loop, as main runs it.
// `shown`, when given, is called with the window right after it is shown (the
// start-up benchmark quits at its first paint).
int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown = {});

// Work the window's first paint needs that depends on nothing of the window,
// done on a thread of its own while the main thread makes the window:
// fontconfig reads its configuration and the system's font caches (at once,
// before any Qt object exists); once the application exists, on a desktop the
// session bus is connected (the accessibility bridge asks it when the first
// label gets its text), and Qt loads its image format plugins (the style's
// group box frame is a picture, and finding a reader for it loads every
// plugin the system has).
class StartUpWarmUp {
 public:
  StartUpWarmUp();
  ~StartUpWarmUp();
  StartUpWarmUp(const StartUpWarmUp&) = delete;
  StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

  // Call once the QApplication exists.
  void ApplicationReady();
  // Waits until fontconfig is ready; call before the first font is used.
  void WaitForFonts();
  // Waits until everything is done.
  void Wait();

 private:
  static void WarmUpQt();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace numchart
