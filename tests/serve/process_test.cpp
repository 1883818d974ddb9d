// numchart-serve as a process: its command line, and stopping on a signal
// while requests are in flight.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/serve/http_client.h"

namespace {

using numchart::testing::Connection;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the built programs as child processes and checks what a user or a supervisor sees of them:
// exit status, output and the end of their connections. Most tests start a server on port 0, learn
// the chosen port from its first message through AwaitLine, talk to it through Connection, signal
// it and collect the rest with Finish. Lines that AwaitLine has read are gone from what Finish
// returns. The Stopping fixture does the same with a server that holds its requests until the test
// writes a line to its standard input.
constexpr std::chrono::seconds kEnd{10};

// What is left of a process once it has ended. The status stays -1 unless the exit was normal, so
// a test that expects 0, 1 or 2 also fails when a signal ended the program.
struct Outcome {
  int status = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
};

// Call it once per process: waitForFinished also returns false for a process already seen to have
// finished. A time-out is recorded as a failure, but the caller goes on with the Outcome it gets.
Outcome Finish(QProcess& process) {
  EXPECT_TRUE(process.waitForFinished(30000));
  Outcome run;
  // exitCode means something only after a normal exit.
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out += process.readAllStandardOutput().toStdString();
  run.err += process.readAllStandardError().toStdString();
  return run;
}

// For command lines that make the program end by itself. One that starts serving instead would use
// up the 30 s of Finish and fail there, and QProcess's destructor then kills it.
Outcome Serve(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(NUMCHART_SERVE), arguments);
  return Finish(process);
}

// Reads the process's output until a line starting with `prefix`; the rest
// of that line, or nothing when the process ends or says nothing for 20 s.
std::optional<std::string> AwaitLine(QProcess& process, std::string_view prefix, bool fromStderr) {
  // canReadLine, readLine and waitForReadyRead all work on the current read channel, so it has to
  // be chosen first. The other channel stays buffered for Finish.
  process.setReadChannel(fromStderr ? QProcess::StandardError : QProcess::StandardOutput);
  while (true) {
    // Lines already buffered are used up before waiting, because waitForReadyRead waits for new
    // data and would pass over a line that came together with an earlier one. Lines that do not
    // match are dropped.
    while (process.canReadLine()) {
      const std::string line = process.readLine().trimmed().toStdString();
      // With the prefix "port ", the line "port 40123" gives "40123". A line that is just the
      // prefix, such as "held", gives an empty string, which still counts as found because the
      // optional holds a value.
      if (line.starts_with(prefix)) return line.substr(prefix.size());
    }
    // The time-out starts afresh with each wait, so a process that keeps printing other lines is
    // followed for longer than 20 s.
    if (!process.waitForReadyRead(20000)) return std::nullopt;
  }
}

