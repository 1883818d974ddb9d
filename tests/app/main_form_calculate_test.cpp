// The calculate command: the name, the period month, the invalid inputs
// and their messages, and stepping through a whole year.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/image_control.h"
#include "app/main_form.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "worksheet/convert.h"

namespace numchart {
namespace {

// ---- The calculate command

TEST_F(FormTest, EmptyNameIsRefusedAndNothingChanges) {
  // The null name is still typed: Fill skips a null only for the period month, so Replace visits
  // I_Meno and clears it with Backspace.
  Fill(QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("1985"), QStringLiteral("99"),
       QStringLiteral("2024"), QString());
  const QStringList before = FieldTexts();
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kEmptyName});
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(FieldTexts(), before);  // "99" included: whole-year mode was not entered
  EXPECT_TRUE(form_->Builder().DisplayList().empty());
  // No chart has been painted yet, so Image must still show the same blank template as
  // Basic_image.
  EXPECT_EQ(ui_->Image->Picture(), ui_->Basic_image->Picture());
}

TEST_F(FormTest, NameOfBlanksIsNotEmpty) {
  // Three blanks pass because only a name without characters is refused; the text is not trimmed
  // before the check.
  Fill(QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("1985"), QStringLiteral("3"),
       QStringLiteral("2024"), QStringLiteral("   "));
  ClickSpust();
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(InChartView());
}

TEST_F(FormTest, NameIsUpperCasedInTheFieldAndOnTheChartForAToZOnly) {
  // The strings are UTF-8 bytes: "\xc3\xa1" is á, which must come out unchanged while the ASCII
  // letters around it are raised. When adding a case, note that a digit or a letter a to f right
  // after an escape would be read as part of it; end the literal there and start another.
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
    Replace(ui_->I_Meno, QString::fromUtf8(c.typed));
    ClickSpust();
    ASSERT_TRUE(InChartView());
    EXPECT_EQ(ui_->I_Meno->text(), QString::fromUtf8(c.field));
    EXPECT_EQ(Painted(kNameAt), QString::fromUtf8(c.painted));
    // The next round needs the entry view back: the fields are hidden while a chart is shown, and
    // Replace has to click into them.
    QTest::mouseClick(ui_->Novy, Qt::LeftButton);
    ASSERT_TRUE(InEntryView());
  }
}

TEST_F(FormTest, NameIsUpperCasedAlsoWhenTheCalculationStops) {
  // Birth month 13 stops the run with a message. The name is upper-cased all the same, so that
  // step must not be made to depend on valid input.
  Fill(QStringLiteral("15"), QStringLiteral("13"), QStringLiteral("1985"), QStringLiteral("3"),
       QStringLiteral("2024"), QStringLiteral("jan novak"));
  ClickSpust();
  EXPECT_EQ(ui_->I_Meno->text(), QStringLiteral("JAN NOVAK"));
  EXPECT_TRUE(InEntryView());
}

TEST_F(FormTest, PeriodMonth99EntersWholeYearModeAtMonthOne) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  EXPECT_TRUE(InChartView());
  EXPECT_TRUE(WholeYearMode());
  // The 99 is replaced by "01" with its zero, while the chart paints the plain number, "1.2024".
  // Months reached by stepping are written without the zero.
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("01"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("1.2024"));
  EXPECT_EQ(Focus(), ui_->Novy);
}

TEST_F(FormTest, PeriodMonth9Or09IsAnOrdinaryMonth) {
  for (const char* typed : {"9", "09"}) {
    SCOPED_TRACE(typed);
    FillJanNovak(QString::fromLatin1(typed));
    ClickSpust();
    EXPECT_TRUE(InChartView());
    EXPECT_FALSE(WholeYearMode());
    // The field is rewritten from the number read, so "09" becomes "9"; only 99 stands for the
    // whole year.
    EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("9"));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("9.2024"));
    QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  }
}

// ---- Invalid inputs: the messages in order, then the entry form as typed

