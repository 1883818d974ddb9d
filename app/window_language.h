#pragma once

#include <optional>

#include "core/language.h"

class QSettings;

namespace numchart {

// Where the language chosen in the entry form's menu is kept ("sk", "en").
inline constexpr char kLanguageKey[] = "jazyk";

// The language chosen before and kept in `settings`; nothing when none was,
// or the setting holds no language the program speaks.
[[nodiscard]] std::optional<Language> ChosenLanguage(const QSettings& settings);
void KeepChosenLanguage(QSettings& settings, Language language);

// The window's language when the program starts: the one chosen before,
// else the desktop's (DesktopLanguage, translations/catalogues.h).
[[nodiscard]] Language StartLanguage(const QSettings& settings, Language desktop);

}  // namespace numchart