TEST(ServeCommandLine, HelpAndVersion) {
  const Outcome version = Serve({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version is joined to the text by the compiler, so NUMCHART_VERSION must be defined as a
  // string literal.
  EXPECT_EQ(version.out, "numchart-serve " NUMCHART_VERSION "\n");
  const Outcome help = Serve({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_THAT(help.out,
              StartsWith("Usage: numchart-serve [--listen ADDRESS:PORT] [--threads N]\n"));
  for (const char* part :
       {"--listen <ADDRESS:PORT>", "--threads <N>", "-h, --help", "-v, --version",
        "\nRoutes (GET and HEAD):\n", "\nExit status:\n", "\nExamples:\n  $ numchart-serve\n"}) {
    EXPECT_THAT(help.out, HasSubstr(part));
  }
}

TEST(ServeCommandLine, BadUsageExits2WithTheProblemAndTheUsage) {
  struct Case {
    QStringList arguments;
    std::string problem;
  };
  // 0 and 1025 lie just outside the range 1 to 1024, and "+4" is refused although many number
  // parsers accept a sign. For "::1:8080" the message names ::1, so the last colon is taken as the
  // start of the port.
  const Case cases[] = {
      {{"--threads", "0"}, "--threads must be a whole number from 1 to 1024"},
      {{"--threads", "1025"}, "--threads must be a whole number from 1 to 1024"},
      {{"--threads", "four"}, "--threads must be a whole number from 1 to 1024"},
      {{"--threads", "+4"}, "--threads must be a whole number from 1 to 1024"},
      {{"--threads", "2", "--threads", "3"}, "--threads given twice"},
      {{"--listen", "8080"}, "--listen must be ADDRESS:PORT, e.g. 127.0.0.1:8080 or [::1]:8080"},
      {{"--listen", "::1:8080"},
       "--listen: ::1 is not an IPv4 address or an IPv6 address in brackets"},
      {{"--listen", "127.0.0.1:65536"}, "--listen: the port must be a number from 0 to 65535"},
      {{"--listen", "127.0.0.1:1", "--listen", "127.0.0.1:2"}, "--listen given twice"},
      {{"--port", "80"}, "Unknown option 'port'."},
      {{"serve"}, "unknown argument serve"},
  };
  for (const Case& c : cases) {
    const Outcome run = Serve(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
    // Standard error is compared whole: the problem and one line of usage, with nothing before,
    // between or after them.
    EXPECT_EQ(run.err, "numchart-serve: " + c.problem +
                           "\nUsage: numchart-serve [--listen ADDRESS:PORT] [--threads N]\n")
        << c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.out, "");
  }
}

TEST(ServeProcess, AnAddressInUseExits1AndSaysSo) {
  // The first server has to keep running until the second has failed, since it is what occupies
  // the port.
  QProcess first;
  first.start(QStringLiteral(NUMCHART_SERVE), {"--listen", "127.0.0.1:0", "--threads", "1"});
  const auto where = AwaitLine(first, "numchart-serve: listening on http://127.0.0.1:", true);
  ASSERT_TRUE(where);
  // The rest of the line begins with the port and a slash, so "40123/ with" gives "40123".
  const std::string port = where->substr(0, where->find('/'));
  const Outcome second = Serve({"--listen", QString::fromStdString("127.0.0.1:" + port)});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err,
            "numchart-serve: cannot listen on 127.0.0.1:" + port + ": Address already in use\n");
  // terminate sends SIGTERM, which the service answers with an orderly exit and status 0.
  first.terminate();
  EXPECT_EQ(Finish(first).status, 0);
}

// Any signal other than SIGINT and SIGHUP is called SIGTERM, so testing a further one needs a
// branch here first.
const char* SignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "SIGTERM";
}

TEST(ServeProcess, ServesUntilSigintSigtermOrSighupThenExits0) {
  // Each signal gets a server of its own, as the one before has ended by then.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(SignalName(signal));
    QProcess serve;
    serve.start(QStringLiteral(NUMCHART_SERVE), {"--listen", "127.0.0.1:0", "--threads", "2"});
    const auto where = AwaitLine(serve, "numchart-serve: listening on http://127.0.0.1:", true);
    ASSERT_TRUE(where);
    EXPECT_THAT(*where, HasSubstr("/ with 2 chart workers, up to "));
    const auto port = static_cast<unsigned short>(std::stoi(where->substr(0, where->find('/'))));
    Connection idle(port);
    // The name in the query is there for the log check at the end of the loop. The answer also
    // proves that the connection was accepted before the signal is sent.
    const auto health = idle.Ask("/healthz?name=Jozef");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->result_int(), 200u);
    ::kill(static_cast<pid_t>(serve.processId()), signal);
    // The idle keep-alive connection does not hold the exit up.
    EXPECT_TRUE(idle.EndsWithin(kEnd));
    const Outcome run = Finish(serve);
    EXPECT_EQ(run.status, 0) << run.err;
    // The logged path ends before the "?", so the query never reaches the line.
    EXPECT_THAT(run.err, HasSubstr("numchart-serve: GET /healthz 200 3 bytes "));
    EXPECT_THAT(run.err, HasSubstr(std::string("stopping on ") + SignalName(signal)));
    EXPECT_THAT(run.err, HasSubstr("numchart-serve: stopped\n"));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("Jozef")));
  }
}

