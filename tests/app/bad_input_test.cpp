// Whatever a user pastes into a field, the program reports it clearly, paints
// no chart from other numbers than the fields show, keeps what was typed and
// goes on running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "worksheet/convert.h"

namespace numchart {
namespace {

QString Error(const QString& text) {
  return QStringLiteral("error|") + QString::fromStdString(NotAnIntegerMessage(text.toStdString()));
}

class BadInputTest : public FormTest {
 protected:
  QLineEdit* Field(int index) const {
    QLineEdit* fields[] = {ui_->Input1,     ui_->Input2,     ui_->Input3,
                           ui_->I_Obdobie1, ui_->I_Obdobie2, ui_->I_Meno};
    return fields[index];
  }

  // Clicks into the field and pastes over its text (or, with atEnd, after
  // it) from the clipboard.
  static void Paste(QLineEdit* field, const QString& text, bool atEnd = false) {
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(Focus(), field);
    Press(atEnd ? Qt::Key_End : Qt::Key_A, atEnd ? Qt::NoModifier : Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
  }

  // Every painted text but the name and the time of day.
  QStringList NumbersPainted() const {
    QStringList lines;
    for (const DrawCall& call : form_->Builder().DisplayList()) {
      const QPoint at(call.x, call.y);
      if (call.kind == DrawCall::Kind::Text && (at == kNameAt || at == kTimeAt)) continue;
      lines.append(DisplayListLine(call));
    }
    return lines;
  }
};

struct PastedNumber {
  const char* name;
  int field;         // 0 birth day ... 4 period year
  const char* text;  // pasted over the field's text
  const char* kept;  // the field's text after leaving it
  bool refused;      // reported when leaving and again when calculating
};

class PastedNumberTest : public BadInputTest, public ::testing::WithParamInterface<PastedNumber> {};

TEST_P(PastedNumberTest, IsRefusedWholeOrChartedAsShown) {
  const PastedNumber& c = GetParam();
  FillJanNovak();
  QLineEdit* field = Field(c.field);
  Paste(field, QString::fromUtf8(c.text));
  Press(Qt::Key_Tab);
  const QString kept = QString::fromUtf8(c.kept);
  EXPECT_EQ(field->text(), kept);

  ClickSpust();
  if (c.refused) {
    EXPECT_EQ(dialogs_->shown, (QStringList{Error(kept), Error(kept)}));
    EXPECT_TRUE(InEntryView());
    EXPECT_TRUE(form_->Builder().DisplayList().empty()) << "no chart was painted";
  } else {
    EXPECT_EQ(dialogs_->shown, QStringList{});
    EXPECT_TRUE(InChartView());
  }
  EXPECT_EQ(field->text(), kept) << "the field keeps what was typed";
  // The program goes on: correcting the field gives the chart of 15.8.1985.
  if (c.refused) {
    Replace(field, QStringList{"15", "8", "1985", "3", "2024"}[c.field]);
    ClickSpust();
    EXPECT_TRUE(InChartView());
    EXPECT_EQ(Painted(kBirthDateAt), QStringLiteral("15.8.1985"));
    EXPECT_EQ(Painted(kPeriodAt), QStringLiteral("3.2024"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, PastedNumberTest,
    ::testing::Values(PastedNumber{"MinusFive", 0, "-5", "-5", true},
                      PastedNumber{"PlusFive", 1, "+5", "+5", true},
                      PastedNumber{"LeadingBlank", 2, " 5", " 5", true},
                      PastedNumber{"TrailingBlank", 3, "5 ", "5 ", true},
                      PastedNumber{"Exponent", 4, "1e3", "1e3", true},
                      // The field's limit of two characters cuts "0x10".
                      PastedNumber{"Hexadecimal", 0, "0x10", "0x", true},
                      PastedNumber{"FullWidthDigits", 2, "１９８５", "１９８５", true},
                      PastedNumber{"ArabicIndicDigits", 4, "٢٠٢٤", "٢٠٢٤", true},
                      PastedNumber{"LeadingZeros", 2, "01985", "198", false}),
    [](const ::testing::TestParamInfo<PastedNumber>& info) { return info.param.name; });

TEST_F(BadInputTest, EmptyPasteBecomesZeroAndIsCheckedAsSuch) {
  FillJanNovak();
  Paste(ui_->Input1, QString());
  Press(Qt::Key_Tab);
  EXPECT_EQ(ui_->Input1->text(), QStringLiteral("0"));
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{kBadDay});
  EXPECT_TRUE(InEntryView());
}

TEST_F(BadInputTest, PasteAfterFourDigitsIsCutToTheFieldsLimit) {
  FillJanNovak();
  Paste(ui_->Input3, QStringLiteral("123"), /*atEnd=*/true);
  EXPECT_EQ(ui_->Input3->text(), QStringLiteral("1985"));
  ClickSpust();
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(Painted(kBirthDateAt), QStringLiteral("15.8.1985"));
}

struct PastedName {
  const char* name;
  QString text;
  QString paintedName;
};

class PastedNameTest : public BadInputTest, public ::testing::WithParamInterface<PastedName> {};

// A name changes the name on the chart and no number.
TEST_P(PastedNameTest, ChangesNoNumber) {
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  const QStringList plain = NumbersPainted();
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);

  const PastedName& c = GetParam();
  Paste(ui_->I_Meno, c.text);
  ClickSpust();
  EXPECT_EQ(dialogs_->shown, QStringList{});
  ASSERT_TRUE(InChartView());
  EXPECT_EQ(NumbersPainted(), plain);
  EXPECT_EQ(Painted(kNameAt), c.paintedName);
  EXPECT_EQ(ui_->I_Meno->text().size(), c.text.size()) << "the field keeps the whole name";
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, PastedNameTest,
    ::testing::Values(
        // Only blanks: the name line holds no word but its closing "#", so the
        // life-path line's first word follows it.
        PastedName{"OnlyBlanks", QStringLiteral("   "), QStringLiteral("# !1(10)#")},
        PastedName{"ControlCharacters",
                   QStringLiteral("jan\x01nov\x1b"
                                  "ak"),
                   QStringLiteral("JAN NOV")},
        PastedName{"Emoji", QStringLiteral("jan \U0001F600 novak"),
                   QStringLiteral("JAN \U0001F600")},
        PastedName{"EveryMarker", QStringLiteral("jan!7.9 :5|*#"), QStringLiteral("JAN!7.9 :5|*#")},
        PastedName{"MarkersOnly", QStringLiteral("! . : | * #"), QStringLiteral("! .")},
        // Held to 101 bytes on the chart; the field keeps everything typed.
        PastedName{"TenThousandCharacters", QString(10000, QLatin1Char('n')),
                   QString(101, QLatin1Char('N')) + QStringLiteral(" #")}),
    [](const ::testing::TestParamInfo<PastedName>& info) { return info.param.name; });

}  // namespace
}  // namespace numchart
