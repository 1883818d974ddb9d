#include "clients/client_register.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>
#include <cerrno>
#include <functional>
#include <limits>

#include "batch/latin_letters.h"
#include "clients/messages.h"
#include "clients/register_internal.h"
#include "clients/sqlite_library.h"

namespace numchart {

using register_internal::Exec;
using register_internal::IsCorrupt;
using register_internal::kClientColumns;
using register_internal::Reason;
using register_internal::SqliteCode;
using register_internal::Text;

namespace {

QString NextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("numchart-clients-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool IsBusy(const QSqlError& error) {
  const int code = SqliteCode(error);
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// What is in the register file's place that SQLite cannot open, or empty
// when it is nothing of these.
QString WhyNotAFile(const QString& path) {
  const QFileInfo file(path);
  if (file.isSymLink() && !file.exists())
    return Text(kDanglingLinkReason).arg(QDir::toNativeSeparators(file.symLinkTarget()));
  if (file.isDir()) return Text(kRegisterIsFolderReason);
  if (file.exists() && ::access(QFile::encodeName(path).constData(), R_OK) != 0)
    return Text(kUnreadableReason);
  return {};
}

// Creates the folders missing on the way to path, each for its owner only;
// folders already there are left as they are.
bool MakeFolders(const QString& path, QString& reason) {
  if (QFileInfo(path).isDir()) return true;
  const QString parent = QFileInfo(path).absolutePath();
  if (parent != path && !MakeFolders(parent, reason)) return false;
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
    reason = qt_error_string(errno);
    return false;
  }
  return true;
}

// Creates an empty register file readable by its owner only, unless one is
// already there. SQLite gives its -wal and -shm files the mode of this file.
bool CreateForOwnerOnly(const QString& path, QString& reason) {
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EEXIST) {
    reason = qt_error_string(errno);
    return false;
  }
  if (fd >= 0) ::close(fd);
  return true;
}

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

QString ServerShown(const ServerAddress& server) {
  return QStringLiteral("%1@%2:%3/%4")
      .arg(server.user, server.host)
      .arg(server.port)
      .arg(server.database);
}

QString DefaultRegisterPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/klienti.sqlite");
}

ClientRegister::ClientRegister(QString connection, Dialect dialect, QString shown)
    : connection_(std::move(connection)), dialect_(dialect), shown_(std::move(shown)) {}

ClientRegister::~ClientRegister() {
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

RegisterResult<std::unique_ptr<ClientRegister>> ClientRegister::OpenFile(const QString& path,
                                                                         IfMissing ifMissing) {
  using Opened = RegisterResult<std::unique_ptr<ClientRegister>>;
  const QString shown = QDir::toNativeSeparators(path);
  const auto cannotOpen = [&](const QString& reason) {
    return Opened::Fail(Text(kCannotOpenRegisterMessage).arg(shown, reason));
  };
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
    return Opened::Fail(Text(kNoDriverMessage).arg("SQLite", "libqt6sql6-sqlite"));

  // Said as it is where SQLite would say only "unable to open database
  // file"; a link to nothing SQLite would even follow, making a file
  // somewhere the user did not choose.
  if (const QString why = WhyNotAFile(path); !why.isEmpty()) return cannotOpen(why);
  const bool missing = !QFileInfo::exists(path);
  if (missing && ifMissing == IfMissing::DoNotCreate) {
    // Nothing is written: an empty register that lives only in memory.
    std::unique_ptr<ClientRegister> empty(
        new ClientRegister(NextConnectionName(), Dialect::Sqlite, shown));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), empty->connection_);
    db.setDatabaseName(QStringLiteral(":memory:"));
    empty->inMemory_ = true;
    if (!db.open()) return cannotOpen(Reason(db.lastError()));
    if (auto prepared = empty->Migrate(); !prepared) return Opened::Fail(prepared.Error());
    return empty;
  }
  if (missing) {
    QString reason;
    if (!MakeFolders(QFileInfo(path).absolutePath(), reason) || !CreateForOwnerOnly(path, reason))
      return cannotOpen(reason);
  }

  std::unique_ptr<ClientRegister> reg(
      new ClientRegister(NextConnectionName(), Dialect::Sqlite, shown));
  reg->path_ = path;
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), reg->connection_);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  QSqlError error;
  if (!db.open()) {
    error = db.lastError();
  } else if (auto prepared = reg->Prepare(); !prepared) {
    // Prepare's message already names the register.
    error = reg->lastError_;
    if (!IsCorrupt(error)) return Opened::Fail(prepared.Error());
  }
  if (!error.isValid()) return reg;
  // Moving the file aside writes, which DoNotCreate never does.
  if (!IsCorrupt(error) || ifMissing == IfMissing::DoNotCreate) return cannotOpen(Reason(error));
  db = QSqlDatabase();
  reg.reset();
  return StartAgainFrom(path, shown);
}

