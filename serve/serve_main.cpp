// numchart-serve: numchart over HTTP, for load balancers and other programs.
//
//   numchart-serve [--listen ADDRESS:PORT] [--threads N]
//
// Serves until SIGTERM, SIGINT or SIGHUP, then finishes what is in flight (at most
// 5 s) and exits 0. Exit status 1 when the address cannot be listened on,
// 2 for bad usage.
#include <sys/resource.h>

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/cores.h"
#include "core/ending_signals.h"
#include "core/result.h"
#include "documents/exit_status.h"
#include "documents/headless_start.h"
#include "serve/chart_routes.h"
#include "serve/listen_address.h"
#include "serve/metrics.h"
#include "serve/page_routes.h"
#include "serve/routes.h"
#include "serve/server.h"
#include "serve/service_routes.h"
#include "serve/termination.h"

namespace {

using numchart::Result;
using numchart::serve::ListenAddress;

using numchart::kBadInput;
using numchart::kFailed;
using numchart::kSucceeded;

constexpr char kUsage[] = "Usage: numchart-serve [--listen ADDRESS:PORT] [--threads N]\n";
constexpr char kMoreHelp[] =
    "\n"
    "Routes (GET and HEAD):\n"
    "  /            the web page: the entry form, and the chart of what it sends\n"
    "               with its values, in Slovak or English, for a browser\n"
    "  /chart.jpg, /chart.png  the chart of one month, as numchart-render -o writes it;\n"
    "               the PNG with scale=2 has every pixel doubled\n"
    "  /chart.pdf    the month, or a year (period month 99), as a PDF of A4 or\n"
    "                Letter pages\n"
    "  /values.json, /values.csv  what numchart-render --values json or csv prints;\n"
    "                /values.schema.json is the JSON's schema\n"
    "  Their query parameters are numchart-render's options: birth, period, name,\n"
    "  time, page and lang. A request they refuse answers 400 with\n"
    "  numchart-render's message, in the language of lang or else of the\n"
    "  request's Accept-Language (sk or en; Slovak when it names neither). With\n"
    "  time the bytes are always the same: the answer carries an ETag and may be\n"
    "  kept by the asker's browser, never by a shared cache, since it holds a name\n"
    "  and a birth date (Cache-Control: private; If-None-Match answers 304);\n"
    "  without it the chart shows the time now and is not to be stored.\n"
    "  /healthz  \"ok\" while the service runs, for load balancers' checks\n"
    "  /metrics  requests by route and status, their latencies, the charts built,\n"
    "            the requests waiting for a chart worker and the connections open,\n"
    "            in Prometheus's text format\n"
    "  Any other path answers 404, any other method 405, each with a JSON body\n"
    "  {\"error\": \"...\"}. A URL over 8 KiB, header fields over 16 KiB and a\n"
    "  request body are refused (414, 431, 413); when every chart worker is busy\n"
    "  and the queue full the answer is 503 with Retry-After.\n"
    "\n"
    "  Each request is logged on standard error with its route, status, size and\n"
    "  time, never with its query. Nothing is stored and no file is read for a\n"
    "  request.\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by SIGTERM, SIGINT or SIGHUP: no new connections were taken,\n"
    "     and the requests in flight were answered within 5 seconds or cut off\n"
    "     then; other signals keep their default action (SIGUSR1 ends it at once)\n"
    "  1  the address could not be listened on (in use, not this machine's, a\n"
    "     port below 1024 without the right to it), memory ran out, or Qt could\n"
    "     not start\n"
    "  2  bad usage\n"
    "\n"
    "Examples:\n"
    "  $ numchart-serve\n"
    "  $ numchart-serve --listen 0.0.0.0:8080 --threads 4\n"
    "  $ numchart-serve --listen [::1]:8081\n"
    "  $ query='birth=15.8.1985&period=3.2024&name=Jan+Novak'\n"
    "  $ curl -o chart.jpg \"http://127.0.0.1:8080/chart.jpg?$query\"\n"
    "  $ curl http://127.0.0.1:8080/healthz\n";

struct Options {
  ListenAddress listen{"127.0.0.1", 8080};
  // Empty when --threads is not given; Run then takes one worker per usable core.
  std::optional<std::size_t> threads;
};
struct HelpAsked {
  QByteArray text;
};
struct VersionAsked {};
using Command = std::variant<Options, HelpAsked, VersionAsked>;

// Returns the status besides printing, so that a caller refuses and reports in one expression.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "numchart-serve: %s\n%s", problem.c_str(), kUsage);
  return kBadInput;
}

