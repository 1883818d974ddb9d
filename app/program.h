#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class QIcon;
class QWidget;

namespace numchart {

// The program from its start to the end of its event loop, as main runs it.
// `shown`, when given, is called with the window right after it is shown (the
// start-up benchmark quits at its first paint).
int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown = {});

// The program's icon: the installed icon theme's "numchart" when there is
// one, so that a desktop's own restyling shows, or the embedded pictures.
[[nodiscard]] QIcon ProgramIcon();

// The memory set aside for the window's first picture (StartUpWarmUp).
[[nodiscard]] std::size_t WindowPictureBytes();

// Work the window's first paint needs that depends on nothing of the window,
// done on a thread of its own while the main thread makes the window:
// fontconfig reads its configuration and the system's font caches (at once,
// before any Qt object exists); once the application exists, on a desktop the
// session bus is connected (the accessibility bridge asks it when the first
// label gets its text), and Qt loads its image format plugins (the style's
// group box frame is a picture, and finding a reader for it loads every
// plugin the system has).
//
// Where the platform draws the window's picture into the program's own
// memory (not into memory shared with a display server), the memory for the
// first picture is touched here too: given `pictureBytes`, that much of the
// heap is set aside at once and written on the thread, then handed back just
// before the window shows, so that the first paint does not fault its
// picture in a page at a time.
class StartUpWarmUp {
 public:
  explicit StartUpWarmUp(std::size_t pictureBytes = 0);
  ~StartUpWarmUp();
  StartUpWarmUp(const StartUpWarmUp&) = delete;
  StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

  // Call once the QApplication exists.
  void ApplicationReady();
  // Waits until fontconfig is ready; call before the first font is used.
  void WaitForFonts();
  // Call right before the window is shown: the memory set aside for its
  // picture goes back to the heap, at once if it is touched, otherwise when
  // the thread is done with it. Never waits.
  void PictureAboutToBeDrawn();
  // Waits until everything is done.
  void Wait();

 private:
  // Blocks up to this size come from the heap, not from pages of their own.
  static constexpr std::size_t kLargestFromTheHeap = std::size_t{4} << 20;

  struct State;
  static void TouchPicture(State& state, bool wanted);
  static void WarmUpQt();

  std::unique_ptr<State> state_;
};

}  // namespace numchart
