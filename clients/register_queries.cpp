// The register's people: the keys a person is known, searched and sorted by
// (BirthKey, FoldedName, DateOrder), and the calls that record, merge, find,
// page through and remove them, each made again once on a server whose connection was lost.

#include "clients/client_register.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "clients/messages.h"
#include "clients/register_internal.h"
#include "core/latin_letters.h"
#include "core/person_name.h"
#include "translations/translated.h"

namespace numchart {

using register_internal::DateOrder;
using register_internal::Exec;
using register_internal::IsCorrupt;
using register_internal::kClientColumns;
using register_internal::Reason;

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

QString RecordedName(const QString& name) {
  return QString::fromStdString(PersonName(name.toStdString()));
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
                                                               Newer newer,
                                                               RegisterProgress* progress) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    Exec(db, QStringLiteral("ROLLBACK"));
    return StepResult<Done>::Fail(
        {Translated(kCannotRecordMessage).arg(shown_, Reason(error)), error});
  };
  if (QSqlError e = Exec(db, QStringLiteral("BEGIN")); e.isValid()) return fail(e);
  QSqlQuery query(db);
  // The first statement writes, so SQLite takes the write lock at once and a
  // busy file is waited for instead of failing.
  if (!query.prepare(
          QStringLiteral(
              "INSERT INTO people (name, folded, birth_day, birth_month, birth_year, birth_key, "
              "period_month, period_year, charted_at, birth_order, period_order) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT (name, birth_key) DO UPDATE SET birth_day = excluded.birth_day, "
              "birth_month = excluded.birth_month, birth_year = excluded.birth_year, "
              "period_month = excluded.period_month, period_year = excluded.period_year, "
              "charted_at = excluded.charted_at, birth_order = excluded.birth_order, "
              "period_order = excluded.period_order") +
          (newer == Newer::Later ? QStringLiteral(" WHERE excluded.charted_at > people.charted_at")
                                 : QString())))
    return fail(query.lastError());
  if (progress) progress->total = static_cast<qint64>(clients.size());
  qint64 done = 0;
  for (const Client& client : clients) {
    // Checked every so many people: an atomic read per row costs nothing
    // beside the insert, but the progress is read 20 times a second at most.
    if (progress && ++done % 256 == 0) {
      progress->done = done;
      if (progress->cancelled) {
        Exec(db, QStringLiteral("ROLLBACK"));
        return StepResult<Done>::Fail({Translated(kCopyStoppedMessage).arg(shown_), std::nullopt});
      }
    }
    const QString name = RecordedName(client.name);
    const QVariant values[] = {name,
                               FoldedName(name),
                               client.birthDay,
                               client.birthMonth,
                               client.birthYear,
                               BirthKey(client.birthDay, client.birthMonth, client.birthYear),
                               client.periodMonth,
                               client.periodYear,
                               QVariant::fromValue<qint64>(client.charted.toMSecsSinceEpoch()),
                               DateOrder(client.birthYear, client.birthMonth, client.birthDay),
                               DateOrder(client.periodYear, client.periodMonth)};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) query.bindValue(i, values[i]);
    if (!query.exec()) return fail(query.lastError());
  }
  query.finish();
  if (QSqlError e = Exec(db, QStringLiteral("COMMIT")); e.isValid()) return fail(e);
  if (progress) progress->done = done;
  return Done{};
}

namespace {

// The ORDER BY of a query: its column either way, then the most recently
// charted first. PostgreSQL compares text by the server's locale unless told
// otherwise; SQLite, and the name as searched, by code point.
QString OrderBy(const ClientQuery& query, bool postgres) {
  const QString collate = postgres ? QStringLiteral(" COLLATE \"C\"") : QString();
  const QString way = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  const QString recent =
      QStringLiteral("charted_at DESC, folded") + collate + QStringLiteral(" DESC");
  switch (query.order) {
    case ClientOrder::kName:
      return QStringLiteral("folded") + collate + way + QStringLiteral(", name") + collate + way +
             QStringLiteral(", ") + recent;
    case ClientOrder::kBirth:
      return QStringLiteral("birth_order") + way + QStringLiteral(", ") + recent;
    case ClientOrder::kPeriod:
      return QStringLiteral("period_order") + way + QStringLiteral(", ") + recent;
    case ClientOrder::kCharted:
      break;
  }
  return QStringLiteral("charted_at") + way + QStringLiteral(", folded") + collate +
         QStringLiteral(" DESC");
}

}  // namespace

