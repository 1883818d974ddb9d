// The register's people: the keys a person is known and searched by
// (BirthKey, FoldedName), and the calls that record, merge, find, list and
// remove them, each made again once on a server whose connection was lost.

#include "clients/client_register.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "clients/messages.h"
#include "clients/register_internal.h"
#include "clients/sqlite_library.h"
#include "core/latin_letters.h"

namespace numchart {

using register_internal::Exec;
using register_internal::IsCorrupt;
using register_internal::kClientColumns;
using register_internal::Reason;
using register_internal::Utf8Text;

namespace {

// A person as a search reads them (kClientColumns).
Client ClientFrom(const QSqlQuery& query) {
  return Client{.name = query.value(0).toString(),
                .birthDay = query.value(1).toString(),
                .birthMonth = query.value(2).toString(),
                .birthYear = query.value(3).toString(),
                .periodMonth = query.value(4).toString(),
                .periodYear = query.value(5).toString(),
                .charted = QDateTime::fromMSecsSinceEpoch(query.value(6).toLongLong(), Qt::UTC)};
}

// A LIKE pattern that matches text literally anywhere, with \ escaping.
QString ContainsPattern(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 2);
  for (const QChar c : text) {
    if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
    escaped += c;
  }
  return u'%' + escaped + u'%';
}

}  // namespace

QString BirthKey(const QString& day, const QString& month, const QString& year) {
  return QStringLiteral("%1.%2.%3").arg(day.toInt()).arg(month.toInt()).arg(year.toInt());
}

QString FoldedName(const QString& name) {
  QString latin;
  latin.reserve(name.size());
  for (const QChar c : name) {
    const std::string_view letter = LatinLetterWithoutDiacritics(c.unicode());
    if (letter.empty()) {
      latin += c;
    } else {
      latin += QLatin1StringView(letter.data(), static_cast<qsizetype>(letter.size()));
    }
  }
  const QString decomposed = latin.normalized(QString::NormalizationForm_KD);
  QString folded;
  folded.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
        c.category() == QChar::Mark_Enclosing)
      continue;
    folded += c;
  }
  return folded.toCaseFolded();
}

ClientRegister::StepResult<Done> ClientRegister::RecordAllOnce(const std::vector<Client>& clients,
                                                               Newer newer) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    Exec(db, QStringLiteral("ROLLBACK"));
    return StepResult<Done>::Fail(
        {Utf8Text(kCannotRecordMessage).arg(shown_, Reason(error)), error});
  };
  if (QSqlError e = Exec(db, QStringLiteral("BEGIN")); e.isValid()) return fail(e);
  QSqlQuery query(db);
  // The first statement writes, so SQLite takes the write lock at once and a
  // busy file is waited for instead of failing.
  if (!query.prepare(
          QStringLiteral(
              "INSERT INTO people (name, folded, birth_day, birth_month, birth_year, birth_key, "
              "period_month, period_year, charted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT (name, birth_key) DO UPDATE SET birth_day = excluded.birth_day, "
              "birth_month = excluded.birth_month, birth_year = excluded.birth_year, "
              "period_month = excluded.period_month, period_year = excluded.period_year, "
              "charted_at = excluded.charted_at") +
          (newer == Newer::Later ? QStringLiteral(" WHERE excluded.charted_at > people.charted_at")
                                 : QString())))
    return fail(query.lastError());
  for (const Client& client : clients) {
    const QVariant values[] = {client.name,
                               FoldedName(client.name),
                               client.birthDay,
                               client.birthMonth,
                               client.birthYear,
                               BirthKey(client.birthDay, client.birthMonth, client.birthYear),
                               client.periodMonth,
                               client.periodYear,
                               QVariant::fromValue<qint64>(client.charted.toMSecsSinceEpoch())};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) query.bindValue(i, values[i]);
    if (!query.exec()) return fail(query.lastError());
  }
  query.finish();
  if (QSqlError e = Exec(db, QStringLiteral("COMMIT")); e.isValid()) return fail(e);
  return Done{};
}

std::vector<int> ClientList::Matching(const QString& text) const {
  const QString wanted = FoldedName(text.trimmed());
  std::vector<int> matching;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i].contains(wanted)) matching.push_back(static_cast<int>(i));
  }
  return matching;
}

