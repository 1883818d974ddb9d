#include <QApplication>

#include "app/dialog_font.h"
#include "app/main_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  numchart::TForm1 Form1;
  numchart::UseDialogFontAfterFirstPaint(Form1);
  Form1.show();
  return application.exec();
}
