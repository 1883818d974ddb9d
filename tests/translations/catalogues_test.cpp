// The catalogues the window and numchart-render install, the desktop's
// language, and the calculation's messages in each language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>
#include <optional>
#include <thread>

#include "output/messages.h"
#include "translations/catalogues.h"
#include "translations/stage_text.h"
#include "translations/translated.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

// One row of the table below. `uiLanguages` lists the desktop's languages in order of preference,
// and `label` becomes the end of the test's name, so it has to be unique in the table and made of
// letters and digits.
struct ListCase {
  const char* label;
  QStringList uiLanguages;
  Language expected;
};

class LanguageOfListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(LanguageOfListTest, TakesTheFirstLanguageWithACatalogue) {
  EXPECT_EQ(LanguageOfList(GetParam().uiLanguages), GetParam().expected);
}

// Slovak is also the answer when nothing in the list matches, as for an empty list, "C" or Czech
// alone. An entry counts by its whole language code, whatever its letter case: "EN_us.UTF-8" and
// "en@euro" are English, "eng" and "enx-US" are not. German has no catalogue, so the search goes
// on to "en-GB".
INSTANTIATE_TEST_SUITE_P(
    Desktops, LanguageOfListTest,
    ::testing::Values(ListCase{"None", {}, Language::kSlovak},
                      ListCase{"CLocale", {"C"}, Language::kSlovak},
                      ListCase{"English", {"en-US", "en-Latn-US", "en"}, Language::kEnglish},
                      ListCase{"Slovak", {"sk-SK", "sk-Latn-SK", "sk"}, Language::kSlovak},
                      ListCase{
                          "GermanThenEnglish", {"de-DE", "de", "en-GB", "en"}, Language::kEnglish},
                      ListCase{"SlovakBeforeEnglish", {"de", "sk", "en"}, Language::kSlovak},
                      ListCase{"CzechOnly", {"cs-CZ", "cs"}, Language::kSlovak},
                      ListCase{"EnvironmentSpelling", {"EN_us.UTF-8"}, Language::kEnglish},
                      ListCase{"WithModifier", {"en@euro"}, Language::kEnglish},
                      ListCase{"LongerCodeIsNotEnglish", {"eng", "enx-US"}, Language::kSlovak}),
    [](const auto& info) { return std::string(info.param.label); });

// The texts of a text field's own menu, without their shortcuts.
QStringList FieldMenuTexts() {
  QLineEdit field;
  // The caller owns the menu Qt returns. It is built anew on each call, so its texts are those of
  // the translators installed at that moment.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Qt puts the shortcut after a tab in the action's text: "&Undo", a tab and "Ctrl+Z" give
    // "&Undo".
    if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
  }
  return texts;
}

// In the menu's own order, with the ampersands that mark the access keys, since the tests compare
// the whole list.
const QStringList kEnglishFieldMenu{"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                    "&Paste", "Delete", "Select All"};

TEST(CataloguesTest, EnglishTranslatesTheSlovakTextsAndKeepsTheEnglishOnes) {
  // The starting point: with no catalogue installed a text comes back as written. A translator
  // left behind by an earlier test would make the later comparisons meaningless, so the test stops
  // here. Latin-1 is enough to read the message, which is plain ASCII.
  ASSERT_EQ(Translated(kBadMonthMessage), QString::fromLatin1(kBadMonthMessage));
  {
    // The inner block ends this object's life before the last check, which needs its translator to
    // be gone.
    Catalogues catalogues(Catalogues::QtTexts::kNo);
    catalogues.Use(Language::kEnglish);
    EXPECT_EQ(catalogues.InUse(), Language::kEnglish);
    EXPECT_EQ(Translated(kBadMonthMessage), "Invalid month!");
    EXPECT_EQ(Translated(kCheckCaption), "Error");
    EXPECT_EQ(Translated(kCannotCreateFileMessage), QString::fromLatin1(kCannotCreateFileMessage));
    // Back to the texts as written, in the same object.
    catalogues.Use(Language::kSlovak);
    EXPECT_EQ(Translated(kBadMonthMessage), QString::fromLatin1(kBadMonthMessage));
    // A second switch to English shows that going back to Slovak did not use the catalogue up.
    catalogues.Use(Language::kEnglish);
    EXPECT_EQ(Translated(kBadMonthMessage), "Invalid month!");
  }
  // Gone with the object.
  EXPECT_EQ(Translated(kBadMonthMessage), QString::fromLatin1(kBadMonthMessage));
}

TEST(CataloguesTest, TranslatedIntoGivesTheLanguageAskedOnAnyThread) {
  // First asked on a thread of its own, as a chart worker asks.
  QString english;
  // No Catalogues object exists yet, so the English text cannot come from an installed translator.
  // The join comes before `english` is read, which keeps the two threads from touching it at once.
  std::thread([&english] { english = TranslatedInto(Language::kEnglish, kBadMonthMessage); })
      .join();
  EXPECT_EQ(english, "Invalid month!");
  Catalogues catalogues(Catalogues::QtTexts::kNo);
  catalogues.Use(Language::kEnglish);
  // The language asked for differs from the one in use, here and again below the other way round,
  // so an answer taken from the installed catalogue would fail.
  EXPECT_EQ(TranslatedInto(Language::kSlovak, kBadMonthMessage),
            QString::fromLatin1(kBadMonthMessage));
  catalogues.Use(Language::kSlovak);
  EXPECT_EQ(TranslatedInto(Language::kEnglish, kCheckCaption), "Error");
  // A text written in English, and one no catalogue has, stay as written.
  EXPECT_EQ(TranslatedInto(Language::kEnglish, kCannotCreateFileMessage),
            QString::fromLatin1(kCannotCreateFileMessage));
  // The two escaped bytes are "č" in UTF-8. A fallback that read the source as Latin-1 would turn
  // them into two characters.
  EXPECT_EQ(TranslatedInto(Language::kEnglish, "no such text \xc4\x8d"),
            QString::fromUtf8("no such text \xc4\x8d"));
}

// The texts of the standard buttons, as a dialog shows them.
QStringList ButtonTexts() {
  const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Save |
                                 QDialogButtonBox::Cancel);
  QStringList texts;
  for (const QAbstractButton* button : buttons.buttons()) texts << button->text();
  // The order of a dialog's buttons depends on the platform's layout; sorting takes that out of
  // the comparison.
  texts.sort();
  return texts;
}

