#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "app/image_control.h"
#include "app/main_form.h"
#include "clients/clients_service.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_controls.h"
#include "worksheet/messages.h"

namespace numchart {

inline const QString kChyba = QString::fromLatin1(kCheckCaption) + QLatin1Char('|');
inline const QString kBadMonth = kChyba + QString::fromLatin1(kBadMonthMessage);
inline const QString kBadDay = kChyba + QString::fromLatin1(kBadDayMessage);
inline const QString kBadPeriodMonth = kChyba + QString::fromLatin1(kBadPeriodMonthMessage);
inline const QString kEmptyName = kChyba + QString::fromLatin1(kEmptyNameMessage);

// Where the header paints the name, the birth date, the period and the time.
inline constexpr QPoint kNameAt{31, 7};
inline constexpr QPoint kBirthDateAt{185, 23};
inline constexpr QPoint kPeriodAt{200, 40};
inline constexpr QPoint kTimeAt{400, 23};

// The real window, shown and active, with its dialogs answered by a fake, a
// clock that moves on one second every time a chart is painted, and a
// register of clients of its own (RegisterPath()), made on first use.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registerFolder_.isValid());
    auto dialogs = std::make_unique<testing::FakeDialogs>();
    dialogs_ = dialogs.get();
    form_ = std::make_unique<TForm1>(std::move(dialogs),
                                     [this] { return QTime(9, 0, 0).addSecs(ticks_++); });
    ui_.emplace(*form_);
    form_->UseClients(std::make_unique<ClientsService>(RegisterSettings{}, RegisterPath()));
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The template arrives right after the first paint.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->FormCreated(); }));
  }

  static QWidget* Focus() { return QApplication::focusWidget(); }

  // Types the characters one by one into whichever control has the focus,
  // as a keyboard would: "\r" is Enter, "\b" Backspace.
  static void Type(const QString& keys) {
    for (const QChar c : keys) {
      QWidget* target = Focus();
      ASSERT_NE(target, nullptr);
      Qt::Key key = Qt::Key_unknown;
      if (c == QLatin1Char('\r')) {
        key = Qt::Key_Return;
      } else if (c == QLatin1Char('\b')) {
        key = Qt::Key_Backspace;
      } else if (c.unicode() < 0x80) {
        key = Qt::Key(c.toUpper().unicode());
      }
      QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
  }

  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(Focus(), nullptr);
    QTest::keyClick(Focus(), key, modifiers);
  }

  // Clicks into the field and types over its whole text.
  static void Replace(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(Focus(), field);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text.isEmpty() ? QStringLiteral("\b") : text);
  }

  // Fills the fields with the mouse and the keyboard; a null period month
  // leaves that field unvisited.
  void Fill(const QString& day, const QString& month, const QString& year,
            const QString& periodMonth, const QString& periodYear, const QString& name) {
    Replace(ui_->Input1, day);
    Replace(ui_->Input2, month);
    Replace(ui_->Input3, year);
    if (!periodMonth.isNull()) Replace(ui_->I_Obdobie1, periodMonth);
    Replace(ui_->I_Obdobie2, periodYear);
    Replace(ui_->I_Meno, name);
  }

  void FillJanNovak(const QString& periodMonth = QStringLiteral("3")) {
    Fill(QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("1985"), periodMonth,
         QStringLiteral("2024"), QStringLiteral("Jan Novak"));
  }

  void ClickSpust() { QTest::mouseClick(ui_->Spust, Qt::LeftButton); }

  // The text the last painted chart shows at a point, from the display list.
  QString Painted(QPoint at) const {
    for (const DrawCall& call : form_->Builder().DisplayList()) {
      if (call.kind == DrawCall::Kind::Text && call.x == at.x() && call.y == at.y()) {
        return call.text;
      }
    }
    return QStringLiteral("<nothing painted>");
  }

  [[nodiscard]] bool InEntryView() const {
    return ui_->Group->isVisible() && ui_->Spust->isVisible() && !ui_->Image->isVisible() &&
           !ui_->Tlac->isVisible() && !ui_->Novy->isVisible() && !ui_->Uloz->isVisible() &&
           !ui_->Prev->isVisible() && !ui_->Next->isVisible();
  }
  [[nodiscard]] bool InChartView() const {
    return !ui_->Group->isVisible() && !ui_->Spust->isVisible() && ui_->Image->isVisible() &&
           ui_->Tlac->isVisible() && ui_->Novy->isVisible() && ui_->Uloz->isVisible();
  }
  [[nodiscard]] bool WholeYearMode() const {
    return ui_->Prev->isVisible() && ui_->Next->isVisible();
  }

  [[nodiscard]] QStringList FieldTexts() const {
    QStringList texts;
    for (const QLineEdit* field :
         {ui_->Input1, ui_->Input2, ui_->Input3, ui_->I_Obdobie1, ui_->I_Obdobie2, ui_->I_Meno}) {
      texts.append(field->text());
    }
    return texts;
  }

  [[nodiscard]] QString RegisterPath() const { return registerFolder_.path() + "/klienti.sqlite"; }

  int ticks_ = 0;
  QTemporaryDir registerFolder_;  // outlives the form
  testing::FakeDialogs* dialogs_ = nullptr;
  std::unique_ptr<TForm1> form_;
  std::optional<testing::FormControls> ui_;  // the form's controls, by name
};

}  // namespace numchart
