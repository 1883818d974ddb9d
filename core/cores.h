#pragma once

#include <cstddef>

namespace numchart {

// The cores this process may run on (its affinity mask), which a container
// or taskset may make fewer than the machine's; at least 1.
[[nodiscard]] std::size_t UsableCores();

}  // namespace numchart
