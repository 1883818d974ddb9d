// The program started as its main starts it, and ended as soon as its window
// shows: it prints what the window says first, a line each (the birth date's
// label, Spust's caption, the first entry of the name field's own menu), for
// the tests of the language it starts in.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "app/program.h"

int main(int argc, char** argv) {
  return numchart::RunProgram(argc, argv, [](QWidget& window) {
    const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* spust = window.findChild<QPushButton*>(QStringLiteral("Spust"));
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("I_Meno"));
    if (!label || !spust || !name) std::exit(2);
    const std::unique_ptr<QMenu> menu(name->createStandardContextMenu());
    std::printf("%s\n%s\n%s\n", label->text().toUtf8().constData(),
                spust->text().toUtf8().constData(),
                menu->actions().value(0)->text().section(u'\t', 0, 0).toUtf8().constData());
    std::fflush(stdout);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });
}