namespace {

// The query of the list: everyone, most recent first, with the folded name
// last (ListColumn gives the positions).
const char kListSql[] =
    "SELECT name, birth_day, birth_month, birth_year, period_month, period_year, charted_at, "
    "folded FROM people ORDER BY charted_at DESC, folded DESC";

// The short fields (days, months, years) of 100,000 people take few values:
// each is made once and shared, instead of once per person.
class ShortTexts {
 public:
  QString Get(const char* utf8, int size) {
    if (size <= 0) return {};
    if (size > kLongest) return QString::fromUtf8(utf8, size);
    quint64 key = static_cast<quint64>(size) << 56;
    for (int i = 0; i < size; ++i) key |= quint64{static_cast<unsigned char>(utf8[i])} << (8 * i);
    auto found = texts_.constFind(key);
    if (found == texts_.cend()) found = texts_.insert(key, QString::fromUtf8(utf8, size));
    return *found;
  }

 private:
  static constexpr int kLongest = 7;  // bytes that fit in the key beside the size
  QHash<quint64, QString> texts_;
};

// The list read with SQLite's own calls: through QSqlQuery each field of each
// person is converted to UTF-16 by SQLite, wrapped in a QVariant and copied
// out again, which for 100,000 people costs more than reading the file.
Result<ClientList, QSqlError> ListSqlite(const SqliteLibrary& sqlite, sqlite3* db) {
  const auto fail = [&] {
    return Result<ClientList, QSqlError>::Fail(
        QSqlError(QString(), QString::fromUtf8(sqlite.sqlite3_errmsg(db)),
                  QSqlError::StatementError, QString::number(sqlite.sqlite3_errcode(db))));
  };
  ClientList list;
  sqlite3_stmt* statement = nullptr;
  // Room for everyone at once: 100,000 people grown step by step cost more
  // than the count.
  if (sqlite.sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM people", -1, &statement, nullptr) !=
      SQLITE_OK)
    return fail();
  if (sqlite.sqlite3_step(statement) == SQLITE_ROW) {
    const auto count = static_cast<std::size_t>(sqlite.sqlite3_column_int64(statement, 0));
    list.clients.reserve(count);
    list.folded.reserve(count);
  }
  sqlite.sqlite3_finalize(statement);
  if (sqlite.sqlite3_prepare_v2(db, kListSql, -1, &statement, nullptr) != SQLITE_OK) return fail();
  const auto text = [&](int column) {
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite.sqlite3_column_text(statement, column)),
        sqlite.sqlite3_column_bytes(statement, column));
  };
  ShortTexts shortTexts;
  const auto shortText = [&](int column) {
    const char* utf8 = reinterpret_cast<const char*>(sqlite.sqlite3_column_text(statement, column));
    return shortTexts.Get(utf8, sqlite.sqlite3_column_bytes(statement, column));
  };
  int stepped = SQLITE_ROW;
  while ((stepped = sqlite.sqlite3_step(statement)) == SQLITE_ROW) {
    list.clients.push_back(Client{.name = text(0),
                                  .birthDay = shortText(1),
                                  .birthMonth = shortText(2),
                                  .birthYear = shortText(3),
                                  .periodMonth = shortText(4),
                                  .periodYear = shortText(5),
                                  .charted = QDateTime::fromMSecsSinceEpoch(
                                      sqlite.sqlite3_column_int64(statement, 6), Qt::UTC)});
    list.folded.push_back(text(7));
  }
  sqlite.sqlite3_finalize(statement);
  if (stepped != SQLITE_DONE) return fail();
  return list;
}

// SQLite's own handle of a connection made by Qt's QSQLITE driver.
sqlite3* SqliteHandle(const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

ClientRegister::StepResult<ClientList> ClientRegister::ListOnce() const {
  const QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    return StepResult<ClientList>::Fail(
        {Utf8Text(kCannotReadRegisterMessage).arg(shown_, Reason(error)), error});
  };
  if (dialect_ == Dialect::Sqlite) {
    const SqliteLibrary* const sqlite = SqliteOfTheDriver();
    if (sqlite3* handle = SqliteHandle(db); handle != nullptr && sqlite != nullptr) {
      auto listed = ListSqlite(*sqlite, handle);
      if (listed) return std::move(listed).Value();
      return fail(listed.Error());
    }
  }
  QSqlQuery query(db);
  query.setForwardOnly(true);
  ClientList list;
  if (query.exec(QStringLiteral("SELECT COUNT(*) FROM people")) && query.next()) {
    list.clients.reserve(query.value(0).toULongLong());
    list.folded.reserve(query.value(0).toULongLong());
  }
  query.finish();
  if (!query.exec(QString::fromLatin1(kListSql))) return fail(query.lastError());
  while (query.next()) {
    list.clients.push_back(ClientFrom(query));
    list.folded.push_back(query.value(7).toString());
  }
  if (query.lastError().isValid()) return fail(query.lastError());
  return list;
}

