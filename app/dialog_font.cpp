#include "app/dialog_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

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

}  // namespace

void UseDialogFont() {
  const QString family = DialogFamily();
  QFont font = QApplication::font();
  if (font.families() == QStringList{family}) return;
  // Only the family changes: dialogs keep the size the desktop asks for.
  font.setFamilies({family});
  QApplication::setFont(font);
}

}  // namespace numchart