namespace {

// The people that can still be read from a damaged register file, row by
// row: a range is read until it fails, the row it failed on is tried alone
// and skipped if it cannot be read, and the reading goes on after it.
std::vector<Client> ReadableClients(const QString& path) {
  std::vector<Client> found;
  const QString connection = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // Read only: the damaged file is kept as it was found.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      const QString columns = QStringLiteral("rowid, ") + QLatin1String(kClientColumns);
      QSqlQuery query(db);
      query.setForwardOnly(true);
      const auto read = [&] {
        found.push_back(Client{
            .name = query.value(1).toString(),
            .birthDay = query.value(2).toString(),
            .birthMonth = query.value(3).toString(),
            .birthYear = query.value(4).toString(),
            .periodMonth = query.value(5).toString(),
            .periodYear = query.value(6).toString(),
            .charted = QDateTime::fromMSecsSinceEpoch(query.value(7).toLongLong(), Qt::UTC)});
        return query.value(0).toLongLong();
      };
      // Without the highest row id (its page damaged) the rows are tried one
      // by one until this many in a row are missing.
      constexpr qint64 kMissingAtMost = 1000000;
      qint64 last = std::numeric_limits<qint64>::max();
      if (query.exec(QStringLiteral("SELECT MAX(rowid) FROM people")) && query.next() &&
          !query.value(0).isNull())
        last = query.value(0).toLongLong();
      query.finish();
      qint64 next = std::numeric_limits<qint64>::min();
      qint64 missing = 0;
      while (next <= last && missing < kMissingAtMost) {
        bool ended = false;
        if (query.prepare(QStringLiteral("SELECT %1 FROM people WHERE rowid >= ? ORDER BY rowid")
                              .arg(columns))) {
          query.bindValue(0, next);
          if (query.exec()) {
            while (query.next()) {
              next = read() + 1;
              missing = 0;
            }
            ended = !query.lastError().isValid();
          }
        }
        query.finish();
        if (ended || next == std::numeric_limits<qint64>::max()) break;
        if (query.prepare(QStringLiteral("SELECT %1 FROM people WHERE rowid = ?").arg(columns))) {
          query.bindValue(0, next);
          if (query.exec() && query.next()) {
            read();
            missing = 0;
          } else {
            ++missing;
          }
        } else {
          break;  // no table of people left to read
        }
        query.finish();
        // Row ids are numbered from 1: a failure before there has no row to skip.
        next = next < 1 ? 1 : next + 1;
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
  return found;
}

}  // namespace

RegisterResult<std::unique_ptr<ClientRegister>> ClientRegister::StartAgainFrom(
    const QString& path, const QString& shown) {
  using Opened = RegisterResult<std::unique_ptr<ClientRegister>>;
  // Kept beside it under a name of its own, with its journal files, for
  // whoever may want to rescue more; a new register starts in its place.
  const QString aside =
      path + QStringLiteral(".poskodeny-") +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
    if (!QFileInfo::exists(path + suffix)) continue;
    if (::rename(QFile::encodeName(path + suffix).constData(),
                 QFile::encodeName(aside + suffix).constData()) != 0) {
      return Opened::Fail(Text(kCannotMoveCorruptMessage).arg(shown, qt_error_string(errno)));
    }
  }
  if (QString reason; !CreateForOwnerOnly(path, reason))
    return Opened::Fail(Text(kCannotOpenRegisterMessage).arg(shown, reason));
  auto opened = OpenFile(path);
  if (!opened) return opened;
  const std::vector<Client> rescued = ReadableClients(aside);
  if (auto recorded = opened.Value()->RecordAll(rescued); !recorded)
    return Opened::Fail(recorded.Error());
  opened.Value()->notice_ = Text(kCorruptRegisterMovedMessage)
                                .arg(shown, QDir::toNativeSeparators(aside))
                                .arg(rescued.size());
  return opened;
}

RegisterResult<std::unique_ptr<ClientRegister>> ClientRegister::ReplaceDamaged(
    std::unique_ptr<ClientRegister> damaged) {
  const QString path = damaged->path_;
  const QString shown = damaged->shown_;
  // Nothing more is written to the damaged file.
  damaged.reset();
  return StartAgainFrom(path, shown);
}

RegisterResult<std::unique_ptr<ClientRegister>> ClientRegister::OpenServer(
    const ServerAddress& server) {
  using Opened = RegisterResult<std::unique_ptr<ClientRegister>>;
  const QString shown = ServerShown(server);
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
    return Opened::Fail(Text(kNoDriverMessage).arg("PostgreSQL", "libqt6sql6-psql"));
  std::unique_ptr<ClientRegister> reg(
      new ClientRegister(NextConnectionName(), Dialect::Postgres, shown));
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), reg->connection_);
  db.setHostName(server.host);
  db.setPort(server.port);
  db.setDatabaseName(server.database);
  db.setUserName(server.user);
  // No password is set: libpq reads it from its own sources. connect_timeout
  // covers a server that takes the connection and never answers; over TCP,
  // tcp_user_timeout covers one that stops answering later.
  db.setConnectOptions(
      QStringLiteral("connect_timeout=%1;tcp_user_timeout=%2;application_name=numchart")
          .arg(kConnectTimeoutSeconds)
          .arg(kStatementTimeoutMs * 2));
  if (!db.open())
    return Opened::Fail(Text(kCannotOpenRegisterMessage).arg(shown, Reason(db.lastError())));
  if (auto prepared = reg->Prepare(); !prepared) return Opened::Fail(prepared.Error());
  return reg;
}

