/*
 * Runs the calls on Clients one at a time on a separate thread and brings their answers back
 * through Qt's event queue. Ask wraps the work and its callback into a task, Enqueue puts it in
 * Shared::tasks, and Run takes tasks from the front and posts each answer to the service, which
 * calls the callback if the receiver still lives. Both threads hold Shared, whose mutex guards the
 * queue, the stop fields and answersTo. A change of settings travels in the same queue, so calls
 * made before it still use the old ones.
 */
#include "clients/clients_service.h"

#include <QDir>
#include <QThread>

#include <pthread.h>

namespace numchart {

ClientsService::ClientsService(RegisterSettings settings, QString file, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      file_(std::move(file)),
      shared_(std::make_shared<Shared>()) {
  shared_->answersTo = this;
}

ClientsService::~ClientsService() {
  // Held while both stop fields are set, so that Run sees stopping together with its deadline.
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->stopDeadline = QDeadlineTimer(stopBudget_);
  shared_->changed.notify_all();
  if (thread_.joinable()) {
    // The wait gives up the mutex, which Run needs to take the remaining tasks. With no thread
    // started nobody would set ended, hence the check above.
    shared_->changed.wait_until(lock, shared_->stopDeadline.deadline<std::chrono::steady_clock>(),
                                [this] { return shared_->ended; });
  }
  // Answers the thread posted that were not delivered yet go with this
  // object (QObject removes its posted events); it posts none from now on.
  shared_->answersTo = nullptr;
  // Clearing answersTo under the mutex that Ask posts under means an answer is either posted
  // before this point or not at all.
  const bool ended = shared_->ended;
  lock.unlock();
  if (!thread_.joinable()) return;
  if (ended) {
    // Short, since setting ended is the last thing Run does.
    thread_.join();
  } else {
    // In a call that does not come back: it ends with the process.
    thread_.detach();
  }
}

Clients& ClientsService::Worker::Use() {
  // Also makes the new Clients after ChangeSettings has reset the old one.
  if (!clients) clients = std::make_unique<Clients>(settings, file);
  return *clients;
}

void ClientsService::Enqueue(Task task) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->tasks.push_back(std::move(task));
  }
  if (!thread_.joinable()) {
    // The thread gets its own copies and a share of Shared, and nothing of this object, so it can
    // outlive the service when detached.
    thread_ = std::thread([shared = shared_, worker = Worker{settings_, file_, nullptr}]() mutable {
      // Linux takes at most 15 characters for a thread name; this one has 12.
      pthread_setname_np(pthread_self(), "numchart reg");
      Run(shared, std::move(worker));
    });
  }
  // Cannot be missed by a thread that is not waiting yet: the task is already queued, and Run
  // checks the queue before it sleeps.
  shared_->changed.notify_all();
}

void ClientsService::Run(const std::shared_ptr<Shared>& shared, Worker worker) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(shared->mutex);
      shared->changed.wait(lock, [&] { return shared->stopping || !shared->tasks.empty(); });
      if (shared->stopping) {
        // What is left of the queue once the window has gone: the changes,
        // while the time given for them lasts.
        while (!shared->tasks.empty() &&
               (!shared->tasks.front().changes || shared->stopDeadline.hasExpired()))
          shared->tasks.pop_front();
        // With time left, a queue of read, change, read loses the first read, runs the change,
        // then loses the last read and ends here. Past the deadline everything is dropped; a
        // running task is not interrupted.
        if (shared->tasks.empty()) break;
      }
      task = std::move(shared->tasks.front());
      shared->tasks.pop_front();
    }
    // Run without the mutex, so a slow call does not hold up Enqueue on the window's thread.
    task.run(worker);
    shared->waiting = worker.clients ? worker.clients->Waiting() : 0;
  }
  // Closed on the thread that opened it.
  worker.clients.reset();
  // ended comes after the Clients has gone, so its destructor's last try to record the people kept
  // falls within the service's wait.
  std::lock_guard lock(shared->mutex);
  shared->ended = true;
  shared->changed.notify_all();
}

template <typename Answer>
void ClientsService::Ask(Kind kind, QObject* receiver, std::function<Answer(Clients&)> work,
                         std::function<void(Answer)> answered) {
  Q_ASSERT(QThread::currentThread() == thread());
  // Read only on this object's thread, where the receiver lives too.
  QPointer<QObject> guard(receiver);
  // A plain pointer is enough because Run holds Shared while a task runs; a shared_ptr in a task
  // queued inside Shared would make Shared keep itself alive.
  Enqueue({[shared = shared_.get(), guard, work = std::move(work),
            answered = std::move(answered)](Worker& worker) mutable {
             auto answer = work(worker.Use());
             // Posted to the service, so answers keep their order and none
             // arrives after the service has gone.
             std::lock_guard lock(shared->mutex);
             // The lock is taken only after the work and held over the post, so the service cannot
             // go between this test and invokeMethod.
             if (!shared->answersTo) return;
             QMetaObject::invokeMethod(
                 shared->answersTo,
                 [guard, answer = std::move(answer), answered = std::move(answered)]() mutable {
                   if (guard) answered(std::move(answer));
                 },
                 Qt::QueuedConnection);
           },
           kind == Kind::kChange});
}

