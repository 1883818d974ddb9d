#pragma once

#include <dlfcn.h>

namespace numchart {

// Looks a function up in a library opened with dlopen; false when the library
// has no such function.
template <typename Function>
[[nodiscard]] bool Bind(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace numchart
