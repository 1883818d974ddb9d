#include "app/program.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QImageReader>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/dialog_font.h"
#include "app/main_form.h"
#include "clients/clients.h"

namespace numchart {

namespace {

// A desktop's display server: it has a session bus beside it, and takes the
// window's picture in shared memory of its own. The other platforms draw the
// picture into an image on the heap.
bool OnADisplayServer() {
  const QString platform = QGuiApplication::platformName();
  return platform == u"xcb" || platform.startsWith(u"wayland");
}

}  // namespace

QIcon ProgramIcon() {
  QIcon embedded;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    embedded.addFile(QStringLiteral(":/numchart/icons/%1.png").arg(size), QSize(size, size));
  }
  return QIcon::fromTheme(QStringLiteral("numchart"), embedded);
}

struct StartUpWarmUp::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool fontsReady = false;        // guarded by mutex
  bool applicationReady = false;  // guarded by mutex
  bool dropped = false;           // guarded by mutex
  bool done = false;              // guarded by mutex
  // The memory set aside for the first picture: the second of the thread
  // (done touching it) and the window (about to draw) frees it.
  char* picture = nullptr;  // guarded by mutex once the thread runs
  std::size_t pictureBytes = 0;
  bool pictureTouched = false;  // guarded by mutex
  bool pictureWanted = false;   // guarded by mutex
  std::thread thread;

  // With the lock held.
  void FreePictureWhenBothDone() {
    if (!pictureTouched || !pictureWanted) return;
    std::free(picture);
    picture = nullptr;
  }
};

StartUpWarmUp::StartUpWarmUp(std::size_t pictureBytes) : state_(std::make_unique<State>()) {
  State* state = state_.get();
  if (pictureBytes > 0) {
    // A block this large would get pages of its own from the system and
    // give them back when freed; from the heap, its touched pages stay for
    // the picture (and later for the charts' pictures).
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestFromTheHeap));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargestFromTheHeap));
    state->picture = static_cast<char*>(std::malloc(pictureBytes));
    state->pictureBytes = state->picture ? pictureBytes : 0;
  }
  state->thread = std::thread([state] {
    FcInit();
    bool withApplication = false;
    {
      std::unique_lock lock(state->mutex);
      state->fontsReady = true;
      state->changed.notify_all();
      state->changed.wait(lock, [state] { return state->applicationReady || state->dropped; });
      withApplication = state->applicationReady;
    }
    TouchPicture(*state, withApplication && !OnADisplayServer());
    if (withApplication) WarmUpQt();
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->changed.notify_all();
  });
}

void StartUpWarmUp::TouchPicture(State& state, bool wanted) {
  {
    std::lock_guard lock(state.mutex);
    // Once the window draws, touching is too late to help.
    wanted = wanted && !state.pictureWanted && state.picture != nullptr;
  }
  if (wanted) std::memset(state.picture, 0, state.pictureBytes);
  std::lock_guard lock(state.mutex);
  state.pictureTouched = true;
  state.FreePictureWhenBothDone();
}

void StartUpWarmUp::WarmUpQt() {
  // On a desktop the accessibility bridge asks the session bus at the
  // first label; the connection is made here instead, and Qt shares it.
  if (OnADisplayServer()) (void)QDBusConnection::sessionBus();
  // Loads every image format plugin to ask what it reads; Qt keeps them.
  (void)QImageReader::supportedImageFormats();
}

StartUpWarmUp::~StartUpWarmUp() {
  {
    // A program that ends before its application existed lets the thread end.
    std::lock_guard lock(state_->mutex);
    state_->dropped = true;
    state_->changed.notify_all();
  }
  state_->thread.join();
  // A window that never showed leaves the picture's memory to be freed here.
  std::free(state_->picture);
}

void StartUpWarmUp::PictureAboutToBeDrawn() {
  std::lock_guard lock(state_->mutex);
  state_->pictureWanted = true;
  state_->FreePictureWhenBothDone();
}

void StartUpWarmUp::ApplicationReady() {
  std::lock_guard lock(state_->mutex);
  state_->applicationReady = true;
  state_->changed.notify_all();
}

void StartUpWarmUp::WaitForFonts() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->fontsReady; });
}

void StartUpWarmUp::Wait() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->done; });
}

std::size_t WindowPictureBytes() {
  // 4 bytes a pixel; what is made between the show and the first paint takes
  // a little of the memory set aside first.
  return std::size_t{TForm1::kOuterWidth} * TForm1::kOuterHeight * 4 + (std::size_t{128} << 10);
}

int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown) {
  StartUpWarmUp warmUp(WindowPictureBytes());
  QApplication application(argc, argv);
  warmUp.ApplicationReady();
  // QSettings() and the register's data folder are found under these. Only
  // the application's name is set, not its display name: the error report's
  // caption stays "numchart", and window titles get no name appended.
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
  // Every window of the program, its dialogs too, shows the program's icon.
  QApplication::setWindowIcon(ProgramIcon());
  // Fontconfig loads its configuration once for the process: a window
  // asking for it before the thread is done would load a second one.
  warmUp.WaitForFonts();
  StartInWindowFont(TForm1::WindowFont());
  TForm1 Form1;
  UseDialogFontAfterFirstPaint(Form1);
  warmUp.PictureAboutToBeDrawn();
  Form1.show();
  if (shown) shown(Form1);
  const int result = application.exec();
  // Qt's plugins stay loaded until the application is gone.
  warmUp.Wait();
  return result;
}

}  // namespace numchart
