// The fields from the keyboard: the key filter, the Enter chain, input
// method text, what leaving a field writes back, and the tab order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <vector>

#include "app/main_form.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "worksheet/convert.h"

namespace numchart {
namespace {

// ---- The key filter and the Enter chain

struct KeyCase {
  // Joined to the field name to form the test's name, so it may hold only letters, digits and
  // underscores.
  const char* label;
  const char* field;
  const char* keys;  // "\b" is Backspace
  // Read while the field still has the focus, before exit normalisation: "x+0,8" leaves "08" here,
  // not "8".
  const char* expected;
};

// GoogleTest finds this overload by argument type; without it a failing case would print as raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.field << " typed \"" << c.keys << '"';
}

// FormTest is already a fixture, so the parameter comes in through WithParamInterface; each case
// gets a form of its own.
class KeyFilterTest : public FormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilterTest, FieldKeepsWhatItsFilterLetsThrough) {
  const KeyCase& c = GetParam();
  auto* field = form_->findChild<QLineEdit*>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_EQ(Focus(), field);
  Type(QString::fromUtf8(c.keys));
  EXPECT_EQ(field->text(), QString::fromUtf8(c.expected));
  // Dropped keys, Escape among them, must not move the focus or bring up a message.
  EXPECT_EQ(Focus(), field);
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// In "1\b\b7" the first Backspace empties the field, the second finds nothing to delete, and 7
// still goes in. The accented case is split into two literals because a hex escape takes in every
// hex digit that follows: "\xa924" would be read as one oversized character.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeyFilterTest,
    ::testing::Values(KeyCase{"LetterDropped", "Input1", "1a2", "12"},
                      KeyCase{"MinusDropped", "Input1", "-5", "5"},
                      KeyCase{"DotDropped", "Input1", "1.2", "12"},
                      KeyCase{"BlankDropped", "Input1", "1 2", "12"},
                      KeyCase{"Backspace", "Input1", "12\b", "1"},
                      KeyCase{"BackspaceOnAnEmptyField", "Input1", "1\b\b7", "7"},
                      KeyCase{"ThirdDigitOverTheLimit", "Input1", "123", "12"},
                      KeyCase{"SignsAndCommaDropped", "Input2", "x+0,8", "08"},
                      KeyCase{"ExponentLetterDropped", "Input3", "19e85", "1985"},
                      KeyCase{"FifthDigitOverTheLimit", "Input3", "198567", "1985"},
                      KeyCase{"SlashAndEscapeDropped", "I_Obdobie1", "/9\x1b", "9"},
                      KeyCase{"AccentedLetterDropped", "I_Obdobie2",
                              "20\xc3\xa9"
                              "24",
                              "2024"},
                      KeyCase{"NameTakesEverything", "I_Meno", "Jan-Novak. 2", "Jan-Novak. 2"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // Gives names such as Input1_LetterDropped; GoogleTest requires them to be unique within the
      // suite.
      return std::string(info.param.field) + "_" + info.param.label;
    });

// ---- Text from an input method (dead keys, compose sequences)

// What an input method sends a field: the text being composed (shown in the
// field until it is committed) and the text it commits.
void SendInputMethod(QWidget* field, const QString& preedit, const QString& commit) {
  // The preedit replaces whatever was being composed, so an empty one ends the composition. An
  // empty commit string adds nothing to the field's text.
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  // sendEvent() delivers before it returns, so the event may live on the stack and callers can
  // check the field straight away.
  QCoreApplication::sendEvent(field, &event);
}

struct CommitCase {
  // Forms the test's name by itself, so it must differ from the other labels in this suite.
  const char* label;
  const char* field;
  const char* typed;      // typed before the input method commits
  const char* committed;  // UTF-8
  // Compared before Tab leaves the field, so exit normalisation plays no part: an empty birth day
  // is still "" here.
  const char* expected;
};

void PrintTo(const CommitCase& c, std::ostream* os) {
  *os << c.label;
}

class CommitTest : public FormTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, NumberFieldsTakeOnlyTheDigitsOfCommittedText) {
  const CommitCase& c = GetParam();
  auto* field = form_->findChild<QLineEdit*>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_EQ(Focus(), field);
  Type(QString::fromLatin1(c.typed));
  // Committed text arrives in an input method event and not as key presses, so a filter on keys
  // alone would let it through.
  SendInputMethod(field, QString(), QString::fromUtf8(c.committed));
  EXPECT_EQ(field->text(), QString::fromUtf8(c.expected));
  // Leaving the field finds a whole number (or nothing) and reports no error.
  Press(Qt::Key_Tab);
  // Shows that the field was really left; otherwise the check for no error would prove nothing.
  EXPECT_NE(Focus(), field);
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join(QLatin1Char('\n')).toStdString();
}

