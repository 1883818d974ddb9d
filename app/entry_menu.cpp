#include "app/entry_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "app/window_texts.h"
#include "translations/translated.h"

namespace numchart {

EntryMenu::EntryMenu(QWidget* group, QWidget* window, Commands commands)
    : QObject(window), group_(group), window_(window), menu_(new QMenu(window)) {
  menu_->setObjectName(QStringLiteral("EntryMenu"));
  clients_ = new QAction(window_);
  clients_->setObjectName(QStringLiteral("Klienti"));
  clients_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  clients_->setShortcutContext(Qt::WindowShortcut);
  // Qt hides shortcuts in context menus on some desktops; here they are the
  // only place the user learns them.
  clients_->setShortcutVisibleInContextMenu(true);
  connect(clients_, &QAction::triggered, this,
          [command = std::move(commands.clients)] { command(); });
  window_->addAction(clients_);
  menu_->addAction(clients_);

  menu_->addSeparator();
  QMenu* languages = menu_->addMenu(QString::fromLatin1(kLanguageMenuText));
  languages->setObjectName(QStringLiteral("Jazyk"));
  auto* choice = new QActionGroup(languages);
  const auto addLanguage = [&](const char* name, Language language) {
    QAction* action = languages->addAction(QString::fromLatin1(name));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    choice->addAction(action);
    connect(action, &QAction::triggered, this,
            [command = commands.language, language] { command(language); });
    return action;
  };
  slovak_ = addLanguage(kSlovakName, Language::kSlovak);
  english_ = addLanguage(kEnglishName, Language::kEnglish);
  MarkLanguage(Language::kSlovak);

  Retranslate();
  Enable(!group_->isHidden());
  group_->installEventFilter(this);
  window_->installEventFilter(this);
}

EntryMenu::~EntryMenu() = default;

void EntryMenu::MarkLanguage(Language language) {
  (language == Language::kEnglish ? english_ : slovak_)->setChecked(true);
}

void EntryMenu::Retranslate() {
  clients_->setText(Translated(kClientsMenuText));
}

void EntryMenu::Enable(bool shown) {
  for (QAction* action : menu_->actions()) action->setEnabled(shown);
}

bool EntryMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == group_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    Enable(event->type() == QEvent::Show);
  }
  if (watched == window_ && event->type() == QEvent::LanguageChange) Retranslate();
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
