#pragma once

#include <optional>
#include <string_view>

#include "core/language.h"

namespace numchart::serve {

// The language of a request: `lang` when it names one ("sk", "en"); else the
// first language of an Accept-Language field ("en-GB,en;q=0.8,sk;q=0.5") that
// the program speaks, by its q-value (ties in the order sent), a q of 0
// meaning "not this one"; Slovak when none is found.
[[nodiscard]] Language RequestLanguage(const std::optional<std::string>& lang,
                                       std::string_view acceptLanguage);

}  // namespace numchart::serve
