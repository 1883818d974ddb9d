#pragma once

#include <span>
#include <string_view>

namespace numchart::serve {

// A file of the page, carried in the program (serve/page/, the icon from
// packaging/): served as it is, never read from the disk.
struct PageFile {
  std::string_view path;
  std::string_view contentType;
  std::string_view bytes;
};

// The page's style, its script and its icon.
[[nodiscard]] std::span<const PageFile> PageFiles();

}  // namespace numchart::serve
