#pragma once

#include <QObject>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace numchart {

// The chart's context menu: what the chart offers beyond the window's
// buttons. It opens on the chart with the right button, and with the Menu key
// while the chart is shown; each entry's shortcut works while the chart is
// shown and is written beside it. The entries only ask for the commands: the
// form carries them out.
class ChartMenu final : public QObject {
  Q_OBJECT

 public:
  struct Commands {
    std::function<void()> copy;
    std::function<void()> copyValues;
    std::function<void()> saveYearPdf;
    std::function<void()> saveYearJpeg;
    std::function<void()> printYear;
    std::function<void()> clients;
  };

  // `chart` is the picture the menu belongs to, `window` the window whose
  // keys reach the shortcuts. Both outlive the menu.
  ChartMenu(QWidget* chart, QWidget* window, Commands commands);
  ~ChartMenu() override;

  // Opens the menu at a point of the chart (its own coordinates), without
  // waiting for the choice.
  void Popup(QPoint atChart);
  [[nodiscard]] QMenu* Menu() const { return menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* Add(const char* name, const char* text, QKeySequence shortcut,
               std::function<void()> command);
  // The shortcuts work only while the chart is shown: in the entry form
  // Ctrl+C belongs to the fields.
  void Enable(bool shown);
  void Retranslate();

  QWidget* chart_;
  QWidget* window_;
  QMenu* menu_;
  // Each entry with the text it shows, as written (window_texts.h).
  std::vector<std::pair<QAction*, const char*>> texts_;
};

}  // namespace numchart