ClientRegister::StepResult<ClientPage> ClientRegister::PageOnce(const ClientQuery& query,
                                                                int offset, int limit,
                                                                Count count) const {
  const QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery read(db);
  read.setForwardOnly(true);
  const auto fail = [&] {
    return StepResult<ClientPage>::Fail(
        {Translated(kCannotReadRegisterMessage).arg(shown_, Reason(read.lastError())),
         read.lastError()});
  };
  const QString folded = FoldedName(RecordedName(query.search));
  const QString where =
      folded.isEmpty() ? QString() : QStringLiteral(" WHERE folded LIKE ? ESCAPE '\\'");
  const QString pattern = ContainsPattern(folded);
  ClientPage page;
  QString sql = QStringLiteral("SELECT ") + QLatin1String(kClientColumns) +
                QStringLiteral(" FROM people") + where + QStringLiteral(" ORDER BY ") +
                OrderBy(query, dialect_ == Dialect::Postgres);
  // A search's first page is read on past its end, up to kCountedAlong rows
  // more: the people a narrowing search finds are then counted in the same
  // pass over the register instead of a second one (1,000,000 people sorted
  // by birth date, a search finding 280: 160 ms in two passes, 95 in one).
  constexpr int kCountedAlong = 1000;
  const bool countAlong = count == Count::kYes && !folded.isEmpty() && offset == 0 && limit > 0;
  // SQLite takes an OFFSET only after a LIMIT, where -1 means none.
  if (limit > 0) {
    sql += QStringLiteral(" LIMIT ?");
  } else if (offset > 0 && dialect_ == Dialect::Sqlite) {
    sql += QStringLiteral(" LIMIT -1");
  }
  if (offset > 0) sql += QStringLiteral(" OFFSET ?");
  if (!read.prepare(sql)) return fail();
  int next = 0;
  if (!folded.isEmpty()) read.bindValue(next++, pattern);
  if (limit > 0) read.bindValue(next++, countAlong ? limit + kCountedAlong : limit);
  if (offset > 0) read.bindValue(next++, offset);
  if (!read.exec()) return fail();
  if (limit > 0) page.clients.reserve(static_cast<std::size_t>(limit));
  int found = 0;
  while (read.next()) {
    if (limit == 0 || found < limit) page.clients.push_back(ClientFrom(read));
    ++found;
  }
  if (read.lastError().isValid()) return fail();
  read.finish();
  if (count == Count::kNo) return page;
  // A count without a search is the register's total; SQLite counts a
  // table through its smallest index, without reading the rows.
  if (!read.exec(QStringLiteral("SELECT COUNT(*) FROM people")) || !read.next()) return fail();
  page.total = read.value(0).toInt();
  read.finish();
  page.matching = page.total;
  if (folded.isEmpty()) return page;
  // Everyone the search finds was read: a narrowing search is not read
  // through twice.
  if (offset == 0 && (limit == 0 || found < (countAlong ? limit + kCountedAlong : limit))) {
    page.matching = found;
    return page;
  }
  if (!read.prepare(QStringLiteral("SELECT COUNT(*) FROM people") + where)) return fail();
  read.bindValue(0, pattern);
  if (!read.exec() || !read.next()) return fail();
  page.matching = read.value(0).toInt();
  return page;
}

ClientRegister::StepResult<Done> ClientRegister::EachOnce(
    const ClientQuery& order, const std::function<bool(const Client&)>& each) const {
  QSqlQuery read(QSqlDatabase::database(connection_, false));
  // Forward only: SQLite hands the rows over as it steps through them.
  read.setForwardOnly(true);
  const auto fail = [&] {
    return StepResult<Done>::Fail(
        {Translated(kCannotReadRegisterMessage).arg(shown_, Reason(read.lastError())),
         read.lastError()});
  };
  if (!read.exec(QStringLiteral("SELECT ") + QLatin1String(kClientColumns) +
                 QStringLiteral(" FROM people ORDER BY ") +
                 OrderBy(order, dialect_ == Dialect::Postgres)))
    return fail();
  while (read.next()) {
    if (!each(ClientFrom(read))) return Done{};
  }
  if (read.lastError().isValid()) return fail();
  return Done{};
}

