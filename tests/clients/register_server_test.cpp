// The shared register when its server is gone, frozen or slow: a message,
// never a wait without end, and nothing recorded before is lost.
#include <gtest/gtest.h>

#include "clients/client_register.h"
#include "clients/clients.h"
#include "clients/clients_service.h"
#include "clients/messages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include "tests/clients/register_backends.h"
#include "tests/support/utf8_text.h"

namespace numchart::testing {
namespace {

// The start of a message before its first place holder.
QString Lead(const char* message) {
  return Utf8Text(message).section(u'%', 0, 0);
}

class RegisterServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!backend.SetUp()) GTEST_FAIL() << "the PostgreSQL register cannot be set up";
  }
  PostgresBackend backend;
};

TEST_F(RegisterServer, ThatIsNotRunningIsReportedOnceAndChartingGoesOn) {
  ServerAddress nowhere = ActivePostgres()->Address();
  nowhere.host = QString::fromStdString(ActivePostgres()->EmptySocketFolder());
  RegisterSettings settings{.recording = true, .shared = true, .server = nowhere};
  Clients clients(settings);
  auto first = clients.Record(Person("JAN NOVÁK", "15.8.1985", 0));
  ASSERT_FALSE(first.Ok());
  EXPECT_TRUE(first.Error().startsWith(Lead(kCannotOpenRegisterMessage)))
      << first.Error().toStdString();
  EXPECT_TRUE(first.Error().contains(nowhere.host)) << "names the server";
  // libpq's hint on a second, tab-indented line is left out: one sentence.
  const QString reason = first.Error().section(QStringLiteral(": "), 1, -1).section(u'\n', 0, 0);
  EXPECT_TRUE(reason.contains("No such file or directory")) << first.Error().toStdString();
  EXPECT_FALSE(first.Error().contains(u'\t')) << first.Error().toStdString();
  EXPECT_FALSE(first.Error().contains("Is the server running")) << first.Error().toStdString();
  EXPECT_EQ(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 1))), std::nullopt);
  EXPECT_TRUE(clients.Find("novak", 10).empty());
}

TEST_F(RegisterServer, ThatTakesTheConnectionAndNeverAnswersIsGivenUp) {
  ActivePostgres()->Freeze();
  auto opened = ClientRegister::OpenServer(ActivePostgres()->Address());
  ActivePostgres()->Thaw();
  ASSERT_FALSE(opened.Ok());
  EXPECT_TRUE(opened.Error().startsWith(Lead(kCannotOpenRegisterMessage)))
      << opened.Error().toStdString();
  // Once it answers again, the register opens.
  EXPECT_TRUE(ClientRegister::OpenServer(ActivePostgres()->Address()).Ok());
}

// The window closes while the server has stopped answering in the middle of
// a call: the register's service still goes (the program ends), and the call
// it left behind ends safely once the server answers again.
TEST_F(RegisterServer, ServiceGoesWhileTheServerIsSilentInACall) {
  QTemporaryDir folder;
  auto service = std::make_unique<ClientsService>(
      RegisterSettings{.recording = true, .shared = true, .server = ActivePostgres()->Address()},
      folder.path() + "/klienti.sqlite");
  service->SetStopBudget(std::chrono::milliseconds(200));
  QObject receiver;
  bool connected = false;
  service->Find("nov", 10, &receiver, [&](std::vector<Client>) { connected = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return connected; }, 60000));

  ActivePostgres()->Freeze();
  // Thaws the server if the service has not gone after a long while, so
  // that a failing test ends.
  std::mutex mutex;
  std::condition_variable changed;
  bool gone = false;
  bool thawedToEnd = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return gone; })) {
      thawedToEnd = true;
      ActivePostgres()->Thaw();
    }
  });
  bool answered = false;
  service->Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1), &receiver,
                  [&](RegisterResult<Recorded>) { answered = true; });
  // The record is sent to the silent server; a second one waits behind it.
  QThread::msleep(100);
  service->Record(Person("JAN NOVÁK", "15.8.1985", 2), &receiver,
                  [&](RegisterResult<Recorded>) { answered = true; });
  service.reset();
  {
    std::lock_guard lock(mutex);
    gone = true;
  }
  changed.notify_all();
  watchdog.join();
  EXPECT_FALSE(thawedToEnd) << "the service waited for the silent server";
  if (!thawedToEnd) ActivePostgres()->Thaw();

  // The record left running reaches the server once it answers; nobody is
  // told, the service having gone.
  QStringList names;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        names.clear();
        auto opened = backend.Open();
        auto all = opened ? opened.Value()->All() : RegisterResult<std::vector<Client>>::Fail({});
        if (all)
          for (const Client& c : all.Value()) names << c.name;
        return names.contains("EVA NOVÁKOVÁ");
      },
      60000))
      << names.join(", ").toStdString();
  EXPECT_FALSE(names.contains("JAN NOVÁK")) << "begun after the service had gone";
  EXPECT_FALSE(answered);
}

