// The dialogs on a machine whose fontconfig answers every family, sans-serif
// included, with the symbol font D050000L (Debian package fonts-urw-base35):
// the desktop's default font then draws every letter as a star or a triangle.
// The test program sets that machine up for itself before Qt starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialog_font.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "app/window_texts.h"
#include "tests/app/answer_when_open.h"
#include "tests/app/form_controls.h"
#include "tests/support/qt_tests.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

constexpr char kSymbolFontFile[] = "/usr/share/fonts/opentype/urw-base35/D050000L.otf";

// The application's font as the machine gave it, before the program chose its own.
QFont& MachineFont() {
  static QFont font;
  return font;
}

// Liberation Sans as the fonts-liberation package ships it: the faces the
// dialogs must draw with.
QString ReferenceFile(bool bold) {
  return QStringLiteral(NUMCHART_DIALOG_FONT_DIR "/LiberationSans-%1.ttf")
      .arg(bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
}

// Whether the font that Qt resolved for the widget draws its letters from
// Liberation Sans: the same character map and the same outlines, byte for
// byte. The symbol font maps the Latin letters too, to stars and triangles,
// so asking whether a character is in the font would not tell them apart.
std::optional<std::string> UnreadableReason(const QWidget& widget) {
  const QFont font = widget.font();
  const QRawFont used = QRawFont::fromFont(font);
  const QRawFont reference(ReferenceFile(font.bold()), used.isValid() ? used.pixelSize() : 12);
  const auto name = [&] {
    return std::string(widget.metaObject()->className()) + " '" +
           widget.objectName().toStdString() + "' draws with " +
           QFontInfo(font).family().toStdString() + " " + QFontInfo(font).styleName().toStdString();
  };
  if (!used.isValid() || !reference.isValid()) return name() + " (no font data)";
  for (const char* table : {"cmap", "loca", "glyf"}) {
    if (used.fontTable(table) != reference.fontTable(table)) {
      return name() + " (its " + table + " table is not Liberation Sans's)";
    }
  }
  return std::nullopt;
}

// The window and every visible widget in it whose font does not draw letters.
std::vector<std::string> UnreadableWidgets(QWidget& window) {
  std::vector<std::string> found;
  std::vector<QWidget*> widgets{&window};
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->isVisible()) widgets.push_back(child);
  }
  for (const QWidget* widget : widgets) {
    if (std::optional<std::string> reason = UnreadableReason(*widget)) found.push_back(*reason);
  }
  return found;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The application's font before a window is made: the machine's own, and,
// as the program starts, the dialogs' font before the window is made.
struct StartFont {
  explicit StartFont(bool asTheProgramStarts) {
    QApplication::setFont(MachineFont());
    if (asTheProgramStarts) UseDialogFont();
  }
};

// The real window with its real dialogs, started as the program's main starts
// it (or, for comparison, without the dialogs' font), shown and ready for a
// calculation. Every test starts from the machine's own font.
class FormWithRealDialogs {
 public:
  explicit FormWithRealDialogs(bool asTheProgramStarts = true)
      : start_(asTheProgramStarts), form_(nullptr, [] { return QTime(9, 30, 15); }) {
    form_.show();
    form_.activateWindow();
  }
  [[nodiscard]] bool Ready() {
    return QTest::qWaitForWindowActive(&form_) &&
           QTest::qWaitFor([this] { return form_.FormCreated(); });
  }
  TForm1& operator*() { return form_; }
  TForm1* operator->() { return &form_; }

 private:
  StartFont start_;
  TForm1 form_;
};

// Opens a window and returns the widgets in it that draw no letters, once
// the window has closed; nothing when no window opened.
std::optional<std::vector<std::string>> UnreadableIn(const std::function<void()>& open,
                                                     QString& className) {
  std::optional<std::vector<std::string>> unreadable;
  const QPointer<QTimer> answering = testing::AnswerWhenOpen<QWidget>([&](QWidget& window) {
    className = QString::fromLatin1(window.metaObject()->className());
    unreadable = UnreadableWidgets(window);
    window.close();
  });
  open();
  // Nothing opened: the answer must not run later, on this function's dead locals.
  delete answering.data();
  return unreadable;
}

