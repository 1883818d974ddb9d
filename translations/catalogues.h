#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include "core/language.h"

namespace numchart {

// The language of a list of languages in the order a desktop prefers them,
// as QLocale::uiLanguages writes them ("de-DE", "en-US", "en"): the first one
// the program has a catalogue for, Slovak for a list with none.
[[nodiscard]] Language LanguageOfList(const QStringList& uiLanguages);

// The desktop's language by that rule, from QLocale::system() (on Linux:
// LANGUAGE, else LC_ALL, LC_MESSAGES or LANG).
[[nodiscard]] Language DesktopLanguage();

// A marked text (core/translatable.h) in `language`, from the program's own
// catalogue of that language whatever catalogue the application has
// installed: for a program that answers each request in the language that
// request asks for. The text itself for Slovak, or when the catalogue has
// none. Needs no application; safe on any thread.
[[nodiscard]] QString TranslatedInto(Language language, const char* text);

// Where Qt keeps its own catalogues (Debian's qt6-translations-l10n).
[[nodiscard]] QString QtCatalogueFolder();

// The catalogues of the language in use, installed into the application
// while this object lives: the program's own, embedded (none for Slovak, the
// language the texts are written in), and, when asked, Qt's own texts
// (qtbase_<code>.qm in `qtFolder`: the file dialog, a text field's menu, the
// standard buttons). A catalogue that cannot be found is left out, and those
// texts stay as they are written. Each change sends every window a
// LanguageChange event. Needs the application to exist.
class Catalogues {
 public:
  // Qt's own catalogue, that also finds what Qt 6 asks for in a context of
  // its own under the context a catalogue made for Qt 5 keeps it in.
  // Debian's qtbase_sk has the standard buttons ("Cancel") only under
  // QDialogButtonBox, where Qt 6 asks QPlatformTheme, and the file dialog's
  // file types ("Folder") under QFileDialog.
  class QtCatalogue final : public QTranslator {
   public:
    [[nodiscard]] QString translate(const char* context, const char* sourceText,
                                    const char* disambiguation, int n) const override;
  };

  enum class QtTexts { kNo, kYes };

  explicit Catalogues(QtTexts qtTexts, QString qtFolder = QtCatalogueFolder());
  ~Catalogues();
  Catalogues(const Catalogues&) = delete;
  Catalogues& operator=(const Catalogues&) = delete;

  void Use(Language language);
  [[nodiscard]] Language InUse() const { return inUse_; }
  // Whether Qt's own catalogue of the language in use was found and installed.
  [[nodiscard]] bool QtTextsInstalled() const { return qtInstalled_; }

 private:
  void Remove();

  QtTexts qtTexts_;
  QString qtFolder_;
  Language inUse_ = Language::kSlovak;
  bool used_ = false;
  QTranslator own_;
  QtCatalogue qt_;
  bool ownInstalled_ = false;
  bool qtInstalled_ = false;
};

}  // namespace numchart
