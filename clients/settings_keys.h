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

}  // namespace numchart
