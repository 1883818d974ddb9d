#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "clients/client_register.h"

namespace numchart {

// The QSettings names the program keeps its settings under; main sets them on
// the application so that QSettings() and AppDataLocation agree.
inline constexpr char kSettingsOrganization[] = "numchart";
inline constexpr char kSettingsApplication[] = "numchart";

// The register's settings as QSettings keeps them.
struct RegisterSettings {
  bool recording = true;  // "Ukladat klientov"
  bool shared = false;    // on a PostgreSQL server instead of the local file
  ServerAddress server;
  bool operator==(const RegisterSettings&) const = default;
};

[[nodiscard]] RegisterSettings ReadRegisterSettings(const QSettings& settings);
void WriteRegisterSettings(QSettings& settings, const RegisterSettings& registerSettings);

// A person recorded, and what the user should hear once about the register
// (the corrupt file moved aside), or empty.
struct Recorded {
  QString notice;
  QStringList setAside;  // the damaged files the notice names (ClientPage::setAside)
  bool operator==(const Recorded&) const = default;
};

// The register as the window uses it: opened on first use, from the settings
// given; when it cannot be opened, Record says why once and the program goes
// on without it (later calls record nothing and say nothing more). A file
// another program holds longer than the busy wait is no such failure: Record
// says so once and keeps the person, each use tries the file again, and the
// first record that gets through writes everyone kept and says so; with
// recording off, nothing is written and no file is created, but a register
// already there is still offered and people can be removed from it. The
// settings hold for the object's life: the window makes a new one when they
// change.
class Clients {
 public:
  // file: the SQLite register; empty for DefaultRegisterPath().
  explicit Clients(RegisterSettings settings, QString file = {});
  // Tries once more to record the people kept while the file was busy.
  ~Clients();
  Clients(const Clients&) = delete;
  Clients& operator=(const Clients&) = delete;

  // Records a person just charted (the time is taken now unless given), with
  // the register's notice not yet given. Fails only with a message to show:
  // the first failure to open, or a write that failed for a reason not told
  // before in this object's life (a read-only file is said once, not after
  // every chart).
  [[nodiscard]] RegisterResult<Recorded> Record(Client client);
  // How many people are kept for a file another program holds, and one more
  // try to record them (nothing to say when it works: the window is going).
  [[nodiscard]] int Waiting() const { return static_cast<int>(waiting_.size()); }
  [[nodiscard]] RegisterResult<Done> RecordWaiting();
  // For the completer: nothing when the register cannot be opened.
  [[nodiscard]] std::vector<Client> Find(const QString& text, int limit);
  // For the dialog, which shows each failure (ClientRegister::Page); a
  // notice not yet given comes in ClientPage::notice.
  [[nodiscard]] RegisterResult<ClientPage> Page(
      const ClientQuery& query, int offset, int limit,
      ClientRegister::Count count = ClientRegister::Count::kNo);
  [[nodiscard]] RegisterResult<Done> Remove(const Client& client);
  // progress, when given, follows the export or the copy and can stop it
  // (ClientRegister::ExportCsv, ClientRegister::Merge).
  [[nodiscard]] RegisterResult<Done> ExportCsv(const QString& path, const ClientQuery& order = {},
                                               RegisterProgress* progress = nullptr);
  // With a shared register: copies everyone of the local file to it (one
  // already there keeps the later of the two periods); how many were copied.
  [[nodiscard]] RegisterResult<int> CopyLocalToServer(RegisterProgress* progress = nullptr);

  [[nodiscard]] const RegisterSettings& Settings() const { return settings_; }

 private:
  enum class State { NotOpened, Open, Unavailable };
  // The open register, or why there is none.
  [[nodiscard]] RegisterResult<ClientRegister*> Use(ClientRegister::IfMissing ifMissing);
  [[nodiscard]] ClientRegister::IfMissing WhenMissing() const;
  // Makes the call on the register; when it found the file damaged, the file
  // is replaced (ClientRegister::ReplaceDamaged) and the call made again on
  // the new one.
  template <typename T>
  [[nodiscard]] RegisterResult<T> OnRegister(
      ClientRegister::IfMissing ifMissing,
      const std::function<RegisterResult<T>(ClientRegister&)>& call);
  // The register's notice and the files it names, once.
  [[nodiscard]] Recorded TakeNotice();
  // The register as the user names it.
  [[nodiscard]] QString Shown() const;

  RegisterSettings settings_;
  QString file_;
  State state_ = State::NotOpened;
  QString unavailable_;  // the message of the failure to open
  bool toldUnavailable_ = false;
  QSet<QString> toldFailures_;  // Record's failures said so far
  std::unique_ptr<ClientRegister> register_;
  // The last use found the file held by another program (ClientRegister::Busy).
  bool busy_ = false;
  QElapsedTimer busySince_;  // since the last open that found the file busy
  bool toldBusy_ = false;
  std::vector<Client> waiting_;  // charted while the file was busy, oldest first
};

}  // namespace numchart
