// The window's language: the desktop's or the one chosen before when the
// program starts, the entry menu's choice taking effect at once and kept,
// and a chart shown keeping its language until the next calculation.
//
// The menus open with clicks through Qt's platform layer, as in the other
// tests of context menus: every file of this program defines it.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/chart_menu.h"
#include "app/entry_menu.h"
#include "app/window_language.h"
#include "app/window_texts.h"
#include "chart/chart_builder.h"
#include "output/jpeg_writer.h"
#include "tests/app/form_fixture.h"
#include "worksheet/calculate.h"

namespace numchart {
namespace {

struct StartCase {
  const char* label;
  QStringList environment;  // the desktop's language
  const char* chosen;       // kept in the settings before, or none
  QStringList shown;        // Label1, Spust, the first entry of a field's menu
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.label;
}

const QStringList kSlovakStart{"Datum narodenia:", "Prepocitaj", "&Späť"};
const QStringList kEnglishStart{"Date of birth:", "Calculate", "&Undo"};

class ProgramStart : public ::testing::TestWithParam<StartCase> {};

// The program itself, started in the environment and with the settings of
// the case (tests/app/program_probe.cpp).
TEST_P(ProgramStart, SpeaksTheChosenLanguageElseTheDesktops) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    environment.remove(QString::fromLatin1(name));
  }
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    environment.insert(QString::fromLatin1(folder), home.path());
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const QString& setting : GetParam().environment) {
    environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
  }
  if (GetParam().chosen) {
    // Where the program's QSettings() keeps its settings.
    QSettings settings(home.filePath(QStringLiteral("numchart/numchart.conf")),
                       QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(kLanguageKey), QString::fromLatin1(GetParam().chosen));
  }
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(NUMCHART_PROGRAM_PROBE), QStringList{});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ProgramStart,
    ::testing::Values(
        StartCase{"NoLanguage", {}, nullptr, kSlovakStart},
        StartCase{"SlovakDesktop", {"LANG=sk_SK.UTF-8"}, nullptr, kSlovakStart},
        StartCase{"EnglishDesktop", {"LANG=en_US.UTF-8"}, nullptr, kEnglishStart},
        StartCase{"GermanDesktop", {"LANG=de_DE.UTF-8"}, nullptr, kSlovakStart},
        StartCase{
            "GermanThenEnglish", {"LANGUAGE=de:en", "LANG=de_DE.UTF-8"}, nullptr, kEnglishStart},
        StartCase{"EnglishMessagesOnASlovakDesktop",
                  {"LANG=sk_SK.UTF-8", "LC_MESSAGES=en_GB.UTF-8"},
                  nullptr,
                  kEnglishStart},
        StartCase{"SlovakChosenOnAnEnglishDesktop", {"LANG=en_US.UTF-8"}, "sk", kSlovakStart},
        StartCase{"EnglishChosenOnASlovakDesktop", {"LANG=sk_SK.UTF-8"}, "en", kEnglishStart},
        StartCase{"UnknownChoiceLeavesTheDesktops", {"LANG=en_US.UTF-8"}, "de", kEnglishStart}),
    [](const auto& info) { return std::string(info.param.label); });

