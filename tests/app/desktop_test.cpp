// The window as a desktop user expects it: the focus shown wherever it
// stands, the usual shortcut keys, and the program's own icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/clients_dialog.h"
#include "app/main_form.h"
#include "app/program.h"
#include "app/window_place.h"
#include "app/window_texts.h"
#include "tests/app/form_fixture.h"

namespace numchart {
namespace {

// Drives the real form with the mouse and keys and checks what a user would see: controls are
// grabbed as images and compared, and shortcuts are judged by the clicks their buttons report.
// Within a test the steps build on one another, since they share one form, its focus and its
// current view. Calculating leads from the entry fields to the chart and Novy leads back, so a
// chart can only be asked for from the entry view. Window placement is checked apart from the
// form, as plain rectangle arithmetic, and the themed icon on a second form built once the theme
// is in place.
class DesktopTest : public FormTest {
 protected:
  // Needs the entry view, as it types into the entry fields. The dialogs recorded so far are
  // forgotten, so a caller sees only those its own steps bring up. A failed ASSERT here leaves
  // just this helper; the calling test runs on.
  void ShowChart(const QString& periodMonth) {
    FillJanNovak(periodMonth);
    ClickSpust();
    ASSERT_TRUE(InChartView());
    dialogs_->shown.clear();
  }

