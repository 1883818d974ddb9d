/*
 * Sets up print servers for tests and sends this process's CUPS clients to them through
 * environment variables. PrivateCups::Start builds a temporary folder, writes the configuration,
 * forks cupsd, waits until its socket answers, adds the printer if asked and changes the
 * environment last; SilentServer::Start opens a loopback port and serves it from a thread. When a
 * step fails, Start returns null and the destructor of the half-built object runs, so the members
 * must match what has been set up so far. The command-line tools run through RunProgram, which the
 * PDF helpers share.
 */
#include "tests/output/cups_fixture.h"

#include "tests/support/private_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace numchart::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The PDF printer's description comes from the CUPS-PDF driver package.
constexpr const char* kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// Not owned: whoever calls SetActiveCups keeps the server alive and sets null again before
// destroying it.
PrivateCups* activeCups = nullptr;

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, not an error; AddPdfPrinter takes an empty
// result as a failure, while the log readers just add nothing to their message.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool CanConnect(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The copy stops one byte short of the zeroed array, so the path stays null-terminated. A longer
  // path would be cut; the one Start builds has 25 + 10 = 35 characters.
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
  ::close(fd);
  return ok;
}

int CountLines(const std::string& text) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Blank lines are not counted, so empty output from lpstat means 0 jobs.
    if (line.find_first_not_of(" \t\r") != std::string::npos) ++lines;
  }
  return lines;
}

// Returns the first candidate this process may execute. The fallback is a bare program name, left
// for the PATH search of execvp or posix_spawnp, since the sbin folders are often not in a user's
// PATH.
std::string FirstExisting(std::initializer_list<const char*> candidates, const char* fallback) {
  for (const char* c : candidates) {
    if (::access(c, X_OK) == 0) return c;
  }
  return fallback;
}

using SavedEnvironment = std::vector<std::pair<std::string, std::pair<bool, std::string>>>;

