/*
 * Drives the main window as a user would, with clicks and typed keys, and checks the fields, the
 * view, the dialogs and the painted chart. Chart tests fill the fields, run Spust and compare
 * Image with the builder's chart and display list, while the fake dialogs record messages as text.
 * Parameterised suites carry the field rules and the invalid inputs. The start and colour tests
 * build the form themselves, because they need it before its first paint or under another palette.
 * Palette, cursor flash time and CUPS_SERVER are process-wide, so tests that change them restore
 * them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>

#include "app/image_control.h"
#include "app/main_form.h"
#include "chart/chart_assets.h"
#include "output/jpeg_writer.h"
#include "output/messages.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "worksheet/convert.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

// ---- The window and its controls

struct ControlRow {
  // The Qt object name, through which findChild looks the control up.
  const char* name;
  const char* kind;
  const char* parent;
  // Relative to the parent: Input1 at x 154 inside Group at x 160 stands at x 314 in the window.
  QRect geometry;
  const char* caption;  // label and button captions
  int maxLength;        // edits: 0 for no limit of our own
  // Compared only by the start test; ExpectControls does not look at visibility.
  bool visibleAtStart;
};

// Spust lies inside the span of Novy, x 288 to 378 against 273 to 387, which works because the
// entry view shows the one and hides the other.
const ControlRow kControls[] = {
    {"Basic_image", "numchart::ImageControl", "Form1", {16, 8, 640, 480}, "", 0, false},
    {"Image", "numchart::ImageControl", "Form1", {16, 8, 640, 480}, "", 0, false},
    {"Group", "QGroupBox", "Form1", {160, 176, 337, 153}, "", 0, true},
    {"Label1", "QLabel", "Group", {24, 32, 112, 16}, "Datum narodenia:", 0, true},
    {"Label4", "QLabel", "Group", {24, 72, 98, 16}, "Zadaj obdobie:", 0, true},
    {"Label2", "QLabel", "Group", {24, 112, 126, 16}, "Meno a priezvisko:", 0, true},
    {"Input1", "QLineEdit", "Group", {154, 30, 21, 24}, "", 2, true},
    {"Input2", "QLineEdit", "Group", {186, 30, 21, 24}, "", 2, true},
    {"Input3", "QLineEdit", "Group", {218, 30, 39, 24}, "", 4, true},
    {"I_Obdobie1", "QLineEdit", "Group", {154, 70, 21, 24}, "", 2, true},
    {"I_Obdobie2", "QLineEdit", "Group", {186, 70, 39, 24}, "", 4, true},
    {"I_Meno", "QLineEdit", "Group", {154, 108, 167, 24}, "", 0, true},
    {"Tlac", "QPushButton", "Form1", {97, 504, 75, 25}, "Tlac", 0, false},
    {"Prev", "QPushButton", "Form1", {185, 504, 75, 25}, "Predch.", 0, false},
    {"Novy", "QPushButton", "Form1", {273, 504, 115, 25}, "Novy vypocet", 0, false},
    {"Spust", "QPushButton", "Form1", {288, 501, 91, 25}, "Prepocitaj", 0, true},
    {"Next", "QPushButton", "Form1", {401, 504, 75, 25}, "Dalsi", 0, false},
    {"Uloz", "QPushButton", "Form1", {497, 504, 75, 25}, "Uloz", 0, false},
};

// Compares the form's controls with the table. An ASSERT here ends this function and not the
// calling test, so after a missing control the remaining rows are left out.
void ExpectControls(const QWidget& form) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), row.kind);
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(row.parent));
    EXPECT_EQ(control->geometry(), row.geometry);
    EXPECT_EQ(control->font(), form.font());
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), QString::fromLatin1(row.caption));
      // The labels were laid out for this font: their texts fit unclipped.
      EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), row.geometry.width());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
      EXPECT_FALSE(button->isDefault());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      EXPECT_TRUE(edit->text().isEmpty());
      // A row with 0 is skipped, since QLineEdit has a default limit of its own.
      if (row.maxLength > 0) {
        EXPECT_EQ(edit->maxLength(), row.maxLength);
      }
    }
  }
}

TEST_F(FormTest, ControlsHaveTheirKindsPlacesCaptionsLimitsAndStartVisibility) {
  EXPECT_EQ(form_->objectName(), QStringLiteral("Form1"));
  EXPECT_STREQ(form_->metaObject()->className(), "numchart::TForm1");
  ExpectControls(*form_);
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(form_->findChild<QWidget*>(QString::fromLatin1(row.name))->isVisible(),
              row.visibleAtStart);
  }
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(Focus(), form_->Input1);
}

TEST_F(FormTest, WindowHasItsCaptionPlaceOuterSizeAndFont) {
  QCoreApplication::processEvents();  // the outer size is fitted once the window is framed
  EXPECT_EQ(form_->windowTitle(), QString(50, QLatin1Char('x')));
  // The rectangle includes the frame drawn by the window system: the outer corner at 245, 109 and
  // an outer size of 683 by 579.
  EXPECT_EQ(form_->frameGeometry(), QRect(245, 109, 683, 579));
  // Masking with the one flag gives an empty set when it is absent. Together with unequal minimum
  // and maximum sizes this shows that the window is not fixed in size.
  EXPECT_EQ(form_->windowFlags() & Qt::MSWindowsFixedSizeDialogHint, Qt::WindowFlags());
  EXPECT_NE(form_->minimumSize(), form_->maximumSize());

  const QFont font = form_->font();
  EXPECT_EQ(font.family(), ChartFont().family());
  // The size is set in pixels, so the text does not grow with the display's resolution while the
  // controls keep their places; a font set in points would give -1 here.
  EXPECT_EQ(font.pixelSize(), 12);
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(QFontInfo(font).family(), ChartFont().family());  // no other font stands in
}

TEST_F(FormTest, ControlsKeepTheirPlacesWhenTheWindowIsResized) {
  // First larger, then smaller than the 640 by 480 image, so a layout that stretched or squeezed
  // the controls would show up either way.
  form_->resize(900, 700);
  QCoreApplication::processEvents();
  ExpectControls(*form_);
  form_->resize(300, 200);
  QCoreApplication::processEvents();
  ExpectControls(*form_);
}

// Puts 15.8.1985, 3.2024 and JAN NOVAK into the fields without any typing.
void SetJanNovak(TForm1& form) {
  // setText sends no key or focus events, so neither the key filter nor the exit takes part and
  // the values must already be in their final form. It also works on a form that is not shown.
  form.Input1->setText(QStringLiteral("15"));
  form.Input2->setText(QStringLiteral("8"));
  form.Input3->setText(QStringLiteral("1985"));
  form.I_Obdobie1->setText(QStringLiteral("3"));
  form.I_Obdobie2->setText(QStringLiteral("2024"));
  form.I_Meno->setText(QStringLiteral("JAN NOVAK"));
}

// The template is loaded right after the first paint; a calculation that
// comes before it (or without any window shown) starts from it all the same.
TEST(FormStartTest, CalculatingBeforeTheFirstPaintStartsFromTheTemplate) {
  TForm1 form(std::make_unique<testing::FakeDialogs>());
  EXPECT_FALSE(form.FormCreated());
  SetJanNovak(form);
  // Called directly because the window is not shown. The call has to load the template itself,
  // which turns FormCreated() true.
  form.SpustClick();
  EXPECT_TRUE(form.FormCreated());
  const QImage bare = LoadChartTemplate();
  EXPECT_EQ(form.Basic_image->Picture(), bare);
  EXPECT_NE(form.Image->Picture(), bare);
  EXPECT_EQ(form.Image->Picture(), form.Builder().Chart());
  EXPECT_FALSE(form.Builder().DisplayList().empty());
}

// The application palette is changed only while the form is being built and put back before the
// calculation. The navy seen later can therefore only come from a colour the form took over when
// it was constructed.
TEST(FormColourTest, HeaderTextsTakeTheWindowTextColour) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
  QApplication::setPalette(palette);
  TForm1 form(std::make_unique<testing::FakeDialogs>());
  QApplication::setPalette(saved);
  SetJanNovak(form);
  form.SpustClick();
  // Counts the three header texts, found by their positions, so the test cannot pass by matching
  // no draw call at all.
  int checked = 0;
  for (const DrawCall& call : form.Builder().DisplayList()) {
    const QPoint at(call.x, call.y);
    if (at == kNameAt || at == kBirthDateAt || at == kPeriodAt) {
      EXPECT_EQ(call.color, qRgb(0, 0, 128)) << call.text.toStdString();
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3);
}

// A theme's window text that is no chart colour paints in the nearest one.
TEST(FormColourTest, ThemeWindowTextPaintsInTheNearestChartColour) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  // Each channel is 32 away from navy (0, 0, 128), since 0x20 is 32 and 0x60 is 96; the test
  // expects navy as the nearest chart colour.
  palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x60));
  QApplication::setPalette(palette);
  TForm1 form(std::make_unique<testing::FakeDialogs>());
  QApplication::setPalette(saved);
  SetJanNovak(form);
  form.SpustClick();
  const std::vector<DrawCall>& calls = form.Builder().DisplayList();
  ASSERT_GE(calls.size(), 3u);
  // The first three draw calls must already carry navy, so the theme's colour is mapped before a
  // call enters the display list and not only while painting.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].color, qRgb(0, 0, 128)) << calls[i].text.toStdString();
  }
  const QImage chart = form.Image->Picture();
  int navy = 0;
  for (int y = 0; y < chart.height(); ++y) {
    for (int x = 0; x < chart.width(); ++x) {
      ASSERT_NE(chart.pixel(x, y), qRgb(0x20, 0x20, 0x60)) << x << ", " << y;
      navy += chart.pixel(x, y) == qRgb(0, 0, 128);
    }
  }
  EXPECT_GT(navy, 100);  // the name and the dates
}

TEST_F(FormTest, ImageStartsWithTheTemplateWhichBasicImageHolds) {
  // A template loaded afresh is the measure: before a calculation both images equal it and the
  // builder has drawn nothing.
  const QImage bare = LoadChartTemplate();
  EXPECT_EQ(form_->Basic_image->Picture(), bare);
  EXPECT_EQ(form_->Image->Picture(), bare);
  EXPECT_TRUE(form_->Builder().DisplayList().empty());
}

// ---- The key filter and the Enter chain

struct KeyCase {
  const char* field;
  const char* keys;  // "\b" is Backspace
  const char* expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.field << " typed \"" << c.keys << '"';
}

class KeyFilterTest : public FormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilterTest, FieldKeepsWhatItsFilterLetsThrough) {
  const KeyCase& c = GetParam();
  auto* field = form_->findChild<QLineEdit*>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_EQ(Focus(), field);
  Type(QString::fromUtf8(c.keys));
  EXPECT_EQ(field->text(), QString::fromUtf8(c.expected));
  EXPECT_EQ(Focus(), field);
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// A Backspace in an empty field does nothing, so "1\b\b7" ends as "7". The zero in "08" stays
// because a field is rewritten only when left. "20\xc3\xa9" and "24" are separate literals, as the
// hex escape would otherwise take in the 2 and the 4 as further digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeyFilterTest,
    ::testing::Values(KeyCase{"Input1", "1a2", "12"}, KeyCase{"Input1", "-5", "5"},
                      KeyCase{"Input1", "1.2", "12"}, KeyCase{"Input1", "1 2", "12"},
                      KeyCase{"Input1", "12\b", "1"}, KeyCase{"Input1", "1\b\b7", "7"},
                      KeyCase{"Input1", "123", "12"}, KeyCase{"Input2", "x+0,8", "08"},
                      KeyCase{"Input3", "19e85", "1985"}, KeyCase{"Input3", "198567", "1985"},
                      KeyCase{"I_Obdobie1", "/9\x1b", "9"},
                      KeyCase{"I_Obdobie2",
                              "20\xc3\xa9"
                              "24",
                              "2024"},
                      KeyCase{"I_Meno", "Jan-Novak. 2", "Jan-Novak. 2"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // The name is the field and the case's index, as in "Input1_0", so a case added in the
      // middle renumbers the later ones.
      return std::string(info.param.field) + "_" + std::to_string(info.index);
    });

// ---- Text from an input method (dead keys, compose sequences)

// What an input method sends a field: the text being composed (shown in the
// field until it is committed) and the text it commits.
void SendInputMethod(QWidget* field, const QString& preedit, const QString& commit) {
  // The event carries no formatting for the composed text. sendEvent delivers before it returns,
  // so the stack object lives long enough and callers can check the field at once.
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  QCoreApplication::sendEvent(field, &event);
}

struct CommitCase {
  const char* label;
  const char* field;
  const char* typed;      // typed before the input method commits
  const char* committed;  // UTF-8
  const char* expected;
};

void PrintTo(const CommitCase& c, std::ostream* os) {
  *os << c.label;
}

class CommitTest : public FormTest, public ::testing::WithParamInterface<CommitCase> {};

// Committed text arrives in one piece and not as key presses, so the digit rule must hold here as
// well. The Tab at the end makes the exit read the field as a number, which would report a letter
// that had slipped through.
TEST_P(CommitTest, NumberFieldsTakeOnlyTheDigitsOfCommittedText) {
  const CommitCase& c = GetParam();
  auto* field = form_->findChild<QLineEdit*>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_EQ(Focus(), field);
  Type(QString::fromLatin1(c.typed));
  SendInputMethod(field, QString(), QString::fromUtf8(c.committed));
  // For "19" followed by a commit of "8ä5" the letter falls out and the field reads "1985".
  EXPECT_EQ(field->text(), QString::fromUtf8(c.expected));
  // Leaving the field finds a whole number (or nothing) and reports no error.
  Press(Qt::Key_Tab);
  EXPECT_NE(Focus(), field);
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join(QLatin1Char('\n')).toStdString();
}

// The limit counts the digits kept, not the characters sent: after "202", "x45" adds the 4 as the
// fourth and drops the 5.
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
  const auto restore = qScopeGuard([&] { hints->setCursorFlashTime(flashTime); });
  const QString acute = QString::fromUtf8("\xc2\xb4");
  const QString acuteE = QString::fromUtf8("\xc3\xa9");

  QTest::mouseClick(form_->Input1, Qt::LeftButton);
  Type(QStringLiteral("1"));
  // Taken with just the 1 in the field; neither the pending accent nor the refused letter may
  // change a pixel of it.
  const QImage day = form_->Input1->grab().toImage();
  SendInputMethod(form_->Input1, acute, QString());
  EXPECT_EQ(form_->Input1->grab().toImage(), day);
  SendInputMethod(form_->Input1, QString(), acuteE);
  EXPECT_EQ(form_->Input1->text(), QStringLiteral("1"));
  EXPECT_EQ(form_->Input1->grab().toImage(), day);

  QTest::mouseClick(form_->I_Meno, Qt::LeftButton);
  Type(QStringLiteral("J"));
  const QImage name = form_->I_Meno->grab().toImage();
  SendInputMethod(form_->I_Meno, acute, QString());
  // text() leaves out what is still being composed, so the pending accent can only be seen in the
  // picture.
  EXPECT_NE(form_->I_Meno->grab().toImage(), name);
  SendInputMethod(form_->I_Meno, QString(), acuteE);
  // The commit takes the place of the pending accent: the field holds J and é, without the accent
  // in between.
  EXPECT_EQ(form_->I_Meno->text(), QStringLiteral("J") + acuteE);
}

// Uses no mouse at all, so it relies on the focus starting in Input1 and on each Enter landing on
// the control the next step needs.
TEST_F(FormTest, EnterMovesAlongTheChainAndASecondEnterOnSpustCalculates) {
  struct Step {
    QLineEdit* field;
    const char* typed;
    const char* kept;  // after Enter moved the focus on (the exit normalises)
    QWidget* next;
  };
  // Kept differs from typed in one row: "08" in Input2 is rewritten as "8" when Enter moves the
  // focus out.
  const Step chain[] = {
      {form_->Input1, "15", "15", form_->Input2},
      {form_->Input2, "08", "8", form_->Input3},
      {form_->Input3, "1985", "1985", form_->I_Obdobie1},
      {form_->I_Obdobie1, "3", "3", form_->I_Obdobie2},
      {form_->I_Obdobie2, "2024", "2024", form_->I_Meno},
      {form_->I_Meno, "Jan Novak", "Jan Novak", form_->Spust},
  };
  for (const Step& step : chain) {
    SCOPED_TRACE(step.field->objectName().toStdString());
    ASSERT_EQ(Focus(), step.field);
    Type(QString::fromLatin1(step.typed));
    Type(QStringLiteral("\r"));
    EXPECT_EQ(step.field->text(), QString::fromLatin1(step.kept));
    EXPECT_EQ(Focus(), step.next);
  }
  EXPECT_TRUE(InEntryView());

  Type(QStringLiteral("\r"));
  EXPECT_TRUE(InChartView());
  EXPECT_FALSE(WholeYearMode());
  EXPECT_EQ(Focus(), form_->Novy);
  EXPECT_EQ(Painted(kNameAt), QStringLiteral("JAN NOVAK"));
  EXPECT_EQ(Painted(kBirthDateAt), QStringLiteral("15.8.1985"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("3.2024"));
  EXPECT_EQ(form_->Image->Picture(), form_->Builder().Chart());
  EXPECT_NE(form_->Image->Picture(), form_->Basic_image->Picture());
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// Relies on FillJanNovak ending in I_Meno, the field before Spust in the tab order. Spust goes
// away with the entry view and Novy takes the focus, so a second Space leads straight back.
TEST_F(FormTest, SpaceAlsoPressesTheFocusedButton) {
  FillJanNovak();
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form_->Spust);
  Press(Qt::Key_Space);
  EXPECT_TRUE(InChartView());
  ASSERT_EQ(Focus(), form_->Novy);
  Press(Qt::Key_Space);
  EXPECT_TRUE(InEntryView());
}

// ---- Exit normalisation

struct ExitCase {
  const char* field;
  const char* typed;
  const char* afterExit;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.field << " \"" << c.typed << '"';
}

class ExitTest : public FormTest, public ::testing::WithParamInterface<ExitCase> {};

// The same text is put in twice, and the field is left once by Tab and once by a click on I_Meno,
// which no case uses as its own field.
TEST_P(ExitTest, LeavingTheFieldWritesItsNumberPlainly) {
  const ExitCase& c = GetParam();
  auto* field = form_->findChild<QLineEdit*>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  Replace(field, QString::fromLatin1(c.typed));
  EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
  Press(Qt::Key_Tab);
  EXPECT_NE(Focus(), field);
  EXPECT_EQ(field->text(), QString::fromLatin1(c.afterExit));

  // Leaving with the mouse normalises the same way.
  Replace(field, QString::fromLatin1(c.typed));
  QTest::mouseClick(form_->I_Meno, Qt::LeftButton);
  EXPECT_EQ(field->text(), QString::fromLatin1(c.afterExit));
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// An emptied field gives "0" and not an empty text, "00" gives one zero and "0024" gives "24"; a
// plain "2024" passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExitTest,
    ::testing::Values(ExitCase{"Input3", "0195", "195"}, ExitCase{"Input2", "07", "7"},
                      ExitCase{"Input2", "", "0"}, ExitCase{"Input1", "00", "0"},
                      ExitCase{"I_Obdobie1", "09", "9"}, ExitCase{"I_Obdobie2", "0024", "24"},
                      ExitCase{"I_Obdobie2", "2024", "2024"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) {
      return std::string(info.param.field) + "_" + std::to_string(info.index);
    });

// Going to another window also takes the focus out of the field, but the user may not be done with
// it. The "07" must outlast the way there and back, and only the Tab turns it into "7".
TEST_F(FormTest, WindowLosingActivationDoesNotNormaliseTheField) {
  Replace(form_->Input2, QStringLiteral("07"));
  QWidget other;
  other.show();
  other.activateWindow();
  // Activation comes from the window system some time after the request, so reading the field
  // without waiting would check too early.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(form_->Input2->text(), QStringLiteral("07"));

  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(Focus(), form_->Input2);
  EXPECT_EQ(form_->Input2->text(), QStringLiteral("07"));
  Press(Qt::Key_Tab);
  EXPECT_EQ(form_->Input2->text(), QStringLiteral("7"));
}

// Each reason is sent as a hand-made event, without a real focus move. The first five give "7";
// the last three, for window activation, popups and the menu bar, keep "07".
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    form_->Input2->setText(QStringLiteral("07"));
    QFocusEvent focusOut(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(form_->Input2, &focusOut);
    EXPECT_EQ(form_->Input2->text(), QString::fromLatin1(c.afterFocusOut));
  }
}

// A paste does not go through the key filter, so the exit is the place where "1a" is found to be
// no number. The text is kept for correction, the message comes once and the focus still reaches
// Input2.
TEST_F(FormTest, PastedTextThatIsNoNumberIsReportedAndKeptAndTheProgramGoesOn) {
  QApplication::clipboard()->setText(QStringLiteral("1a"));
  QTest::mouseClick(form_->Input1, Qt::LeftButton);
  Press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(form_->Input1->text(), QStringLiteral("1a"));

  Press(Qt::Key_Tab);
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("error|") +
                                         QString::fromStdString(NotAnIntegerMessage("1a"))});
  EXPECT_EQ(form_->Input1->text(), QStringLiteral("1a"));
  EXPECT_EQ(Focus(), form_->Input2);
  Type(QStringLiteral("8"));
  EXPECT_EQ(form_->Input2->text(), QStringLiteral("8"));

  // A click whose focus move failed the field's exit does not run its
  // command, and leaves no button held down.
  dialogs_->shown.clear();
  QApplication::clipboard()->setText(QStringLiteral("x"));
  Replace(form_->I_Obdobie1, QString());
  Press(Qt::Key_V, Qt::ControlModifier);
  ClickSpust();
  // The name is empty, so had the command run, the empty-name message would be in the list too.
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("error|") +
                                         QString::fromStdString(NotAnIntegerMessage("x"))});
  EXPECT_FALSE(form_->Spust->isDown());
  EXPECT_EQ(Focus(), form_->Spust);
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("x"));

  // The next press of the button runs the command as usual.
  Press(Qt::Key_Space);
  // The focus is already on Spust, so no field is left and no exit can fail; the command gets as
  // far as the empty name.
  EXPECT_EQ(dialogs_->shown.last(), kEmptyName);
  EXPECT_TRUE(InEntryView());
}

// ---- The calculate command

TEST_F(FormTest, EmptyNameIsRefusedAndNothingChanges) {
  // With 99 in place, a run that did not stop at the empty name would rewrite the period month to
  // "01".
  Fill(QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("1985"), QStringLiteral("99"),
       QStringLiteral("2024"), QString());
  const QStringList before = FieldTexts();
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kEmptyName});
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(FieldTexts(), before);  // "99" included: whole-year mode was not entered
  EXPECT_TRUE(form_->Builder().DisplayList().empty());
  EXPECT_EQ(form_->Image->Picture(), form_->Basic_image->Picture());
}

TEST_F(FormTest, NameOfBlanksIsNotEmpty) {
  // Three blanks count as a name, as the check looks for an empty text and trims nothing.
  Fill(QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("1985"), QStringLiteral("3"),
       QStringLiteral("2024"), QStringLiteral("   "));
  ClickSpust();
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(InChartView());
}

// Only a to z change case, so "ján" becomes "JáN"; an upper-casing that knew all of Unicode would
// also change the á and fail here. The field and the painted name have to agree.
TEST_F(FormTest, NameIsUpperCasedInTheFieldAndOnTheChartForAToZOnly) {
  const struct {
    const char* typed;
    const char* field;
    const char* painted;
  } cases[] = {
      {"jan novak", "JAN NOVAK", "JAN NOVAK"},
      {"j\xc3\xa1n nov\xc3\xa1k", "J\xc3\xa1N NOV\xc3\xa1K", "J\xc3\xa1N NOV\xc3\xa1K"},
      {"\xc3\xb4za \xc3\xa4z", "\xc3\xb4ZA \xc3\xa4Z", "\xc3\xb4ZA \xc3\xa4Z"},
      {"Mc Doe", "MC DOE", "MC DOE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FillJanNovak();
    Replace(form_->I_Meno, QString::fromUtf8(c.typed));
    ClickSpust();
    ASSERT_TRUE(InChartView());
    EXPECT_EQ(form_->I_Meno->text(), QString::fromUtf8(c.field));
    EXPECT_EQ(Painted(kNameAt), QString::fromUtf8(c.painted));
    QTest::mouseClick(form_->Novy, Qt::LeftButton);
    ASSERT_TRUE(InEntryView());
  }
}

TEST_F(FormTest, NameIsUpperCasedAlsoWhenTheCalculationStops) {
  // Birth month 13 stops the run, yet the name in the field has changed, so the upper-casing does
  // not wait for valid dates.
  Fill(QStringLiteral("15"), QStringLiteral("13"), QStringLiteral("1985"), QStringLiteral("3"),
       QStringLiteral("2024"), QStringLiteral("jan novak"));
  ClickSpust();
  EXPECT_EQ(form_->I_Meno->text(), QStringLiteral("JAN NOVAK"));
  EXPECT_TRUE(InEntryView());
}

// 99 asks for the whole year: the field is rewritten to "01", while the chart prints the month as
// a plain 1.
TEST_F(FormTest, PeriodMonth99EntersWholeYearModeAtMonthOne) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  EXPECT_TRUE(InChartView());
  EXPECT_TRUE(WholeYearMode());
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("01"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("1.2024"));
  EXPECT_EQ(Focus(), form_->Novy);
}

// One 9, with or without a leading zero, is September and not the whole-year request; "09" becomes
// "9" when the field is left.
TEST_F(FormTest, PeriodMonth9Or09IsAnOrdinaryMonth) {
  for (const char* typed : {"9", "09"}) {
    SCOPED_TRACE(typed);
    FillJanNovak(QString::fromLatin1(typed));
    ClickSpust();
    EXPECT_TRUE(InChartView());
    EXPECT_FALSE(WholeYearMode());
    EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("9"));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("9.2024"));
    QTest::mouseClick(form_->Novy, Qt::LeftButton);
  }
}

// ---- Invalid inputs: the messages in order, then the entry form as typed

struct InvalidCase {
  const char* name;
  const char* day;
  const char* month;
  const char* periodMonth;  // nullptr: the field is never visited and stays empty
  // In the order in which they must appear. The comparison covers the whole list, so an extra
  // message fails too.
  QStringList messages;
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
  *os << c.name;
}

class InvalidInputTest : public FormTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidInputTest, MessagesInOrderThenTheFormStaysAsTypedAndCanCalculateAgain) {
  const InvalidCase& c = GetParam();
  // A null string stands for the field that is not visited; an empty field that was visited would
  // turn into "0" on its exit.
  const QString periodMonth = c.periodMonth ? QString::fromLatin1(c.periodMonth) : QString();
  Fill(QString::fromLatin1(c.day), QString::fromLatin1(c.month), QStringLiteral("1985"),
       periodMonth, QStringLiteral("2024"), QStringLiteral("JAN NOVAK"));
  // Read after the exits have run, so it holds the fields as the calculation finds them. The name
  // is already in capitals, or the upper-casing would make the comparison below fail.
  const QStringList typed = FieldTexts();
  ClickSpust();

  EXPECT_EQ(dialogs_->shown, c.messages);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(FieldTexts(), typed);
  EXPECT_TRUE(form_->Builder().DisplayList().empty());
  EXPECT_EQ(form_->Image->Picture(), form_->Basic_image->Picture());

  // Still usable: correct the fields and calculate.
  dialogs_->shown.clear();
  Replace(form_->Input1, QStringLiteral("15"));
  Replace(form_->Input2, QStringLiteral("8"));
  Replace(form_->I_Obdobie1, QStringLiteral("3"));
  ClickSpust();
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(Painted(kBirthDateAt), QStringLiteral("15.8.1985"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("3.2024"));
}

// The message for an empty text. It comes up only for a period month that was not visited, since
// leaving an empty number field writes "0" into it.
const QString kEmptyPeriodMonth =
    QStringLiteral("error|") + QString::fromStdString(NotAnIntegerMessage(""));

// Checking goes on after a failure, in the order birth month, birth day, period month: day 40 with
// month 20 gives two messages and then the one for the empty period month.
INSTANTIATE_TEST_SUITE_P(
    Checks, InvalidInputTest,
    ::testing::Values(
        InvalidCase{"BirthMonth13", "15", "13", "3", {kBadMonth}},
        InvalidCase{"BirthMonth0", "15", "0", "3", {kBadMonth}},
        InvalidCase{"BirthDay32", "32", "8", "3", {kBadDay}},
        InvalidCase{"BirthDay0", "0", "8", "3", {kBadDay}},
        InvalidCase{"PeriodMonth13", "15", "8", "13", {kBadPeriodMonth}},
        InvalidCase{"PeriodMonth0", "15", "8", "0", {kBadPeriodMonth}},
        InvalidCase{"AllThree", "0", "0", "0", {kBadMonth, kBadDay, kBadPeriodMonth}},
        InvalidCase{"EmptyPeriodMonth", "15", "8", nullptr, {kEmptyPeriodMonth}},
        InvalidCase{"DayThenEmptyPeriodMonth", "32", "8", nullptr, {kBadDay, kEmptyPeriodMonth}},
        InvalidCase{"MonthDayThenEmptyPeriodMonth",
                    "40",
                    "20",
                    nullptr,
                    {kBadMonth, kBadDay, kEmptyPeriodMonth}}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return info.param.name; });

// The rewriting of 99 to "01" waits until the inputs have passed, so after birth month 13 the 99
// is still there and one corrected field is enough to get the whole year.
TEST_F(FormTest, InvalidInputWithPeriodMonth99KeepsThe99AndNoWholeYearMode) {
  Fill(QStringLiteral("15"), QStringLiteral("13"), QStringLiteral("1985"), QStringLiteral("99"),
       QStringLiteral("2024"), QStringLiteral("JAN NOVAK"));
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kBadMonth});
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("99"));

  dialogs_->shown.clear();
  Replace(form_->Input2, QStringLiteral("8"));
  ClickSpust();
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(WholeYearMode());
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("1.2024"));
}

// A chart from a good run survives a later failed one. Picture and display list are copied first,
// because the second run could change the form's own.
TEST_F(FormTest, FailedRunKeepsThePreviousChart) {
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  const QImage chart = form_->Image->Picture();
  const std::vector<DrawCall> calls = form_->Builder().DisplayList();
  QTest::mouseClick(form_->Novy, Qt::LeftButton);
  Replace(form_->Input1, QStringLiteral("32"));
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kBadDay});
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(form_->Image->Picture(), chart);
  EXPECT_EQ(form_->Builder().DisplayList(), calls);
}

// ---- New calculation and whole-year stepping

TEST_F(FormTest, StepsThroughTheYearWithTheBoundsDoingNothing) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  ASSERT_TRUE(WholeYearMode());

  // At month 1, Prev does not rebuild: the painted time stays.
  const QString firstTime = Painted(kTimeAt);
  QTest::mouseClick(form_->Prev, Qt::LeftButton);
  // Still with its leading zero, since the month was not written again; stepping writes plain
  // numbers.
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("01"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("1.2024"));
  EXPECT_EQ(Painted(kTimeAt), firstTime);
  EXPECT_EQ(Focus(), form_->Prev);

  // Eleven steps, from 1 to 12. The field and the chart both carry the month without a leading
  // zero, although the field started as "01".
  for (int month = 2; month <= 12; ++month) {
    QTest::mouseClick(form_->Next, Qt::LeftButton);
    EXPECT_EQ(form_->I_Obdobie1->text(), QString::number(month));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("%1.2024").arg(month));
  }
  EXPECT_EQ(Focus(), form_->Next);
  const QString lastTime = Painted(kTimeAt);
  // Shows that the painted time does change over the rebuilds. Without that, an unchanged time
  // would not prove that a step at the bounds did nothing.
  EXPECT_NE(lastTime, firstTime);
  Type(QStringLiteral("\r"));  // Enter repeats the step: at 12 nothing happens
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("12"));
  EXPECT_EQ(Painted(kTimeAt), lastTime);

  // The click steps from 12 to 11 and puts the focus on Prev, so the Enters below count from 10
  // down to 1.
  QTest::mouseClick(form_->Prev, Qt::LeftButton);
  for (int month = 10; month >= 1; --month) {
    Type(QStringLiteral("\r"));
    EXPECT_EQ(form_->I_Obdobie1->text(), QString::number(month));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("%1.2024").arg(month));
  }
  Type(QStringLiteral("\r"));
  // A further Enter at month 1 changes nothing. The text is "1" here and not "01" because this
  // month was reached by stepping.
  EXPECT_EQ(form_->I_Obdobie1->text(), QStringLiteral("1"));
  EXPECT_TRUE(InChartView());
  EXPECT_TRUE(WholeYearMode());
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// The year starts at month 1, so three steps lead to 4. The builder's state has to follow the
// painted text, down to April's 30 days.
TEST_F(FormTest, ThreeNextPressesChartApril) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  for (int i = 0; i < 3; ++i) QTest::mouseClick(form_->Next, Qt::LeftButton);
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("4.2024"));
  EXPECT_EQ(form_->Builder().State().PeriodMonth, 4);
  EXPECT_EQ(form_->Builder().DaysInPeriodMonth(), 30);
  EXPECT_EQ(form_->Image->Picture(), form_->Builder().Chart());
}

// Compares February with February: one Next reaches it, then a further Next and a Prev leave it
// and come back.
TEST_F(FormTest, NextThenPrevGivesTheSameChartButForTheTime) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  QTest::mouseClick(form_->Next, Qt::LeftButton);
  std::vector<DrawCall> before = form_->Builder().DisplayList();
  QTest::mouseClick(form_->Next, Qt::LeftButton);
  QTest::mouseClick(form_->Prev, Qt::LeftButton);
  std::vector<DrawCall> after = form_->Builder().DisplayList();
  ASSERT_EQ(before.size(), after.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++differing;
    EXPECT_EQ(QPoint(after[i].x, after[i].y), kTimeAt);
  }
  // Exactly one call differs, the time, which also shows that the chart was built again and not
  // just kept.
  EXPECT_EQ(differing, 1u);
}

TEST_F(FormTest, NovyReturnsToTheEntryFormWithTheFieldsKept) {
  FillJanNovak(QStringLiteral("99"));
  Replace(form_->I_Meno, QStringLiteral("jan novak"));
  ClickSpust();
  for (int i = 0; i < 3; ++i) QTest::mouseClick(form_->Next, Qt::LeftButton);
  form_->Novy->setFocus();
  Type(QStringLiteral("\r"));

  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(Focus(), form_->Input1);
  // The period month is the 4 that was stepped to, not the 99 first typed.
  EXPECT_EQ(FieldTexts(), (QStringList{QStringLiteral("15"), QStringLiteral("8"),
                                       QStringLiteral("1985"), QStringLiteral("4"),
                                       QStringLiteral("2024"), QStringLiteral("JAN NOVAK")}));

  // The month last stepped to is now an ordinary period month.
  ClickSpust();
  EXPECT_TRUE(InChartView());
  EXPECT_FALSE(WholeYearMode());
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("4.2024"));
}

// ---- Tab order

TEST_F(FormTest, TabGoesRoundTheVisibleControlsOfEachView) {
  // An ASSERT in the lambda leaves only the lambda, so the test goes on with the next view.
  const auto expectRound = [](const std::vector<QWidget*>& round) {
    for (std::size_t i = 0; i < round.size(); ++i) {
      ASSERT_EQ(Focus(), round[i]) << "step " << i;
      Press(Qt::Key_Tab);
    }
    EXPECT_EQ(Focus(), round.front());
  };
  FillJanNovak(QStringLiteral("99"));
  form_->Input1->setFocus();
  expectRound({form_->Input1, form_->Input2, form_->Input3, form_->I_Obdobie1, form_->I_Obdobie2,
               form_->I_Meno, form_->Spust});

  ClickSpust();
  // The order runs right from Novy to Next and Uloz and then starts again at the left with Tlac
  // and Prev.
  expectRound({form_->Novy, form_->Next, form_->Uloz, form_->Tlac, form_->Prev});

  // By now the period month is 1 and no longer 99, so the second run shows a single month and Tab
  // passes over the hidden Next and Prev.
  QTest::mouseClick(form_->Novy, Qt::LeftButton);
  ClickSpust();
  ASSERT_FALSE(WholeYearMode());
  expectRound({form_->Novy, form_->Uloz, form_->Tlac});
}

// ---- The chart on screen

TEST_F(FormTest, ChartIsShownUnscaledAndStaysSharpOnAScaledDisplay) {
  FillJanNovak();
  ClickSpust();
  const QImage chart = form_->Builder().Chart();
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    // The pixel ratio makes the control paint at its logical size into scale times as many device
    // pixels each way.
    QImage shown(kChartWidth * scale, kChartHeight * scale, QImage::Format_RGB32);
    shown.setDevicePixelRatio(scale);
    shown.fill(Qt::gray);
    form_->Image->render(&shown);
    int blurred = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        // Each chart pixel must become a block of one colour: at scale 2, x 4 and 5 both belong to
        // chart column 2. Smoothing would blur the edges between blocks.
        if (shown.pixel(x, y) != chart.pixel(x / scale, y / scale)) ++blurred;
      }
    }
    EXPECT_EQ(blurred, 0);
  }
}

// ---- Print and save

TEST_F(FormTest, UlozSavesTheCurrentChartUnderTheChosenNameWithJpgAdded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Month 99 opens January and Next moves to February, so saving the first chart instead of the
  // current one would fail.
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  QTest::mouseClick(form_->Next, Qt::LeftButton);

  dialogs_->saveAnswer = dir.filePath(QStringLiteral("chart"));
  QTest::mouseClick(form_->Uloz, Qt::LeftButton);
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("save|JPEG Image File (*.jpg)")});
  EXPECT_TRUE(InChartView());

  QFile saved(dir.filePath(QStringLiteral("chart.jpg")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString expected = dir.filePath(QStringLiteral("expected.jpg"));
  // Encoding the builder's chart again gives the bytes to compare with, so no sample file has to
  // be kept in step with the encoder.
  ASSERT_FALSE(ErrorOf(SaveChartJpeg(form_->Builder().Chart(), expected)).has_value());
  QFile reference(expected);
  ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), reference.readAll());  // February's chart, as the encoder writes it
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("2.2024"));

  // A three-letter extension is kept as typed.
  dialogs_->saveAnswer = dir.filePath(QStringLiteral("other.bmp"));
  QTest::mouseClick(form_->Uloz, Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("other.bmp"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.bmp.jpg"))));
}

TEST_F(FormTest, TlacWithoutADefaultPrinterReportsItAndTheChartStays) {
  // This process's CUPS client asks a server that does not exist: no printer
  // at all, whatever the machine has.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray savedServer = qgetenv("CUPS_SERVER");
  // Kept apart from the value, so that a variable that was not set is removed again and not left
  // empty.
  const bool hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
  qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-cupsd.sock")).toLocal8Bit());
  const auto restore = qScopeGuard([&] {
    if (hadServer) {
      qputenv("CUPS_SERVER", savedServer);
    } else {
      qunsetenv("CUPS_SERVER");
    }
  });
  FillJanNovak();
  ClickSpust();
  const QImage chart = form_->Image->Picture();
  QTest::mouseClick(form_->Tlac, Qt::LeftButton);
  // The print system is asked off the window's thread; the answer follows.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->Printing(); }, 60000));
  EXPECT_EQ(dialogs_->shown,
            QStringList{QStringLiteral("error|") + QString::fromLatin1(kNoDefaultPrinterMessage)});
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(form_->Image->Picture(), chart);
  EXPECT_EQ(Focus(), form_->Tlac);
}

TEST_F(FormTest, UlozCancelledWritesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FillJanNovak();
  ClickSpust();
  // No value is the cancelled dialog; the save question is then the only entry, with no error
  // after it.
  dialogs_->saveAnswer.reset();
  QTest::mouseClick(form_->Uloz, Qt::LeftButton);
  EXPECT_EQ(dialogs_->shown.size(), 1);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(InChartView());
}

TEST_F(FormTest, UlozReportsAFileThatCannotBeCreatedAndTheChartStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FillJanNovak();
  ClickSpust();
  const QImage chart = form_->Image->Picture();
  // Its folder does not exist and saving does not make it, so creating the file fails.
  const QString target = dir.filePath(QStringLiteral("missing/chart.jpg"));
  dialogs_->saveAnswer = target;
  QTest::mouseClick(form_->Uloz, Qt::LeftButton);
  EXPECT_EQ(dialogs_->shown,
            (QStringList{QStringLiteral("save|JPEG Image File (*.jpg)"),
                         QStringLiteral("error|") +
                             QString::fromLatin1(kCannotCreateFileMessage).arg(target)}));
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(form_->Image->Picture(), chart);
}

TEST_F(FormTest, UlozReportsWhyTheFileCouldNotBeWrittenAndTheChartStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A chosen name that leads to a full device: as root a node of the test's
  // own (a fault could replace only that), else the system's.
  QByteArray device = "/dev/full";
  // An ordinary user cannot make device nodes. The device can be opened, but writing to it fails
  // with ENOSPC, whose text the message has to carry.
  if (::geteuid() == 0) {
    device = QFile::encodeName(dir.filePath(QStringLiteral("fulldev")));
    ASSERT_EQ(::mknod(device.constData(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  }
  const QString target = dir.filePath(QStringLiteral("chart.jpg"));
  // The save is led to the device through a symbolic link with an ordinary name.
  ASSERT_TRUE(QFile::link(QFile::decodeName(device), target));
  FillJanNovak();
  ClickSpust();
  const QImage chart = form_->Image->Picture();
  dialogs_->saveAnswer = target;
  QTest::mouseClick(form_->Uloz, Qt::LeftButton);
  EXPECT_EQ(dialogs_->shown,
            (QStringList{QStringLiteral("save|JPEG Image File (*.jpg)"),
                         QStringLiteral("error|") + QString::fromLatin1(kCannotWriteMessage)
                                                        .arg(target, qt_error_string(ENOSPC))}));
  struct stat st {};
  ASSERT_EQ(::stat(device.constData(), &st), 0);
  // Saving must not have put an ordinary file in the device's place, which root would be able to
  // do.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(form_->Image->Picture(), chart);
}

}  // namespace
}  // namespace numchart