  // How the control looks with the focus and without it.
  static void ExpectFocusShows(QWidget* control, QWidget* elsewhere, Qt::FocusReason reason) {
    control->setFocus(reason);
    // Without this check and the one after the focus moves away, two pictures of the same state
    // could be compared and the failure blamed on the drawing.
    ASSERT_TRUE(control->hasFocus());
    const QImage focused = control->grab().toImage();
    elsewhere->setFocus(reason);
    ASSERT_FALSE(control->hasFocus());
    const QImage unfocused = control->grab().toImage();
    EXPECT_NE(focused, unfocused) << "the focus does not show";
  }
};

// The focus ring shows however the focus came: a click, Enter, or the
// calculation itself, not only after a Tab.
TEST_F(DesktopTest, FocusShowsOnEveryButtonAndField) {
  for (QLineEdit* field :
       {ui_->Input1, ui_->Input2, ui_->Input3, ui_->I_Obdobie1, ui_->I_Obdobie2, ui_->I_Meno}) {
    SCOPED_TRACE(field->objectName().toStdString());
    // The other field must differ from the one under test, or the focus would never leave it.
    QWidget* other = field == ui_->Input1 ? ui_->Input2 : ui_->Input1;
    ExpectFocusShows(field, other, Qt::MouseFocusReason);
  }
  {
    SCOPED_TRACE("Spust after Enter in I_Meno");
    // Month 99 gives the whole year, whose Prev and Next the blocks below need. The blocks run in
    // order: this one leaves the focus on Spust, where the next one presses Enter.
    FillJanNovak(QStringLiteral("99"));
    ui_->I_Meno->setFocus(Qt::MouseFocusReason);
    const QImage before = ui_->Spust->grab().toImage();
    Press(Qt::Key_Return);
    ASSERT_EQ(Focus(), ui_->Spust);
    EXPECT_NE(ui_->Spust->grab().toImage(), before);
  }
  {
    SCOPED_TRACE("Novy after the calculation");
    const QImage unfocused = ui_->Novy->grab().toImage();
    Press(Qt::Key_Return);
    ASSERT_TRUE(InChartView());
    ASSERT_EQ(Focus(), ui_->Novy);
    EXPECT_NE(ui_->Novy->grab().toImage(), unfocused);
  }
  for (QPushButton* button : {ui_->Tlac, ui_->Prev, ui_->Novy, ui_->Next, ui_->Uloz}) {
    SCOPED_TRACE(button->objectName().toStdString());
    QWidget* other = button == ui_->Tlac ? ui_->Uloz : ui_->Tlac;
    ExpectFocusShows(button, other, Qt::MouseFocusReason);
  }
  {
    SCOPED_TRACE("Dalsi clicked");
    QTest::mouseClick(ui_->Next, Qt::LeftButton);
    ASSERT_EQ(Focus(), ui_->Next);
    const QImage clicked = ui_->Next->grab().toImage();
    ui_->Uloz->setFocus(Qt::MouseFocusReason);
    EXPECT_NE(ui_->Next->grab().toImage(), clicked);
  }
}

// Each key presses its button while the button is shown, and nothing else.
TEST_F(DesktopTest, ShortcutKeysPressTheButtonsThatAreShown) {
  struct Case {
    const char* label;
    const char* periodMonth;  // null: the entry view
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* pressed;  // null: none
  };
  const Case cases[] = {
      {"CtrlSSaves", "3", Qt::Key_S, Qt::ControlModifier, "Uloz"},
      {"CtrlPPrints", "3", Qt::Key_P, Qt::ControlModifier, "Tlac"},
      {"EscapeStartsANewCalculation", "3", Qt::Key_Escape, Qt::NoModifier, "Novy"},
      {"PageDownStepsOn", "99", Qt::Key_PageDown, Qt::NoModifier, "Next"},
      {"PageUpStepsBack", "99", Qt::Key_PageUp, Qt::NoModifier, "Prev"},
      {"NoPageDownOutsideTheWholeYear", "3", Qt::Key_PageDown, Qt::NoModifier, nullptr},
      {"NoCtrlSInTheEntryForm", nullptr, Qt::Key_S, Qt::ControlModifier, nullptr},
      {"NoCtrlPInTheEntryForm", nullptr, Qt::Key_P, Qt::ControlModifier, nullptr},
      {"NoEscapeInTheEntryForm", nullptr, Qt::Key_Escape, Qt::NoModifier, nullptr},
  };
  // Tlac's own work (a print job) is not what is checked here.
  QObject::disconnect(ui_->Tlac, &QPushButton::clicked, form_.get(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // All cases share one form, and the one before may have left its chart open.
    if (!InEntryView()) QTest::mouseClick(ui_->Novy, Qt::LeftButton);
    if (c.periodMonth) {
      ShowChart(QString::fromLatin1(c.periodMonth));
      // The whole year opens at its first month, so one step on gives PageUp a month to go back
      // to. It is clicked before the spies exist and so is not counted.
      if (c.key == Qt::Key_PageUp) QTest::mouseClick(ui_->Next, Qt::LeftButton);
    } else {
      ui_->Input1->setFocus(Qt::MouseFocusReason);
    }
    // Spust is watched too, so a key that started a calculation by mistake would show up.
    const std::vector<QPushButton*> buttons{ui_->Tlac, ui_->Prev, ui_->Novy,
                                            ui_->Next, ui_->Uloz, ui_->Spust};
    // A QSignalSpy can be neither copied nor moved, hence the pointers. Each spy has its own
    // connection, so Tlac's click still counts although the form no longer hears it.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : buttons) {
      spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    const QStringList fields = FieldTexts();
    Press(c.key, c.modifiers);
    // A shortcut shows the button pressed for a moment before it clicks.
    const auto anyPressed = [&spies] {
      return std::any_of(spies.begin(), spies.end(),
                         [](const auto& spy) { return !spy->isEmpty(); });
    };
    // Returns at the first click; a case that expects none waits out the full 300 ms.
    EXPECT_EQ(QTest::qWaitFor(anyPressed, 300), c.pressed != nullptr);
    QStringList pressed;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (!spies[i]->isEmpty()) pressed.append(buttons[i]->objectName());
    }
    EXPECT_EQ(pressed, c.pressed ? QStringList{QString::fromLatin1(c.pressed)} : QStringList{});
    // Checked only where no button is expected, because a button may change the fields itself:
    // Next writes the new month into I_Obdobie1.
    if (!c.pressed) {
      EXPECT_EQ(FieldTexts(), fields);
    }
  }
}

TEST_F(DesktopTest, ShortcutsDoTheButtonsWork) {
  ShowChart(QStringLiteral("99"));
  Press(Qt::Key_PageDown);
  ASSERT_TRUE(QTest::qWaitFor([this] { return ui_->I_Obdobie1->text() == u"2"; }));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("2.2024"));
  Press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs_->shown.isEmpty(); }));
  EXPECT_EQ(dialogs_->shown,
            QStringList{QStringLiteral("save|") + QString::fromLatin1(kSaveFilter)});
  Press(Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_->ClientsWindow() != nullptr; }));
  form_->ClientsWindow()->close();
  // Shortcuts reach the active window only, so Escape has to wait until the form is active again
  // after the clients window closes.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  Press(Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([this] { return InEntryView(); }));
}

