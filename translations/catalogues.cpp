/*
 * Gives translated text by two separate routes. TranslatedInto keeps a process-wide map of
 * catalogues and leaves the application's translators alone, while a Catalogues object installs
 * its two member translators into the application, where Qt's ordinary lookup finds them. Use can
 * be called repeatedly: it takes out what the previous call installed before it loads the next
 * language.
 */
#include "translations/catalogues.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "translations/translated.h"

namespace numchart {

namespace {

// lrelease's catalogues, embedded by translations/CMakeLists.txt.
constexpr char kOwnCatalogueFolder[] = ":/numchart/translations";

// Loads exactly `folder`/`name`.qm: QTranslator would otherwise try shorter
// names too ("qtbase.qm" for "qtbase_sk").
bool LoadCatalogue(QTranslator& translator, const QString& name, const QString& folder) {
  return translator.load(name, folder, QStringLiteral(""), QStringLiteral(".qm"));
}

QString CodeOf(Language language) {
  const std::string_view code = LanguageCode(language);
  return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

}  // namespace

QString TranslatedInto(Language language, const char* text) {
  if (language == Language::kSlovak) return QString::fromUtf8(text);
  // Each catalogue is loaded on first use and never changed after, so that
  // it is read without the lock; they are kept until the process ends.
  static std::mutex mutex;
  // Held by a pointer that is never deleted, so no static destructor frees the map while another
  // thread is still translating at exit.
  static auto* const catalogues = new std::map<Language, std::unique_ptr<QTranslator>>;
  const QTranslator* catalogue = nullptr;
  {
    const std::lock_guard lock(mutex);
    std::unique_ptr<QTranslator>& loaded = (*catalogues)[language];
    if (!loaded) {
      // A failed load still leaves a translator here, so it is not tried again; its lookups give
      // null and the source text is returned.
      loaded = std::make_unique<QTranslator>();
      (void)LoadCatalogue(*loaded, QStringLiteral("numchart_") + CodeOf(language),
                          QString::fromLatin1(kOwnCatalogueFolder));
    }
    catalogue = loaded.get();
  }
  const QString translated = catalogue->translate(kTextContext, text);
  return translated.isNull() ? QString::fromUtf8(text) : translated;
}

Language LanguageOfList(const QStringList& uiLanguages) {
  for (const QString& name : uiLanguages) {
    // "en-US", "en_GB.UTF-8", "en-Latn-US" and "en" are all English.
    qsizetype end = 0;
    while (end < name.size() && name[end].isLetter()) ++end;
    // "en_GB.UTF-8" stops at the underscore, index 2, and gives "en"; a code that does not parse
    // passes the turn to the next name.
    const QString code = name.left(end).toLower();
    if (const std::optional<Language> language = ParseLanguageCode(code.toStdString())) {
      return *language;
    }
  }
  return Language::kSlovak;
}

Language DesktopLanguage() {
  return LanguageOfList(QLocale::system().uiLanguages());
}

QString QtCatalogueFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString Catalogues::QtCatalogue::translate(const char* context, const char* sourceText,
                                           const char* disambiguation, int n) const {
  QString text = QTranslator::translate(context, sourceText, disambiguation, n);
  // A null context must leave here, because comparing it below would build a string_view from a
  // null pointer.
  if (!text.isNull() || !context) return text;
  // Qt 6's context, and where Qt 5 looked the same texts up.
  static constexpr std::pair<std::string_view, const char*> kEarlier[] = {
      {"QPlatformTheme", "QDialogButtonBox"},
      {"QAbstractFileIconProvider", "QFileDialog"},
  };
  for (const auto& [now, before] : kEarlier) {
    // The base class is called directly, so there is one retry and no recursion: "Cancel" under
    // QPlatformTheme is looked up again under QDialogButtonBox.
    if (now == context) return QTranslator::translate(before, sourceText, disambiguation, n);
  }
  return text;
}

Catalogues::Catalogues(QtTexts qtTexts, QString qtFolder)
    : qtTexts_(qtTexts), qtFolder_(std::move(qtFolder)) {}

Catalogues::~Catalogues() {
  Remove();
}

void Catalogues::Remove() {
  if (ownInstalled_) QCoreApplication::removeTranslator(&own_);
  if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
  // Cleared flags make a second Remove do nothing.
  ownInstalled_ = false;
  qtInstalled_ = false;
}

void Catalogues::Use(Language language) {
  // inUse_ starts as Slovak, so without used_ a first Use(kSlovak) would return here and never
  // load Qt's Slovak catalogue.
  if (used_ && language == inUse_) return;
  Remove();
  used_ = true;
  inUse_ = language;
  const QString code = CodeOf(language);
  if (qtTexts_ == QtTexts::kYes &&
      LoadCatalogue(qt_, QStringLiteral("qtbase_") + code, qtFolder_)) {
    qtInstalled_ = QCoreApplication::installTranslator(&qt_);
  }
  if (language != Language::kSlovak && LoadCatalogue(own_, QStringLiteral("numchart_") + code,
                                                     QString::fromLatin1(kOwnCatalogueFolder))) {
    // Installed after Qt's catalogue, because Qt searches the newest translator first.
    ownInstalled_ = QCoreApplication::installTranslator(&own_);
  }
}

}  // namespace numchart
