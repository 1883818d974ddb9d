#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "clients/clients.h"

namespace numchart {

// The register for the window, on a thread of its own: a server that stops
// answering or a busy SQLite file can hold a call for seconds (the timeouts
// are 5 s), and the window must never freeze. Every call returns at once; the
// calls run one after another in the order they were made, and each answer
// comes back, queued, on the thread that made the service, to the callback,
// which is dropped when its receiver has gone. The thread starts with the
// first call, so a window that makes the service early pays nothing for it.
//
// Call from the thread that made the service, with receivers living there.
//
// The thread keeps a queue of its own instead of being a QThread with a
// worker object, as the printer's is: a call on a silent server is let go at
// exit, and a QThread cannot be destroyed while it runs (Qt aborts).
class ClientsService final : public QObject {
 public:
  // file: the SQLite register, empty for DefaultRegisterPath().
  explicit ClientsService(RegisterSettings settings, QString file = {}, QObject* parent = nullptr);
  // Finishes the running call and then the queued ones that change the
  // register (records, removals, copies, exports, a change of settings), so
  // that no person charted before the window closed is lost; drops the
  // queued reads; answers none of them; and stops the thread. All of it
  // within StopBudget: a server that stops answering holds a call for as
  // long as it is silent (no timeout of libpq covers a server that keeps
  // the connection open), and the process would stay long after its window
  // closed. A change not begun within the budget is dropped; a call still
  // running when it is over is left to end on its own, and answers no one.
  ~ClientsService() override;
  ClientsService(const ClientsService&) = delete;
  ClientsService& operator=(const ClientsService&) = delete;

  void Record(Client client, QObject* receiver,
              std::function<void(RegisterResult<Recorded>)> recorded);
  void Find(QString text, int limit, QObject* receiver,
            std::function<void(std::vector<Client>)> found);
  // A page of the dialog's list (ClientRegister::Page).
  void Page(ClientQuery query, int offset, int limit, ClientRegister::Count count,
            QObject* receiver, std::function<void(RegisterResult<ClientPage>)> paged);
  void Remove(Client client, QObject* receiver, std::function<void(RegisterResult<Done>)> done);
  // Writes everyone in the order of the dialog's list: the query's order,
  // whatever its search. progress follows it and can stop it.
  void ExportCsv(QString path, ClientQuery order, QObject* receiver,
                 std::function<void(RegisterResult<Done>)> done,
                 std::shared_ptr<RegisterProgress> progress = {});
  // Copies the people of the local file into the shared register; answers
  // how many were copied. progress follows it and can stop it.
  void CopyLocalToServer(QObject* receiver, std::function<void(RegisterResult<int>)> copied,
                         std::shared_ptr<RegisterProgress> progress = {});

  // An export or a copy asked for and not yet answered: what the window
  // says it still writes when it is closed, and waits for.
  struct LongCall {
    enum class Kind { kExport, kCopy } kind;
    QString where;  // the file exported to, or the server copied to
    std::shared_ptr<RegisterProgress> progress;
  };
  [[nodiscard]] std::optional<LongCall> Writing() const;
  // Answers once every change asked for before it is done; reads are not
  // waited for.
  void WhenWritten(QObject* receiver, std::function<void()> written);
  // The people kept for a file another program holds (Clients::Waiting), as
  // of the last call done, and one more try to record them.
  [[nodiscard]] int Waiting() const { return shared_->waiting; }
  void RecordWaiting(QObject* receiver, std::function<void()> tried);
  // Later calls use a new Clients made with these settings (the caller writes
  // them to QSettings).
  void ChangeSettings(RegisterSettings settings);
  [[nodiscard]] RegisterSettings Settings() const { return settings_; }
  // The register as the user names it: the file, or user@host:port/database.
  [[nodiscard]] QString Shown() const;

  // How long the service may take to go, from its destructor's start: the
  // process ends within 0.3 s of its window closing, which a record on a
  // register that answers takes a few milliseconds of.
  static constexpr std::chrono::milliseconds kDefaultStopBudget{250};
  void SetStopBudget(std::chrono::milliseconds budget) { stopBudget_ = budget; }

 private:
  // What the thread keeps: the Clients is made there, on first use, because a
  // database connection belongs to the thread that opened it.
  struct Worker {
    RegisterSettings settings;
    QString file;
    std::unique_ptr<Clients> clients;
    [[nodiscard]] Clients& Use();
  };
  struct Task {
    std::function<void(Worker&)> run;
    bool changes = false;  // a change of the register, finished before the thread ends
  };
  enum class Kind { kRead, kChange };

  // What the service and its thread share: it outlives the service when the
  // thread is left running.
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Task> tasks;       // guarded by mutex
    bool stopping = false;        // guarded by mutex
    QDeadlineTimer stopDeadline;  // guarded by mutex, set with stopping
    bool ended = false;           // guarded by mutex: the thread is done
    std::atomic<int> waiting{0};  // Clients::Waiting after the last call
    // Where answers are posted; none once the service has gone. Guarded by
    // mutex.
    QObject* answersTo = nullptr;
  };

  // Runs work on the thread and hands its answer to the callback here.
  template <typename Answer>
  void Ask(Kind kind, QObject* receiver, std::function<Answer(Clients&)> work,
           std::function<void(Answer)> answered);
  // Ask for an export or a copy, kept in longCalls_ until it is answered,
  // whether or not its receiver is still there.
  template <typename Answer>
  void AskLong(LongCall call, QObject* receiver, std::function<Answer(Clients&)> work,
               std::function<void(Answer)> answered);
  void Enqueue(Task task);
  static void Run(const std::shared_ptr<Shared>& shared, Worker worker);

  RegisterSettings settings_;
  QString file_;
  std::chrono::milliseconds stopBudget_ = kDefaultStopBudget;
  std::vector<LongCall> longCalls_;  // in the order asked
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace numchart