void ClientsService::Record(Client client, QObject* receiver,
                            std::function<void(RegisterResult<Recorded>)> recorded) {
  Ask<RegisterResult<Recorded>>(
      Kind::kChange, receiver,
      [client = std::move(client)](Clients& c) { return c.Record(client); }, std::move(recorded));
}

void ClientsService::Find(QString text, int limit, QObject* receiver,
                          std::function<void(std::vector<Client>)> found) {
  Ask<std::vector<Client>>(
      Kind::kRead, receiver,
      [text = std::move(text), limit](Clients& c) { return c.Find(text, limit); },
      std::move(found));
}

void ClientsService::Page(ClientQuery query, int offset, int limit, ClientRegister::Count count,
                          QObject* receiver,
                          std::function<void(RegisterResult<ClientPage>)> paged) {
  Ask<RegisterResult<ClientPage>>(
      Kind::kRead, receiver,
      [query = std::move(query), offset, limit, count](Clients& c) {
        return c.Page(query, offset, limit, count);
      },
      std::move(paged));
}

void ClientsService::Remove(Client client, QObject* receiver,
                            std::function<void(RegisterResult<Done>)> done) {
  Ask<RegisterResult<Done>>(
      Kind::kChange, receiver,
      [client = std::move(client)](Clients& c) { return c.Remove(client); }, std::move(done));
}

template <typename Answer>
void ClientsService::AskLong(LongCall call, QObject* receiver, std::function<Answer(Clients&)> work,
                             std::function<void(Answer)> answered) {
  // Identifies the call when its answer comes, as two exports may have the same path. Each long
  // call needs a progress of its own: with a shared one, the first answer would remove both
  // entries.
  const RegisterProgress* key = call.progress.get();
  longCalls_.push_back(call);
  QPointer<QObject> guard(receiver);
  // The service is the receiver, so the entry is removed even if the caller's receiver has gone;
  // guard then decides on the callback.
  Ask<Answer>(Kind::kChange, this, std::move(work),
              [this, key, guard, answered = std::move(answered)](Answer answer) {
                std::erase_if(longCalls_,
                              [key](const LongCall& c) { return c.progress.get() == key; });
                if (guard) answered(std::move(answer));
              });
}

void ClientsService::ExportCsv(QString path, ClientQuery order, QObject* receiver,
                               std::function<void(RegisterResult<Done>)> done,
                               std::shared_ptr<RegisterProgress> progress) {
  // Made even when the caller wants none, because AskLong needs a distinct key.
  if (!progress) progress = std::make_shared<RegisterProgress>();
  LongCall call{LongCall::Kind::kExport, path, progress};
  AskLong<RegisterResult<Done>>(
      call, receiver,
      [path = std::move(path), order = std::move(order), progress](Clients& c) {
        return c.ExportCsv(path, order, progress.get());
      },
      std::move(done));
}

void ClientsService::CopyLocalToServer(QObject* receiver,
                                       std::function<void(RegisterResult<int>)> copied,
                                       std::shared_ptr<RegisterProgress> progress) {
  if (!progress) progress = std::make_shared<RegisterProgress>();
  // settings_ matches what the task will run with, since any later change is queued behind it.
  LongCall call{LongCall::Kind::kCopy, ServerShown(settings_.server), progress};
  AskLong<RegisterResult<int>>(
      call, receiver, [progress](Clients& c) { return c.CopyLocalToServer(progress.get()); },
      std::move(copied));
}

QString ClientsService::Shown() const {
  // Worked out here instead of asking the thread, which might be held in a call; file_ may still
  // be empty, unlike in Clients.
  if (settings_.shared) return ServerShown(settings_.server);
  return QDir::toNativeSeparators(file_.isEmpty() ? DefaultRegisterPath() : file_);
}

void ClientsService::RecordWaiting(QObject* receiver, std::function<void()> tried) {
  Ask<Done>(
      Kind::kChange, receiver,
      [](Clients& c) {
        (void)c.RecordWaiting();
        // The result is discarded: tried is called whether or not the people were written.
        return Done{};
      },
      [tried = std::move(tried)](Done) { tried(); });
}

std::optional<ClientsService::LongCall> ClientsService::Writing() const {
  if (longCalls_.empty()) return std::nullopt;
  return longCalls_.front();
}

void ClientsService::WhenWritten(QObject* receiver, std::function<void()> written) {
  // The work is empty: the queue runs in order, so the answer itself shows that the changes queued
  // earlier have been run.
  Ask<Done>(
      Kind::kChange, receiver, [](Clients&) { return Done{}; },
      [written = std::move(written)](Done) { written(); });
}

void ClientsService::ChangeSettings(RegisterSettings settings) {
  settings_ = settings;
  if (!thread_.joinable()) return;  // the thread starts with these
  // Queued because the worker belongs to the thread. The reset closes the old Clients there, after
  // its last try for the people it kept. Marked as a change so that it is not skipped at closing,
  // when records queued after it would otherwise go to the old register.
  Enqueue({[settings = std::move(settings)](Worker& worker) {
             worker.settings = settings;
             worker.clients.reset();
           },
           true});
}

}  // namespace numchart
