#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "clients/client_register.h"
#include "clients/clients.h"
#include "tests/clients/postgres_fixture.h"

// Failures show the text, not its UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace numchart::testing {

// What the window shows after Clients::Record: the failure, or the notice
// that came with the person recorded; nothing when there is nothing to say.
[[nodiscard]] inline std::optional<QString> ShownAfterRecord(
    const RegisterResult<Recorded>& recorded) {
  if (!recorded) return recorded.Error();
  if (recorded.Value().notice.isEmpty()) return std::nullopt;
  return recorded.Value().notice;
}

// A connection of the test's own to the database a register uses, for what the
// register does not offer: building an old schema, holding a lock, looking
// at its settings. Closed and removed when it goes.
class RawConnection {
 public:
  RawConnection(const QString& driver, const std::function<void(QSqlDatabase&)>& configure);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  [[nodiscard]] bool Ok() const { return db_.isOpen(); }
  // Runs the statement; the database's text when it fails, else empty.
  [[nodiscard]] QString Exec(const QString& sql);
  // The first column of the first row.
  [[nodiscard]] QVariant Value(const QString& sql);

 private:
  QString name_;
  QSqlDatabase db_;
};

// A register in a new SQLite file in a temporary folder.
class SqliteBackend {
 public:
  static constexpr const char* kName = "Sqlite";
  [[nodiscard]] bool SetUp() { return folder_.isValid(); }
  [[nodiscard]] RegisterResult<std::unique_ptr<ClientRegister>> Open() const {
    return ClientRegister::OpenFile(Path());
  }
  [[nodiscard]] std::unique_ptr<RawConnection> Raw() const;
  [[nodiscard]] QString Path() const { return folder_.path() + "/klienti.sqlite"; }

  // A raw connection to the file given.
  struct RawAt {
    explicit RawAt(const QString& path);
    std::unique_ptr<RawConnection> connection;
  };

 private:
  QTemporaryDir folder_;
};

// A register on the private server of the test program, emptied first.
class PostgresBackend {
 public:
  static constexpr const char* kName = "Postgres";
  [[nodiscard]] bool SetUp();
  [[nodiscard]] RegisterResult<std::unique_ptr<ClientRegister>> Open() const {
    return ClientRegister::OpenServer(ActivePostgres()->Address());
  }
  [[nodiscard]] std::unique_ptr<RawConnection> Raw() const;
};

// The people the tests chart; the time gives the order, most recent last.
[[nodiscard]] Client Person(const QString& name, const QString& birth, int minute);

}  // namespace numchart::testing
