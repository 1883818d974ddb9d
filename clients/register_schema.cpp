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
#include "translations/translated.h"

namespace numchart {

using register_internal::DateOrder;
using register_internal::Exec;
using register_internal::Reason;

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

// Version 4 keeps the birth date and the period as numbers that sort as the
// dates (DateOrder), and an index for each of the dialog's columns, so that
// the database sorts 100,000 people for the dialog and reads only the page
// shown.
QSqlError AddDateOrders(QSqlDatabase& db) {
  for (const char* sql :
       {"ALTER TABLE people ADD COLUMN birth_order INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE people ADD COLUMN period_order INTEGER NOT NULL DEFAULT 0"}) {
    if (QSqlError error = Exec(db, QString::fromLatin1(sql)); error.isValid()) return error;
  }
  QSqlQuery people(db);
  people.setForwardOnly(true);
  if (!people.exec("SELECT name, birth_key, birth_day, birth_month, birth_year, period_month, "
                   "period_year FROM people"))
    return people.lastError();
  struct Orders {
    QString name;
    QString birthKey;
    int birth;
    int period;
  };
  std::vector<Orders> all;
  while (people.next()) {
    all.push_back({people.value(0).toString(), people.value(1).toString(),
                   DateOrder(people.value(4).toString(), people.value(3).toString(),
                             people.value(2).toString()),
                   DateOrder(people.value(6).toString(), people.value(5).toString())});
  }
  people.finish();
  QSqlQuery update(db);
  if (!update.prepare("UPDATE people SET birth_order = ?, period_order = ? "
                      "WHERE name = ? AND birth_key = ?"))
    return update.lastError();
  for (const Orders& orders : all) {
    update.bindValue(0, orders.birth);
    update.bindValue(1, orders.period);
    update.bindValue(2, orders.name);
    update.bindValue(3, orders.birthKey);
    if (!update.exec()) return update.lastError();
  }
  for (const char* sql : {"CREATE INDEX people_by_name ON people (folded, name)",
                          "CREATE INDEX people_by_birth ON people (birth_order, charted_at)",
                          "CREATE INDEX people_by_period ON people (period_order, charted_at)"}) {
    if (QSqlError error = Exec(db, QString::fromLatin1(sql)); error.isValid()) return error;
  }
  return {};
}

// Version 5 records each name as RecordedName gives it: a person recorded
// earlier with a pasted line break or tab ("JAN NOVAK\n") is the one typed
// without, and two rows that become one person keep the later charted.
QSqlError CleanNames(QSqlDatabase& db) {
  struct Row {
    QString name;
    QString birthKey;
    qint64 charted;
  };
  std::vector<Row> unclean;
  {
    QSqlQuery people(db);
    people.setForwardOnly(true);
    if (!people.exec("SELECT name, birth_key, charted_at FROM people")) return people.lastError();
    while (people.next()) {
      const QString name = people.value(0).toString();
      if (RecordedName(name) != name)
        unclean.push_back({name, people.value(1).toString(), people.value(2).toLongLong()});
    }
  }
  QSqlQuery kept(db);
  QSqlQuery drop(db);
  QSqlQuery rename(db);
  if (!kept.prepare("SELECT charted_at FROM people WHERE name = ? AND birth_key = ?"))
    return kept.lastError();
  if (!drop.prepare("DELETE FROM people WHERE name = ? AND birth_key = ?")) return drop.lastError();
  if (!rename.prepare("UPDATE people SET name = ?, folded = ? WHERE name = ? AND birth_key = ?"))
    return rename.lastError();
  for (const Row& row : unclean) {
    const QString name = RecordedName(row.name);
    kept.bindValue(0, name);
    kept.bindValue(1, row.birthKey);
    if (!kept.exec()) return kept.lastError();
    const bool there = kept.next();
    const bool later = there && kept.value(0).toLongLong() >= row.charted;
    kept.finish();
    // The one charted later stays; the other's row goes.
    drop.bindValue(0, later ? row.name : name);
    drop.bindValue(1, row.birthKey);
    if (there && !drop.exec()) return drop.lastError();
    if (later) continue;
    rename.bindValue(0, name);
    rename.bindValue(1, FoldedName(name));
    rename.bindValue(2, row.name);
    rename.bindValue(3, row.birthKey);
    if (!rename.exec()) return rename.lastError();
  }
  return {};
}

// Also in version 5: the indexes the dialog's list walks when sorted by the
// birth date or the period hold the folded name, so that a search tests it
// there and reads only the rows it finds. Without it a search that few
// match, sorted by birth date, read all of 1,000,000 people (1.3 s; 80 ms
// with it).
QSqlError CleanNamesAndSearchInIndexes(QSqlDatabase& db) {
  if (QSqlError error = CleanNames(db); error.isValid()) return error;
  for (const char* sql :
       {"DROP INDEX people_by_birth", "DROP INDEX people_by_period",
        "CREATE INDEX people_by_birth ON people (birth_order, charted_at, folded)",
        "CREATE INDEX people_by_period ON people (period_order, charted_at, folded)"}) {
    if (QSqlError error = Exec(db, QString::fromLatin1(sql)); error.isValid()) return error;
  }
  return {};
}

const std::vector<Step>& Steps() {
  // Version 3 folds the letters that have no decomposition (Ł, Ø, ß...) too.
  static const std::vector<Step> steps{CreatePeople, AddFoldedName, FoldNames, AddDateOrders,
                                       CleanNamesAndSearchInIndexes};
  return steps;
}

}  // namespace

ClientRegister::StepResult<Done> ClientRegister::Migrate() const {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    Exec(db, QStringLiteral("ROLLBACK"));
    return StepResult<Done>::Fail(
        {Translated(kCannotOpenRegisterMessage).arg(shown_, Reason(error)), error});
  };
  const bool sqlite = dialect_ == Dialect::Sqlite;
  // A register already up to date is opened without the write lock, which
  // another program may hold for long (a backup, a long record): reading
  // needs none.
  if (sqlite) {
    QSqlQuery current(db);
    if (current.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && current.next() &&
        current.value(0).toInt() == kSchemaVersion)
      return Done{};
  }
  // Two programs opening a new register at once: the second waits for the
  // first to finish the schema, then finds it done.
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
        {Translated(kCannotOpenRegisterMessage)
             .arg(shown_, Translated(kNewerRegisterMessage).arg(shown_).arg(version)),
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
        Translated(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())));
  return query.value(0).toInt();
}

}  // namespace numchart