// Points this process's CUPS clients at the server given. CUPS_SERVERROOT (an
// empty folder) keeps the system's client.conf and lpoptions out; LPDEST and
// PRINTER would override the server's default.
SavedEnvironment PointClientsAt(const std::string& server, const std::string& clientRoot) {
  const std::vector<std::pair<std::string, const char*>> wanted{
      {"CUPS_SERVER", server.c_str()},
      {"CUPS_SERVERROOT", clientRoot.c_str()},
      {"LPDEST", nullptr},
      {"PRINTER", nullptr}};
  SavedEnvironment saved;
  for (const auto& [name, value] : wanted) {
    const char* old = std::getenv(name.c_str());
    // The flag tells a variable that was unset from one set to an empty string, so that
    // RestoreEnvironment can unset the former. The old value is copied before setenv, which may
    // invalidate the pointer from getenv.
    saved.push_back({name, {old != nullptr, old != nullptr ? old : ""}});
    if (value != nullptr) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  return saved;
}

void RestoreEnvironment(SavedEnvironment& saved) {
  for (const auto& [name, value] : saved) {
    if (value.first) {
      ::setenv(name.c_str(), value.second.c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  // With the list empty a second call changes nothing. The same holds for a server whose Start
  // failed before the environment was changed.
  saved.clear();
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string& output) {
  output.clear();
  if (argv.empty()) return -1;
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the spawned program, apart from the copies that dup2
  // makes as descriptors 1 and 2, which do not inherit the flag.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawnp returns the error number itself and does not report through errno. The parent's
  // write end is closed by now; if it stayed open, the read loop below would never see end of
  // file.
  if (spawned != 0) {
    ::close(pipeFds[0]);
    output = argv[0] + ": " + std::strerror(spawned);
    return -1;
  }
  char buffer[4096];
  // The output is drained before waitpid: a child that fills the pipe blocks until someone reads,
  // so waiting first could hang both sides. The loop ends when the last holder of the write end
  // closes it, which may be a process the child left behind.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program killed by a signal has no exit code and gives -1, the same as one that could not be
  // started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The environment is switched after the daemon and printer are ready. Until then nothing depends
// on it, because Lpadmin names the socket with -h.
std::unique_ptr<PrivateCups> PrivateCups::Start(Printers printers, std::string& error) {
  std::unique_ptr<PrivateCups> cups(new PrivateCups());
  char pattern[] = "/tmp/numchart-cups.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    error = std::string("mkdtemp: ") + std::strerror(errno);
    return nullptr;
  }
  cups->root_ = pattern;
  cups->socket_ = cups->root_ + "/cups.sock";
  // The filters run as user lp and must reach the spool's temporary folder.
  ::chmod(pattern, 0755);
  // cupsd.conf, cups-files.conf and AddPdfPrinter name paths in these folders. The client folder
  // stays empty and becomes CUPS_SERVERROOT.
  for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out", "client"}) {
    std::error_code ec;
    fs::create_directories(cups->root_ + "/" + sub, ec);
    if (ec) {
      error = "mkdir " + cups->root_ + "/" + sub + ": " + ec.message();
      return nullptr;
    }
  }
  if (!cups->StartDaemon(error)) return nullptr;
  if (printers == Printers::PdfAsDefault && !cups->AddPdfPrinter(error)) return nullptr;
  cups->SetClientEnvironment();
  return cups;
}

// Writes both configuration files, forks cupsd and returns true once its socket accepts a
// connection. From the fork on, pid_ holds the child for the destructor, except when the child has
// already been reaped.
bool PrivateCups::StartDaemon(std::string& error) {
  const std::string etc = root_ + "/etc";
  // Anyone on the private socket may do anything: there is no one else.
  const std::string cupsdConf = "Listen " + socket_ +
                                "\n"
                                "LogLevel debug\n"
                                "Browsing Off\n"
                                "WebInterface No\n"
                                "DefaultAuthType None\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                "  </Limit>\n</Policy>\n";
  const std::string filesConf = "ServerRoot " + etc + "\nStateDir " + root_ +
                                "/state\n"
                                "CacheDir " +
                                root_ + "/cache\nRequestRoot " + root_ + "/spool\nTempDir " +
                                root_ + "/spool/tmp\nAccessLog " + root_ +
                                "/log/access_log\n"
                                "ErrorLog " +
                                root_ + "/log/error_log\nPageLog " + root_ +
                                "/log/page_log\n"
                                "FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n";
  if (!WriteText(etc + "/cupsd.conf", cupsdConf) ||
      !WriteText(etc + "/cups-files.conf", filesConf)) {
    error = "cannot write the cupsd configuration under " + etc;
    return false;
  }

  const std::string cupsd = FirstExisting({"/usr/sbin/cupsd", "/sbin/cupsd"}, "cupsd");
  const std::string confArg = etc + "/cupsd.conf";
  const std::string filesArg = etc + "/cups-files.conf";
  const std::string logPath = root_ + "/log/cupsd.out";
  const int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (logFd < 0) {
    error = "cannot open " + logPath;
    return false;
  }
  // Built before the fork, because allocating memory in the child is not async-signal-safe. The
  // option -f keeps cupsd in the foreground, so the forked process stays cupsd itself and pid_ can
  // be waited for and signalled.
  std::vector<char*> args{const_cast<char*>(cupsd.c_str()),
                          const_cast<char*>("-f"),
                          const_cast<char*>("-c"),
                          const_cast<char*>(confArg.c_str()),
                          const_cast<char*>("-s"),
                          const_cast<char*>(filesArg.c_str()),
                          nullptr};
  // Read before the fork so that the child can compare. The kernel sends the parent-death signal
  // when the forking thread ends, so Start belongs on a thread that outlives the server.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal will come. The child then has a
    // different parent and leaves at once instead of staying behind as an orphan.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(logFd);
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  pid_ = pid;

  // Tries the socket about every 50 ms for up to 20 s, and looks at the child between tries so
  // that a cupsd that exits at once is reported without waiting for the deadline.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!CanConnect(socket_)) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped and its number may be given to another process, so the
      // destructor must not get it any more.
      pid_ = -1;
      error = "cupsd ended at start: " + ReadText(logPath) + ErrorLogTail();
      return false;
    }
    // Here pid_ stays set: cupsd is still running, and the destructor run by Start's early return
    // has to stop it.
    if (std::chrono::steady_clock::now() > deadline) {
      error = "cupsd did not open " + socket_ + ": " + ErrorLogTail();
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

bool PrivateCups::AddPdfPrinter(std::string& error) {
  const std::string driver = ReadText(kCupsPdfPpd);
  if (driver.empty()) {
    error = std::string("cannot read ") + kCupsPdfPpd + " (package printer-driver-cups-pdf)";
    return false;
  }
  // The driver's own backend writes to folders fixed by /etc/cups/cups-pdf.conf;
  // here CUPS's PDF filter output goes straight to a private file instead.
  const std::string ppd = root_ + "/" + kPdfPrinter + ".ppd";
  // The added line declares that PDF from CUPS's filter is accepted as it is: cost 0, and "-" for
  // no further filter program. The printer's file then receives the PDF itself.
  if (!WriteText(ppd,
                 driver + "\n*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n")) {
    error = "cannot write " + ppd;
    return false;
  }
  std::string output;
  // After -p, -E enables the printer and lets it accept jobs; before -p it would ask for
  // encryption instead. The printer must exist before -d can make it the default, hence the order
  // of the two calls.
  if (!Lpadmin({"-p", kPdfPrinter, "-E", "-v", "file://" + OutputPdf(), "-P", ppd}, output) ||
      !Lpadmin({"-d", kPdfPrinter}, output)) {
    error = "lpadmin failed: " + output + ErrorLogTail();
    return false;
  }
  return true;
}

bool PrivateCups::Lpadmin(const std::vector<std::string>& args, std::string& output) const {
  std::vector<std::string> argv{FirstExisting({"/usr/sbin/lpadmin", "/sbin/lpadmin"}, "lpadmin"),
                                "-h", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, output) == 0;
}

void PrivateCups::SetClientEnvironment() {
  savedEnv_ = PointClientsAt(socket_, root_ + "/client");
}

void PrivateCups::RestoreClientEnvironment() {
  RestoreEnvironment(savedEnv_);
}

// The environment goes back first, so that clients stop being sent to a server about to end. The
// folder goes last, since cupsd keeps its socket, spool and logs there while it runs.
PrivateCups::~PrivateCups() {
  RestoreClientEnvironment();
  StopServer(pid_, SIGTERM, 10s);
  RemoveServerRoot(root_);
}

bool PrivateCups::QueueCommand(const std::string& command, const std::vector<std::string>& args,
                               const std::string& printer, std::string& output) const {
  // The temporary path lives to the end of this declaration and FirstExisting returns a copy, so
  // no pointer to it is kept.
  std::vector<std::string> argv{FirstExisting({("/usr/sbin/" + command).c_str()}, command.c_str()),
                                "-h", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(printer);
  return RunProgram(argv, output) == 0;
}

// Returns -1 when lpstat fails, so that an unreachable server is not taken for an empty queue.
int PrivateCups::PendingJobs() const {
  std::string output;
  if (RunProgram({"lpstat", "-h", socket_, "-o"}, output) != 0) return -1;
  return CountLines(output);
}

int PrivateCups::FinishedJobs() const {
  std::string output;
  if (RunProgram({"lpstat", "-h", socket_, "-W", "completed", "-o"}, output) != 0) return -1;
  return CountLines(output);
}

// Finished jobs add up over the server's life, so count must include those of earlier tests. A
// failed lpstat never passes: listed is false, or FinishedJobs gives -1. The deadline is tested
// after the check, so even a zero timeout checks once.
bool PrivateCups::WaitForFinishedJobs(int count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::string pending;
    const bool listed = RunProgram({"lpstat", "-h", socket_, "-o"}, pending) == 0;
    if (listed && CountLines(pending) == 0 && FinishedJobs() >= count) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(100ms);
  }
}

std::string PrivateCups::ErrorLogTail(std::size_t bytes) const {
  const std::string log = ReadText(root_ + "/log/error_log");
  return log.size() > bytes ? log.substr(log.size() - bytes) : log;
}

std::unique_ptr<SilentServer> SilentServer::Start(std::string& error) {
  std::unique_ptr<SilentServer> server(new SilentServer());
  server->listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one, so tests
  // running side by side do not clash.
  addr.sin_port = 0;
  socklen_t length = sizeof(addr);
  // The chain stops at the first call that fails, so errno still belongs to that call when the
  // message is built.
  if (server->listenFd_ < 0 ||
      ::bind(server->listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::listen(server->listenFd_, 16) != 0 ||
      ::getsockname(server->listenFd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0 ||
      ::pipe2(server->stopFds_, O_CLOEXEC) != 0) {
    error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
    return nullptr;
  }
  server->port_ = ntohs(addr.sin_port);
  char pattern[] = "/tmp/numchart-silent.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    error = std::string("mkdtemp: ") + std::strerror(errno);
    return nullptr;
  }
  server->clientRoot_ = pattern;
  // Serve reads the descriptors without a lock, so they must be set before the thread starts. It
  // uses a plain pointer, which stays valid because the destructor joins the thread.
  server->thread_ = std::thread([s = server.get()] { s->Serve(); });
  server->savedEnv_ = PointClientsAt(server->Address(), server->clientRoot_);
  return server;
}

// Runs on thread_ until the stop pipe becomes readable. Entry 0 is that pipe, entry 1 the
// listening socket, and the entries from 2 on are clients.
void SilentServer::Serve() {
  std::vector<pollfd> fds{{stopFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
  for (;;) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) break;
    if (fds[1].revents & POLLIN) {
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        // The new entry has revents 0, so the loop below skips it until the next poll has looked
        // at it.
        fds.push_back({client, POLLIN, 0});
        ++accepted_;
      }
    }
    // Whatever a client sends is read and never answered; end of file means
    // it gave up and hung up.
    for (std::size_t i = 2; i < fds.size();) {
      if (fds[i].revents == 0) {
        ++i;
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof(buffer));
      if (n > 0 || (n < 0 && errno == EINTR)) {
        fds[i].revents = 0;
        ++i;
        continue;
      }
      ::close(fds[i].fd);
      fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      ++closed_;
    }
  }
  // Clients still connected at the stop are closed here without raising closed_, which counts
  // hang-ups seen while serving.
  for (std::size_t i = 2; i < fds.size(); ++i) ::close(fds[i].fd);
}

SilentServer::~SilentServer() {
  RestoreEnvironment(savedEnv_);
  // The byte wakes the endless poll. The join comes before the descriptors are closed, because
  // Serve still uses them. No thread exists if Start failed early.
  if (thread_.joinable()) {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(stopFds_[1], &stop, 1);
    thread_.join();
  }
  for (const int fd : {listenFd_, stopFds_[0], stopFds_[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (!clientRoot_.empty()) {
    std::error_code ec;
    fs::remove_all(clientRoot_, ec);
  }
}

std::string SilentServer::Address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

namespace {
SilentServer* activeSilentServer = nullptr;
}  // namespace

SilentServer* ActiveSilentServer() {
  return activeSilentServer;
}

void SetActiveSilentServer(SilentServer* server) {
  activeSilentServer = server;
}

PrivateCups* ActiveCups() {
  return activeCups;
}

void SetActiveCups(PrivateCups* cups) {
  activeCups = cups;
}

// On failure ok stays false and raw still holds what pdfinfo printed, or why it could not run.
PdfFacts ReadPdfFacts(const std::string& pdf) {
  PdfFacts facts;
  if (RunProgram({"pdfinfo", pdf}, facts.raw) != 0) return facts;
  std::istringstream in(facts.raw);
  bool sawPages = false;
  bool sawSize = false;
  for (std::string line; std::getline(in, line);) {
    double w = 0;
    double h = 0;
    // A space in the format matches any run of blanks, so "Pages:          2" gives 2. Lines that
    // begin differently fail to match and leave the fields alone.
    if (std::sscanf(line.c_str(), "Pages: %d", &facts.pages) == 1) sawPages = true;
    if (std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h) == 2) {
      facts.pageSizePoints = QSizeF(w, h);
      sawSize = true;
    }
    std::sscanf(line.c_str(), "Page rot: %d", &facts.rotation);
  }
  facts.ok = sawPages && sawSize;
  return facts;
}

QImage RenderPdfPage(const std::string& pdf, int page, int dpi) {
  char pattern[] = "/tmp/numchart-pdfpage.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return {};
  const std::string prefix = std::string(pattern) + "/page";
  std::string output;
  const std::string pageArg = std::to_string(page);
  QImage image;
  // With -singlefile pdftoppm adds no page number, so the picture is exactly prefix.png. If the
  // program or the load fails, the image stays null and so does the converted result; the folder
  // is removed either way.
  if (RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-f", pageArg, "-l", pageArg,
                  "-singlefile", "-png", pdf, prefix},
                 output) == 0) {
    image.load(QString::fromStdString(prefix + ".png"));
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace numchart::testing
