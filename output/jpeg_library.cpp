/*
 * Looks up the libjpeg functions the encoder needs at run time and keeps them in one table for the
 * whole process, complete or absent.
 */
#include "output/jpeg_library.h"

#include <optional>

#include "output/shared_library.h"

namespace numchart {

namespace {

std::optional<JpegLibrary> Open() {
  // Never closed: encoders on other threads may be using it.
  void* library = dlopen(kJpegSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  JpegLibrary jpeg;
  const bool complete = Bind(library, jpeg.jpeg_std_error, "jpeg_std_error") &&
                        Bind(library, jpeg.jpeg_CreateCompress, "jpeg_CreateCompress") &&
                        Bind(library, jpeg.jpeg_set_defaults, "jpeg_set_defaults") &&
                        Bind(library, jpeg.jpeg_set_quality, "jpeg_set_quality") &&
                        Bind(library, jpeg.jpeg_start_compress, "jpeg_start_compress") &&
                        Bind(library, jpeg.jpeg_write_scanlines, "jpeg_write_scanlines") &&
                        Bind(library, jpeg.jpeg_finish_compress, "jpeg_finish_compress") &&
                        Bind(library, jpeg.jpeg_destroy_compress, "jpeg_destroy_compress");
  // A table with even one null pointer must not get out, because Compress calls through them
  // unchecked.
  if (!complete) return std::nullopt;
  return jpeg;
}

}  // namespace

const JpegLibrary* Jpeg() {
  // Later calls return this same result, success or failure, without another dlopen; concurrent
  // first calls wait until it is ready.
  static const std::optional<JpegLibrary> jpeg = Open();
  return jpeg ? &*jpeg : nullptr;
}

}  // namespace numchart
