#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace numchart {

// The entry form's context menu: what the form offers beyond its fields and
// Prepocitaj. It opens with the right button on the form or its group (a
// field keeps its own copy-and-paste menu) and with the Menu key while no
// field has the focus; each entry's shortcut works while the entry form is
// shown (in the fields too) and is written beside it. The entries only ask
// for the commands: the form carries them out.
class EntryMenu final : public QObject {
  Q_OBJECT

 public:
  struct Commands {
    std::function<void()> clients;
  };

  // `group` is the entry form's group (its being shown is the entry form's
  // being shown), `window` the window; both outlive the menu.
  EntryMenu(QWidget* group, QWidget* window, Commands commands);
  ~EntryMenu() override;

  [[nodiscard]] QMenu* Menu() const { return menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Enable(bool shown);

  QWidget* group_;
  QWidget* window_;
  QMenu* menu_;
};

}  // namespace numchart
