// Starts a window and quits as soon as it has been painted for the first
// time. Built three times: with NUMCHART_PROBE_FORM as the program itself (its
// whole start, as main runs it), with NUMCHART_PROBE_LABEL as a QWidget
// showing one line of text (which, unlike an empty one, has to load the
// system's font database), and with neither as a bare QWidget, so the starts
// can be compared.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#ifdef NUMCHART_PROBE_FORM
#include "app/program.h"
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
  QuitOnFirstPaint quit;
#ifdef NUMCHART_PROBE_FORM
  return numchart::RunProgram(argc, argv,
                              [&quit](QWidget& window) { window.installEventFilter(&quit); });
#else
  QApplication application(argc, argv);
  QWidget window;
#ifdef NUMCHART_PROBE_LABEL
  QLabel label(QStringLiteral("Datum narodenia:"), &window);
#endif
  window.installEventFilter(&quit);
  window.show();
  return application.exec();
#endif
}
