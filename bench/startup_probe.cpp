// Starts a window and quits as soon as it has been painted for the first
// time. Built three times: with NUMCHART_PROBE_FORM as the program's own
// window, with NUMCHART_PROBE_LABEL as a QWidget showing one line of text
// (which, unlike an empty one, has to load the system's font database), and
// with neither as a bare QWidget, so the starts can be compared.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#ifdef NUMCHART_PROBE_FORM
#include "app/main_form.h"
#endif
#ifdef NUMCHART_PROBE_LABEL
#include <QLabel>
#endif

namespace {
class QuitOnFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) QCoreApplication::exit(0);
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
#ifdef NUMCHART_PROBE_FORM
  numchart::TForm1 window;
#else
  QWidget window;
#endif
#ifdef NUMCHART_PROBE_LABEL
  QLabel label(QStringLiteral("Datum narodenia:"), &window);
#endif
  QuitOnFirstPaint quit;
  window.installEventFilter(&quit);
  window.show();
  return application.exec();
}
