#include <QApplication>

#include "app/dialog_font.h"
#include "app/main_form.h"
#include "clients/clients.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // QSettings() and the register's data folder are found under these. Only
  // the application's name is set, not its display name: the error report's
  // caption stays "numchart", and window titles get no name appended.
  QCoreApplication::setOrganizationName(QString::fromLatin1(numchart::kSettingsOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(numchart::kSettingsApplication));
  numchart::TForm1 Form1;
  numchart::UseDialogFontAfterFirstPaint(Form1);
  Form1.show();
  return application.exec();
}
