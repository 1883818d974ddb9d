#pragma once

#include <QString>

namespace numchart {

// A text the test writes as UTF-8: a name with diacritics, or one of the
// program's messages.
[[nodiscard]] inline QString Utf8Text(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace numchart