TEST(PlaceWindowTest, StoredPlaceWhereItFitsOtherwiseInsideTheFreeArea) {
  const QRect stored(245, 109, 683, 579);
  const QSize smallest(680, 504);
  struct Case {
    const char* label;
    QRect available;
    QRect expected;
  };
  // Position gives way first, size only when the area is too small. At height 600 the top moves to
  // 600 - 579 = 21; at width 800 the left edge moves to 800 - 683 = 117. A free height of 570 cuts
  // 579 to 570, but 640 by 456 still yields the smallest size, 680 by 504, placed at the area's
  // top left corner. An empty area leaves the stored place as it is.
  const Case cases[] = {
      {"Desktop", {0, 0, 1280, 1024}, stored},
      {"ExactlyFits", {245, 109, 683, 579}, stored},
      {"TooLowMovesUp", {0, 0, 1024, 600}, {245, 21, 683, 579}},
      {"TooWideMovesLeft", {0, 0, 800, 800}, {117, 109, 683, 579}},
      {"PanelAtTheTopShrinksToTheFreeHeight", {0, 30, 1024, 570}, {245, 30, 683, 570}},
      {"NeverBelowTheSmallestTopLeftInside", {0, 24, 640, 456}, {0, 24, 680, 504}},
      {"ScreenRightOfAnother", {1280, 0, 1024, 600}, {1280, 21, 683, 579}},
      {"NoScreenKnown", {}, stored},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceWindow(stored, c.available, smallest), c.expected) << c.label;
  }
}

// The window shows the embedded icon at every size a desktop asks for, and
// an icon theme's own "numchart" once one is installed.
TEST_F(DesktopTest, WindowHasTheProgramsIconFromTheThemeOrEmbedded) {
  const QIcon shown = form_->windowIcon();
  for (const int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const QImage embedded(QStringLiteral(":/numchart/icons/%1.png").arg(size));
    ASSERT_FALSE(embedded.isNull());
    // The pixmap holds premultiplied colours.
    EXPECT_EQ(shown.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              embedded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }

  QTemporaryDir themes;
  ASSERT_TRUE(themes.isValid());
  QDir theme(themes.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(theme.mkpath(QStringLiteral("48x48/apps")));
  QFile index(theme.filePath(QStringLiteral("index.theme")));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  // The index makes the folder a theme Qt can find, and names the one directory in which it looks
  // for 48 pixel icons.
  index.write(
      "[Icon Theme]\nName=plain\nDirectories=48x48/apps\n\n"
      "[48x48/apps]\nSize=48\nType=Fixed\n");
  index.close();
  QImage themed(48, 48, QImage::Format_ARGB32);
  themed.fill(QColor(0, 128, 0));
  ASSERT_TRUE(themed.save(theme.filePath(QStringLiteral("48x48/apps/numchart.png"))));
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString themeName = QIcon::themeName();
  // The icon theme belongs to the whole process, so it is put back even when an ASSERT ends the
  // test early. Declared after the temporary folder, the guard runs before that folder is deleted.
  const auto restore = qScopeGuard([&] {
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
  });
  QIcon::setThemeSearchPaths({themes.path()});
  QIcon::setThemeName(QStringLiteral("plain"));
  TForm1 installed(std::make_unique<testing::FakeDialogs>());
  // The fill is fully opaque, so the pixmap's premultiplied colours convert back without loss and
  // the images can be compared exactly.
  EXPECT_EQ(installed.windowIcon().pixmap(48).toImage().convertToFormat(QImage::Format_ARGB32),
            themed);
}

}  // namespace
}  // namespace numchart