class LanguageTest : public FormTest {
 protected:
  // The entry menu's choice, as the user makes it: the right button on the
  // form, down to "Jazyk / Language", into it, and down to the language.
  void ChooseInMenu(Language language) {
    QTest::mouseClick(ui_->Group, Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
    ASSERT_EQ(OpenMenu(), form_->GetEntryMenu()->Menu());
    QTest::keyClick(OpenMenu(), Qt::Key_Down);
    QTest::keyClick(OpenMenu(), Qt::Key_Down);
    QTest::keyClick(OpenMenu(), Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() && OpenMenu()->objectName() == "Jazyk"; }));
    if (language == Language::kEnglish) QTest::keyClick(OpenMenu(), Qt::Key_Down);
    QTest::keyClick(OpenMenu(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() == nullptr; }));
    // Qt posts the retranslation to every window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  }

  static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  // Every text of the window's controls and of its two menus, by where it is.
  [[nodiscard]] QStringList WindowTexts() const {
    QStringList texts;
    for (const QLabel* label : ui_->Group->findChildren<QLabel*>()) {
      texts << label->objectName() + u'=' + label->text();
    }
    for (const QPushButton* button :
         {ui_->Tlac, ui_->Prev, ui_->Novy, ui_->Spust, ui_->Next, ui_->Uloz}) {
      texts << button->objectName() + u'=' + button->text() + u'|' + button->toolTip() + u'|' +
                   button->shortcut().toString(QKeySequence::PortableText);
    }
    for (const QMenu* menu : {form_->GetEntryMenu()->Menu(), form_->GetChartMenu()->Menu()}) {
      for (const QAction* action : menu->actions()) {
        texts << menu->objectName() + u'/' + action->objectName() + u'=' + action->text();
      }
    }
    return texts;
  }

  // The text of a menu entry, found by its object name.
  [[nodiscard]] QString ActionText(const char* name) const {
    const auto* action = form_->findChild<QAction*>(QString::fromLatin1(name));
    return action ? action->text() : QStringLiteral("<no action>");
  }

  // The entries of the field's own menu, without their shortcuts.
  static QStringList FieldMenu(QLineEdit* field) {
    QTest::mouseClick(field, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
    QStringList texts;
    if (!OpenMenu()) return texts;
    for (const QAction* action : OpenMenu()->actions()) {
      if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
    }
    OpenMenu()->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenMenu() == nullptr; }));
    return texts;
  }
};

TEST_F(LanguageTest, EntryMenuChoiceRetranslatesTheWindowAtOnceAndIsKept) {
  const QStringList slovak = WindowTexts();
  auto* english = form_->findChild<QAction*>(QStringLiteral("English"));
  auto* slovencina = form_->findChild<QAction*>(QStringLiteral("Slovencina"));
  ASSERT_NE(english, nullptr);
  ASSERT_NE(slovencina, nullptr);
  EXPECT_TRUE(slovencina->isChecked());
  EXPECT_FALSE(english->isChecked());

  ChooseInMenu(Language::kEnglish);
  EXPECT_EQ(form_->WindowLanguage(), Language::kEnglish);
  EXPECT_TRUE(english->isChecked());
  EXPECT_FALSE(slovencina->isChecked());
  EXPECT_TRUE(InEntryView());
  const QStringList shown = WindowTexts();
  for (const QString& expected :
       {QStringLiteral("Label1=Date of birth:"), QStringLiteral("Label4=Period:"),
        QStringLiteral("Label2=Full name:"), QStringLiteral("Spust=Calculate||"),
        QStringLiteral("EntryMenu/Klienti=Clients..."), QStringLiteral("ChartMenu/Kopirovat=Copy"),
        QStringLiteral("ChartMenu/TlacitRok=Print the whole year")}) {
    EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
  }
  // The buttons keep their keys; their tooltips name them.
  EXPECT_TRUE(shown.contains(QStringLiteral("Uloz=Save|Ctrl+S|Ctrl+S")));
  // Kept for the next start.
  EXPECT_EQ(QSettings().value(QString::fromLatin1(kLanguageKey)).toString(), "en");
  EXPECT_EQ(StartLanguage(QSettings(), Language::kSlovak), Language::kEnglish);

  // And back: every text as the window started with.
  ChooseInMenu(Language::kSlovak);
  EXPECT_EQ(WindowTexts(), slovak);
  EXPECT_TRUE(slovencina->isChecked());
  EXPECT_EQ(StartLanguage(QSettings(), Language::kEnglish), Language::kSlovak);

  // The choice is the entry form's: with the chart shown it is not offered.
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  auto* languages = form_->findChild<QMenu*>(QStringLiteral("Jazyk"));
  ASSERT_NE(languages, nullptr);
  EXPECT_FALSE(languages->menuAction()->isEnabled());
}

