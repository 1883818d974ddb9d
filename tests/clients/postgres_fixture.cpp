/*
 * Runs a throwaway PostgreSQL server for the tests, in a temporary folder that holds its data, its
 * logs and its socket. Starting goes through initdb, then the server itself, polled until it takes
 * connections, then createdb; each program is a child process whose output goes to a log that is
 * quoted when a step fails. The server can be stopped and started again on the same data, or
 * frozen and thawed while its sessions stay open. One shared instance is started at the first
 * request, and a failed start is remembered, not tried again.
 */
#include "tests/clients/postgres_fixture.h"

#include "tests/support/private_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace numchart::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// With no TCP the port only forms part of the socket's file name, so it does not collide with
// another server on 5432 whose socket is in another folder.
constexpr int kPort = 5432;
constexpr const char* kUser = "numchart";
constexpr const char* kDatabase = "numchart";

// At most one of these is set: the running server, or the reason it could not start.
std::unique_ptr<PrivatePostgres> activePostgres;
std::string startError;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The newest installed server's programs (Debian keeps them per version).
std::string ServerBinFolder() {
  glob_t found{};
  std::string folder;
  if (::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0) {
    std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    // The prefix "/usr/lib/postgresql/" is 20 characters long, and stoi stops at the next slash,
    // so "15/bin/initdb" compares as 15. Compared as text, 9 would come after 15.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(a.substr(20)) < std::stoi(b.substr(20));
    });
    folder = fs::path(paths.back()).parent_path().string();
  }
  ::globfree(&found);
  return folder;
}

struct Account {
  uid_t uid;
  gid_t gid;
};

// Starts argv as the account given (as this process's own when not root),
// its output into log; the child gets SIGTERM when this process dies.
pid_t Spawn(const std::vector<std::string>& argv, const Account* account, const std::string& log) {
  // Built before the fork, because the child may not allocate memory. The pointers lead into
  // `argv`, which outlives the call.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Appending lets initdb and each later server run share one log. The descriptor itself closes at
  // exec; the copies made by dup2 stay open.
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (logFd < 0) return -1;
  if (account != nullptr) ::fchown(logFd, account->uid, account->gid);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would ever come; a changed parent id
    // shows that case.
    if (::getppid() != parent) ::_exit(127);
    if (account != nullptr) {
      // The user id goes last: once it is given up, the process may no longer change its groups.
      if (::setgroups(0, nullptr) != 0 || ::setgid(account->gid) != 0 ||
          ::setuid(account->uid) != 0)
        ::_exit(126);
    }
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    // This process's folder may be closed to the other account.
    if (::chdir("/") != 0) ::_exit(125);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(logFd);
  // A fork that failed gives -1 here. A program that could not be run shows only later, as exit
  // code 127 from Wait.
  return pid;
}

// Answers the exit code, or -1 for a child ended by a signal. A wait interrupted by a signal is
// taken up again.
int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::unique_ptr<PrivatePostgres> PrivatePostgres::Start(std::string& error) {
  const std::string bin = ServerBinFolder();
  if (bin.empty()) {
    error =
        "no PostgreSQL server is installed (/usr/lib/postgresql/*/bin/initdb; Debian package "
        "postgresql)";
    return nullptr;
  }
  std::unique_ptr<PrivatePostgres> server(new PrivatePostgres());
  char pattern[] = "/tmp/numchart-pg.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    error = std::string("mkdtemp: ") + std::strerror(errno);
    return nullptr;
  }
  // Set as soon as the folder exists, so that each failed step below removes it through the
  // destructor.
  server->root_ = pattern;
  ::mkdir(server->EmptySocketFolder().c_str(), 0700);
  Account nobody{};
  const Account* account = nullptr;
  // PostgreSQL refuses to run as root, so the server then runs as nobody, who must own the folder
  // to create the data in it.
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr) {
      error = "running as root, and there is no user nobody to run the server as";
      return nullptr;
    }
    nobody = {pw->pw_uid, pw->pw_gid};
    account = &nobody;
    if (::chown(pattern, nobody.uid, nobody.gid) != 0) {
      error = std::string("chown nobody ") + pattern + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  const std::string data = server->root_ + "/data";
  const std::string log = server->root_ + "/server.log";
  const pid_t initdb = Spawn({bin + "/initdb", "-D", data, "-U", kUser, "--auth=trust", "-E",
                              "UTF8", "--locale=C", "--no-sync"},
                             account, log);
  if (initdb < 0 || Wait(initdb) != 0) {
    error = "initdb failed: " + ReadText(log);
    return nullptr;
  }
  // Run reads both of these, so they are set before it.
  server->bin_ = bin;
  server->asNobody_ = account != nullptr;
  if (!server->Run(error)) return nullptr;
  // initdb does not create this database, and createdb needs a server that answers, so it comes
  // after Run. A folder given as the host means the socket in it.
  const pid_t createdb = Spawn(
      {bin + "/createdb", "-h", server->root_, "-p", std::to_string(kPort), "-U", kUser, kDatabase},
      nullptr, server->root_ + "/createdb.log");
  if (createdb < 0 || Wait(createdb) != 0) {
    error = "createdb failed: " + ReadText(server->root_ + "/createdb.log");
    return nullptr;
  }
  return server;
}