struct InvalidCase {
  // Also the suffix of the generated test's name, so it must be unique and made of letters and
  // digits only.
  const char* name;
  const char* day;
  const char* month;
  const char* periodMonth;  // nullptr: the field is never visited and stays empty
  // In the order shown, each with the prefix FakeDialogs records: the caption for a message box,
  // "error" for the error report.
  QStringList messages;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InvalidCase; failures then print the case's name instead of its bytes.
void PrintTo(const InvalidCase& c, std::ostream* os) {
  *os << c.name;
}

// FormTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class InvalidInputTest : public FormTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidInputTest, MessagesInOrderThenTheFormStaysAsTypedAndCanCalculateAgain) {
  const InvalidCase& c = GetParam();
  // A nullptr has to become a null QString, since Fill tests isNull(); an empty but non-null text
  // would make it click into the field.
  const QString periodMonth = c.periodMonth ? QString::fromLatin1(c.periodMonth) : QString();
  // The name is typed in capitals because even a stopped run upper-cases it, and the comparison
  // with the typed texts below would then fail.
  Fill(QString::fromLatin1(c.day), QString::fromLatin1(c.month), QStringLiteral("1985"),
       periodMonth, QStringLiteral("2024"), QStringLiteral("JAN NOVAK"));
  const QStringList typed = FieldTexts();
  ClickSpust();

  EXPECT_EQ(dialogs_->shown, c.messages);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(FieldTexts(), typed);
  EXPECT_TRUE(form_->Builder().DisplayList().empty());
  EXPECT_EQ(ui_->Image->Picture(), ui_->Basic_image->Picture());

  // Still usable: correct the fields and calculate.
  dialogs_->shown.clear();
  Replace(ui_->Input1, QStringLiteral("15"));
  Replace(ui_->Input2, QStringLiteral("8"));
  // This also fills the period month in the cases that never visited it.
  Replace(ui_->I_Obdobie1, QStringLiteral("3"));
  ClickSpust();
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(Painted(kBirthDateAt), QStringLiteral("15.8.1985"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("3.2024"));
}

// An empty month fails as a number, not as a range check, so it arrives through ShowErrorReport
// and has no "Chyba" caption.
const QString kEmptyPeriodMonth =
    QStringLiteral("error|") + QString::fromStdString(NotAnIntegerMessage(""));

// The numbers sit just outside the ranges 1 to 12 and 1 to 31, or well beyond them. A failed check
// does not end the run: day 40, month 20 and no period month give the month box, the day box and
// then the error report.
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

TEST_F(FormTest, InvalidInputWithPeriodMonth99KeepsThe99AndNoWholeYearMode) {
  Fill(QStringLiteral("15"), QStringLiteral("13"), QStringLiteral("1985"), QStringLiteral("99"),
       QStringLiteral("2024"), QStringLiteral("JAN NOVAK"));
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kBadMonth});
  EXPECT_TRUE(InEntryView());
  // The 99 gives way to the first month only once the checks pass. Were it replaced earlier, the
  // corrected run below would chart a single month.
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("99"));

  dialogs_->shown.clear();
  Replace(ui_->Input2, QStringLiteral("8"));
  ClickSpust();
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  EXPECT_TRUE(WholeYearMode());
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("1.2024"));
}

TEST_F(FormTest, FailedRunKeepsThePreviousChart) {
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  // Both are copies, so they keep the first chart's state whatever the failed run does to the
  // control or the builder.
  const QImage chart = ui_->Image->Picture();
  const std::vector<DrawCall> calls = form_->Builder().DisplayList();
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Replace(ui_->Input1, QStringLiteral("32"));
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kBadDay});
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(ui_->Image->Picture(), chart);
  EXPECT_EQ(form_->Builder().DisplayList(), calls);
}

// ---- New calculation and whole-year stepping

