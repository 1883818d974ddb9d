#pragma once

#include "picture.h"

namespace numchart::make_template {

// The yin-yang emblem in the top-right corner: a ring, the black half below
// with its head at the left, the white half above with its head at the right,
// and a cross-shaped dot of the opposite colour in each head.
void DrawEmblem(Picture& picture);

}  // namespace numchart::make_template
