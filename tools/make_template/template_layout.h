#pragma once

#include "labels.h"
#include "picture.h"

namespace numchart::make_template {

// The whole template: the header rule, the pyramid outline, the emblem, the
// day table grid, the labels and the day numbers. Only the labels' texts
// differ from one language to another.
[[nodiscard]] Picture DrawTemplate(const LabelTexts& labels);

}  // namespace numchart::make_template