TEST_F(FormTest, StepsThroughTheYearWithTheBoundsDoingNothing) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  ASSERT_TRUE(WholeYearMode());

  // At month 1, Prev does not rebuild: the painted time stays.
  const QString firstTime = Painted(kTimeAt);
  QTest::mouseClick(ui_->Prev, Qt::LeftButton);
  // The zero is still there, so the field was not rewritten either; a real step to month 1 leaves
  // "1", as at the end of this test.
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("01"));
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("1.2024"));
  EXPECT_EQ(Painted(kTimeAt), firstTime);
  EXPECT_EQ(Focus(), ui_->Prev);

  // Eleven clicks, from month 1 to 12.
  for (int month = 2; month <= 12; ++month) {
    QTest::mouseClick(ui_->Next, Qt::LeftButton);
    EXPECT_EQ(ui_->I_Obdobie1->text(), QString::number(month));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("%1.2024").arg(month));
  }
  // Type sends its keys to the focused control, so the Enter below repeats Next only if the click
  // left the focus there.
  EXPECT_EQ(Focus(), ui_->Next);
  const QString lastTime = Painted(kTimeAt);
  // Shows that a rebuild does change the painted time; without this, the equal times at both
  // bounds would prove nothing.
  EXPECT_NE(lastTime, firstTime);
  Type(QStringLiteral("\r"));  // Enter repeats the step: at 12 nothing happens
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("12"));
  EXPECT_EQ(Painted(kTimeAt), lastTime);

  // The click steps from 12 to 11 and moves the focus to Prev; the ten Enters that follow go from
  // 10 down to 1.
  QTest::mouseClick(ui_->Prev, Qt::LeftButton);
  for (int month = 10; month >= 1; --month) {
    Type(QStringLiteral("\r"));
    EXPECT_EQ(ui_->I_Obdobie1->text(), QString::number(month));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("%1.2024").arg(month));
  }
  Type(QStringLiteral("\r"));
  EXPECT_EQ(ui_->I_Obdobie1->text(), QStringLiteral("1"));
  EXPECT_TRUE(InChartView());
  EXPECT_TRUE(WholeYearMode());
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(FormTest, ThreeNextPressesChartApril) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  // Starting at month 1, three steps reach 4, and April has 30 days.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(ui_->Next, Qt::LeftButton);
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("4.2024"));
  EXPECT_EQ(form_->Builder().State().PeriodMonth, 4);
  EXPECT_EQ(form_->Builder().DaysInPeriodMonth(), 30);
  EXPECT_EQ(ui_->Image->Picture(), form_->Builder().Chart());
}

TEST_F(FormTest, NextThenPrevGivesTheSameChartButForTheTime) {
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  QTest::mouseClick(ui_->Next, Qt::LeftButton);
  // The display list of month 2; going to 3 and back paints month 2 again, two charts later.
  std::vector<DrawCall> before = form_->Builder().DisplayList();
  QTest::mouseClick(ui_->Next, Qt::LeftButton);
  QTest::mouseClick(ui_->Prev, Qt::LeftButton);
  std::vector<DrawCall> after = form_->Builder().DisplayList();
  ASSERT_EQ(before.size(), after.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++differing;
    EXPECT_EQ(QPoint(after[i].x, after[i].y), kTimeAt);
  }
  // Exactly one: the clock has moved on, so the time must differ, and nothing else may.
  EXPECT_EQ(differing, 1u);
}

TEST_F(FormTest, NovyReturnsToTheEntryFormWithTheFieldsKept) {
  FillJanNovak(QStringLiteral("99"));
  // Typed in small letters so that the fields compared below show the upper-cased name being kept,
  // not the typed one.
  Replace(ui_->I_Meno, QStringLiteral("jan novak"));
  ClickSpust();
  for (int i = 0; i < 3; ++i) QTest::mouseClick(ui_->Next, Qt::LeftButton);
  ui_->Novy->setFocus();
  Type(QStringLiteral("\r"));

  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(Focus(), ui_->Input1);
  // The period month is 4, the month stepped to, and not the 99 first typed.
  EXPECT_EQ(FieldTexts(), (QStringList{QStringLiteral("15"), QStringLiteral("8"),
                                       QStringLiteral("1985"), QStringLiteral("4"),
                                       QStringLiteral("2024"), QStringLiteral("JAN NOVAK")}));

  // The month last stepped to is now an ordinary period month.
  ClickSpust();
  EXPECT_TRUE(InChartView());
  // Each calculation decides on whole-year mode from the field's present text, which no longer
  // says 99.
  EXPECT_FALSE(WholeYearMode());
  EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("4.2024"));
}

}  // namespace
}  // namespace numchart
