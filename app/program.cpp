#include "app/program.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <thread>

#include "app/dialog_font.h"
#include "app/main_form.h"
#include "app/window_language.h"
#include "clients/clients.h"
#include "translations/catalogues.h"

namespace numchart {

QIcon ProgramIcon() {
  QIcon embedded;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    embedded.addFile(QStringLiteral(":/numchart/icons/%1.png").arg(size), QSize(size, size));
  }
  return QIcon::fromTheme(QStringLiteral("numchart"), embedded);
}

int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown) {
  // Fontconfig reads its configuration and the font caches while the
  // application connects to the display: the window shows 4.7% sooner on X
  // (Xvfb, 80 alternating starts: 61 ms against 64 ms). It is done before
  // the first font is asked for, which would load it a second time.
  std::thread fontconfig([] { FcInit(); });
  QApplication application(argc, argv);
  fontconfig.join();
  // QSettings() and the register's data folder are found under these. Only
  // the application's name is set, not its display name: the error report's
  // caption stays "numchart", and window titles get no name appended.
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
  // Every window of the program, its dialogs too, shows the program's icon.
  QApplication::setWindowIcon(ProgramIcon());
  // Message boxes, file dialogs and menus; the window keeps its chart font.
  UseDialogFont();
  // The language chosen in the entry menu before, or the desktop's.
  TForm1 Form1(nullptr, SystemClock, nullptr, StartLanguage(QSettings(), DesktopLanguage()));
  Form1.show();
  if (shown) shown(Form1);
  return application.exec();
}

}  // namespace numchart