TEST_F(LanguageTest, FieldsOwnMenuSpeaksTheWindowsLanguage) {
  // Qt's own texts, from Debian's qt6-translations-l10n.
  EXPECT_EQ(FieldMenu(ui_->I_Meno), (QStringList{"&Späť", "Zn&ovu", "Vys&trihnúť", "&Kopírovať",
                                                 "V&ložiť", "Odstrániť", "Vybrať všetko"}));
  ChooseInMenu(Language::kEnglish);
  EXPECT_EQ(FieldMenu(ui_->I_Meno),
            (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
}

TEST_F(LanguageTest, ChartShownKeepsItsLanguageUntilTheNextCalculation) {
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  const QImage slovak = ui_->Image->Picture();
  const std::vector<DrawCall> painted = form_->Builder().DisplayList();
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);

  ChooseInMenu(Language::kEnglish);
  EXPECT_EQ(ui_->Image->Picture(), slovak);
  EXPECT_EQ(form_->Builder().DisplayList(), painted);

  const int tick = ticks_;
  ClickSpust();
  ASSERT_TRUE(InChartView());
  // The same values in the same places, on the English template.
  std::vector<DrawCall> again = form_->Builder().DisplayList();
  ASSERT_EQ(again.size(), painted.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (QPoint(again[i].x, again[i].y) == kTimeAt) continue;  // a second later
    EXPECT_EQ(again[i], painted[i]) << i;
  }
  const auto prepared = PrepareCalculation({.BirthDay = "15",
                                            .BirthMonth = "8",
                                            .BirthYear = "1985",
                                            .PeriodMonth = "3",
                                            .PeriodYear = "2024",
                                            .Name = "Jan Novak"});
  ASSERT_TRUE(prepared.Ok());
  ChartBuilder english([tick] { return QTime(9, 0, 0).addSecs(tick); }, QLocale::system(),
                       Language::kEnglish);
  english.SetWindowTextColor(form_->palette().color(QPalette::WindowText).rgb());
  ASSERT_TRUE(english.Build(prepared.Value().fields).Ok());
  EXPECT_EQ(ui_->Image->Picture(), english.Chart());
  EXPECT_NE(ui_->Image->Picture(), slovak);
}

TEST_F(LanguageTest, YearOfTheChartShownIsPaintedInItsLanguage) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ChooseInMenu(Language::kEnglish);
  FillJanNovak(QStringLiteral("99"));
  ClickSpust();
  ASSERT_TRUE(InChartView());
  const int jobTick = ticks_;
  dialogs_->saveAnswer = folder.filePath(QStringLiteral("rok"));
  auto* saveYear = form_->findChild<QAction*>(QStringLiteral("UlozitRokJpeg"));
  ASSERT_NE(saveYear, nullptr);
  saveYear->trigger();
  EXPECT_TRUE(dialogs_->shown.contains(QStringLiteral("progress|Saving the whole year...")))
      << dialogs_->shown.join(u'\n').toStdString();

  // The window's own March, painted at the job's time.
  ticks_ = jobTick;
  QTest::mouseClick(ui_->Next, Qt::LeftButton);
  ticks_ = jobTick;
  QTest::mouseClick(ui_->Next, Qt::LeftButton);
  ASSERT_EQ(ui_->I_Obdobie1->text(), "3");
  const auto march = EncodeJpeg(ui_->Image->Picture());
  ASSERT_TRUE(march.Ok());
  QFile saved(folder.filePath(QStringLiteral("rok-03.jpg")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray(reinterpret_cast<const char*>(march.Value().data()),
                                        static_cast<qsizetype>(march.Value().size())));
}

}  // namespace
}  // namespace numchart