TEST(CataloguesTest, QtsOwnTextsFollowTheLanguageWhenAsked) {
  // Qt's built-in English before anything is installed, which the checks after each switch are
  // measured against.
  ASSERT_EQ(FieldMenuTexts(), kEnglishFieldMenu);
  ASSERT_EQ(ButtonTexts(), (QStringList{"Cancel", "OK", "Save"}));
  {
    Catalogues catalogues(Catalogues::QtTexts::kYes);
    catalogues.Use(Language::kSlovak);
    // Holds only where Qt's own Slovak catalogue is installed on the machine.
    EXPECT_TRUE(catalogues.QtTextsInstalled());
    EXPECT_EQ(FieldMenuTexts(), (QStringList{"&Späť", "Zn&ovu", "Vys&trihnúť", "&Kopírovať",
                                             "V&ložiť", "Odstrániť", "Vybrať všetko"}));
    EXPECT_EQ(ButtonTexts(), (QStringList{"OK", "Uložiť", "Zrušiť"}));
    // A file dialog's file types.
    EXPECT_EQ(
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
        "Priečinok");
    // Qt's source texts are English, so the Slovak ones must be gone after the switch, not merely
    // be covered in part.
    catalogues.Use(Language::kEnglish);
    EXPECT_EQ(FieldMenuTexts(), kEnglishFieldMenu);
    EXPECT_EQ(ButtonTexts(), (QStringList{"Cancel", "OK", "Save"}));
  }
  // numchart-render's: its own texts only.
  Catalogues own(Catalogues::QtTexts::kNo);
  own.Use(Language::kSlovak);
  EXPECT_FALSE(own.QtTextsInstalled());
  EXPECT_EQ(FieldMenuTexts(), kEnglishFieldMenu);
}

// Debian's qt6-translations-l10n not installed: Qt's texts stay English, the
// program's own catalogue is embedded and still there.
TEST(CataloguesTest, WithoutQtsCataloguesTheProgramKeepsItsOwnTexts) {
  const QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  // The empty folder stands in for the place where Qt's catalogues are looked up, so asking for
  // them finds nothing in either language.
  Catalogues catalogues(Catalogues::QtTexts::kYes, empty.path());
  // English comes last on purpose: the check after the loop expects the English message.
  for (const Language language : {Language::kSlovak, Language::kEnglish}) {
    SCOPED_TRACE(static_cast<int>(language));
    catalogues.Use(language);
    EXPECT_FALSE(catalogues.QtTextsInstalled());
    EXPECT_EQ(FieldMenuTexts(), kEnglishFieldMenu);
  }
  EXPECT_EQ(Translated(kBadDayMessage), "Invalid day!");
}

// One message with the text expected in each language, both as UTF-8. Where the message is a
// constant, the Slovak text is that same constant, because the sources are written in Slovak.
struct StageCase {
  const char* label;
  StageMessage message;
  const char* slovak;
  const char* english;
};

class StageMessageTextTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageMessageTextTest, IsTheMessageInTheLanguageInUse) {
  // Checked before any catalogue is installed, so this is the message as written.
  EXPECT_EQ(StageMessageText(GetParam().message), QString::fromUtf8(GetParam().slovak));
  Catalogues catalogues(Catalogues::QtTexts::kNo);
  catalogues.Use(Language::kEnglish);
  EXPECT_EQ(StageMessageText(GetParam().message), QString::fromUtf8(GetParam().english));
}

// numchart-serve answers each request in its own language, whichever
// catalogue is installed.
TEST_P(StageMessageTextTest, IsTheMessageInTheLanguageAskedWhateverIsInUse) {
  // Four combinations for each message: either language installed, either language asked for.
  for (const Language inUse : {Language::kSlovak, Language::kEnglish}) {
    SCOPED_TRACE(static_cast<int>(inUse));
    Catalogues catalogues(Catalogues::QtTexts::kNo);
    catalogues.Use(inUse);
    EXPECT_EQ(StageMessageText(GetParam().message, Language::kSlovak),
              QString::fromUtf8(GetParam().slovak));
    EXPECT_EQ(StageMessageText(GetParam().message, Language::kEnglish),
              QString::fromUtf8(GetParam().english));
  }
}

// The conversion error is written in English, so both columns agree. In "ConversionErrorOfAnyText"
// the typed text itself holds "' is", just as the words after it begin; cutting the message at the
// first match would lose part of what was typed.
INSTANTIATE_TEST_SUITE_P(
    Messages, StageMessageTextTest,
    ::testing::Values(StageCase{"Check",
                                {MessageKind::Check, kBadPeriodMonthMessage},
                                kBadPeriodMonthMessage,
                                "Invalid period month!"},
                      StageCase{"OutOfMemory",
                                {MessageKind::OutOfMemory, kOutOfMemoryMessage},
                                kOutOfMemoryMessage,
                                "Not enough memory for the picture"},
                      StageCase{"ConversionError",
                                {MessageKind::ConversionError, NotAnIntegerMessage("1e3")},
                                "'1e3' is not a valid integer value.",
                                "'1e3' is not a valid integer value."},
                      // The field's text stays as typed, apostrophes and letters of any
                      // script included.
                      StageCase{"ConversionErrorOfAnyText",
                                {MessageKind::ConversionError, NotAnIntegerMessage("'č' is")},
                                "''č' is' is not a valid integer value.",
                                "''č' is' is not a valid integer value."},
                      StageCase{"EmptyField",
                                {MessageKind::ConversionError, NotAnIntegerMessage("")},
                                "'' is not a valid integer value.",
                                "'' is not a valid integer value."}),
    [](const auto& info) { return std::string(info.param.label); });

// A language whose conversion error reads otherwise around the field's text.
class QuotingCatalogue final : public QTranslator {
 public:
  // An empty result means "not mine": Qt then tries the next translator and at last the source
  // text. Just the two pieces around the field's text are translated, and only in the program's
  // own context.
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (QLatin1String(context) != QLatin1String(kTextContext)) return {};
    if (QLatin1String(source) == QLatin1String(kNotAnIntegerBefore)) return QStringLiteral("«");
    if (QLatin1String(source) == QLatin1String(kNotAnIntegerAfter)) {
      return QStringLiteral("» is no whole number");
    }
    return {};
  }
  // No file is loaded, so the base class would call this translator empty and installTranslator
  // would return false.
  [[nodiscard]] bool isEmpty() const override { return false; }
};

TEST(StageMessageTextTest, TranslatesTheConversionErrorAroundTheFieldsText) {
  QuotingCatalogue catalogue;
  ASSERT_TRUE(QCoreApplication::installTranslator(&catalogue));
  // The message is "'1' is' is not a valid integer value."; the outer pieces are replaced and the
  // typed "1' is" between them stays untouched, apostrophe included.
  EXPECT_EQ(StageMessageText({MessageKind::ConversionError, NotAnIntegerMessage("1' is")}),
            "«1' is» is no whole number");
  EXPECT_EQ(NotAnIntegerText(QStringLiteral("x")), "«x» is no whole number");
  // The translator is shared by the whole application, so later tests would see it if it stayed.
  QCoreApplication::removeTranslator(&catalogue);
}

TEST(StageMessageTextTest, ConversionErrorOfTheWindowReadsAsTheStagesOne) {
  // With no catalogue installed both functions must give the same sentence, for an empty field
  // ("''") and for a letter outside ASCII too.
  for (const char* text : {"", "1a", "-5", "ľ"}) {
    EXPECT_EQ(NotAnIntegerText(QString::fromUtf8(text)),
              QString::fromStdString(NotAnIntegerMessage(text)));
  }
}

}  // namespace
}  // namespace numchart