// The program itself charts as numchart-render does, with Qt started quietly
// where no session gives it a runtime folder (a service's user), and logs
// no name or birth date.
TEST(ServeProcess, ChartsAsNumchartRenderAndLogsNeitherNameNorBirthDate) {
  // The environment is copied and only two variables are taken out, so that the program still
  // finds its libraries and fonts as the test does. It must be set before start to have an effect.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  environment.remove(QStringLiteral("DISPLAY"));
  QProcess serve;
  serve.setProcessEnvironment(environment);
  serve.start(QStringLiteral(NUMCHART_SERVE), {"--listen", "127.0.0.1:0", "--threads", "2"});
  const auto where = AwaitLine(serve, "numchart-serve: listening on http://127.0.0.1:", true);
  ASSERT_TRUE(where);
  const auto port = static_cast<unsigned short>(std::stoi(where->substr(0, where->find('/'))));
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Each case describes one chart twice, as a URL and as options of the renderer: "Jozef+Mak" is
  // "Jozef Mak" and "14%3A05%3A09" is "14:05:09". Change both together, or the files will differ.
  const struct {
    std::string target;
    QString file;
    QStringList options;
  } cases[] = {
      {"/chart.jpg?birth=15.8.1985&period=3.2024&name=Jozef+Mak&time=14%3A05%3A09&lang=en",
       "month.jpg",
       {"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jozef Mak", "--time", "14:05:09",
        "--lang", "en"}},
      {"/chart.pdf?birth=15.8.1985&period=99.2024&name=Jozef+Mak&time=14%3A05%3A09&lang=sk",
       "year.pdf",
       {"--birth", "15.8.1985", "--period", "99.2024", "--name", "Jozef Mak", "--time", "14:05:09",
        "--lang", "sk"}},
  };
  Connection client(port);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    QProcess render;
    render.start(QStringLiteral(NUMCHART_RENDER),
                 c.options + QStringList{"-o", folder.filePath(c.file)});
    ASSERT_EQ(Finish(render).status, 0);
    QFile file(folder.filePath(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto response = client.Ask(c.target);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result_int(), 200u);
    // The bytes must be identical, so anything that varies between two runs, such as a creation
    // time, would fail here. EXPECT_EQ would print both binary bodies on a mismatch.
    EXPECT_TRUE(response->body() == file.readAll().toStdString());
  }
  serve.terminate();
  const Outcome run = Finish(serve);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("numchart-serve: GET /chart.pdf 200 "));
  // HasSubstr is case-sensitive, hence the name in capitals as well.
  for (const char* secret : {"Jozef", "JOZEF", "15.8", "1985"}) {
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr(secret)));
  }
  // Nothing but the service's own lines: no warning of Qt's.
  std::size_t at = 0;
  // At the top of the loop "at" is the start of a line. The loop ends when the last newline closes
  // the text, or after checking a last line that has none.
  while (at < run.err.size()) {
    EXPECT_THAT(run.err.substr(at), StartsWith("numchart-serve: "));
    at = run.err.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
  }
}

// Under a descriptor limit of 64 (soft and hard) the cap leaves room for
// the program's own descriptors and for refusing: a hundred clients, each
// kept open once answered, all get an answer, 200 up to the cap and 503
// after it, and the log does not repeat itself for each refusal.
TEST(ServeProcess, AtASmallDescriptorLimitEveryClientIsAnswered) {
  QProcess serve;
  serve.setChildProcessModifier([] {
    // This runs in the child between fork and exec, so the test's own hundred sockets are not
    // limited. Lowering the hard limit too keeps an unprivileged program from raising the soft one
    // again. Allocate nothing and take no locks here.
    const rlimit limit{.rlim_cur = 64, .rlim_max = 64};
    setrlimit(RLIMIT_NOFILE, &limit);
  });
  serve.start(QStringLiteral(NUMCHART_SERVE), {"--listen", "127.0.0.1:0", "--threads", "2"});
  const auto where = AwaitLine(serve, "numchart-serve: listening on http://127.0.0.1:", true);
  ASSERT_TRUE(where);
  const auto port = static_cast<unsigned short>(std::stoi(where->substr(0, where->find('/'))));
  // The 6 is the length of "up to "; stoi then reads the digits and stops at the first other
  // character.
  const std::string capText = where->substr(where->find("up to ") + 6);
  const int cap = std::stoi(capText);
  EXPECT_GT(cap, 0);
  // 64 - 16 is 48, so the cap may be 47 at most.
  EXPECT_LT(cap, 64 - 16) << "no room left beside the connections";

  // More than any cap allowed above: with a cap of 47, 53 clients are refused.
  constexpr int kClients = 100;
  // Keeps every client open, so no place is given back while the loop runs and the counts below
  // are exact.
  std::vector<Connection> clients;
  int served = 0;
  int refused = 0;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back(port);
    // A client over the cap is still connected first; the refusal reaches it as an HTTP answer.
    ASSERT_TRUE(clients.back().Connected()) << i;
    clients.back().Send("GET /healthz HTTP/1.1\r\nHost: test\r\n\r\n");
    const auto response = clients.back().Receive(false, std::chrono::seconds(5));
    ASSERT_TRUE(response) << "client " << i << " got no answer";
    if (response->result_int() == 200) {
      ++served;
    } else {
      EXPECT_EQ(response->result_int(), 503u) << i;
      EXPECT_EQ(response->find("Retry-After")->value(), "1");
      ++refused;
      // Let go at once, not held for what the client might still send.
      EXPECT_TRUE(clients.back().EndsWithin(kEnd)) << i;
    }
  }
  EXPECT_EQ(served, cap);
  EXPECT_EQ(refused, kClients - cap);
  clients.clear();
  // Places freed are taken again.
  bool again = false;
  // The server notices the closed connections in its own time, so a 503 is tried again, with a new
  // connection and 50 ms of pause each time.
  for (int attempt = 0; attempt < 100 && !again; ++attempt) {
    Connection next(port);
    const auto response = next.Ask("/healthz");
    again = response && response->result_int() == 200;
    if (!again) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(again);
  serve.terminate();
  const Outcome run = Finish(serve);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("Too many open files")));
  // The refusals are told in a line of a few of them, not a line each.
  std::size_t lines = 0;
  // Counts the word, not the lines, so a message that said "refused" twice would count as two.
  for (std::size_t at = run.err.find("refused"); at != std::string::npos;
       at = run.err.find("refused", at + 1)) {
    ++lines;
  }
  EXPECT_GE(lines, 1u);
  EXPECT_LT(lines, static_cast<std::size_t>(refused));
}