// Letters are removed before the length limit applies. In MaximumLengthKept "x45" becomes "45",
// and after "202" only one of four places is free, so the field ends as "2024". Were the limit
// applied first, the x would use up that place. The digits of other scripts show that a Unicode
// digit test would be too wide, since those characters pass it.
INSTANTIATE_TEST_SUITE_P(
    Fields, CommitTest,
    ::testing::Values(
        // A Slovak keyboard: the dead key "´" then "e" commits "é".
        CommitCase{"AcuteEIntoAnEmptyBirthDay", "Input1", "", "\xc3\xa9", ""},
        CommitCase{"AcuteEAfterADigit", "Input2", "1", "\xc3\xa9", "1"},
        CommitCase{"DigitsAmongLetters", "Input3", "19",
                   "8\xc3\xa4"
                   "5",
                   "1985"},
        CommitCase{"MaximumLengthKept", "I_Obdobie2", "202", "x45", "2024"},
        // Arabic-Indic three and Persian four are digits, but not 0 to 9.
        CommitCase{"DigitsOfOtherScripts", "I_Obdobie1", "", "\xd9\xa3\xdb\xb4", ""},
        CommitCase{"PlainDigitsPass", "Input1", "", "7", "7"},
        CommitCase{"NameTakesEverything", "I_Meno", "Jan ", "\xc3\xa9", "Jan \xc3\xa9"}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.label); });

// While a dead key waits for its letter, an input method shows the accent in
// the field; a number field shows only its digits.
TEST_F(FormTest, PendingDeadKeyShowsInTheNameFieldOnly) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int flashTime = hints->cursorFlashTime();
  hints->setCursorFlashTime(0);  // a steady cursor, so two grabs compare
  // The flash time is an application-wide setting, so the guard restores it for later tests
  // however this one ends.
  const auto restore = qScopeGuard([&] { hints->setCursorFlashTime(flashTime); });
  const QString acute = QString::fromUtf8("\xc2\xb4");
  const QString acuteE = QString::fromUtf8("\xc3\xa9");

  QTest::mouseClick(ui_->Input1, Qt::LeftButton);
  Type(QStringLiteral("1"));
  // Composed text is not part of text(), so pictures of the field are compared instead. The
  // reference is taken after the click and the typing, as focus, cursor and text all change the
  // picture.
  const QImage day = ui_->Input1->grab().toImage();
  SendInputMethod(ui_->Input1, acute, QString());
  EXPECT_EQ(ui_->Input1->grab().toImage(), day);
  // The commit that ends the composition is dropped as well: the text stays "1" and the picture is
  // the same as before the dead key.
  SendInputMethod(ui_->Input1, QString(), acuteE);
  EXPECT_EQ(ui_->Input1->text(), QStringLiteral("1"));
  EXPECT_EQ(ui_->Input1->grab().toImage(), day);

  QTest::mouseClick(ui_->I_Meno, Qt::LeftButton);
  Type(QStringLiteral("J"));
  const QImage name = ui_->I_Meno->grab().toImage();
  SendInputMethod(ui_->I_Meno, acute, QString());
  EXPECT_NE(ui_->I_Meno->grab().toImage(), name);
  // The empty preedit takes the pending accent away, so the field ends with "J" and one accented
  // letter, not with the accent as well.
  SendInputMethod(ui_->I_Meno, QString(), acuteE);
  EXPECT_EQ(ui_->I_Meno->text(), QStringLiteral("J") + acuteE);
}

