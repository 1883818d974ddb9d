// The register's tables and schema_version: made in a new database, and an
// older one brought up to kSchemaVersion as it is opened.

#include "clients/client_register.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "clients/messages.h"
#include "clients/register_internal.h"

namespace numchart {

using register_internal::Exec;
using register_internal::Reason;
using register_internal::Utf8Text;

namespace {

// The schema, one step per version: step i takes a database at version i to
// version i + 1. Each runs inside the migration's transaction. Values are
// computed in C++ (the folded name) and bound.
using Step = std::function<QSqlError(QSqlDatabase&)>;

QSqlError CreatePeople(QSqlDatabase& db) {
  return Exec(db,
              "CREATE TABLE people ("
              "name TEXT NOT NULL, birth_day TEXT NOT NULL, birth_month TEXT NOT NULL, "
              "birth_year TEXT NOT NULL, birth_key TEXT NOT NULL, period_month TEXT NOT NULL, "
              "period_year TEXT NOT NULL, charted_at BIGINT NOT NULL, "
              "PRIMARY KEY (name, birth_key))");
}

// Writes each name's folded copy again, as FoldedName folds it now.
QSqlError FoldNames(QSqlDatabase& db) {
  QSqlQuery names(db);
  names.setForwardOnly(true);
  if (!names.exec("SELECT DISTINCT name FROM people")) return names.lastError();
  QStringList all;
  while (names.next()) all << names.value(0).toString();
  names.finish();
  QSqlQuery update(db);
  if (!update.prepare("UPDATE people SET folded = ? WHERE name = ?")) return update.lastError();
  for (const QString& name : all) {
    update.bindValue(0, FoldedName(name));
    update.bindValue(1, name);
    if (!update.exec()) return update.lastError();
  }
  return {};
}

// Version 2 searches a folded copy of the name, and walks the people most
// recent first through an index that holds everything a search gives back, so
// a completer's search stops after a few matches and a list never looks up
// the rows themselves.
QSqlError AddFoldedName(QSqlDatabase& db) {
  for (const char* sql : {"ALTER TABLE people ADD COLUMN folded TEXT NOT NULL DEFAULT ''",
                          "DROP INDEX IF EXISTS people_recent"}) {
    if (QSqlError error = Exec(db, QString::fromLatin1(sql)); error.isValid()) return error;
  }
  if (QSqlError error = FoldNames(db); error.isValid()) return error;
  return Exec(db,
              "CREATE INDEX people_recent_folded ON people (charted_at, folded, name, birth_day, "
              "birth_month, birth_year, period_month, period_year)");
}

const std::vector<Step>& Steps() {
  // Version 3 folds the letters that have no decomposition (Ł, Ø, ß...) too.
  static const std::vector<Step> steps{CreatePeople, AddFoldedName, FoldNames};
  return steps;
}

}  // namespace

ClientRegister::StepResult<Done> ClientRegister::Migrate() const {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    Exec(db, QStringLiteral("ROLLBACK"));
    return StepResult<Done>::Fail(
        {Utf8Text(kCannotOpenRegisterMessage).arg(shown_, Reason(error)), error});
  };
  // Two programs opening a new register at once: the second waits for the
  // first to finish the schema, then finds it done.
  const bool sqlite = dialect_ == Dialect::Sqlite;
  if (QSqlError e = Exec(db, sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
      e.isValid())
    return fail(e);
  if (!sqlite) {
    if (QSqlError e = Exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(7412)")); e.isValid())
      return fail(e);
  }
  if (QSqlError e = Exec(
          db,
          QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
      e.isValid())
    return fail(e);
  QSqlQuery read(db);
  if (!read.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")))
    return fail(read.lastError());
  const int version = read.next() ? read.value(0).toInt() : 0;
  read.finish();
  if (version > kSchemaVersion) {
    Exec(db, QStringLiteral("ROLLBACK"));
    return StepResult<Done>::Fail(
        {Utf8Text(kCannotOpenRegisterMessage)
             .arg(shown_, Utf8Text(kNewerRegisterMessage).arg(shown_).arg(version)),
         std::nullopt});
  }
  if (version == kSchemaVersion) {
    if (QSqlError e = Exec(db, QStringLiteral("COMMIT")); e.isValid()) return fail(e);
    return Done{};
  }
  for (int v = version; v < kSchemaVersion; ++v) {
    if (QSqlError e = Steps()[static_cast<std::size_t>(v)](db); e.isValid()) return fail(e);
  }
  QSqlQuery write(db);
  if (!write.exec(QStringLiteral("DELETE FROM schema_version"))) return fail(write.lastError());
  if (!write.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)")))
    return fail(write.lastError());
  write.bindValue(0, kSchemaVersion);
  if (!write.exec()) return fail(write.lastError());
  if (QSqlError e = Exec(db, QStringLiteral("COMMIT")); e.isValid()) return fail(e);
  return Done{};
}

RegisterResult<int> ClientRegister::SchemaVersion() const {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next())
    return RegisterResult<int>::Fail(
        Utf8Text(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())));
  return query.value(0).toInt();
}

}  // namespace numchart