// A statement held up on the server (here by another session's lock) is
// cancelled by the statement timeout; the connection stays usable and what
// was recorded before is kept.
TEST_F(RegisterServer, SlowStatementIsCancelledAndNothingIsLost) {
  auto opened = backend.Open();
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  ClientRegister& reg = *opened.Value();
  ASSERT_TRUE(reg.Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  {
    const auto raw = backend.Raw();
    ASSERT_EQ(raw->Exec("BEGIN"), QString());
    ASSERT_EQ(raw->Exec("LOCK TABLE people IN ACCESS EXCLUSIVE MODE"), QString());
    auto held = reg.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1));
    ASSERT_FALSE(held.Ok());
    EXPECT_TRUE(held.Error().startsWith(Lead(kCannotRecordMessage))) << held.Error().toStdString();
    auto read = reg.Find("nov", 10);
    EXPECT_FALSE(read.Ok());
    ASSERT_EQ(raw->Exec("ROLLBACK"), QString());
  }
  ASSERT_TRUE(reg.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1)).Ok());
  auto all = reg.All();
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  EXPECT_EQ(all.Value().size(), 2u);
}

// Qt's messages while it lives, instead of on the terminal.
class QtMessages {
 public:
  QtMessages() {
    caught_.clear();
    previous_ = qInstallMessageHandler(&QtMessages::Catch);
  }
  ~QtMessages() { qInstallMessageHandler(previous_); }
  QtMessages(const QtMessages&) = delete;
  QtMessages& operator=(const QtMessages&) = delete;
  [[nodiscard]] QStringList Caught() const {
    std::lock_guard lock(mutex_);
    return caught_;
  }

 private:
  static void Catch(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard lock(mutex_);
    caught_ << text;
  }
  static inline std::mutex mutex_;
  static inline QStringList caught_;
  QtMessageHandler previous_ = nullptr;
};

