#pragma once

// The register of people charted: who, born when, the period charted last and
// when. A person is the name as charted together with the birth date, so two
// clients may share a name; charting the same pair again updates the row.
//
// How the window uses it (through ClientsService, clients/clients_service.h,
// which calls Clients, clients/clients.h, on a thread of its own):
// - after each successful calculation, Record with the fields as typed; a
//   failure is a message to show once, and charting goes on;
// - the name field's QCompleter asks Find(text, 20) on each keystroke and
//   shows each name (ShownName) with its BirthKey; choosing one fills the
//   three birth fields with birthDay, birthMonth, birthYear and leaves the
//   period alone;
// - the "Klienti" dialog's table (ClientTable, app/client_table.h) asks for
//   its rows a page at a time with Page: the people the search field's text
//   finds, in the order of the column the user sorted by, so that the
//   database narrows and sorts 100,000 people and only the rows scrolled to
//   are read; Remove after the question; "Exportovat CSV..." writes every
//   person in the order shown, streamed row by row (ExportCsv).
// A connection belongs to the thread that opened it: a ClientRegister is
// made, used and destroyed on one thread. The SQLite busy wait and the
// server's timeouts can each hold a call for seconds, which is why the
// window's calls go to the service's thread.
//
// The class is written in four files: register_schema.cpp (the tables and
// their upgrades), register_open.cpp (files, folders, a damaged file set
// aside, the server), register_queries.cpp (record, find, list, remove, and
// connecting again) and register_csv.cpp (the export).

#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/result.h"

namespace numchart {

template <typename T>
using RegisterResult = Result<T, QString>;

// One person as the form charted them: the birth fields and the period as
// typed (the form fills them back in as they were).
struct Client {
  QString name;
  QString birthDay;
  QString birthMonth;
  QString birthYear;
  QString periodMonth;
  QString periodYear;
  QDateTime charted;  // UTC, to the millisecond
  bool operator==(const Client&) const = default;
};

// How far a long call (an export, a copy) has come, and whether the user
// asked to stop it: written by the register's thread, read and cancelled by
// the window's. A call stopped leaves nothing behind (the export's file as it
// was, no one copied).
struct RegisterProgress {
  std::atomic<qint64> done{0};
  std::atomic<qint64> total{0};
  std::atomic<bool> cancelled{false};
};

// Where a shared register lives. There is no password here on purpose: libpq
// reads it from PGPASSWORD or the password file (PGPASSFILE, ~/.pgpass).
struct ServerAddress {
  QString host;  // a name, an address, or a folder of Unix sockets
  int port = 5432;
  QString database;
  QString user;
  bool operator==(const ServerAddress&) const = default;
};

// How long the program waits for a shared register before it gives up.
inline constexpr int kConnectTimeoutSeconds = 5;
inline constexpr int kStatementTimeoutMs = 5000;
// How long a write waits for another program's write to the same file.
inline constexpr int kBusyTimeoutMs = 5000;
// The schema this program writes; older ones are upgraded on opening.
inline constexpr int kSchemaVersion = 5;

// What the dialog's list can be sorted by, one per column.
enum class ClientOrder { kName, kBirth, kPeriod, kCharted };

// The people the dialog lists: those whose name holds search anywhere,
// ignoring case and accents (blank: everyone), sorted by one column either
// way; people alike in it (namesakes, the same birth date) are most recently
// charted first in both directions. Names sort as searched, so that case and
// accents do not split people apart ("cyril" beside "CYRIL", "ČERNÝ" among
// the c's); birth dates and periods as dates, not as the text typed.
struct ClientQuery {
  QString search;
  ClientOrder order = ClientOrder::kCharted;
  bool descending = true;
  bool operator==(const ClientQuery&) const = default;
};

// A stretch of a query's people, and, when asked for, how many there are.
struct ClientPage {
  std::vector<Client> clients;
  int matching = -1;  // people the query finds in all; -1 when not counted
  int total = -1;     // people in the register; -1 when not counted
  // What the user should hear once about the register (a damaged file
  // replaced while reading), or empty.
  QString notice;
  // The damaged files the notice names, kept aside: the user may delete
  // them (DeleteSetAside), since a person removed later stays in them.
  QStringList setAside;
};

class ClientRegister {
 public:
  enum class IfMissing { Create, DoNotCreate };

