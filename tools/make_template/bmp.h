#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

namespace numchart::make_template {

// The picture as a Windows BMP file: 4 bits per pixel, the 16-colour VGA
// palette, 96 dots per inch.
[[nodiscard]] std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

}  // namespace numchart::make_template
