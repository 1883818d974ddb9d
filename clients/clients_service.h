#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "clients/clients.h"

class QThread;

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
class ClientsService final : public QObject {
 public:
  // file: the SQLite register, empty for DefaultRegisterPath().
  explicit ClientsService(RegisterSettings settings, QString file = {}, QObject* parent = nullptr);
  // Finishes the running call, drops the queued ones (their callbacks are
  // never called) and stops the thread.
  ~ClientsService() override;
  ClientsService(const ClientsService&) = delete;
  ClientsService& operator=(const ClientsService&) = delete;

  void Record(Client client, QObject* receiver, std::function<void(RegisterResult<Done>)> done);
  void Find(QString text, int limit, QObject* receiver,
            std::function<void(std::vector<Client>)> found);
  void List(QObject* receiver, std::function<void(RegisterResult<ClientList>)> listed);
  void Remove(Client client, QObject* receiver, std::function<void(RegisterResult<Done>)> done);
  void ExportCsv(QString path, QObject* receiver, std::function<void(RegisterResult<Done>)> done);
  // Writes these people, in this order (the dialog's), without asking the
  // register.
  void ExportCsv(QString path, std::vector<Client> clients, QObject* receiver,
                 std::function<void(RegisterResult<Done>)> done);
  // Copies the people of the local file into the shared register; answers
  // how many were copied.
  void CopyLocalToServer(QObject* receiver, std::function<void(RegisterResult<int>)> copied);
  // Later calls use a new Clients made with these settings (the caller writes
  // them to QSettings).
  void ChangeSettings(RegisterSettings settings);
  [[nodiscard]] RegisterSettings Settings() const { return settings_; }

 private:
  // What the thread keeps: the Clients is made there, on first use, because a
  // database connection belongs to the thread that opened it.
  struct Worker {
    RegisterSettings settings;
    QString file;
    std::unique_ptr<Clients> clients;
    [[nodiscard]] Clients& Use();
  };
  using Task = std::function<void(Worker&)>;

  // Runs work on the thread and hands its answer to the callback here.
  template <typename Answer>
  void Ask(QObject* receiver, std::function<Answer(Clients&)> work,
           std::function<void(Answer)> answered);
  void Enqueue(Task task);
  void Run(Worker worker);

  RegisterSettings settings_;
  QString file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;  // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  std::unique_ptr<QThread> thread_;
};

}  // namespace numchart
