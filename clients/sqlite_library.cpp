#include "clients/sqlite_library.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

namespace numchart {

namespace {

template <typename Function>
bool Bind(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<SqliteLibrary> Find() {
  // Only a library already there: the driver's own, which keeps it loaded;
  // this reference is never given back either.
  void* library = dlopen(kSqliteSoname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (library == nullptr) return std::nullopt;
  SqliteLibrary sqlite;
  const bool complete = Bind(library, sqlite.sqlite3_errmsg, "sqlite3_errmsg") &&
                        Bind(library, sqlite.sqlite3_errcode, "sqlite3_errcode") &&
                        Bind(library, sqlite.sqlite3_prepare_v2, "sqlite3_prepare_v2") &&
                        Bind(library, sqlite.sqlite3_step, "sqlite3_step") &&
                        Bind(library, sqlite.sqlite3_column_int64, "sqlite3_column_int64") &&
                        Bind(library, sqlite.sqlite3_column_text, "sqlite3_column_text") &&
                        Bind(library, sqlite.sqlite3_column_bytes, "sqlite3_column_bytes") &&
                        Bind(library, sqlite.sqlite3_finalize, "sqlite3_finalize");
  if (!complete) return std::nullopt;
  return sqlite;
}

}  // namespace

const SqliteLibrary* SqliteOfTheDriver() {
  // Looked up again until found: before the first connection there is none.
  static std::mutex mutex;
  static std::optional<SqliteLibrary> sqlite;
  std::lock_guard lock(mutex);
  if (!sqlite) sqlite = Find();
  return sqlite ? &*sqlite : nullptr;
}

}  // namespace numchart
