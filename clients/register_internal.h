#pragma once

// What the files of ClientRegister (clients/register_*.cpp) share, and no
// one else uses.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace numchart::register_internal {

// SQLite's primary result codes the register tells apart, as sqlite3.h numbers
// them (fixed by SQLite's interface; the header is not needed for four
// numbers).
inline constexpr int kSqliteBusy = 5;
inline constexpr int kSqliteLocked = 6;
inline constexpr int kSqliteCorrupt = 11;
inline constexpr int kSqliteNotADatabase = 26;

// SQLite's primary result code of an error (the extended codes keep it in the
// low byte), or -1 for an error without a number.
inline int SqliteCode(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  return ok ? code & 0xff : -1;
}

// Another connection held the file longer than the busy wait.
inline bool IsBusy(const QSqlError& error) {
  const int code = SqliteCode(error);
  return code == kSqliteBusy || code == kSqliteLocked;
}

// A file that is not a database, or is damaged.
inline bool IsCorrupt(const QSqlError& error) {
  const int code = SqliteCode(error);
  return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

// The database's own words in one line: libpq adds hints on further lines,
// indented with a tab, which a message box shows as a ragged second
// paragraph.
inline QString FirstLine(const QString& text) {
  for (const QString& line : text.split(u'\n')) {
    if (!line.trimmed().isEmpty()) return line.trimmed();
  }
  return {};
}

inline QString Reason(const QSqlError& error) {
  QString reason = FirstLine(error.databaseText());
  if (reason.isEmpty()) reason = FirstLine(error.driverText());
  return reason;
}

inline QSqlError Exec(QSqlDatabase& db, const QString& sql) {
  // A server's connection that was lost is closed by the driver: the
  // statement (the ROLLBACK after a failure) is not run, which Qt would
  // report on the terminal after the window has said why.
  if (!db.isOpen())
    return QSqlError(QString(), QStringLiteral("database not open"), QSqlError::ConnectionError);
  QSqlQuery query(db);
  if (!query.exec(sql)) return query.lastError();
  return {};
}

// A date as a number that sorts as the date: a field that is no number
// counts as 0, so it sorts first. A period's whole year (month 99) follows its
// December.
inline int DateOrder(const QString& year, const QString& month, const QString& day = {}) {
  return year.toInt() * 10000 + month.toInt() * 100 + day.toInt();
}

// What a search gives back, in the order ClientFrom reads it; the rescue of a
// damaged file reads the same columns after the row id.
inline constexpr char kClientColumns[] =
    "name, birth_day, birth_month, birth_year, period_month, period_year, charted_at";

}  // namespace numchart::register_internal
