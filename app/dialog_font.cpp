#include "app/dialog_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace numchart {

void UseDialogFont() {
  // Registered at start rather than before the first dialog, since menus and
  // dialogs that Qt opens by itself need it too; after the chart font has
  // loaded the font database, the two files cost about half a millisecond each.
  QString family;
  for (const auto* file :
       {":/numchart/LiberationSans-Regular.ttf", ":/numchart/LiberationSans-Bold.ttf"}) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (family.isEmpty() && !families.isEmpty()) family = families.first();
  }
  // The system's copy from the same package, should the embedded one ever fail.
  if (family.isEmpty()) family = QStringLiteral("Liberation Sans");

  // Only the family changes: dialogs keep the size the desktop asks for.
  QFont font = QApplication::font();
  font.setFamilies({family});
  QApplication::setFont(font);
}

}  // namespace numchart
