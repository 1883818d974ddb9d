// The register on its own thread, as the window uses it: answers come back on
// the caller's thread in the order asked, never to a receiver that has gone,
// and the service can go with calls still queued, finishing the changes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "clients/clients_service.h"
#include "tests/clients/register_backends.h"

namespace numchart::testing {
namespace {

QStringList Names(const std::vector<Client>& clients) {
  QStringList names;
  for (const Client& c : clients) names << c.name;
  return names;
}

class ClientsServiceTest : public ::testing::Test {
 protected:
  QString Path() const { return folder.path() + "/klienti.sqlite"; }
  // Everyone in the file, read by a register of the test's own.
  QStringList InFile() const {
    auto opened = ClientRegister::OpenFile(Path(), ClientRegister::IfMissing::DoNotCreate);
    if (!opened) return {opened.Error()};
    auto all = opened.Value()->All();
    return all ? Names(all.Value()) : QStringList{all.Error()};
  }

  int GoWithCallsQueuedBehindALock(std::chrono::milliseconds stopBudget);

  QTemporaryDir folder;
  QObject receiver;
};

TEST_F(ClientsServiceTest, AnswersEachCallOnTheCallersThreadInTheOrderAsked) {
  ClientsService service(RegisterSettings{}, Path());
  QStringList answers;
  QList<QThread*> threads;
  auto note = [&](const QString& what) {
    answers << what;
    threads << QThread::currentThread();
  };
  const Client jan = Person("JAN NOVÁK", "15.8.1985", 0);
  const Client eva = Person("EVA NOVÁKOVÁ", "5.3.1970", 1);
  const Client peter = Person("PETER HORVÁTH", "1.1.1990", 2);
  for (const Client& c : {jan, eva, peter})
    service.Record(c, &receiver, [&, name = c.name](RegisterResult<Recorded> recorded) {
      const std::optional<QString> shown = ShownAfterRecord(recorded);
      note("record " + name + (shown ? ": " + *shown : QString()));
    });
  service.Find("novak", 20, &receiver,
               [&](std::vector<Client> found) { note("find " + Names(found).join(", ")); });
  service.Remove(eva, &receiver, [&](RegisterResult<Done> done) {
    note(done ? "remove" : "remove: " + done.Error());
  });
  service.Page({}, 0, 0, ClientRegister::Count::kNo, &receiver,
               [&](RegisterResult<ClientPage> listed) {
                 note(listed ? "list " + Names(listed.Value().clients).join(", ")
                             : "list: " + listed.Error());
               });
  const QString csv = folder.path() + "/klienti.csv";
  service.ExportCsv(csv, {}, &receiver, [&](RegisterResult<Done> done) {
    note(done ? "export" : "export: " + done.Error());
  });
  // Nothing is answered inside the calls themselves.
  EXPECT_TRUE(answers.isEmpty());

  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 7; }, 60000))
      << answers.join(" | ").toStdString();
  EXPECT_EQ(answers, QStringList({"record JAN NOVÁK", "record EVA NOVÁKOVÁ", "record PETER HORVÁTH",
                                  "find EVA NOVÁKOVÁ, JAN NOVÁK", "remove",
                                  "list PETER HORVÁTH, JAN NOVÁK", "export"}));
  for (QThread* thread : threads) EXPECT_EQ(thread, QThread::currentThread());
  QFile exported(csv);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_EQ(exported.readAll(), RegisterCsv({peter, jan}));
}

TEST_F(ClientsServiceTest, ReceiverGoneBeforeItsAnswerGetsNothing) {
  ClientsService service(RegisterSettings{}, Path());
  service.Record(Person("JAN NOVÁK", "15.8.1985", 0), &receiver, [](RegisterResult<Recorded>) {});
  // The callbacks use their receiver: called after it went, they would touch
  // freed memory.
  auto gone = std::make_unique<QObject>();
  bool goneAnswered = false;
  service.Find("jan", 20, gone.get(), [&, r = gone.get()](std::vector<Client> found) {
    goneAnswered = true;
    r->setObjectName(Names(found).join(u','));
  });
  gone.reset();
  QStringList stayed;
  service.Find("novak", 20, &receiver, [&](std::vector<Client> found) { stayed = Names(found); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !stayed.isEmpty(); }, 60000));
  EXPECT_EQ(stayed, QStringList{"JAN NOVÁK"});
  EXPECT_FALSE(goneAnswered);
}