// The service with requests held in its workers, told to stop.
class Stopping : public ::testing::Test {
 protected:
  // Returns with three requests held in the server's handlers. A failed ASSERT leaves only this
  // function, and the test that called it goes on.
  void Start(int drainMs) {
    server_.start(QStringLiteral(HELD_SERVER), {QString::number(drainMs)});
    const auto port = AwaitLine(server_, "port ", false);
    ASSERT_TRUE(port);
    port_ = static_cast<unsigned short>(std::stoi(*port));
    // Each request is confirmed by a "held" line before the next is sent, so all three are surely
    // in flight when a test sends its signal.
    for (int i = 0; i < 3; ++i) {
      held_.emplace_back(port_);
      ASSERT_TRUE(held_.back().Send("GET /held HTTP/1.1\r\nHost: test\r\n\r\n"));
      ASSERT_TRUE(AwaitLine(server_, "held", false));
    }
  }
  // Only a test that stopped early leaves the server running. It is killed rather than terminated,
  // because SIGTERM would begin a drain with the requests still held.
  ~Stopping() override {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished();
    }
  }
  QProcess server_;
  unsigned short port_ = 0;
  // The clients whose requests are held, with their answers not yet read.
  std::vector<Connection> held_;
};

// SIGHUP (a closed terminal, a supervisor's reload) drains as SIGTERM does.
class StoppingOn : public Stopping, public ::testing::WithParamInterface<int> {};

TEST_P(StoppingOn, TakesNoNewConnectionsAndAnswersThoseInFlight) {
  const int signal = GetParam();
  // The drain of 5000 ms has to outlast the checks between the signal and "go", or the held
  // requests are cut off instead of answered.
  Start(5000);
  Connection idle(port_);
  ASSERT_TRUE(idle.Ask("/healthz"));
  ::kill(static_cast<pid_t>(server_.processId()), signal);
  EXPECT_TRUE(idle.EndsWithin(kEnd));
  bool refused = false;
  // The signal is handled asynchronously, so the port may still accept for a moment.
  for (int attempt = 0; attempt < 100 && !refused; ++attempt) {
    refused = !Connection(port_).Connected();
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(refused) << "connections are still taken after " << SignalName(signal);

  // Releases all three held requests, and only after new connections were seen refused, so the
  // server cannot have finished stopping before that check.
  server_.write("go\n");
  // No event loop runs in the test, so without this wait the text could stay in QProcess's buffer.
  ASSERT_TRUE(server_.waitForBytesWritten(10000));
  for (Connection& client : held_) {
    const auto response = client.Receive();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result_int(), 200u);
    EXPECT_EQ(response->body(), "held\n");
    EXPECT_FALSE(response->keep_alive());
    client.Close();
  }
  const Outcome run = Finish(server_);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr(std::string("held_server: stopping on ") + SignalName(signal)));
  EXPECT_THAT(run.err, HasSubstr("held_server: stopped\n"));
}

// The names drop "SIG", giving TERM and HUP.
INSTANTIATE_TEST_SUITE_P(Signals, StoppingOn, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(SignalName(info.param) + 3); });

// Signals that ask for nothing the service does keep their default action:
// SIGUSR1 ends it at once, as it ends any program that does not use it.
TEST_F(Stopping, OtherSignalsKeepTheirDefaultAction) {
  Start(5000);
  ::kill(static_cast<pid_t>(server_.processId()), SIGUSR1);
  ASSERT_TRUE(server_.waitForFinished(30000));
  // QProcess reports death by a signal as a crash.
  EXPECT_EQ(server_.exitStatus(), QProcess::CrashExit);
  EXPECT_THAT(server_.readAllStandardError().toStdString(),
              ::testing::Not(HasSubstr("stopping on")));
}

TEST_F(Stopping, WhatIsStillInFlightAtTheDeadlineIsCutOffAndTheExitIs0) {
  // Nothing writes "go", so the drain of 1000 ms is bound to run out.
  Start(1000);
  ::kill(static_cast<pid_t>(server_.processId()), SIGTERM);
  const Outcome run = Finish(server_);  // never released
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("held_server: stopped at the deadline with requests still in "
                                 "flight; they are cut off\n"));
  for (Connection& client : held_) {
    EXPECT_FALSE(client.Receive(false, kEnd));
  }
}

}  // namespace