TEST(DialogFontTest, TheMachineDrawsSansSerifWithTheSymbolFont) {
  // Without this the other tests would prove nothing.
  EXPECT_EQ(QFontInfo(MachineFont()).family(), QStringLiteral("D050000L"));
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("sans-serif"))).family(), QStringLiteral("D050000L"));
}

struct OpenedWindow {
  const char* label;
  // Opens the window over the form and returns once it has been closed.
  std::function<void(TForm1&)> open;
  // The class of the window that opens, so that the right one is checked.
  const char* className;
};

void PrintTo(const OpenedWindow& window, std::ostream* out) {
  *out << window.label;
}

class DialogFontWindowTest : public ::testing::TestWithParam<OpenedWindow> {};

TEST_P(DialogFontWindowTest, DrawsEveryLetterWithLiberationSans) {
  FormWithRealDialogs form;
  ASSERT_TRUE(form.Ready());
  QString className;
  const auto unreadable = UnreadableIn([&] { GetParam().open(*form); }, className);
  ASSERT_TRUE(unreadable.has_value()) << "no window opened";
  EXPECT_EQ(className, QString::fromLatin1(GetParam().className));
  EXPECT_TRUE(unreadable->empty()) << Joined(*unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DialogFontWindowTest,
    ::testing::Values(
        OpenedWindow{"EmptyNameChyba",
                     [](TForm1& form) {
                       QTest::mouseClick(testing::FormControls(form).Spust, Qt::LeftButton);
                     },
                     "QMessageBox"},
        OpenedWindow{"ErrorReport",
                     [](TForm1& form) {
                       QtFormDialogs(&form).ShowErrorReport(
                           QString::fromStdString(NotAnIntegerMessage("")));
                     },
                     "QMessageBox"},
        OpenedWindow{"SaveDialog",
                     [](TForm1& form) {
                       (void)QtFormDialogs(&form).ExecuteSaveDialog(
                           QString::fromLatin1(kSaveFilter));
                     },
                     "QFileDialog"},
        OpenedWindow{"ProgressDialog",
                     [](TForm1& form) {
                       QProgressDialog progress(QStringLiteral("Ukladam mesiace"),
                                                QStringLiteral("Zrusit"), 0, 12, &form);
                       progress.setWindowTitle(QStringLiteral("Uloz"));
                       progress.exec();
                     },
                     "QProgressDialog"},
        OpenedWindow{"BoldTextInADialog",
                     [](TForm1& form) {
                       QMessageBox box(
                           QMessageBox::NoIcon, QString::fromLatin1(kCheckCaption),
                           QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(kBadDayMessage)),
                           QMessageBox::Ok, &form);
                       QFont bold = box.font();
                       bold.setBold(true);
                       box.setFont(bold);
                       box.exec();
                     },
                     "QMessageBox"},
        OpenedWindow{"FieldContextMenu",
                     [](TForm1& form) {
                       QLineEdit* name = testing::FormControls(form).I_Meno;
                       std::unique_ptr<QMenu> menu(name->createStandardContextMenu());
                       menu->exec(name->mapToGlobal(QPoint(4, 4)));
                     },
                     "QMenu"}),
    [](const ::testing::TestParamInfo<OpenedWindow>& info) { return info.param.label; });