ClientRegister::StepResult<std::vector<Client>> ClientRegister::FindOnce(const QString& text,
                                                                         int limit) const {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  QString sql =
      QStringLiteral("SELECT ") + QLatin1String(kClientColumns) + QStringLiteral(" FROM people");
  const QString folded = FoldedName(text.trimmed());
  if (!folded.isEmpty()) sql += QStringLiteral(" WHERE folded LIKE ? ESCAPE '\\'");
  sql += QStringLiteral(" ORDER BY charted_at DESC, folded DESC");
  if (limit > 0) sql += QStringLiteral(" LIMIT ?");
  const auto fail = [&] {
    return StepResult<std::vector<Client>>::Fail(
        {Utf8Text(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())),
         query.lastError()});
  };
  if (!query.prepare(sql)) return fail();
  int next = 0;
  if (!folded.isEmpty()) query.bindValue(next++, ContainsPattern(folded));
  if (limit > 0) query.bindValue(next++, limit);
  if (!query.exec()) return fail();
  std::vector<Client> found;
  while (query.next()) found.push_back(ClientFrom(query));
  if (query.lastError().isValid()) return fail();
  return found;
}

ClientRegister::StepResult<Done> ClientRegister::RemoveOnce(const Client& client) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    Exec(db, QStringLiteral("ROLLBACK"));
    return StepResult<Done>::Fail(
        {Utf8Text(kCannotRemoveMessage).arg(shown_, Reason(error)), error});
  };
  if (QSqlError e = Exec(db, QStringLiteral("BEGIN")); e.isValid()) return fail(e);
  QSqlQuery query(db);
  if (!query.prepare(QStringLiteral("DELETE FROM people WHERE name = ? AND birth_key = ?")))
    return fail(query.lastError());
  query.bindValue(0, client.name);
  query.bindValue(1, BirthKey(client.birthDay, client.birthMonth, client.birthYear));
  if (!query.exec()) return fail(query.lastError());
  query.finish();
  if (QSqlError e = Exec(db, QStringLiteral("COMMIT")); e.isValid()) return fail(e);
  // The person's earlier rows stay in the -wal file until a checkpoint
  // copies the pages back (overwritten there by secure_delete) and empties
  // it. Another program reading at this moment holds the checkpoint back;
  // the removal stands either way.
  if (dialect_ == Dialect::Sqlite) Exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  return Done{};
}

namespace {

// A step's result as the caller of the class sees it: the value, or the
// message.
template <typename T, typename Failure>
RegisterResult<T> Told(Result<T, Failure>&& result) {
  if (result) return std::move(result).Value();
  return RegisterResult<T>::Fail(std::move(result).Error().message);
}

}  // namespace

template <typename T>
RegisterResult<T> ClientRegister::Connected(const char* message,
                                            const std::function<StepResult<T>()>& work) const {
  StepResult<T> result = work();
  if (result.Ok()) return Told(std::move(result));
  if (dialect_ == Dialect::Sqlite) {
    if (IsCorrupt(result.Error().error.value_or(QSqlError()))) damaged_ = true;
    return Told(std::move(result));
  }
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  // A failure with the connection still answering is the work's own (a
  // timeout, a lock): said as it is. (A query on a closed connection fails
  // without an error of its own.)
  if (db.isOpen() && !Exec(db, QStringLiteral("SELECT 1")).isValid())
    return Told(std::move(result));
  db.close();
  if (!db.open())
    return RegisterResult<T>::Fail(Utf8Text(message).arg(shown_, Reason(db.lastError())));
  if (auto prepared = Prepare(); !prepared) {
    // The database's last word: Prepare's, or the work's when Prepare
    // refused for a reason of its own.
    const QSqlError last =
        prepared.Error().error.value_or(result.Error().error.value_or(QSqlError()));
    return RegisterResult<T>::Fail(Utf8Text(message).arg(shown_, Reason(last)));
  }
  return Told(work());
}

RegisterResult<Done> ClientRegister::RecordAll(const std::vector<Client>& clients) {
  return Connected<Done>(kCannotRecordMessage,
                         [&] { return RecordAllOnce(clients, Newer::Given); });
}

RegisterResult<Done> ClientRegister::Merge(const std::vector<Client>& clients) {
  return Connected<Done>(kCannotRecordMessage,
                         [&] { return RecordAllOnce(clients, Newer::Later); });
}

RegisterResult<ClientList> ClientRegister::List() const {
  return Connected<ClientList>(kCannotReadRegisterMessage, [&] { return ListOnce(); });
}

RegisterResult<std::vector<Client>> ClientRegister::Find(const QString& text, int limit) const {
  return Connected<std::vector<Client>>(kCannotReadRegisterMessage,
                                        [&] { return FindOnce(text, limit); });
}

RegisterResult<Done> ClientRegister::Remove(const Client& client) {
  return Connected<Done>(kCannotRemoveMessage, [&] { return RemoveOnce(client); });
}

}  // namespace numchart
