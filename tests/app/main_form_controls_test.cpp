// The window: its controls, caption, place and font, and the chart it starts with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/image_control.h"
#include "app/main_form.h"
#include "chart/chart_assets.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"

namespace numchart {
namespace {

// ---- The window and its controls

struct ControlRow {
  // Matched by findChild(), so it has to equal the widget's object name; it also labels a failing
  // row.
  const char* name;
  // Compared with the metaobject's class name, namespace included, so a subclass with its own
  // Q_OBJECT would not match.
  const char* kind;
  const char* parent;
  // Relative to the parent, as QWidget::geometry() is: Input1 at (154, 30) in Group stands at
  // (314, 206) in Form1.
  QRect geometry;
  const char* caption;  // label and button captions
  int maxLength;        // edits: 0 for no limit of our own
  // Read by the first test alone; ExpectControls() does not look at it.
  bool visibleAtStart;
};

// Some places are shared: Image covers Basic_image exactly, and Novy (x 273 to 387) overlaps Spust
// (x 288 to 378). Showing both of a pair at once would hide part of one, so visibility matters as
// much as geometry.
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

// Checks what must hold at any window size. The ASSERT inside returns from this helper alone: a
// missing control ends the loop, but the calling test carries on.
void ExpectControls(const QWidget& form) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    // The search is recursive, so controls inside Group are found from the form too; the parent
    // check below tells the levels apart.
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), row.kind);
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(row.parent));
    EXPECT_EQ(control->geometry(), row.geometry);
    EXPECT_EQ(control->font(), form.font());
    // The widget's real type picks the further checks. A QGroupBox matches no branch, so Group's
    // caption is not compared.
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), QString::fromLatin1(row.caption));
      // The labels were laid out for this font: their texts fit unclipped.
      EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), row.geometry.width());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
      EXPECT_FALSE(button->isDefault());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      EXPECT_TRUE(edit->text().isEmpty());
      // A row with 0 skips this check, because QLineEdit still has a large default limit of its
      // own.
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
    // isVisible() also needs visible ancestors, so the rows marked true hold only while the form
    // itself is shown.
    EXPECT_EQ(form_->findChild<QWidget*>(QString::fromLatin1(row.name))->isVisible(),
              row.visibleAtStart);
  }
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(Focus(), ui_->Input1);
}

TEST_F(FormTest, WindowHasItsCaptionPlaceOuterSizeAndFont) {
  QCoreApplication::processEvents();  // the outer size is fitted once the window is framed
  EXPECT_EQ(form_->windowTitle(), QString(50, QLatin1Char('x')));
  // frameGeometry() includes the title bar and borders, so these numbers are the outer size and
  // not the client area.
  EXPECT_EQ(form_->frameGeometry(), QRect(245, 109, 683, 579));
  // A fixed-size hint or equal minimum and maximum sizes would pin the window, and the user could
  // no longer resize it.
  EXPECT_EQ(form_->windowFlags() & Qt::MSWindowsFixedSizeDialogHint, Qt::WindowFlags());
  EXPECT_NE(form_->minimumSize(), form_->maximumSize());

  const QFont font = form_->font();
  EXPECT_EQ(font.family(), ChartFont().family());
  // pixelSize() gives -1 for a font set in points, so the size must have been set in pixels.
  EXPECT_EQ(font.pixelSize(), 12);
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(QFontInfo(font).family(), ChartFont().family());  // no other font stands in
}

TEST_F(FormTest, ControlsKeepTheirPlacesWhenTheWindowIsResized) {
  // One size larger and one smaller than the start. A layout that stretched or squeezed the
  // controls would move them in at least one of the two.
  form_->resize(900, 700);
  QCoreApplication::processEvents();
  ExpectControls(*form_);
  form_->resize(300, 200);
  QCoreApplication::processEvents();
  ExpectControls(*form_);
}

// Puts 15.8.1985, 3.2024 and JAN NOVAK into the fields without any typing.
void SetJanNovak(TForm1& form) {
  const testing::FormControls ui(form);
  // setText() moves no focus, so no field's exit handling runs before the calculation reads the
  // texts.
  ui.Input1->setText(QStringLiteral("15"));
  ui.Input2->setText(QStringLiteral("8"));
  ui.Input3->setText(QStringLiteral("1985"));
  ui.I_Obdobie1->setText(QStringLiteral("3"));
  ui.I_Obdobie2->setText(QStringLiteral("2024"));
  ui.I_Meno->setText(QStringLiteral("JAN NOVAK"));
}

