/*
 * Gives the register's tests a database to start from and a way to look into it with plain SQL.
 * Both backends build their raw connections through RawConnection, differing only in the driver
 * and the settings their callback applies before the open. Failures are added to the running test
 * without ending it, so callers check Ok() or the returned text.
 */
#include "tests/clients/register_backends.h"

#include <QAtomicInt>
#include <QVariant>

namespace numchart::testing {

RawConnection::RawConnection(const QString& driver,
                             const std::function<void(QSqlDatabase&)>& configure) {
  // Qt finds connections by name and replaces one whose name is added again, so each gets its own
  // number: test-raw-0, then test-raw-1.
  static QAtomicInt counter;
  name_ = QStringLiteral("test-raw-%1").arg(counter.fetchAndAddRelaxed(1));
  db_ = QSqlDatabase::addDatabase(driver, name_);
  configure(db_);
  if (!db_.open()) ADD_FAILURE() << db_.lastError().text().toStdString();
}

RawConnection::~RawConnection() {
  db_.close();
  // The member must let go of the connection first, since Qt warns when a connection is removed
  // while a QSqlDatabase still refers to it.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

QString RawConnection::Exec(const QString& sql) {
  QSqlQuery query(db_);
  if (query.exec(sql)) return {};
  return query.lastError().text() + QStringLiteral(" in ") + sql;
}

QVariant RawConnection::Value(const QString& sql) {
  QSqlQuery query(db_);
  if (!query.exec(sql) || !query.next()) {
    ADD_FAILURE() << query.lastError().text().toStdString() << " in " << sql.toStdString();
    return {};
  }
  return query.value(0);
}

std::unique_ptr<RawConnection> SqliteBackend::Raw() const {
  return std::move(RawAt(Path()).connection);
}

SqliteBackend::RawAt::RawAt(const QString& path)
    : connection(std::make_unique<RawConnection>(
          QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(path); })) {}

bool PostgresBackend::SetUp() {
  if (ActivePostgres() == nullptr) {
    ADD_FAILURE() << "No PostgreSQL server for the register's tests: " << PostgresStartError();
    return false;
  }
  const auto raw = Raw();
  if (!raw->Ok()) return false;
  // CASCADE drops the tables an earlier test left, so the schema is empty when it is created
  // again.
  for (const char* sql : {"DROP SCHEMA public CASCADE", "CREATE SCHEMA public"}) {
    if (const QString error = raw->Exec(QString::fromLatin1(sql)); !error.isEmpty()) {
      ADD_FAILURE() << error.toStdString();
      return false;
    }
  }
  return true;
}

// Needs a running server: the active one is dereferenced unchecked, which SetUp() rules out first.
std::unique_ptr<RawConnection> PostgresBackend::Raw() const {
  const ServerAddress address = ActivePostgres()->Address();
  return std::make_unique<RawConnection>(QStringLiteral("QPSQL"), [&](QSqlDatabase& db) {
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    // Keeps the notices that a cascading drop raises out of the test output.
    db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
  });
}

// The birth is split at its dots and kept as typed, so "15.08.1985" gives the month "08"; a
// missing part is empty. Minute 60 is charted at 11:00 UTC.
Client Person(const QString& name, const QString& birth, int minute) {
  const QStringList parts = birth.split(u'.');
  return Client{
      .name = name,
      .birthDay = parts.value(0),
      .birthMonth = parts.value(1),
      .birthYear = parts.value(2),
      .periodMonth = QStringLiteral("3"),
      .periodYear = QStringLiteral("2024"),
      .charted = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC).addSecs(minute * 60)};
}

}  // namespace numchart::testing
