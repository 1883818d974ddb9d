#pragma once

#include <string>
#include <string_view>

namespace numchart::serve {

// Whether an If-None-Match field names the entity tag `tag` (as sent in
// ETag, quotes included): "*", or a list of tags one of which has the same
// opaque text, weak or not ("W/\"x\"" names "\"x\""), as RFC 9110 compares
// for this field. A list that stops reading as one names nothing after
// that point.
[[nodiscard]] bool NoneMatchNames(std::string_view ifNoneMatch, std::string_view tag);

// A strong entity tag for what `made` names (the bytes themselves, or what
// they are made of), quotes included: a hash of it.
[[nodiscard]] std::string HashTag(std::string_view made);

}  // namespace numchart::serve