// The template is loaded right after the first paint; a calculation that
// comes before it (or without any window shown) starts from it all the same.
TEST(FormStartTest, CalculatingBeforeTheFirstPaintStartsFromTheTemplate) {
  TForm1 form(std::make_unique<testing::FakeDialogs>());
  // The form is never shown here, so no paint can load the template; SpustClick() has to do it, as
  // the second check of FormCreated() proves.
  EXPECT_FALSE(form.FormCreated());
  SetJanNovak(form);
  form.SpustClick();
  EXPECT_TRUE(form.FormCreated());
  const QImage bare = LoadChartTemplate();
  const testing::FormControls ui(form);
  // The calculation paints on the builder's chart, which Image shows; Basic_image must keep the
  // unpainted template.
  EXPECT_EQ(ui.Basic_image->Picture(), bare);
  EXPECT_NE(ui.Image->Picture(), bare);
  EXPECT_EQ(ui.Image->Picture(), form.Builder().Chart());
  EXPECT_FALSE(form.Builder().DisplayList().empty());
}

TEST(FormColourTest, HeaderTextsTakeTheWindowTextColour) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
  QApplication::setPalette(palette);
  TForm1 form(std::make_unique<testing::FakeDialogs>());
  // The palette belongs to the whole application, so it is put back at once. The calculation runs
  // later, which means the form must hold on to the colour it found while it was being
  // constructed.
  QApplication::setPalette(saved);
  SetJanNovak(form);
  form.SpustClick();
  int checked = 0;
  for (const DrawCall& call : form.Builder().DisplayList()) {
    const QPoint at(call.x, call.y);
    // The header texts are recognised by their drawing positions, so the order of the calls does
    // not matter here.
    if (at == kNameAt || at == kBirthDateAt || at == kPeriodAt) {
      EXPECT_EQ(call.color, qRgb(0, 0, 128)) << call.text.toStdString();
      ++checked;
    }
  }
  // Without this count, a chart lacking the header texts would pass with nothing compared.
  EXPECT_EQ(checked, 3);
}

// A theme's window text that is no chart colour paints in the nearest one.
TEST(FormColourTest, ThemeWindowTextPaintsInTheNearestChartColour) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  // In squared RGB distance this colour is 32² + 32² + 32² = 3072 from navy (0, 0, 128), against
  // 11264 from black.
  palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x60));
  QApplication::setPalette(palette);
  TForm1 form(std::make_unique<testing::FakeDialogs>());
  QApplication::setPalette(saved);
  SetJanNovak(form);
  form.SpustClick();
  const std::vector<DrawCall>& calls = form.Builder().DisplayList();
  // Guards the indexing below, which expects the three header texts to be the first calls.
  ASSERT_GE(calls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].color, qRgb(0, 0, 128)) << calls[i].text.toStdString();
  }
  const QImage chart = testing::FormControls(form).Image->Picture();
  int navy = 0;
  for (int y = 0; y < chart.height(); ++y) {
    for (int x = 0; x < chart.width(); ++x) {
      // The theme's own colour must not reach the picture at all. ASSERT stops at the first stray
      // pixel instead of reporting a whole text's worth.
      ASSERT_NE(chart.pixel(x, y), qRgb(0x20, 0x20, 0x60)) << x << ", " << y;
      navy += chart.pixel(x, y) == qRgb(0, 0, 128);
    }
  }
  // A loose floor rather than an exact count, so small differences in glyph shapes do not matter.
  EXPECT_GT(navy, 100);  // the name and the dates
}

TEST_F(FormTest, ImageStartsWithTheTemplateWhichBasicImageHolds) {
  // QImage's == compares contents, so a freshly loaded template serves as the reference for both
  // controls.
  const QImage bare = LoadChartTemplate();
  EXPECT_EQ(ui_->Basic_image->Picture(), bare);
  EXPECT_EQ(ui_->Image->Picture(), bare);
  EXPECT_TRUE(form_->Builder().DisplayList().empty());
}

}  // namespace
}  // namespace numchart
