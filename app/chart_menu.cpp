/*
 * Builds a chart's context menu and keeps it in step with the chart and the language. The
 * constructor adds the entries in the order the menu shows them, then sets their texts and whether
 * they are enabled. After that the event filter, installed on both the chart and the window, does
 * the rest: showing or hiding the chart switches the entries on or off, a language change sets
 * their texts again, and a context menu request opens the menu.
 */
#include "app/chart_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "app/window_texts.h"
#include "translations/translated.h"

namespace numchart {

ChartMenu::ChartMenu(QWidget* chart, QWidget* window, Commands commands)
    : QObject(window), chart_(chart), window_(window), menu_(new QMenu(window)) {
  menu_->setObjectName(QStringLiteral("ChartMenu"));
  Add("Kopirovat", kCopyText, QKeySequence::Copy, std::move(commands.copy));
  Add("KopirovatHodnoty", kCopyValuesText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
      std::move(commands.copyValues));
  menu_->addSeparator();
  Add("UlozitRokPdf", kSaveYearPdfText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
      std::move(commands.saveYearPdf));
  Add("UlozitRokJpeg", kSaveYearJpegText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
      std::move(commands.saveYearJpeg));
  Add("TlacitRok", kPrintYearText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
      std::move(commands.printYear));
  menu_->addSeparator();
  // The register is as near from the chart as from the entry form.
  Add("KlientiZGrafu", kClientsMenuText, QKeySequence(Qt::CTRL | Qt::Key_K),
      std::move(commands.clients));
  Retranslate();
  // The filter hears only of later shows and hides, so the state at the start is read here.
  Enable(chart_->isVisible());
  chart_->installEventFilter(this);
  window_->installEventFilter(this);
}

ChartMenu::~ChartMenu() = default;

QAction* ChartMenu::Add(const char* name, const char* text, QKeySequence shortcut,
                        std::function<void()> command) {
  auto* action = new QAction(window_);
  // Only the pointer to the text is kept, for each later Retranslate, so the text must live as
  // long as the menu.
  texts_.emplace_back(action, text);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  // Qt hides shortcuts in context menus on some desktops; here they are the
  // only place the user learns them.
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
  // The window holds the action too, so that its keys work while the menu is closed.
  window_->addAction(action);
  menu_->addAction(action);
  return action;
}

void ChartMenu::Enable(bool shown) {
  for (QAction* action : menu_->actions()) action->setEnabled(shown);
}

void ChartMenu::Retranslate() {
  for (const auto& [action, text] : texts_) action->setText(Translated(text));
}

void ChartMenu::Popup(QPoint atChart) {
  menu_->popup(chart_->mapToGlobal(atChart));
}

bool ChartMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    Enable(event->type() == QEvent::Show);
  }
  if (watched == window_ && event->type() == QEvent::LanguageChange) Retranslate();
  // The right button on the chart reaches the chart; the Menu key reaches
  // the focused button and, unanswered there, the window.
  if (event->type() == QEvent::ContextMenu && chart_->isVisible()) {
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    if (watched == chart_) {
      Popup(menuEvent->pos());
      return true;
    }
    // A right click that another control leaves unanswered also travels up to the window; only the
    // keyboard's request opens the menu from there, at the chart's top left corner.
    if (watched == window_ && menuEvent->reason() == QContextMenuEvent::Keyboard) {
      Popup(QPoint(0, 0));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace numchart