// A box that opens before the window has painted for the first time (a check
// made at start) must draw letters too.
TEST(DialogFontTest, AChybaBoxBeforeTheWindowsFirstPaintDrawsEveryLetter) {
  const StartFont start(/*asTheProgramStarts=*/true);
  TForm1 form;
  QString className;
  const auto unreadable = UnreadableIn(
      [&] {
        QtFormDialogs(&form).ShowMessage(QString::fromLatin1(kBadMonthMessage),
                                         QString::fromLatin1(kCheckCaption));
      },
      className);
  ASSERT_TRUE(unreadable.has_value()) << "no window opened";
  EXPECT_EQ(className, QStringLiteral("QMessageBox"));
  EXPECT_TRUE(unreadable->empty()) << Joined(*unreadable);
}

// The window and the chart keep every pixel: the program's font is for the
// dialogs only.
TEST(DialogFontTest, TheWindowAndTheChartLookAsWithTheMachinesFont) {
  // A blinking caret would make two pictures of the entry view differ.
  QApplication::setCursorFlashTime(0);
  const auto views = [](bool asTheProgramStarts) {
    FormWithRealDialogs form(asTheProgramStarts);
    EXPECT_TRUE(form.Ready());
    // The dialogs get the machine's font in the program's family, whatever
    // the window's font was while it was made.
    QFont dialogs = MachineFont();
    if (asTheProgramStarts) dialogs.setFamilies({QStringLiteral("Liberation Sans")});
    EXPECT_EQ(QApplication::font(), dialogs);
    std::vector<QImage> shots{form->grab().toImage()};
    const testing::FormControls ui(*form);
    ui.Input1->setText(QStringLiteral("15"));
    ui.Input2->setText(QStringLiteral("8"));
    ui.Input3->setText(QStringLiteral("1985"));
    ui.I_Obdobie1->setText(QStringLiteral("3"));
    ui.I_Obdobie2->setText(QStringLiteral("2024"));
    ui.I_Meno->setText(QStringLiteral("Jan Novak"));
    QTest::mouseClick(ui.Spust, Qt::LeftButton);
    EXPECT_TRUE(ui.Novy->isVisible());
    shots.push_back(form->grab().toImage());
    return shots;
  };
  const std::vector<QImage> withProgramFont = views(true);
  const std::vector<QImage> withMachineFont = views(false);
  ASSERT_EQ(withProgramFont.size(), 2u);
  ASSERT_EQ(withMachineFont.size(), 2u);
  EXPECT_TRUE(withProgramFont[0] == withMachineFont[0]) << "the entry view changed";
  EXPECT_TRUE(withProgramFont[1] == withMachineFont[1]) << "the chart view changed";
}

// A fontconfig that knows one font, the symbol font, and hands it out for
// sans-serif and for every family it has not got.
[[nodiscard]] bool UseSymbolFontMachine(const QTemporaryDir& dir) {
  const QString fonts = dir.filePath(QStringLiteral("fonts"));
  if (!QDir().mkpath(fonts)) return false;
  if (!QFile::link(QString::fromLatin1(kSymbolFontFile), fonts + QStringLiteral("/D050000L.otf"))) {
    return false;
  }
  QFile config(dir.filePath(QStringLiteral("fonts.conf")));
  if (!config.open(QIODevice::WriteOnly)) return false;
  config.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same">
    <family>sans-serif</family>
    <prefer><family>D050000L</family></prefer>
  </alias>
</fontconfig>
)")
                   .arg(fonts, dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
  config.close();
  qputenv("FONTCONFIG_FILE", config.fileName().toLocal8Bit());
  return true;
}

}  // namespace
}  // namespace numchart

int main(int argc, char** argv) {
  QTemporaryDir machine;
  if (!machine.isValid() || !QFile::exists(QString::fromLatin1(numchart::kSymbolFontFile)) ||
      !numchart::UseSymbolFontMachine(machine)) {
    std::fprintf(stderr,
                 "cannot set up the symbol-font machine (is fonts-urw-base35 installed?)\n");
    return 1;
  }
  return numchart::testing::RunQtTests(argc, argv,
                                       [] { numchart::MachineFont() = QApplication::font(); });
}