bool PrivatePostgres::Run(std::string& error) {
  Account nobody{};
  if (asNobody_) {
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr) {
      error = "no user nobody";
      return false;
    }
    nobody = {pw->pw_uid, pw->pw_gid};
  }
  const std::string log = root_ + "/server.log";
  // No TCP at all; the socket lives in the private folder.
  pid_ = Spawn({bin_ + "/postgres", "-D", root_ + "/data", "-k", root_, "-p", std::to_string(kPort),
                "-c", "listen_addresses=", "-c", "fsync=off"},
               asNobody_ ? &nobody : nullptr, log);
  if (pid_ < 0) {
    error = "cannot start postgres";
    return false;
  }
  // Each round asks for readiness, then looks whether the server has ended, then checks the time,
  // so a server that dies at start is reported at once and not after 30 seconds.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  for (;;) {
    const pid_t ready = Spawn({bin_ + "/pg_isready", "-q", "-h", root_, "-p", std::to_string(kPort),
                               "-U", kUser, "-d", "postgres"},
                              nullptr, root_ + "/ready.log");
    if (ready >= 0 && Wait(ready) == 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already collected the process, so its id must not be signalled later.
      pid_ = -1;
      error = "postgres ended at start: " + ReadText(log);
      return false;
    }
    // The id is kept here: the server may still be running, and the destructor has to stop it.
    if (std::chrono::steady_clock::now() > deadline) {
      error = "postgres did not take connections: " + ReadText(log);
      return false;
    }
    std::this_thread::sleep_for(100ms);
  }
}

void PrivatePostgres::Stop() {
  // The data folder stays, so StartAgain finds the same databases at the same address.
  StopServer(pid_, SIGINT, 20s);
  pid_ = -1;
}

bool PrivatePostgres::StartAgain(std::string& error) {
  return Run(error);
}

PrivatePostgres::~PrivatePostgres() {
  // Fast shutdown: ends the sessions still open.
  StopServer(pid_, SIGINT, 20s);
  RemoveServerRoot(root_);
}

ServerAddress PrivatePostgres::Address() const {
  return ServerAddress{.host = QString::fromStdString(root_),
                       .port = kPort,
                       .database = QString::fromLatin1(kDatabase),
                       .user = QString::fromLatin1(kUser)};
}

namespace {

// The server and the processes it started: one for each session, and its
// helpers.
std::vector<pid_t> ServerProcesses(pid_t server) {
  std::vector<pid_t> found{server};
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = ::readdir(proc)) {
    // Names that are not numbers, such as "self", give 0 and are skipped.
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ppid ...: the name may hold blanks and parentheses.
    const auto close = line.rfind(')');
    // A process may end between the listing and the read; its line is then empty and it is left
    // out.
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    // From "4242 (postgres) S 4200" the part after the parenthesis gives state S and parent 4200.
    if (rest >> state >> parent && parent == server) found.push_back(pid);
  }
  ::closedir(proc);
  return found;
}

}  // namespace

void PrivatePostgres::Freeze() const {
  // SIGSTOP cannot be caught: connections stay open but nothing answers, as with a server that
  // hangs. Call it only while the server runs.
  for (const pid_t pid : ServerProcesses(pid_)) ::kill(pid, SIGSTOP);
}

void PrivatePostgres::Thaw() const {
  // The list is read afresh; stopped processes keep their parent, so they are found again.
  for (const pid_t pid : ServerProcesses(pid_)) ::kill(pid, SIGCONT);
}

PrivatePostgres* ActivePostgres() {
  if (!activePostgres && startError.empty()) {
    activePostgres = PrivatePostgres::Start(startError);
    // The text must not stay empty after a failure, or every later call would try the start again.
    if (!activePostgres && startError.empty()) startError = "the server did not start";
  }
  return activePostgres.get();
}

const std::string& PostgresStartError() {
  return startError;
}

void StopActivePostgres() {
  // Destroying the server stops it and removes its folder. No error is recorded, so a later
  // ActivePostgres starts a new, empty one.
  activePostgres.reset();
}

}  // namespace numchart::testing
