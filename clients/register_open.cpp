// Opening a register: the SQLite file with its folders and modes, the empty
// stand-in for a file not created, a damaged file set aside and the people
// rescued from it into a new one, the server and its connection's options.

#include "clients/client_register.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

#include "clients/messages.h"
#include "clients/register_internal.h"
#include "translations/translated.h"

namespace numchart {

using register_internal::Exec;
using register_internal::IsBusy;
using register_internal::IsCorrupt;
using register_internal::kClientColumns;
using register_internal::Reason;
using register_internal::SqliteCode;

namespace {

QString NextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("numchart-clients-%1").arg(counter.fetchAndAddRelaxed(1));
}

// What is in the register file's place that SQLite cannot open, or empty
// when it is nothing of these.
QString WhyNotAFile(const QString& path) {
  const QFileInfo file(path);
  if (file.isSymLink() && !file.exists())
    return Translated(kDanglingLinkReason).arg(QDir::toNativeSeparators(file.symLinkTarget()));
  if (file.isDir()) return Translated(kRegisterIsFolderReason);
  if (file.exists() && ::access(QFile::encodeName(path).constData(), R_OK) != 0)
    return Translated(kUnreadableReason);
  return {};
}

// A file or folder made, or the system's reason it could not be, which the
// caller puts into its message.
using Made = Result<Done, QString>;

// Creates the folders missing on the way to path, each for its owner only;
// folders already there are left as they are.
[[nodiscard]] Made MakeFolders(const QString& path) {
  if (QFileInfo(path).isDir()) return Done{};
  const QString parent = QFileInfo(path).absolutePath();
  if (parent != path) {
    if (Made made = MakeFolders(parent); !made) return made;
  }
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
    return Made::Fail(qt_error_string(errno));
  return Done{};
}

// Creates an empty register file readable by its owner only, unless one is
// already there. SQLite gives its -wal and -shm files the mode of this file.
[[nodiscard]] Made CreateForOwnerOnly(const QString& path) {
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EEXIST) return Made::Fail(qt_error_string(errno));
  if (fd >= 0) ::close(fd);
  return Done{};
}

}  // namespace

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

ClientRegister::FileId ClientRegister::IdOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool ClientRegister::Replaced() const {
  if (dialect_ != Dialect::Sqlite || inMemory_ || path_.isEmpty()) return false;
  return IdOf(path_) != file_;
}

void ClientRegister::CloseReplaced(std::unique_ptr<ClientRegister> replaced) {
  const QString path = replaced->path_;
  const FileId wal = replaced->wal_;
  const FileId shm = replaced->shm_;
  replaced.reset();
  for (const auto& [suffix, id] :
       {std::pair{QStringLiteral("-wal"), wal}, std::pair{QStringLiteral("-shm"), shm}}) {
    if (id != FileId{} && IdOf(path + suffix) == id) QFile::remove(path + suffix);
  }
}

RegisterResult<std::unique_ptr<ClientRegister>> ClientRegister::OpenFile(const QString& path,
                                                                         IfMissing ifMissing,
                                                                         bool* busy) {
  using Opened = RegisterResult<std::unique_ptr<ClientRegister>>;
  const QString shown = QDir::toNativeSeparators(path);
  const auto cannotOpen = [&](const QString& reason) {
    return Opened::Fail(Translated(kCannotOpenRegisterMessage).arg(shown, reason));
  };
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
    return Opened::Fail(Translated(kNoDriverMessage).arg("SQLite", "libqt6sql6-sqlite"));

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
    if (auto prepared = empty->Migrate(); !prepared) return Opened::Fail(prepared.Error().message);
    return empty;
  }
  if (missing) {
    if (Made folders = MakeFolders(QFileInfo(path).absolutePath()); !folders)
      return cannotOpen(folders.Error());
    if (Made created = CreateForOwnerOnly(path); !created) return cannotOpen(created.Error());
  }

  std::unique_ptr<ClientRegister> reg(
      new ClientRegister(NextConnectionName(), Dialect::Sqlite, shown));
  reg->path_ = path;
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), reg->connection_);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  QSqlError error;
  if (busy) *busy = false;
  if (!db.open()) {
    error = db.lastError();
  } else if (auto prepared = reg->Prepare(); !prepared) {
    // Prepare's message already names the register.
    error = prepared.Error().error.value_or(QSqlError());
    if (busy) *busy = IsBusy(error);
    if (!IsCorrupt(error)) return Opened::Fail(prepared.Error().message);
  }
  if (busy) *busy = IsBusy(error);
  if (!error.isValid()) {
    // The files SQLite opened are the ones at the path now: the open made or
    // found them (Prepare has read the file in WAL mode, so its -wal is there).
    reg->file_ = IdOf(path);
    reg->wal_ = IdOf(path + QStringLiteral("-wal"));
    reg->shm_ = IdOf(path + QStringLiteral("-shm"));
    return reg;
  }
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
  const QString suffixes[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
  for (const QString& suffix : suffixes) {
    if (!QFileInfo::exists(path + suffix)) continue;
    if (::rename(QFile::encodeName(path + suffix).constData(),
                 QFile::encodeName(aside + suffix).constData()) != 0) {
      return Opened::Fail(Translated(kCannotMoveCorruptMessage).arg(shown, qt_error_string(errno)));
    }
  }
  if (Made created = CreateForOwnerOnly(path); !created)
    return Opened::Fail(Translated(kCannotOpenRegisterMessage).arg(shown, created.Error()));
  auto opened = OpenFile(path);
  if (!opened) return opened;
  const std::vector<Client> rescued = ReadableClients(aside);
  if (auto recorded = opened.Value()->RecordAll(rescued); !recorded)
    return Opened::Fail(recorded.Error());
  // The people in the new register: a damaged file may give one row many
  // times over, and the rows read would count them all.
  auto counted = opened.Value()->Page({}, 0, 1, Count::kYes);
  if (!counted) return Opened::Fail(counted.Error());
  opened.Value()->notice_ = Translated(kCorruptRegisterMovedMessage)
                                .arg(shown, QDir::toNativeSeparators(aside))
                                .arg(counted.Value().total);
  // With the journal files it had, or that reading it left (a read-only
  // connection cannot remove them).
  for (const QString& suffix : suffixes) {
    if (QFileInfo::exists(aside + suffix)) opened.Value()->setAside_ << aside + suffix;
  }
  return opened;
}

RegisterResult<Done> DeleteSetAside(const QStringList& files) {
  for (const QString& file : files) {
    // Gone already (the user deleted it) is what was asked.
    if (::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT)
      return RegisterResult<Done>::Fail(
          Translated(kCannotDeleteSetAsideMessage)
              .arg(QDir::toNativeSeparators(file), qt_error_string(errno)));
  }
  return Done{};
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
    return Opened::Fail(Translated(kNoDriverMessage).arg("PostgreSQL", "libqt6sql6-psql"));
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
    return Opened::Fail(Translated(kCannotOpenRegisterMessage).arg(shown, Reason(db.lastError())));
  if (auto prepared = reg->Prepare(); !prepared) return Opened::Fail(prepared.Error().message);
  return reg;
}

ClientRegister::StepResult<Done> ClientRegister::Prepare() const {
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
      return StepResult<Done>::Fail(
          {Translated(kCannotOpenRegisterMessage).arg(shown_, Reason(error)), error});
    }
  }
  return Migrate();
}

}  // namespace numchart
