#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace numchart {

// The soname of Debian's libjpeg62-turbo, the library libjpeg-dev links against.
inline constexpr char kJpegSoname[] = "libjpeg.so.62";

// The libjpeg functions the encoder calls. libjpeg is opened on the first
// picture encoded, not at start: showing the window does not need it.
struct JpegLibrary {
  decltype(&::jpeg_std_error) jpeg_std_error = nullptr;
  decltype(&::jpeg_CreateCompress) jpeg_CreateCompress = nullptr;
  decltype(&::jpeg_set_defaults) jpeg_set_defaults = nullptr;
  decltype(&::jpeg_set_quality) jpeg_set_quality = nullptr;
  decltype(&::jpeg_start_compress) jpeg_start_compress = nullptr;
  decltype(&::jpeg_write_scanlines) jpeg_write_scanlines = nullptr;
  decltype(&::jpeg_finish_compress) jpeg_finish_compress = nullptr;
  decltype(&::jpeg_destroy_compress) jpeg_destroy_compress = nullptr;
};

// libjpeg, opened on the first call (from any thread); null when this machine
// has none.
[[nodiscard]] const JpegLibrary* Jpeg();

}  // namespace numchart
