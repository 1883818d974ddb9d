#pragma once

#include <QString>

#include "core/language.h"
#include "worksheet/stages.h"

namespace numchart {

// A message of the calculation (worksheet/stages.h) in the language in use,
// as the window and numchart-render show it.
[[nodiscard]] QString StageMessageText(const StageMessage& message);

// The same in `language`, whatever the language in use (TranslatedInto).
[[nodiscard]] QString StageMessageText(const StageMessage& message, Language language);

// The conversion error of a field text that is no whole number, in the
// language in use: NotAnIntegerMessage's two pieces around the text.
[[nodiscard]] QString NotAnIntegerText(const QString& fieldText);

}  // namespace numchart