// The service goes while another program holds the file's write lock: the
// first record waits for it, fifty more and a search are queued behind it.
// Answers how many callbacks were called.
int ClientsServiceTest::GoWithCallsQueuedBehindALock(std::chrono::milliseconds stopBudget) {
  {
    auto opened = ClientRegister::OpenFile(Path());
    EXPECT_TRUE(opened.Ok()) << opened.Error().toStdString();
    if (!opened) return -1;
    EXPECT_TRUE(opened.Value()->Record(Person("ANNA STARÁ", "2.2.1950", 0)).Ok());
  }
  auto service = std::make_unique<ClientsService>(RegisterSettings{}, Path());
  service->SetStopBudget(stopBudget);
  // The thread is running and has the register open when the calls come.
  bool opened = false;
  service->Find("anna", 20, &receiver, [&](std::vector<Client>) { opened = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 60000));

  // The lock is held until the service is going.
  std::promise<void> locked;
  std::promise<void> going;
  QString lockError;
  std::thread other([&, going = going.get_future()] {
    SqliteBackend::RawAt raw(Path());
    lockError = raw.connection->Exec("BEGIN EXCLUSIVE");
    locked.set_value();
    going.wait();
    // Time for the destructor to begin; the running record then goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    lockError += raw.connection->Exec("COMMIT");
  });
  locked.get_future().wait();
  int answered = 0;
  auto count = [&](RegisterResult<Recorded>) { ++answered; };
  service->Record(Person("KLIENT", "1.1.1980", 0), &receiver, count);
  // Time for the thread to take the first record and wait on the lock; the
  // checks hold as well when it has not.
  QThread::msleep(200);
  for (int i = 1; i <= 50; ++i)
    service->Record(Person(QStringLiteral("KLIENT %1").arg(i), "1.1.1980", i), &receiver, count);
  service->Find("klient", 20, &receiver, [&](std::vector<Client>) { ++answered; });
  going.set_value();
  service.reset();
  other.join();
  EXPECT_EQ(lockError, QString());
  QTest::qWait(0);
  return answered;
}

// A person charted just before the window closed is in the file, however
// many calls were queued before it.
TEST_F(ClientsServiceTest, GoesAfterTheQueuedRecordsWithoutRunningTheReadsOrAnsweringAny) {
  EXPECT_EQ(GoWithCallsQueuedBehindALock(std::chrono::minutes(1)), 0);
  QStringList expected{"KLIENT", "ANNA STARÁ"};
  for (int i = 1; i <= 50; ++i) expected << QStringLiteral("KLIENT %1").arg(i);
  QStringList kept = InFile();
  kept.sort();
  expected.sort();
  EXPECT_EQ(kept, expected);
}

// Once the time for them is over, the queued records go unwritten: the
// process does not linger for each one's timeout.
TEST_F(ClientsServiceTest, DropsTheQueuedRecordsOnceTheTimeToStopIsOver) {
  EXPECT_EQ(GoWithCallsQueuedBehindALock(std::chrono::milliseconds(0)), 0);
  // The running record finished; none of the queued ones ran.
  const QStringList kept = InFile();
  EXPECT_TRUE(kept == QStringList({"KLIENT", "ANNA STARÁ"}) || kept == QStringList{"ANNA STARÁ"})
      << kept.join(", ").toStdString();
}

TEST_F(ClientsServiceTest, LaterCallsUseTheChangedSettings) {
  ClientsService service(RegisterSettings{}, Path());
  QStringList answers;
  auto done = [&](RegisterResult<Recorded> recorded) {
    const std::optional<QString> shown = ShownAfterRecord(recorded);
    answers << (shown ? *shown : QStringLiteral("done"));
  };
  service.Record(Person("JAN NOVÁK", "15.8.1985", 0), &receiver, done);
  RegisterSettings off;
  off.recording = false;
  service.ChangeSettings(off);
  EXPECT_EQ(service.Settings(), off);
  service.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1), &receiver, done);
  std::vector<Client> offered;
  service.Find("nov", 20, &receiver, [&](std::vector<Client> found) {
    offered = std::move(found);
    answers << "found";
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }, 60000));
  EXPECT_EQ(answers, QStringList({"done", "done", "found"}));
  // Recording off writes nothing; the people already there are still offered.
  EXPECT_EQ(Names(offered), QStringList{"JAN NOVÁK"});
  EXPECT_EQ(InFile(), QStringList{"JAN NOVÁK"});
}

}  // namespace
}  // namespace numchart::testing
