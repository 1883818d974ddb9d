// The window and the Klienti dialog on a 1024 x 600 screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include "app/clients_dialog.h"
#include "app/window_texts.h"
#include "clients/settings_keys.h"
#include "tests/app/form_fixture.h"
#include "tests/support/qt_tests.h"

namespace numchart {
namespace {

QRect Available(const QWidget& widget) {
  return widget.screen()->availableGeometry();
}

QRect OnScreen(const QWidget& widget) {
  return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

TEST_F(FormTest, WindowMovesIntoASmallScreenWithEveryButtonInReach) {
  QCoreApplication::processEvents();
  ASSERT_EQ(Available(*form_), QRect(0, 0, 1024, 600));
  // Its width fits where it stands; only the height made it move up.
  EXPECT_EQ(form_->frameGeometry(), QRect(245, 21, 683, 579));
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  ASSERT_TRUE(InChartView());
  for (const QWidget* shown :
       {static_cast<QWidget*>(ui_->Image), static_cast<QWidget*>(ui_->Tlac),
        static_cast<QWidget*>(ui_->Prev), static_cast<QWidget*>(ui_->Novy),
        static_cast<QWidget*>(ui_->Next), static_cast<QWidget*>(ui_->Uloz)}) {
    SCOPED_TRACE(shown->objectName().toStdString());
    EXPECT_TRUE(Available(*form_).contains(OnScreen(*shown)));
  }
}

// Opened on a small screen the dialog lies inside it; at its smallest size
// every control is whole, the wrapped note included.
TEST_F(FormTest, ClientsDialogFitsASmallScreenAndShowsEveryControlAtItsSmallestSize) {
  form_->ShowClients();
  ClientsDialog* dialog = form_->ClientsWindow();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_TRUE(Available(*dialog).contains(dialog->frameGeometry()))
      << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
      << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " min "
      << dialog->minimumHeight();
  auto* apply = dialog->findChild<QAbstractButton*>(QStringLiteral("ApplyServer"));
  ASSERT_NE(apply, nullptr);
  EXPECT_TRUE(Available(*dialog).contains(OnScreen(*apply)));

  // The list comes from the register's thread; the status line it brings
  // may widen the smallest size, so the size is taken after it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dialog->Status->text() != QString::fromLatin1(kLoadingClientsText); }, 60000));
  dialog->resize(dialog->minimumSize());
  QCoreApplication::processEvents();
  ASSERT_EQ(dialog->size(), dialog->minimumSize());
  int controls = 0;
  for (QWidget* control : dialog->findChildren<QWidget*>()) {
    const bool isControl = qobject_cast<QAbstractButton*>(control) ||
                           qobject_cast<QLineEdit*>(control) || qobject_cast<QLabel*>(control) ||
                           qobject_cast<QSpinBox*>(control);
    if (!isControl || !control->isVisible() || control->parentWidget() == nullptr ||
        qobject_cast<QSpinBox*>(control->parentWidget())) {
      continue;
    }
    ++controls;
    SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
    const QRect inDialog(control->mapTo(dialog, QPoint(0, 0)), control->size());
    EXPECT_TRUE(dialog->rect().contains(inDialog));
    EXPECT_GE(control->height(), control->hasHeightForWidth()
                                     ? control->heightForWidth(control->width())
                                     : control->minimumSizeHint().height());
  }
  EXPECT_GT(controls, 10);
}

}  // namespace
}  // namespace numchart

int main(int argc, char** argv) {
  // As every window test: a window given no register of its own records nobody.
  return numchart::testing::RunQtTests(
      argc, argv, [] { QSettings().setValue(QString::fromLatin1(numchart::kRecordingKey), false); },
      {.width = 1024, .height = 600});
}