void Log(std::string_view line) {
  // Put together first and written by one fwrite: stdio locks the stream for each call, not
  // between calls, so lines from several threads come out whole.
  const std::string text = "numchart-serve: " + std::string(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// The descriptors open now: the program's own (Qt's, the log's, ...).
std::size_t OpenDescriptors() {
  std::error_code error;
  std::size_t open = 0;
  // The error_code forms make an unreadable /proc end the count rather than throw. The iterator's
  // own descriptor is open during the walk and counted too, which errs towards less room for
  // connections, not more.
  for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
       !error && entry != end; entry.increment(error)) {
    ++open;
  }
  // A walk that failed midway may have counted too few, so 64 is taken instead.
  return error || open == 0 ? 64 : open;
}

// Thousands of connections need as many descriptors: the soft limit (often
// 1024) is raised to the hard one. The connections the limit leaves room
// for, beside the program's own descriptors, the listener and the network's
// (a few), and the connections over the cap that are being answered 503.
std::size_t ConnectionRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1000;
  if (limit.rlim_cur < limit.rlim_max) {
    // The result of setrlimit is not looked at: the limit is read again, so what follows works
    // with the one in force, raised or not.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  constexpr std::size_t kSpare = 32;
  const std::size_t reserved = OpenDescriptors() + kSpare;
  // With a limit of 4096 and 10 descriptors open, 42 are reserved and 4054 connections fit. The
  // comparison comes first because the numbers are unsigned: a limit of 40 less 42 would wrap
  // round to a huge one, and gives 1 instead.
  return limit.rlim_cur > reserved + 1 ? static_cast<std::size_t>(limit.rlim_cur) - reserved : 1;
}

// Turns the arguments into a Command for Run, or into an exit status once Usage has printed the
// reason. Run calls it before there is a QGuiApplication, so help, version and bad usage are
// answered without starting one.
Result<Command, int> ParseArguments(int argc, char** argv) {
  QStringList arguments;
  // Latin-1 maps each byte to one character and back, so the toLatin1 calls below give an
  // argument's bytes as they came, whatever their encoding.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Serves numchart over HTTP/1.1 for load balancers, monitoring and other programs.\n"
      "It keeps no state, so several copies can run behind one load balancer."));
  const QCommandLineOption listen(
      QStringLiteral("listen"),
      QStringLiteral("The address and port to take connections on: an IPv4 address, or an IPv6 "
                     "address in brackets; 0.0.0.0 or [::] for every address of the machine, "
                     "port 0 for one the system chooses (the log names it). Default: "
                     "127.0.0.1:8080. Example: --listen [::1]:8081"),
      QStringLiteral("ADDRESS:PORT"));
  const QCommandLineOption threads(
      QStringLiteral("threads"),
      QStringLiteral("The chart workers, which build what takes time while the network is "
                     "served on threads of its own; 1 to 1024. Default: one per core. "
                     "Example: --threads 4"),
      QStringLiteral("N"));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  for (const QCommandLineOption* option : {&listen, &threads, &help, &version}) {
    parser.addOption(*option);
  }
  const auto fail = [](int status) { return Result<Command, int>::Fail(status); };
  if (!parser.parse(arguments)) return fail(Usage(parser.errorText().toLatin1().toStdString()));
  // Looked at before the rest: --help wins over --version, a stray argument or a bad --threads
  // value, but not over an option the parser does not know, refused above.
  if (parser.isSet(help)) {
    // Qt's own usage line names the program by its path.
    QString text = parser.helpText();
    // Cuts up to and including the first line feed; were there none, indexOf would give -1 and
    // nothing would be removed. kUsage takes the place of that line.
    text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
    return Command(HelpAsked{QByteArray(kUsage) + "\n" + text.toUtf8() + kMoreHelp});
  }
  if (parser.isSet(version)) return Command(VersionAsked{});
  if (!parser.positionalArguments().isEmpty()) {
    return fail(
        Usage("unknown argument " + parser.positionalArguments().first().toLatin1().toStdString()));
  }
  Options options;
  // value() would quietly take the last of several, so a repeated option is refused before it is
  // read.
  if (parser.values(listen).size() > 1) return fail(Usage("--listen given twice"));
  if (parser.values(threads).size() > 1) return fail(Usage("--threads given twice"));
  if (parser.isSet(listen)) {
    const auto parsed =
        numchart::serve::ParseListenAddress(parser.value(listen).toLatin1().toStdString());
    if (!parsed) return fail(Usage(parsed.Error()));
    options.listen = parsed.Value();
  }
  if (parser.isSet(threads)) {
    bool number = false;
    const uint count = parser.value(threads).toUInt(&number);
    // Text that is no number leaves `number` false. Comparing with the count printed back refuses
    // other spellings of a valid one: "04" is read as 4, which prints as "4", so it is bad usage.
    if (!number || count < 1 || count > 1024 || parser.value(threads) != QString::number(count)) {
      return fail(Usage("--threads must be a whole number from 1 to 1024"));
    }
    options.threads = count;
  }
  return Command(options);
}

