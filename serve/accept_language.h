#pragma once

#include <string_view>

#include "core/language.h"

namespace numchart::serve {

// The language of an Accept-Language field (RFC 9110: "en-GB, sk;q=0.8"):
// its ranges in the order of their weights, the earlier first where the
// weights are equal, and the first that is sk or en (of any region:
// "en-US"), or "*", which takes Slovak, the program's own; a range of weight
// 0 is left out, and so is one that does not read as a range with a weight.
// Slovak when none is left, or for an empty field.
[[nodiscard]] Language PreferredLanguage(std::string_view acceptLanguage);

}  // namespace numchart::serve
