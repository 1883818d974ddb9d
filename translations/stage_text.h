#pragma once

#include <QString>

#include "worksheet/stages.h"

namespace numchart {

// A message of the calculation (worksheet/stages.h) in the language in use,
// as the window and numchart-render show it.
[[nodiscard]] QString StageMessageText(const StageMessage& message);

// The conversion error of a field text that is no whole number, in the
// language in use: NotAnIntegerMessage's two pieces around the text.
[[nodiscard]] QString NotAnIntegerText(const QString& fieldText);

}  // namespace numchart
