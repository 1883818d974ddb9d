/*
 * Stores the chosen language as its code under one settings key, and reads it back with the
 * desktop's language as the fallback.
 */
#include "app/window_language.h"

#include <QSettings>
#include <QString>

namespace numchart {

std::optional<Language> ChosenLanguage(const QSettings& settings) {
  return ParseLanguageCode(
      settings.value(QString::fromLatin1(kLanguageKey)).toString().toStdString());
}

void KeepChosenLanguage(QSettings& settings, Language language) {
  const std::string_view code = LanguageCode(language);
  // A string_view need not end in a null, so its size is passed too.
  settings.setValue(QString::fromLatin1(kLanguageKey),
                    QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
}

Language StartLanguage(const QSettings& settings, Language desktop) {
  return ChosenLanguage(settings).value_or(desktop);
}

}  // namespace numchart
