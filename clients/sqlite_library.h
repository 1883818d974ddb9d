#pragma once

#include <sqlite3.h>

namespace numchart {

// The soname of Debian's libsqlite3-0, the library Qt's SQLite driver and
// libsqlite3-dev link against.
inline constexpr char kSqliteSoname[] = "libsqlite3.so.0";

// The SQLite functions the register's list is read with, on a connection
// Qt's driver made.
struct SqliteLibrary {
  decltype(&::sqlite3_errmsg) sqlite3_errmsg = nullptr;
  decltype(&::sqlite3_errcode) sqlite3_errcode = nullptr;
  decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2 = nullptr;
  decltype(&::sqlite3_step) sqlite3_step = nullptr;
  decltype(&::sqlite3_column_int64) sqlite3_column_int64 = nullptr;
  decltype(&::sqlite3_column_text) sqlite3_column_text = nullptr;
  decltype(&::sqlite3_column_bytes) sqlite3_column_bytes = nullptr;
  decltype(&::sqlite3_finalize) sqlite3_finalize = nullptr;
};

// The SQLite library Qt's driver has loaded, looked up on the first call
// (from any thread) once a connection is open; never a copy of its own, and
// not loaded at start. Null when the driver has not loaded it (a driver with
// an SQLite built in, or no connection made yet): the caller then asks
// through Qt.
[[nodiscard]] const SqliteLibrary* SqliteOfTheDriver();

}  // namespace numchart