TEST_F(FormTest, EnterMovesAlongTheChainAndASecondEnterOnSpustCalculates) {
  struct Step {
    QLineEdit* field;
    const char* typed;
    const char* kept;  // after Enter moved the focus on (the exit normalises)
    QWidget* next;
  };
  // Each step's next is the following step's field, so the focus check at the top of the loop also
  // confirms the link just taken.
  const Step chain[] = {
      {ui_->Input1, "15", "15", ui_->Input2},
      {ui_->Input2, "08", "8", ui_->Input3},
      {ui_->Input3, "1985", "1985", ui_->I_Obdobie1},
      {ui_->I_Obdobie1, "3", "3", ui_->I_Obdobie2},
      {ui_->I_Obdobie2, "2024", "2024", ui_->I_Meno},
      {ui_->I_Meno, "Jan Novak", "Jan Novak", ui_->Spust},
  };
  for (const Step& step : chain) {
    SCOPED_TRACE(step.field->objectName().toStdString());
    ASSERT_EQ(Focus(), step.field);
    Type(QString::fromLatin1(step.typed));
    // The carriage return stands for Enter. It moves the focus, and that move triggers the exit
    // that turns "08" into "8".
    Type(QStringLiteral("\r"));
    EXPECT_EQ(step.field->text(), QString::fromLatin1(step.kept));
    EXPECT_EQ(Focus(), step.next);
  }
  // The Enter typed in I_Meno only brings the focus to Spust; it must not press the button too.
  EXPECT_TRUE(InEntryView());

  Type(QStringLiteral("\r"));
  EXPECT_TRUE(InChartView());
  // The period's month is 3; whole-year mode comes with 99, as the tab order test shows.
  EXPECT_FALSE(WholeYearMode());
  EXPECT_EQ(Focus(), ui_->Novy);
  // The field kept "Jan Novak" as typed, so the capitals are made for the chart and not written
  // back.
  EXPECT_EQ(Painted(kNameAt), QStringLiteral("JAN NOVAK"));
  EXPECT_EQ(Painted(kBirthDateAt), QStringLiteral("15.8.1985"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("3.2024"));
  EXPECT_EQ(ui_->Image->Picture(), form_->Builder().Chart());
  EXPECT_NE(ui_->Image->Picture(), ui_->Basic_image->Picture());
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(FormTest, SpaceAlsoPressesTheFocusedButton) {
  FillJanNovak();
  Press(Qt::Key_Tab);
  // Relies on FillJanNovak() leaving the focus in I_Meno, the stop before Spust in the tab order.
  ASSERT_EQ(Focus(), ui_->Spust);
  Press(Qt::Key_Space);
  EXPECT_TRUE(InChartView());
  ASSERT_EQ(Focus(), ui_->Novy);
  Press(Qt::Key_Space);
  EXPECT_TRUE(InEntryView());
}

// ---- Exit normalisation

struct ExitCase {
  const char* label;
  const char* field;
  const char* typed;
  const char* afterExit;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.field << " \"" << c.typed << '"';
}

class ExitTest : public FormTest, public ::testing::WithParamInterface<ExitCase> {};

// Runs each case twice, leaving first by Tab and then by a mouse click, since both are moves
// inside the window.
TEST_P(ExitTest, LeavingTheFieldWritesItsNumberPlainly) {
  const ExitCase& c = GetParam();
  auto* field = form_->findChild<QLineEdit*>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  Replace(field, QString::fromLatin1(c.typed));
  // Nothing is rewritten while the field has the focus, so a user can still be halfway through a
  // number.
  EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
  Press(Qt::Key_Tab);
  EXPECT_NE(Focus(), field);
  EXPECT_EQ(field->text(), QString::fromLatin1(c.afterExit));

  // Leaving with the mouse normalises the same way.
  Replace(field, QString::fromLatin1(c.typed));
  // A click on I_Meno moves the focus because none of the cases uses that field.
  QTest::mouseClick(ui_->I_Meno, Qt::LeftButton);
  EXPECT_EQ(field->text(), QString::fromLatin1(c.afterExit));
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// The number is written back without padding or completion: "0024" becomes 24, not 2024, and an
// empty field becomes 0 without an error.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExitTest,
    ::testing::Values(ExitCase{"LeadingZeroDropped", "Input3", "0195", "195"},
                      ExitCase{"LeadingZeroDropped", "Input2", "07", "7"},
                      ExitCase{"EmptyBecomesZero", "Input2", "", "0"},
                      ExitCase{"ZerosBecomeOneZero", "Input1", "00", "0"},
                      ExitCase{"LeadingZeroDropped", "I_Obdobie1", "09", "9"},
                      ExitCase{"LeadingZerosDropped", "I_Obdobie2", "0024", "24"},
                      ExitCase{"PlainNumberKept", "I_Obdobie2", "2024", "2024"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) {
      // The field name is needed here because LeadingZeroDropped occurs for three fields and would
      // give duplicate names.
      return std::string(info.param.field) + "_" + info.param.label;
    });

TEST_F(FormTest, WindowLosingActivationDoesNotNormaliseTheField) {
  Replace(ui_->Input2, QStringLiteral("07"));
  QWidget other;
  other.show();
  other.activateWindow();
  // Activation is up to the window system and comes later, so the test waits for it; checking at
  // once could pass before the field had lost anything.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(ui_->Input2->text(), QStringLiteral("07"));

  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(Focus(), ui_->Input2);
  EXPECT_EQ(ui_->Input2->text(), QStringLiteral("07"));
  Press(Qt::Key_Tab);
  // A real exit still normalises afterwards, so the switch of windows did not use up or disable
  // the handling.
  EXPECT_EQ(ui_->Input2->text(), QStringLiteral("7"));
}

TEST_F(FormTest, OnlyFocusMovesInsideTheWindowCountAsLeavingAField) {
  const struct {
    Qt::FocusReason reason;
    const char* afterFocusOut;
  } cases[] = {
      {Qt::TabFocusReason, "7"},    {Qt::BacktabFocusReason, "7"},
      {Qt::MouseFocusReason, "7"},  {Qt::ShortcutFocusReason, "7"},
      {Qt::OtherFocusReason, "7"},  {Qt::ActiveWindowFocusReason, "07"},
      {Qt::PopupFocusReason, "07"}, {Qt::MenuBarFocusReason, "07"},
  };
  // The focus-out events are sent by hand so that each carries exactly the reason under test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Put back for each case, as the one before may have turned the text into "7".
    ui_->Input2->setText(QStringLiteral("07"));
    QFocusEvent focusOut(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(ui_->Input2, &focusOut);
    EXPECT_EQ(ui_->Input2->text(), QString::fromLatin1(c.afterFocusOut));
  }
}

TEST_F(FormTest, PastedTextThatIsNoNumberIsReportedAndKeptAndTheProgramGoesOn) {
  QApplication::clipboard()->setText(QStringLiteral("1a"));
  QTest::mouseClick(ui_->Input1, Qt::LeftButton);
  // A paste puts the text in whole, past the filter on typed keys; "1a" also fits the limit of two
  // characters, so the field takes it unchanged.
  Press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(ui_->Input1->text(), QStringLiteral("1a"));

  Press(Qt::Key_Tab);
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("error|") +
                                         QString::fromStdString(NotAnIntegerMessage("1a"))});
  EXPECT_EQ(ui_->Input1->text(), QStringLiteral("1a"));
  // The failed exit does not hold the user in the field: the focus goes on, and the next field
  // takes typing.
  EXPECT_EQ(Focus(), ui_->Input2);
  Type(QStringLiteral("8"));
  EXPECT_EQ(ui_->Input2->text(), QStringLiteral("8"));

  // A click whose focus move failed the field's exit does not run its
  // command, and leaves no button held down.
  dialogs_->shown.clear();
  QApplication::clipboard()->setText(QStringLiteral("x"));
  Replace(ui_->I_Obdobie1, QString());
  Press(Qt::Key_V, Qt::ControlModifier);
  ClickSpust();
  // The exit's error is the one message shown. Had the command run as well, it would have added
  // kEmptyName, because I_Meno is still empty.
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("error|") +
                                         QString::fromStdString(NotAnIntegerMessage("x"))});
  EXPECT_FALSE(ui_->Spust->isDown());
  // The focus did reach the button, so the Space below presses it without another exit of
  // I_Obdobie1 and without its error.
  EXPECT_EQ(Focus(), ui_->Spust);
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("x"));

  // The next press of the button runs the command as usual.
  Press(Qt::Key_Space);
  EXPECT_EQ(dialogs_->shown.last(), kEmptyName);
  EXPECT_TRUE(InEntryView());
}

