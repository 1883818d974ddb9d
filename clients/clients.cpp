/*
 * Opens the register on first use and passes calls on it through OnRegister, which gets it from
 * Use and makes a call a second time after replacing a damaged file. state_ goes from NotOpened to
 * Open or Unavailable; Unavailable lasts for the object's life, while a busy file leaves NotOpened
 * so that the next use tries again. People charted during a busy spell gather in waiting_ and are
 * written as one batch by the next Record that gets through, or by RecordWaiting, which the
 * destructor also calls.
 */
#include "clients/clients.h"

#include <QDir>

#include "clients/messages.h"
#include "clients/settings_keys.h"
#include "translations/translated.h"

namespace numchart {

RegisterSettings ReadRegisterSettings(const QSettings& settings) {
  RegisterSettings read;
  read.recording = settings.value(kRecordingKey, true).toBool();
  read.shared = settings.value(kSharedKey, false).toBool();
  read.server.host = settings.value(kHostKey).toString();
  // An absent key keeps the port that ServerAddress starts with; a stored value that is no number
  // reads as 0.
  read.server.port = settings.value(kPortKey, read.server.port).toInt();
  read.server.database = settings.value(kDatabaseKey).toString();
  read.server.user = settings.value(kUserKey).toString();
  return read;
}

void WriteRegisterSettings(QSettings& settings, const RegisterSettings& registerSettings) {
  settings.setValue(kRecordingKey, registerSettings.recording);
  settings.setValue(kSharedKey, registerSettings.shared);
  settings.setValue(kHostKey, registerSettings.server.host);
  settings.setValue(kPortKey, registerSettings.server.port);
  settings.setValue(kDatabaseKey, registerSettings.server.database);
  settings.setValue(kUserKey, registerSettings.server.user);
}

Clients::Clients(RegisterSettings settings, QString file)
    : settings_(std::move(settings)),
      file_(file.isEmpty() ? DefaultRegisterPath() : std::move(file)) {}

Clients::~Clients() {
  (void)RecordWaiting();
}

// Can ask for Create whatever the settings, because Record fills waiting_ only with recording on.
// After a failure waiting_ stays whole for another try; after a success a new busy spell is
// announced afresh.
RegisterResult<Done> Clients::RecordWaiting() {
  if (waiting_.empty()) return Done{};
  auto recorded = OnRegister<Done>(ClientRegister::IfMissing::Create,
                                   [&](ClientRegister& r) { return r.RecordAll(waiting_); });
  if (recorded) {
    waiting_.clear();
    toldBusy_ = false;
  }
  return recorded;
}

QString Clients::Shown() const {
  return settings_.shared ? ServerShown(settings_.server) : QDir::toNativeSeparators(file_);
}

// With recording on, the register is made on first use, the completer's
// included; with it off, only a register already there is read.
ClientRegister::IfMissing Clients::WhenMissing() const {
  return settings_.recording ? ClientRegister::IfMissing::Create
                             : ClientRegister::IfMissing::DoNotCreate;
}

RegisterResult<ClientRegister*> Clients::Use(ClientRegister::IfMissing ifMissing) {
  using Used = RegisterResult<ClientRegister*>;
  // Asked before each reuse of an open register; going back to NotOpened makes the code below open
  // the current one in the same call.
  if (state_ == State::Open && register_->Replaced()) {
    ClientRegister::CloseReplaced(std::move(register_));
    state_ = State::NotOpened;
  }
  if (state_ == State::Open) return register_.get();
  if (state_ == State::Unavailable) return Used::Fail(unavailable_);
  bool busy = false;
  // Only OpenFile can report busy, so a server that fails to open leads straight to Unavailable.
  auto opened = settings_.shared ? ClientRegister::OpenServer(settings_.server)
                                 : ClientRegister::OpenFile(file_, ifMissing, &busy);
  busy_ = busy;
  // Not opened yet rather than unavailable: the next use tries again.
  if (!opened && busy) {
    busySince_.start();
    return Used::Fail(Translated(kRegisterBusyMessage).arg(Shown()));
  }
  if (!opened) {
    state_ = State::Unavailable;
    unavailable_ = opened.Error();
    return Used::Fail(unavailable_);
  }
  register_ = std::move(opened).Value();
  // An empty register in memory stands in for a file not created yet; it is
  // opened again, for real, when there is something to write.
  if (!register_->InMemory()) state_ = State::Open;
  return register_.get();
}

template <typename T>
RegisterResult<T> Clients::OnRegister(
    ClientRegister::IfMissing ifMissing,
    const std::function<RegisterResult<T>(ClientRegister&)>& call) {
  auto used = Use(ifMissing);
  if (!used) return RegisterResult<T>::Fail(used.Error());
  RegisterResult<T> result = call(*used.Value());
  // Only the register the call ran on is replaced. A call can therefore run twice, so the
  // functions passed in must not move from what they capture; a second failure is returned as it
  // is.
  if (result || !used.Value()->Damaged() || register_.get() != used.Value()) return result;
  auto replaced = ClientRegister::ReplaceDamaged(std::move(register_));
  if (!replaced) {
    state_ = State::Unavailable;
    unavailable_ = replaced.Error();
    return RegisterResult<T>::Fail(unavailable_);
  }
  register_ = std::move(replaced).Value();
  return call(*register_);
}

Recorded Clients::TakeNotice() {
  if (!register_) return {};
  Recorded notice{register_->Notice(), register_->SetAside()};
  register_->ClearNotice();
  return notice;
}

RegisterResult<Recorded> Clients::Record(Client client) {
  if (!settings_.recording) return Recorded{};
  // Set before any waiting, so a person kept while the file is busy carries the time of charting,
  // not of writing.
  if (!client.charted.isValid()) client.charted = QDateTime::currentDateTimeUtc();
  // A copy, so that a failure other than busy leaves waiting_ as it was, without the new person.
  std::vector<Client> batch = waiting_;
  batch.push_back(std::move(client));
  auto recorded = OnRegister<Done>(WhenMissing(), [&](ClientRegister& r) {
    auto done = r.RecordAll(batch);
    // The file can also be busy at the write, after a good open. Use does not touch busy_ when the
    // register is already open, so it is refreshed here.
    busy_ = r.Busy();
    return done;
  });
  if (!recorded && busy_) {
    waiting_ = std::move(batch);
    if (toldBusy_) return Recorded{};
    toldBusy_ = true;
    return RegisterResult<Recorded>::Fail(Translated(kRegisterBusyMessage).arg(Shown()));
  }
  if (!recorded) {
    // An unavailable register is told once by the flag; other failures are told once per message
    // text.
    if (state_ == State::Unavailable) {
      if (toldUnavailable_) return Recorded{};
      toldUnavailable_ = true;
    }
    // Said once per reason: the next chart fails the same way.
    if (toldFailures_.contains(recorded.Error())) return Recorded{};
    toldFailures_.insert(recorded.Error());
    return RegisterResult<Recorded>::Fail(std::move(recorded).Error());
  }
  Recorded notice = TakeNotice();
  if (toldBusy_) {
    // The count includes the person just charted: two kept and one new give 3.
    const QString free = Translated(kRegisterFreeAgainMessage)
                             .arg(Shown())
                             .arg(static_cast<qsizetype>(batch.size()));
    notice.notice = notice.notice.isEmpty() ? free : free + u'\n' + notice.notice;
    toldBusy_ = false;
  }
  waiting_.clear();
  return notice;
}

std::vector<Client> Clients::Find(const QString& text, int limit) {
  // The completer asks on each keystroke: while the file could not even be
  // opened, each would wait for it again and hold up the records behind.
  if (state_ == State::NotOpened && busy_ && !busySince_.hasExpired(kBusyTimeoutMs)) return {};
  auto found = OnRegister<std::vector<Client>>(
      WhenMissing(), [&](ClientRegister& r) { return r.Find(text, limit); });
  return found ? std::move(found).Value() : std::vector<Client>{};
}

RegisterResult<ClientPage> Clients::Page(const ClientQuery& query, int offset, int limit,
                                         ClientRegister::Count count) {
  auto page = OnRegister<ClientPage>(
      WhenMissing(), [&](ClientRegister& r) { return r.Page(query, offset, limit, count); });
  // After a failure the notice is not taken, so a later call can still deliver it.
  if (page) {
    Recorded notice = TakeNotice();
    page.Value().notice = std::move(notice.notice);
    page.Value().setAside = std::move(notice.setAside);
  }
  return page;
}

RegisterResult<Done> Clients::Remove(const Client& client) {
  return OnRegister<Done>(WhenMissing(), [&](ClientRegister& r) { return r.Remove(client); });
}

RegisterResult<int> Clients::CopyLocalToServer(RegisterProgress* progress) {
  using Copied = RegisterResult<int>;
  if (!settings_.shared) return 0;
  // A second register beside register_, which is the server's here. DoNotCreate keeps a copy from
  // making a local file that was never there.
  auto local = ClientRegister::OpenFile(file_, ClientRegister::IfMissing::DoNotCreate);
  if (!local) return Copied::Fail(local.Error());
  auto all = local.Value()->All();
  if (!all) return Copied::Fail(all.Error());
  auto merged = OnRegister<Done>(ClientRegister::IfMissing::Create,
                                 [&](ClientRegister& r) { return r.Merge(all.Value(), progress); });
  if (!merged) return Copied::Fail(merged.Error());
  // Counts the people read from the local file, not those new to the server: 10 local people of
  // whom 4 were already there give 10.
  return static_cast<int>(all.Value().size());
}

RegisterResult<Done> Clients::ExportCsv(const QString& path, const ClientQuery& order,
                                        RegisterProgress* progress) {
  return OnRegister<Done>(WhenMissing(),
                          [&](ClientRegister& r) { return r.ExportCsv(path, order, progress); });
}

}  // namespace numchart
