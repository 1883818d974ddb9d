/*
 * Lists the page's files with their paths and content types, as views of byte arrays linked into
 * the program. Nothing is copied.
 */
#include "serve/page_files.h"

#include <array>

namespace numchart::serve {
namespace page_bytes {
// Written by serve/page/embed_files.cmake at build time.
extern const unsigned char kPageCss[];
// The sizes are separate symbols because sizeof cannot measure an array declared without its
// length.
extern const unsigned long kPageCssSize;
extern const unsigned char kPageJs[];
extern const unsigned long kPageJsSize;
extern const unsigned char kIconSvg[];
extern const unsigned long kIconSvgSize;
}  // namespace page_bytes

namespace {

std::string_view Bytes(const unsigned char* bytes, unsigned long size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

std::span<const PageFile> PageFiles() {
  // Static, because the returned span points into it; it is filled once, on the first call.
  static const std::array<PageFile, 3> files = {{
      {"/page.css", "text/css; charset=utf-8",
       Bytes(page_bytes::kPageCss, page_bytes::kPageCssSize)},
      {"/page.js", "text/javascript; charset=utf-8",
       Bytes(page_bytes::kPageJs, page_bytes::kPageJsSize)},
      {"/icon.svg", "image/svg+xml", Bytes(page_bytes::kIconSvg, page_bytes::kIconSvgSize)},
  }};
  return files;
}

}  // namespace numchart::serve
