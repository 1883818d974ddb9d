#include "app/dialog_font.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace numchart {

namespace {

QString DialogFamily() {
  // Registering is done once per process; the family name comes from the files.
  static const QString family = [] {
    QString registered;
    for (const auto* file :
         {":/numchart/LiberationSans-Regular.ttf", ":/numchart/LiberationSans-Bold.ttf"}) {
      const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (registered.isEmpty() && !families.isEmpty()) registered = families.first();
    }
    // The system's copy from the same package, should the embedded one ever fail.
    return registered.isEmpty() ? QStringLiteral("Liberation Sans") : registered;
  }();
  return family;
}

// The desktop's font while the window's stands in for it (StartInWindowFont).
std::optional<QFont>& DesktopFontAside() {
  static std::optional<QFont> font;
  return font;
}

class UseDialogFontOnFirstPaint final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued, so that the first picture reaches the screen first.
      QMetaObject::invokeMethod(
          this,
          [this] {
            UseDialogFont();
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

void StartInWindowFont(const QFont& windowFont) {
  const QFont desktop = QApplication::font();
  DesktopFontAside() = desktop;
  // What the window leaves open comes from the desktop's font, as it would.
  QApplication::setFont(windowFont.resolve(desktop));
}

void UseDialogFont() {
  const QString family = DialogFamily();
  QFont font = QApplication::font();
  if (std::optional<QFont>& desktop = DesktopFontAside()) {
    font = *desktop;
    desktop.reset();
  } else if (font.families() == QStringList{family}) {
    return;
  }
  // Only the family changes: dialogs keep the size the desktop asks for.
  font.setFamilies({family});
  QApplication::setFont(font);
}

void UseDialogFontAfterFirstPaint(QWidget& window) {
  window.installEventFilter(new UseDialogFontOnFirstPaint(&window));
}

}  // namespace numchart
