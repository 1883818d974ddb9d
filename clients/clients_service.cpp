#include "clients/clients_service.h"

#include <QThread>

namespace numchart {

ClientsService::ClientsService(RegisterSettings settings, QString file, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), file_(std::move(file)) {}

ClientsService::~ClientsService() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(tasks_);
  }
  wake_.notify_one();
  if (thread_) thread_->wait();
  // Answers the thread posted that were not delivered yet go with this
  // object (QObject removes its posted events).
}

Clients& ClientsService::Worker::Use() {
  if (!clients) clients = std::make_unique<Clients>(settings, file);
  return *clients;
}

void ClientsService::Enqueue(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  if (!thread_) {
    thread_.reset(QThread::create([this, settings = settings_, file = file_] {
      Run(Worker{settings, file, nullptr});
    }));
    thread_->setObjectName(QStringLiteral("numchart register"));
    thread_->start();
  }
  wake_.notify_one();
}

void ClientsService::Run(Worker worker) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task(worker);
  }
  // Closed on the thread that opened it.
  worker.clients.reset();
}

template <typename Answer>
void ClientsService::Ask(QObject* receiver, std::function<Answer(Clients&)> work,
                         std::function<void(Answer)> answered) {
  Q_ASSERT(QThread::currentThread() == thread());
  // Read only on this object's thread, where the receiver lives too.
  QPointer<QObject> guard(receiver);
  Enqueue([this, guard, work = std::move(work),
           answered = std::move(answered)](Worker& worker) mutable {
    auto answer = work(worker.Use());
    // Posted to this object, so answers keep their order and none arrives
    // after the service has gone.
    QMetaObject::invokeMethod(
        this,
        [guard, answer = std::move(answer), answered = std::move(answered)]() mutable {
          if (guard) answered(std::move(answer));
        },
        Qt::QueuedConnection);
  });
}

void ClientsService::Record(Client client, QObject* receiver,
                            std::function<void(RegisterResult<Done>)> done) {
  Ask<RegisterResult<Done>>(
      receiver, [client = std::move(client)](Clients& c) { return c.Record(client); },
      std::move(done));
}

void ClientsService::Find(QString text, int limit, QObject* receiver,
                          std::function<void(std::vector<Client>)> found) {
  Ask<std::vector<Client>>(
      receiver, [text = std::move(text), limit](Clients& c) { return c.Find(text, limit); },
      std::move(found));
}

void ClientsService::List(QObject* receiver,
                          std::function<void(RegisterResult<ClientList>)> listed) {
  Ask<RegisterResult<ClientList>>(
      receiver, [](Clients& c) { return c.List(); }, std::move(listed));
}

void ClientsService::Remove(Client client, QObject* receiver,
                            std::function<void(RegisterResult<Done>)> done) {
  Ask<RegisterResult<Done>>(
      receiver, [client = std::move(client)](Clients& c) { return c.Remove(client); },
      std::move(done));
}

void ClientsService::ExportCsv(QString path, QObject* receiver,
                               std::function<void(RegisterResult<Done>)> done) {
  Ask<RegisterResult<Done>>(
      receiver, [path = std::move(path)](Clients& c) { return c.ExportCsv(path); },
      std::move(done));
}

void ClientsService::ExportCsv(QString path, std::vector<Client> clients, QObject* receiver,
                               std::function<void(RegisterResult<Done>)> done) {
  Ask<RegisterResult<Done>>(
      receiver,
      [path = std::move(path), clients = std::move(clients)](Clients&) {
        return WriteRegisterCsv(path, clients);
      },
      std::move(done));
}

void ClientsService::CopyLocalToServer(QObject* receiver,
                                       std::function<void(RegisterResult<int>)> copied) {
  Ask<RegisterResult<int>>(
      receiver, [](Clients& c) { return c.CopyLocalToServer(); }, std::move(copied));
}

void ClientsService::ChangeSettings(RegisterSettings settings) {
  settings_ = settings;
  if (!thread_) return;  // the thread starts with these
  Enqueue([settings = std::move(settings)](Worker& worker) {
    worker.settings = settings;
    worker.clients.reset();
  });
}

}  // namespace numchart
