#include "app/entry_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "app/window_texts.h"

namespace numchart {

EntryMenu::EntryMenu(QWidget* group, QWidget* window, Commands commands)
    : QObject(window), group_(group), window_(window), menu_(new QMenu(window)) {
  menu_->setObjectName(QStringLiteral("EntryMenu"));
  auto* clients = new QAction(QString::fromLatin1(kClientsMenuText), window_);
  clients->setObjectName(QStringLiteral("Klienti"));
  clients->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  clients->setShortcutContext(Qt::WindowShortcut);
  // Qt hides shortcuts in context menus on some desktops; here they are the
  // only place the user learns them.
  clients->setShortcutVisibleInContextMenu(true);
  connect(clients, &QAction::triggered, this,
          [command = std::move(commands.clients)] { command(); });
  window_->addAction(clients);
  menu_->addAction(clients);
  Enable(!group_->isHidden());
  group_->installEventFilter(this);
  window_->installEventFilter(this);
}

EntryMenu::~EntryMenu() = default;

void EntryMenu::Enable(bool shown) {
  for (QAction* action : menu_->actions()) action->setEnabled(shown);
}

bool EntryMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == group_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    Enable(event->type() == QEvent::Show);
  }
  // The right button on the form, its group or a label reaches the window
  // (none of them has a menu of its own); so does the Menu key pressed on a
  // button.
  if (watched == window_ && event->type() == QEvent::ContextMenu && group_->isVisible()) {
    // Where the button was pressed, or beside the focused button.
    menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace numchart
