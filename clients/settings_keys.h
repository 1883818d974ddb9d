#pragma once

namespace numchart {

// Where QSettings keeps the register's settings (group "klienti"). Apart from
// clients.h so that a program can read or preset them without the register.
inline constexpr char kRecordingKey[] = "klienti/ukladat";  // "Ukladat klientov"
inline constexpr char kSharedKey[] = "klienti/server";      // on a PostgreSQL server
inline constexpr char kHostKey[] = "klienti/host";
inline constexpr char kPortKey[] = "klienti/port";
inline constexpr char kDatabaseKey[] = "klienti/databaza";
inline constexpr char kUserKey[] = "klienti/pouzivatel";
// The Klienti dialog's sort: the column (0 name, 1 birth date, 2 period,
// 3 last charted) and whether descending.
inline constexpr char kSortColumnKey[] = "klienti/triedit_podla";
inline constexpr char kSortDescendingKey[] = "klienti/zostupne";

}  // namespace numchart