RegisterResult<Done> ClientRegister::Prepare() const {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const QStringList settings =
      dialect_ == Dialect::Sqlite
          // A removed person's bytes are overwritten, not only unlinked.
          ? QStringList{QStringLiteral("PRAGMA secure_delete = ON"),
                        QStringLiteral("PRAGMA journal_mode = WAL"),
                        // Listing 100,000 people otherwise rereads the file
                        // from the system's cache page by page each time.
                        QStringLiteral("PRAGMA mmap_size = 268435456"),
                        QStringLiteral("PRAGMA cache_size = -32768")}
          : QStringList{QStringLiteral("SET statement_timeout = %1").arg(kStatementTimeoutMs),
                        QStringLiteral("SET client_min_messages = warning")};
  // Switching a new file to WAL takes its lock without waiting for another
  // program switching it at the same moment: SQLite answers "database is
  // locked" at once, so the switch is tried again until the usual wait ends.
  const QDeadlineTimer busyWait(kBusyTimeoutMs);
  for (const QString& sql : settings) {
    QSqlError error = Exec(db, sql);
    while (dialect_ == Dialect::Sqlite && IsBusy(error) && !busyWait.hasExpired()) {
      QThread::msleep(5);
      error = Exec(db, sql);
    }
    if (error.isValid()) {
      lastError_ = error;
      return RegisterResult<Done>::Fail(
          Text(kCannotOpenRegisterMessage).arg(shown_, Reason(error)));
    }
  }
  return Migrate();
}

RegisterResult<Done> ClientRegister::RecordAllOnce(const std::vector<Client>& clients,
                                                   Newer newer) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    lastError_ = error;
    Exec(db, QStringLiteral("ROLLBACK"));
    return RegisterResult<Done>::Fail(Text(kCannotRecordMessage).arg(shown_, Reason(error)));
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

RegisterResult<ClientList> ClientRegister::ListOnce() const {
  const QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (dialect_ == Dialect::Sqlite) {
    const SqliteLibrary* const sqlite = SqliteOfTheDriver();
    if (sqlite3* handle = SqliteHandle(db); handle != nullptr && sqlite != nullptr) {
      auto listed = ListSqlite(*sqlite, handle);
      if (listed) return std::move(listed).Value();
      lastError_ = listed.Error();
      return RegisterResult<ClientList>::Fail(
          Text(kCannotReadRegisterMessage).arg(shown_, Reason(lastError_)));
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
  if (!query.exec(QString::fromLatin1(kListSql))) {
    lastError_ = query.lastError();
    return RegisterResult<ClientList>::Fail(
        Text(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())));
  }
  while (query.next()) {
    list.clients.push_back(ClientFrom(query));
    list.folded.push_back(query.value(7).toString());
  }
  if (query.lastError().isValid()) {
    lastError_ = query.lastError();
    return RegisterResult<ClientList>::Fail(
        Text(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())));
  }
  return list;
}

RegisterResult<std::vector<Client>> ClientRegister::FindOnce(const QString& text, int limit) const {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  QString sql =
      QStringLiteral("SELECT ") + QLatin1String(kClientColumns) + QStringLiteral(" FROM people");
  const QString folded = FoldedName(text.trimmed());
  if (!folded.isEmpty()) sql += QStringLiteral(" WHERE folded LIKE ? ESCAPE '\\'");
  sql += QStringLiteral(" ORDER BY charted_at DESC, folded DESC");
  if (limit > 0) sql += QStringLiteral(" LIMIT ?");
  const auto fail = [&] {
    lastError_ = query.lastError();
    return RegisterResult<std::vector<Client>>::Fail(
        Text(kCannotReadRegisterMessage).arg(shown_, Reason(query.lastError())));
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

RegisterResult<Done> ClientRegister::RemoveOnce(const Client& client) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto fail = [&](const QSqlError& error) {
    lastError_ = error;
    Exec(db, QStringLiteral("ROLLBACK"));
    return RegisterResult<Done>::Fail(Text(kCannotRemoveMessage).arg(shown_, Reason(error)));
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

template <typename T>
RegisterResult<T> ClientRegister::Connected(const char* message,
                                            const std::function<RegisterResult<T>()>& work) const {
  lastError_ = QSqlError();
  RegisterResult<T> result = work();
  if (result.Ok()) return result;
  if (dialect_ == Dialect::Sqlite) {
    if (IsCorrupt(lastError_)) damaged_ = true;
    return result;
  }
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  // A failure with the connection still answering is the work's own (a
  // timeout, a lock): said as it is. (A query on a closed connection fails
  // without an error of its own.)
  if (db.isOpen() && !Exec(db, QStringLiteral("SELECT 1")).isValid()) return result;
  db.close();
  if (!db.open()) return RegisterResult<T>::Fail(Text(message).arg(shown_, Reason(db.lastError())));
  if (auto prepared = Prepare(); !prepared)
    return RegisterResult<T>::Fail(Text(message).arg(shown_, Reason(lastError_)));
  return work();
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
