#pragma once

#include <QObject>
#include <functional>

#include "core/language.h"

class QAction;
class QMenu;
class QWidget;

namespace numchart {

// The entry form's context menu: what the form offers beyond its fields and
// Prepocitaj. It opens with the right button on the form or its group (a
// field keeps its own copy-and-paste menu) and with the Menu key while no
// field has the focus; each entry's shortcut works while the entry form is
// shown (in the fields too) and is written beside it. "Jazyk / Language"
// offers the languages, each by its own name. The entries only ask for the
// commands: the form carries them out.
class EntryMenu final : public QObject {
  Q_OBJECT

 public:
  struct Commands {
    std::function<void()> clients;
    std::function<void(Language)> language;
  };

  // `group` is the entry form's group (its being shown is the entry form's
  // being shown), `window` the window; both outlive the menu.
  EntryMenu(QWidget* group, QWidget* window, Commands commands);
  ~EntryMenu() override;

  [[nodiscard]] QMenu* Menu() const { return menu_; }
  // Ticks the language the window speaks.
  void MarkLanguage(Language language);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Enable(bool shown);
  void Retranslate();

  QWidget* group_;
  QWidget* window_;
  QMenu* menu_;
  QAction* clients_;
  QAction* slovak_;
  QAction* english_;
};

}  // namespace numchart