  // The SQLite register in the file given: created on first use (its folder
  // readable by its owner only), a corrupt file moved aside and a new one
  // started (Notice says so). With DoNotCreate nothing is written: a missing
  // file is not created (the register opens empty, in memory) and a corrupt
  // one is only reported. busy, when given, tells whether it failed because
  // another connection held the file longer than kBusyTimeoutMs (a schema
  // upgrade, a backup): a passing condition, worth trying again later.
  [[nodiscard]] static RegisterResult<std::unique_ptr<ClientRegister>> OpenFile(
      const QString& path, IfMissing ifMissing = IfMissing::Create, bool* busy = nullptr);
  // The shared register on a PostgreSQL server.
  [[nodiscard]] static RegisterResult<std::unique_ptr<ClientRegister>> OpenServer(
      const ServerAddress& server);
  ~ClientRegister();
  ClientRegister(const ClientRegister&) = delete;
  ClientRegister& operator=(const ClientRegister&) = delete;

  // What happened on opening that the user should know (the corrupt file
  // moved aside), or empty.
  [[nodiscard]] const QString& Notice() const { return notice_; }
  // The damaged files the notice names: the file with its -wal and -shm.
  [[nodiscard]] const QStringList& SetAside() const { return setAside_; }
  void ClearNotice() {
    notice_.clear();
    setAside_.clear();
  }
  // Whether a call found the file damaged after it was opened: the caller
  // replaces it with ReplaceDamaged and makes the call again.
  [[nodiscard]] bool Damaged() const { return damaged_; }
  // Whether the last call failed because another connection held the file
  // longer than kBusyTimeoutMs: the same call may well succeed later.
  [[nodiscard]] bool Busy() const { return busy_; }
  // Sets the damaged register's file aside (as a damaged file found on
  // opening is) and starts a new one in its place, with every person that
  // can still be read from the old one; Notice says how many people the new
  // one holds and where the old file is.
  [[nodiscard]] static RegisterResult<std::unique_ptr<ClientRegister>> ReplaceDamaged(
      std::unique_ptr<ClientRegister> damaged);
  // Whether this is the empty stand-in for a file not created.
  [[nodiscard]] bool InMemory() const { return inMemory_; }
  // Whether the file's path no longer names the file opened (a backup moved
  // into its place, the file removed): what is written would go into a file
  // no one can open again, so the caller closes it with CloseReplaced and
  // opens the path anew.
  [[nodiscard]] bool Replaced() const;
  // Closes a register whose file was replaced, and removes that file's -wal
  // and -shm, still beside the path: SQLite does not fold them into a file
  // that has moved, and the next connection would take them for the new
  // file's (the people of the backup overwritten by the removed file's pages).
  static void CloseReplaced(std::unique_ptr<ClientRegister> replaced);
  // The register as the user names it: the file, or user@host:port/database.
  [[nodiscard]] const QString& Shown() const { return shown_; }

  // Adds the person, or updates the period and time of the one with the same
  // name and birth date.
  [[nodiscard]] RegisterResult<Done> Record(const Client& client) { return RecordAll({client}); }
  // Records them all in one transaction: all or none.
  [[nodiscard]] RegisterResult<Done> RecordAll(const std::vector<Client>& clients);
  // Adds them all in one transaction, all or none; one already there keeps
  // whichever period was charted later (copying another register in).
  // progress, when given, follows the people and can stop the merge.
  [[nodiscard]] RegisterResult<Done> Merge(const std::vector<Client>& clients,
                                           RegisterProgress* progress = nullptr);
  // The people whose name holds text anywhere, ignoring case and accents,
  // most recently charted first; at most limit of them (0: all).
  [[nodiscard]] RegisterResult<std::vector<Client>> Find(const QString& text, int limit) const;
  [[nodiscard]] RegisterResult<std::vector<Client>> All() const { return Find(QString(), 0); }
  enum class Count { kNo, kYes };
  // The query's people from offset (0: the first) on, at most limit of them
  // (0: to the end); with Count::kYes the page also says how many the query
  // finds and how many the register holds.
  [[nodiscard]] RegisterResult<ClientPage> Page(const ClientQuery& query, int offset, int limit,
                                                Count count = Count::kNo) const;
  // Removes the person with this name and birth date; the rest of client is
  // not looked at. Removing someone not there is not a failure.
  [[nodiscard]] RegisterResult<Done> Remove(const Client& client);
  // Writes every person as the CSV list numchart-render --batch reads, in
  // the query's order (its search is not looked at): the most recently
  // charted first unless told. The rows are written as they are read, so
  // that the memory does not grow with the register; progress, when given,
  // follows them and can stop the export (the file is then not written).
  [[nodiscard]] RegisterResult<Done> ExportCsv(const QString& path, const ClientQuery& order = {},
                                               RegisterProgress* progress = nullptr) const;