int Answer(const QByteArray& text) {
  const auto size = static_cast<std::size_t>(text.size());
  // Output is buffered, so a full disk or a closed pipe may show only at the flush; without both
  // checks --help could exit 0 with its text lost. Since main ignores SIGPIPE, the closed pipe is
  // an error here and not a signal.
  if (std::fwrite(text.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
    std::perror("numchart-serve: cannot write to standard output");
    return kFailed;
  }
  return kSucceeded;
}

int Run(int argc, char** argv) {
  const Result<Command, int> parsed = ParseArguments(argc, argv);
  if (!parsed) return parsed.Error();
  if (const auto* help = std::get_if<HelpAsked>(&parsed.Value())) return Answer(help->text);
  if (std::holds_alternative<VersionAsked>(parsed.Value())) {
    return Answer("numchart-serve " NUMCHART_VERSION "\n");
  }
  const Options& options = std::get<Options>(parsed.Value());

  // Comes before QGuiApplication and the server can start threads: a new thread inherits its
  // creator's signal mask, so one started earlier could still take a SIGTERM and end the process
  // without a drain.
  numchart::BlockEndingSignals();
  const numchart::HeadlessStart headless("numchart-serve");
  QGuiApplication app(argc, argv);

  const std::size_t cores = numchart::UsableCores();
  numchart::serve::ServerConfig config;
  config.address = options.listen.address;
  config.port = options.listen.port;
  // The network threads only read heads and copy answers out; one a core
  // took the chart workers' cores and caches from them: chart JPEGs on 4
  // cores went from 2,700-2,980 a second with 4 to 3,660 with 1, on 8 cores
  // from 4,160 with 8 to 7,220 with 1 (and /healthz from 69,000 to 48,000).
  config.networkThreads = std::max<std::size_t>(1, cores / 8);
  // On 16 usable cores without --threads this makes 2 network threads, 16 workers and a queue of
  // 256.
  config.workers = options.threads.value_or(cores);
  // Up to about 16 ms of waiting at a chart's 1 ms, then 503.
  config.queueCapacity = 16 * config.workers;
  // Asked once QGuiApplication exists, so that the descriptors Qt holds are counted. The smaller
  // number wins: room for 4054 lowers the default cap of 10,000, room for 100,000 leaves it.
  config.maxConnections = std::min<std::size_t>(config.maxConnections, ConnectionRoom());
  config.log = Log;

  // Declared before the server, so destroyed after it: the server and the /metrics handler refer
  // to these. The table is filled before Start because it has no lock, and the network threads
  // read it from then on.
  numchart::serve::Metrics metrics;
  numchart::serve::RouteTable routes;
  numchart::serve::AddServiceRoutes(routes, metrics);
  numchart::serve::AddChartRoutes(routes, metrics);
  numchart::serve::AddPageRoute(routes, metrics);
  numchart::serve::AddPageFileRoutes(routes);
  numchart::serve::Server server(config, routes, metrics);
  const auto port = server.Start();
  if (!port) {
    Log(port.Error());
    return kFailed;
  }
  const bool v6 = config.address.find(':') != std::string::npos;
  Log("listening on http://" + (v6 ? "[" + config.address + "]" : config.address) + ":" +
      std::to_string(port.Value()) + "/ with " + std::to_string(config.workers) +
      " chart workers, up to " + std::to_string(config.maxConnections) + " connections");
  return numchart::serve::ServeUntilTerminated(server, Log);
}

}  // namespace

int main(int argc, char** argv) {
  // A log line to a closed pipe fails as a write, not as the end of the
  // program.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // A fixed text needs no memory to put together. _Exit then skips exit handlers and static
    // destructors, which might ask for some.
    std::fputs("numchart-serve: out of memory\n", stderr);
    std::_Exit(kFailed);
  }
}