ClientRegister::StepResult<std::vector<Client>> ClientRegister::FindOnce(const QString& text,
                                                                         int limit) const {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  QString sql =
      QStringLiteral("SELECT ") + QLatin1String(kClientColumns) + QStringLiteral(" FROM people");
  const QString folded = FoldedName(RecordedName(text));
  if (!folded.isEmpty()) sql += QStringLiteral(" WHERE folded LIKE ? ESCAPE '\\'");
  sql += QStringLiteral(" ORDER BY charted_at DESC, folded DESC");
  if (limit > 0) sql += QStringLiteral(" LIMIT ?");
  const auto fail = [&] {
    return StepResult<std::vector<Client>>::Fail(
        {Translated(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())),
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
        {Translated(kCannotRemoveMessage).arg(shown_, Reason(error)), error});
  };
  if (QSqlError e = Exec(db, QStringLiteral("BEGIN")); e.isValid()) return fail(e);
  QSqlQuery query(db);
  if (!query.prepare(QStringLiteral("DELETE FROM people WHERE name = ? AND birth_key = ?")))
    return fail(query.lastError());
  query.bindValue(0, RecordedName(client.name));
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
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto connect = [&]() -> std::optional<RegisterResult<T>> {
    if (!db.open())
      return RegisterResult<T>::Fail(Translated(message).arg(shown_, Reason(db.lastError())));
    if (auto prepared = Prepare(); !prepared) {
      db.close();
      const std::optional<QSqlError>& error = prepared.Error().error;
      return RegisterResult<T>::Fail(error ? Translated(message).arg(shown_, Reason(*error))
                                           : prepared.Error().message);
    }
    return std::nullopt;
  };
  // A connection lost by an earlier call and not made again: made before the
  // work, whose statements on a closed connection would each only fail (and
  // Qt would say so on the terminal, after the window has said why).
  if (dialect_ == Dialect::Postgres && !db.isOpen()) {
    if (auto failed = connect()) return std::move(*failed);
    return Told(work());
  }
  StepResult<T> result = work();
  busy_ = false;
  if (result.Ok()) return Told(std::move(result));
  if (dialect_ == Dialect::Sqlite) {
    if (IsCorrupt(result.Error().error.value_or(QSqlError()))) damaged_ = true;
    busy_ = register_internal::IsBusy(result.Error().error.value_or(QSqlError()));
    return Told(std::move(result));
  }
  // A failure with the connection still answering is the work's own (a
  // timeout, a lock): said as it is.
  if (db.isOpen() && !Exec(db, QStringLiteral("SELECT 1")).isValid())
    return Told(std::move(result));
  db.close();
  if (!db.open())
    return RegisterResult<T>::Fail(Translated(message).arg(shown_, Reason(db.lastError())));
  if (auto prepared = Prepare(); !prepared) {
    // The database's last word: Prepare's, or the work's when Prepare
    // refused for a reason of its own.
    const QSqlError last =
        prepared.Error().error.value_or(result.Error().error.value_or(QSqlError()));
    return RegisterResult<T>::Fail(Translated(message).arg(shown_, Reason(last)));
  }
  return Told(work());
}

RegisterResult<Done> ClientRegister::RecordAll(const std::vector<Client>& clients) {
  return Connected<Done>(kCannotRecordMessage,
                         [&] { return RecordAllOnce(clients, Newer::Given); });
}

RegisterResult<Done> ClientRegister::Merge(const std::vector<Client>& clients,
                                           RegisterProgress* progress) {
  return Connected<Done>(kCannotRecordMessage,
                         [&] { return RecordAllOnce(clients, Newer::Later, progress); });
}

RegisterResult<ClientPage> ClientRegister::Page(const ClientQuery& query, int offset, int limit,
                                                Count count) const {
  return Connected<ClientPage>(kCannotReadRegisterMessage,
                               [&] { return PageOnce(query, offset, limit, count); });
}

RegisterResult<std::vector<Client>> ClientRegister::Find(const QString& text, int limit) const {
  return Connected<std::vector<Client>>(kCannotReadRegisterMessage,
                                        [&] { return FindOnce(text, limit); });
}

RegisterResult<Done> ClientRegister::Remove(const Client& client) {
  return Connected<Done>(kCannotRemoveMessage, [&] { return RemoveOnce(client); });
}

RegisterResult<Done> ClientRegister::ExportCsv(const QString& path, const ClientQuery& order,
                                               RegisterProgress* progress) const {
  return Connected<Done>(kCannotReadRegisterMessage,
                         [&] { return ExportOnce(path, order, progress); });
}

}  // namespace numchart
