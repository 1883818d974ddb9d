/*
 * Fills a table of libcups function pointers at run time and hands out one shared, read-only copy.
 * Cups() runs Open() once; Open() loads the library and looks up each name, and the table gets out
 * only when complete. Callers therefore test one pointer for null, not each function.
 */
#include "output/cups_library.h"

#include <optional>

#include "output/shared_library.h"

namespace numchart {

namespace {

// The soname of Debian's libcups2, the library libcups-dev links against.
constexpr char kCupsSoname[] = "libcups.so.2";

std::optional<CupsLibrary> Open() {
  // Never closed: Qt's print support may hold on to the same copy.
  void* library = dlopen(kCupsSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  CupsLibrary cups;
  const bool complete = Bind(library, cups.cupsServer, "cupsServer") &&
                        Bind(library, cups.ippPort, "ippPort") &&
                        Bind(library, cups.cupsEncryption, "cupsEncryption") &&
                        Bind(library, cups.cupsUser, "cupsUser") &&
                        Bind(library, cups.httpConnect2, "httpConnect2") &&
                        Bind(library, cups.httpSetTimeout, "httpSetTimeout") &&
                        Bind(library, cups.httpClose, "httpClose") &&
                        Bind(library, cups.httpAssembleURIf, "httpAssembleURIf") &&
                        Bind(library, cups.cupsDoRequest, "cupsDoRequest") &&
                        Bind(library, cups.ippNewRequest, "ippNewRequest") &&
                        Bind(library, cups.ippAddString, "ippAddString") &&
                        Bind(library, cups.ippAddStrings, "ippAddStrings") &&
                        Bind(library, cups.ippFindAttribute, "ippFindAttribute") &&
                        Bind(library, cups.ippGetBoolean, "ippGetBoolean") &&
                        Bind(library, cups.ippGetString, "ippGetString") &&
                        Bind(library, cups.ippDelete, "ippDelete") &&
                        Bind(library, cups.cupsLastError, "cupsLastError") &&
                        Bind(library, cups.cupsLastErrorString, "cupsLastErrorString");
  // One missing name rejects the whole table: && stops at the first failure, and the caller gets
  // the same null as with no library at all.
  if (!complete) return std::nullopt;
  return cups;
}

}  // namespace

const CupsLibrary* Cups() {
  // Initialised once, even when threads race here. A failed Open() is remembered too, so a libcups
  // installed later is noticed only after a restart.
  static const std::optional<CupsLibrary> cups = Open();
  return cups ? &*cups : nullptr;
}

}  // namespace numchart