// The server stopped and started again under a running register: while it is
// down each use says why in one sentence; once it is back the next use
// connects again, and nothing recorded before is lost.
TEST_F(RegisterServer, ThatRestartsIsConnectedToAgainOnTheNextUse) {
  auto opened = backend.Open();
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  ClientRegister& reg = *opened.Value();
  ASSERT_TRUE(reg.Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  ActivePostgres()->Stop();
  auto messages = std::make_unique<QtMessages>();
  auto down = reg.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1));
  auto listed = reg.Page({}, 0, 0);
  (void)reg.Find("nov", 10);
  (void)reg.Remove(Person("JAN NOVÁK", "15.8.1985", 0));
  const QStringList onTerminal = messages->Caught();
  messages.reset();
  std::string error;
  ASSERT_TRUE(ActivePostgres()->StartAgain(error)) << error;
  // What the window says is not said again on the terminal.
  EXPECT_EQ(onTerminal, QStringList());
  ASSERT_FALSE(down.Ok());
  ASSERT_FALSE(listed.Ok());
  for (const QString& said : {down.Error(), listed.Error()}) {
    const QString reason = said.section(QStringLiteral(": "), 1);
    EXPECT_FALSE(reason.trimmed().isEmpty()) << "says why: " << said.toStdString();
    EXPECT_FALSE(said.contains(u'\n') || said.contains(u'\t')) << said.toStdString();
  }
  auto back = reg.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 2));
  ASSERT_TRUE(back.Ok()) << back.Error().toStdString();
  auto all = reg.Page({}, 0, 0);
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  ASSERT_EQ(all.Value().clients.size(), 2u);
  EXPECT_EQ(all.Value().clients[0].name, "EVA NOVÁKOVÁ");
  EXPECT_EQ(all.Value().clients[1].name, "JAN NOVÁK");
  EXPECT_TRUE(reg.Remove(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
}

// "Kopirovat miestnych klientov na server": everyone of the local file is
// put on the server; a person on both keeps the period charted later.
TEST_F(RegisterServer, LocalPeopleAreCopiedToItKeepingTheLaterPeriod) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  const auto with = [](Client c, const char* periodMonth) {
    c.periodMonth = periodMonth;
    return c;
  };
  {
    auto local = ClientRegister::OpenFile(path);
    ASSERT_TRUE(local.Ok()) << local.Error().toStdString();
    ASSERT_TRUE(local.Value()
                    ->RecordAll({with(Person("JAN NOVÁK", "15.8.1985", 0), "1"),
                                 with(Person("EVA NOVÁKOVÁ", "5.3.1970", 1), "2"),
                                 with(Person("ANNA KRÁĽOVÁ", "9.1.2000", 8), "3")})
                    .Ok());
  }
  {
    auto server = backend.Open();
    ASSERT_TRUE(server.Ok()) << server.Error().toStdString();
    ASSERT_TRUE(server.Value()
                    ->RecordAll({with(Person("EVA NOVÁKOVÁ", "05.03.1970", 9), "7"),
                                 with(Person("ANNA KRÁĽOVÁ", "9.1.2000", 2), "5")})
                    .Ok());
  }
  Clients clients(
      RegisterSettings{.recording = true, .shared = true, .server = ActivePostgres()->Address()},
      path);
  auto copied = clients.CopyLocalToServer();
  ASSERT_TRUE(copied.Ok()) << copied.Error().toStdString();
  EXPECT_EQ(copied.Value(), 3);
  auto listed = clients.Page({}, 0, 0);
  ASSERT_TRUE(listed.Ok()) << listed.Error().toStdString();
  QStringList people;
  for (const Client& c : listed.Value().clients) people << c.name + u' ' + c.periodMonth;
  EXPECT_EQ(people, (QStringList{"EVA NOVÁKOVÁ 7", "ANNA KRÁĽOVÁ 3", "JAN NOVÁK 1"}));
}

// A copy the user stopped (as at closing the window) is undone: none of the
// local people is on the server; one let run copies them all, followed by
// its progress.
TEST_F(RegisterServer, CopyOfTheLocalPeopleStoppedCopiesNobody) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  std::vector<Client> local;
  for (int i = 0; i < 600; ++i)
    local.push_back(Person(QStringLiteral("OSOBA %1").arg(i), "3.4.1980", i));
  {
    auto opened = ClientRegister::OpenFile(path);
    ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
    ASSERT_TRUE(opened.Value()->RecordAll(local).Ok());
  }
  Clients clients(
      RegisterSettings{.recording = true, .shared = true, .server = ActivePostgres()->Address()},
      path);
  RegisterProgress stopped;
  stopped.cancelled = true;
  auto copied = clients.CopyLocalToServer(&stopped);
  ASSERT_FALSE(copied.Ok());
  EXPECT_EQ(copied.Error(),
            Utf8Text(kCopyStoppedMessage).arg(ServerShown(ActivePostgres()->Address())));
  auto none = clients.Page({}, 0, 0, ClientRegister::Count::kYes);
  ASSERT_TRUE(none.Ok()) << none.Error().toStdString();
  EXPECT_EQ(none.Value().total, 0);

  RegisterProgress followed;
  copied = clients.CopyLocalToServer(&followed);
  ASSERT_TRUE(copied.Ok()) << copied.Error().toStdString();
  EXPECT_EQ(copied.Value(), 600);
  EXPECT_EQ(followed.done, 600);
  EXPECT_EQ(followed.total, 600);
  auto all = clients.Page({}, 0, 0, ClientRegister::Count::kYes);
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  EXPECT_EQ(all.Value().total, 600);
}

}  // namespace
}  // namespace numchart::testing