// ---- Tab order

TEST_F(FormTest, TabGoesRoundTheVisibleControlsOfEachView) {
  // Starts from the first control, which must already have the focus, and ends with a check that
  // Tab wraps round to it.
  const auto expectRound = [](const std::vector<QWidget*>& round) {
    for (std::size_t i = 0; i < round.size(); ++i) {
      ASSERT_EQ(Focus(), round[i]) << "step " << i;
      Press(Qt::Key_Tab);
    }
    EXPECT_EQ(Focus(), round.front());
  };
  // The month 99 asks for the whole year, which brings Next and Prev into the chart view.
  FillJanNovak(QStringLiteral("99"));
  ui_->Input1->setFocus();
  expectRound({ui_->Input1, ui_->Input2, ui_->Input3, ui_->I_Obdobie1, ui_->I_Obdobie2, ui_->I_Meno,
               ui_->Spust});

  ClickSpust();
  // The order follows the buttons from left to right, starting at Novy: Next and Uloz lie to its
  // right, then the round wraps to Tlac and Prev on the left.
  expectRound({ui_->Novy, ui_->Next, ui_->Uloz, ui_->Tlac, ui_->Prev});

  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  ClickSpust();
  // The fields are not filled again after Novy, yet this calculation must be for a single month.
  // Next and Prev are hidden then, so the round has three stops.
  ASSERT_FALSE(WholeYearMode());
  expectRound({ui_->Novy, ui_->Uloz, ui_->Tlac});
}

}  // namespace
}  // namespace numchart
