// The mouse goes through the window system, as a real click does, so that a
// press of the right button brings the context menu event with it.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include "app/chart_menu.h"
#include "app/window_texts.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"

namespace numchart {
namespace {

// Opens menus by mouse and by context menu event, then checks the clipboard, the focus and the
// view after an entry is chosen. An open menu is a popup of the application, so OpenMenu() asks
// QApplication for it rather than the form.
class ChartMenuTest : public FormTest {
 protected:
  void ShowChart() {
    FillJanNovak();
    ClickSpust();
    ASSERT_TRUE(InChartView());
  }

  // The menu that is open now, or null.
  static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  // One string an entry: its text, a tab and its shortcut, as "Kopirovat\tCtrl+C". Separators are
  // left out, and PortableText keeps the key names the same on every platform. An entry without a
  // shortcut would end in the tab.
  static QStringList Entries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      entries.append(action->text() + QLatin1Char('\t') +
                     action->shortcut().toString(QKeySequence::PortableText));
    }
    return entries;
  }

  // Empties the clipboard first, so that a picture found there later comes from the copy being
  // tested and not from an earlier one.
  static void ClearClipboard() {
    QApplication::clipboard()->clear();
    ASSERT_TRUE(QApplication::clipboard()->image().isNull());
  }
};

TEST_F(ChartMenuTest, RightButtonOnTheChartOffersTheEntriesWithTheirShortcuts) {
  ShowChart();
  QTest::mouseClick(ui_->Image, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
  EXPECT_EQ(
      Entries(*OpenMenu()),
      (QStringList{
          QStringLiteral("Kopirovat\tCtrl+C"), QStringLiteral("Kopirovat hodnoty\tCtrl+Shift+C"),
          QStringLiteral("Ulozit cely rok ako PDF...\tCtrl+Shift+S"),
          QStringLiteral("Ulozit cely rok ako JPEG...\tCtrl+Shift+J"),
          QStringLiteral("Tlacit cely rok\tCtrl+Shift+P"), QStringLiteral("Klienti...\tCtrl+K")}));
  // The menu opens where the button was pressed.
  EXPECT_EQ(OpenMenu()->pos(), ui_->Image->mapToGlobal(QPoint(30, 20)));

  ClearClipboard();
  // actionGeometry() gives the entry's rectangle in the menu's own coordinates, which is what
  // mouseClick() takes for its position.
  QTest::mouseClick(OpenMenu(), Qt::LeftButton, Qt::NoModifier,
                    OpenMenu()->actionGeometry(OpenMenu()->actions().first()).center());
  EXPECT_EQ(OpenMenu(), nullptr);
  // QImages of different formats compare unequal even when they look the same, so both sides are
  // brought to one format first.
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            ui_->Image->Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(InChartView());
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ChartMenuTest, MenuKeyOpensItFromTheButtonsAndEnterChooses) {
  ShowChart();
  ASSERT_EQ(Focus(), ui_->Novy);
  // The event is built by hand with the Keyboard reason and sent to the focused button, not to the
  // chart picture: the menu has to open from there too.
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, ui_->Novy->rect().center(),
                            ui_->Novy->mapToGlobal(ui_->Novy->rect().center()));
  QApplication::sendEvent(ui_->Novy, &menuKey);
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));

  ClearClipboard();
  // The keys go to the menu itself: Down moves to an entry and Return triggers it, which also
  // closes the menu.
  QTest::keyClick(OpenMenu(), Qt::Key_Down);
  QTest::keyClick(OpenMenu(), Qt::Key_Return);
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  EXPECT_EQ(Focus(), ui_->Novy);
}

TEST_F(ChartMenuTest, CtrlCCopiesTheChartOnlyWhileItIsShown) {
  // In the entry form Ctrl+C copies the field's selected text, as ever.
  Replace(ui_->I_Meno, QStringLiteral("Eva"));
  // A known text that differs from "Eva", so reading "Eva" back proves that Ctrl+C wrote to the
  // clipboard.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Eva"));
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
  // No chart menu on the entry form either: the form's own menu opens.
  QTest::mouseClick(ui_->Group, Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
  EXPECT_NE(OpenMenu(), form_->GetChartMenu()->Menu());
  // An open popup would take the mouse and keyboard input meant for the form in the steps that
  // follow.
  OpenMenu()->close();

  Replace(ui_->I_Meno, QStringLiteral("Jan Novak"));
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  ClearClipboard();
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            form_->Builder().Chart().convertToFormat(QImage::Format_RGB32));

  // Having shown a chart once must not leave its menu behind: back in the entry form, a right
  // click again opens a menu other than the chart's.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  ASSERT_TRUE(InEntryView());
  QTest::mouseClick(form_.get(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
  EXPECT_NE(OpenMenu(), form_->GetChartMenu()->Menu());
  OpenMenu()->close();
}

}  // namespace
}  // namespace numchart