  // The schema version the database holds.
  [[nodiscard]] RegisterResult<int> SchemaVersion() const;

 private:
  enum class Dialect { Sqlite, Postgres };
  // A step's failure inside the class: the message for the user and the
  // database's error it came from, which tells a damaged file; none when the
  // step refused for a reason of its own (a schema from a newer program).
  struct StepFailure {
    QString message;
    std::optional<QSqlError> error;
  };
  template <typename T>
  using StepResult = Result<T, StepFailure>;
  ClientRegister(QString connection, Dialect dialect, QString shown);
  // Moves the file at path aside, starts a new one and carries over whom it
  // can; shown names it for the user.
  [[nodiscard]] static RegisterResult<std::unique_ptr<ClientRegister>> StartAgainFrom(
      const QString& path, const QString& shown);
  enum class Newer { Given, Later };
  [[nodiscard]] StepResult<Done> RecordAllOnce(const std::vector<Client>& clients, Newer newer,
                                               RegisterProgress* progress = nullptr);
  // Every person in the query's order (its search not looked at), read
  // forward only and handed to each until it returns false.
  [[nodiscard]] StepResult<Done> EachOnce(const ClientQuery& order,
                                          const std::function<bool(const Client&)>& each) const;
  [[nodiscard]] StepResult<Done> ExportOnce(const QString& path, const ClientQuery& order,
                                            RegisterProgress* progress) const;
  [[nodiscard]] StepResult<std::vector<Client>> FindOnce(const QString& text, int limit) const;
  [[nodiscard]] StepResult<ClientPage> PageOnce(const ClientQuery& query, int offset, int limit,
                                                Count count) const;
  [[nodiscard]] StepResult<Done> RemoveOnce(const Client& client);
  [[nodiscard]] StepResult<Done> Prepare() const;
  [[nodiscard]] StepResult<Done> Migrate() const;
  // Runs the work; when it fails because the server's connection was lost
  // (the server restarted), connects again and runs it once more. message
  // says what could not be done when connecting again fails too. A SQLite
  // file the work found damaged is marked Damaged.
  template <typename T>
  [[nodiscard]] RegisterResult<T> Connected(const char* message,
                                            const std::function<StepResult<T>()>& work) const;

  QString connection_;
  Dialect dialect_;
  QString shown_;
  QString notice_;
  QStringList setAside_;
  bool inMemory_ = false;
  QString path_;  // of the SQLite file
  // The device and inode of the file and of its -wal and -shm when it was
  // opened, as stat gives them (0 for one not there).
  struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
  };
  [[nodiscard]] static FileId IdOf(const QString& path);
  FileId file_;
  FileId wal_;
  FileId shm_;
  mutable bool damaged_ = false;
  mutable bool busy_ = false;
};

// The birth date as a key: "15.8.1985" for "15", "08", "1985", so that a
// leading zero typed once and not the next time is still the same person.
[[nodiscard]] QString BirthKey(const QString& day, const QString& month, const QString& year);

// The name as the register records and matches it (PersonName,
// core/person_name.h): a line break or a tab pasted with it a blank, other
// control characters gone, no blanks at the ends. "JAN NOVAK\n" is JAN NOVAK.
[[nodiscard]] QString RecordedName(const QString& name);

// The name as searched: lower case, without diacritics ("JAN NOVÁK" gives
// "jan novak", "ŁUKASZ" "lukasz").
[[nodiscard]] QString FoldedName(const QString& name);

// The people as the CSV list numchart-render --batch reads: UTF-8 with a byte
// order mark, a header row, then one row each, fields separated by
// semicolons, quoted where they need it, and a cell that a spreadsheet would
// run as a formula (a leading = + - @ tab or CR) led by an apostrophe.
[[nodiscard]] QByteArray RegisterCsv(const std::vector<Client>& clients);
// The header row of RegisterCsv, with the byte order mark, and one person's row.
[[nodiscard]] QByteArray RegisterCsvHeader();
[[nodiscard]] QByteArray RegisterCsvRow(const Client& client);

// Deletes the damaged register files set aside (ClientPage::setAside); one
// gone already is not a failure.
[[nodiscard]] RegisterResult<Done> DeleteSetAside(const QStringList& files);

// The shared register as the user names it: user@host:port/database.
[[nodiscard]] QString ServerShown(const ServerAddress& server);

// The register file when the user has not chosen another: klienti.sqlite in
// the program's data folder (QStandardPaths::AppDataLocation).
[[nodiscard]] QString DefaultRegisterPath();

}  // namespace numchart
