#pragma once

#include "picture.h"

namespace numchart::make_template {

// The whole template: the header rule, the pyramid outline, the emblem, the
// day table grid, the labels and the day numbers.
[[nodiscard]] Picture DrawTemplate();

}  // namespace numchart::make_template
