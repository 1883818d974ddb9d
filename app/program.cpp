#include "app/program.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QDBusConnection>
#include <QImageReader>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/dialog_font.h"
#include "app/main_form.h"
#include "clients/clients.h"

namespace numchart {

struct StartUpWarmUp::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool fontsReady = false;        // guarded by mutex
  bool applicationReady = false;  // guarded by mutex
  bool dropped = false;           // guarded by mutex
  bool done = false;              // guarded by mutex
  std::thread thread;
};

StartUpWarmUp::StartUpWarmUp() : state_(std::make_unique<State>()) {
  State* state = state_.get();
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
    if (withApplication) WarmUpQt();
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->changed.notify_all();
  });
}

void StartUpWarmUp::WarmUpQt() {
  // On a desktop the accessibility bridge asks the session bus at the
  // first label; the connection is made here instead, and Qt shares it.
  const QString platform = QGuiApplication::platformName();
  if (platform == u"xcb" || platform.startsWith(u"wayland")) (void)QDBusConnection::sessionBus();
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

int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown) {
  StartUpWarmUp warmUp;
  QApplication application(argc, argv);
  warmUp.ApplicationReady();
  // QSettings() and the register's data folder are found under these. Only
  // the application's name is set, not its display name: the error report's
  // caption stays "numchart", and window titles get no name appended.
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
  // Fontconfig loads its configuration once for the process: a window
  // asking for it before the thread is done would load a second one.
  warmUp.WaitForFonts();
  StartInWindowFont(TForm1::WindowFont());
  TForm1 Form1;
  UseDialogFontAfterFirstPaint(Form1);
  Form1.show();
  if (shown) shown(Form1);
  const int result = application.exec();
  // Qt's plugins stay loaded until the application is gone.
  warmUp.Wait();
  return result;
}

}  // namespace numchart
