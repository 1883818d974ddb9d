// numchart-render: runs the chart builder without a window, for checking a
// chart from the command line.
//
//   numchart-render --birth D.M.Y --period M.Y --name TEXT [--time HH:MM:SS]
//                   [--texts] [-o FILE] [--page a4|letter]
//   numchart-render --birth D.M.Y --period M.Y --name TEXT --values json|csv
//   numchart-render --batch FILE.csv --period M.Y -o FOLDER/ [--format jpg|png|pdf]
//                   [--page a4|letter]
//
// A period month of 99 charts the whole year: --texts prints the twelve
// display lists, each after a line "month N"; -o NAME.pdf writes one PDF of
// twelve pages (one page for a single month, on A4 or --page letter), and
// -o NAME.jpg or NAME.png writes NAME-01 .. NAME-12 (render/year_output.h).
// --batch charts every person of a list (render/batch.h).
//
// The birth date and the period are the texts of the entry fields joined by
// dots, as a user types them: digits only, leading zeros kept, a part may be
// empty (a field left empty). --values prints the chart's values instead of
// painting: JSON in the shape of docs/values.schema.json (an array of twelve
// months for a period month of 99), or CSV with one row per day. Exit
// status: 0 when the chart was built (and written), 2 for bad usage or input
// the program refuses, 1 when standard output or the file cannot be written,
// when memory runs out, or when Qt cannot start.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/display_list.h"
#include "core/ending_signals.h"
#include "core/language.h"
#include "core/translatable.h"
#include "documents/chart_arguments.h"
#include "documents/chart_months.h"
#include "documents/exit_status.h"
#include "documents/headless_start.h"
#include "documents/values_output.h"
#include "output/chart_file.h"
#include "output/outcome.h"
#include "output/safe_file.h"
#include "render/batch.h"
#include "render/batch_messages.h"
#include "render/year_messages.h"
#include "render/year_output.h"
#include "translations/catalogues.h"
#include "translations/stage_text.h"
#include "translations/translated.h"
#include "worksheet/calculate.h"

namespace {

// In the GNU form ("Usage:", then "or:"), which help2man turns into the
// manual page's synopsis.
constexpr char kUsage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Usage: numchart-render --birth D.M.Y --period M.Y --name TEXT [--time HH:MM:SS] [--texts] "
    "[-o FILE] [--page a4|letter] [--lang sk|en]\n"
    "  or:  numchart-render --birth D.M.Y --period M.Y --name TEXT --values json|csv "
    "[--lang sk|en]\n"
    "  or:  numchart-render --batch FILE.csv --period M.Y -o FOLDER/ [--format jpg|png|pdf] "
    "[--page a4|letter] [--time HH:MM:SS] [--progress] [--lang sk|en]\n");
// The examples come last, each after "$ ": help2man puts everything after
// "Examples:" in the manual page's EXAMPLES section, a "$ " line as it is.
constexpr char kMoreHelp[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "\n"
    "Exit status:\n"
    "  0  the chart was built, and its texts and picture written as asked\n"
    "  1  standard output or the file could not be written, memory ran out,\n"
    "     or Qt could not start; for --batch also a folder that takes no files\n"
    "     or that another --batch run is writing into, and a file that could\n"
    "     not be written, which stops the run there (the last line names the\n"
    "     rows not charted)\n"
    "  2  bad usage, or input the program refuses (the messages say why); for\n"
    "     --batch also a list that cannot be read (at its start or part-way:\n"
    "     the rows read before are charted) or lacks its columns\n"
    "  3  --batch only: some rows were skipped (each is named on standard error\n"
    "     with its row and the reason, in row order); the others were charted\n"
    "  Ended by SIGINT, SIGTERM or SIGHUP, a run lets a year's twelve files that\n"
    "  are taking their names finish, removes its temporary files and ends by\n"
    "  that signal (130, 143 or 129 in the shell).\n"
    "\n"
    "The list of --batch:\n"
    "  A CSV file as spreadsheets save it: UTF-8 (with or without a byte order\n"
    "  mark), UTF-16 with its byte order mark, or Windows-1250 (a list whose\n"
    "  first character outside ASCII is not UTF-8; said once); fields separated\n"
    "  by semicolons, tabs or commas (the first of these the first row uses),\n"
    "  double quotes around a field that holds a separator, a quote (written\n"
    "  \"\") or a line break; CRLF or LF. A row with a NUL or a byte that is no\n"
    "  character is skipped, with the byte and its offset.\n"
    "  The first row names the columns: \"meno\" (or \"meno a priezvisko\",\n"
    "  \"name\") and \"datum narodenia\" (or \"narodenie\", \"birth\", \"birth date\"),\n"
    "  in any order, case and blanks; other columns are ignored. A birth date is\n"
    "  D.M.Y as for --birth (blanks around the dots are ignored); blanks around\n"
    "  the name go (any blank: a tab, a no-break space). A cell that starts\n"
    "  with ' followed by = + - @ TAB or CR loses the ' (the Klienti export\n"
    "  writes it so that a spreadsheet takes no formula). A row whose cells are\n"
    "  all empty is skipped without a word. Rows are counted as a spreadsheet\n"
    "  counts them: the first row is row 1. A quote never closed takes the rest\n"
    "  of the list: its row and the lines lost after it are named. The last two\n"
    "  examples below write a list of two people and chart it.\n"
    "\n"
    "  Each person's file is named after the name as charted, made safe for\n"
    "  every file system and for copying to a USB stick or Windows: diacritics\n"
    "  dropped (C for the Slovak C with caron, also for a C and a combining\n"
    "  caron), ligatures as their letters, capitals, characters Windows\n"
    "  refuses and control characters as _, no leading or trailing dot or\n"
    "  blank, at most 100 bytes, Windows device names (CON, NUL, CONIN$, ...)\n"
    "  with a _ after them; a name with no letter or digit left is named RIADOK\n"
    "  and its row. The second person of the same name gets \" (2)\", the third\n"
    "  \" (3)\": JAN NOVAK.jpg, JAN NOVAK (2).jpg. With --period 99.YYYY each\n"
    "  person gets twelve files, NAME-01 to NAME-12, all twelve or none (a\n"
    "  failure leaves the older files of that name as they were), or with\n"
    "  --format pdf one NAME.pdf of twelve pages. Files of the same name already\n"
    "  in the folder are replaced; one that is a symbolic link is never written\n"
    "  through: that person is skipped. The folder must exist.\n"
    "\n"
    "Examples:\n"
    "  $ numchart-render --birth 15.8.1985 --period 3.2024 --name \"Jan Novak\" -o chart.jpg\n"
    "  $ numchart-render --birth 05.03.1970 --period 99.2024 --name Eva --time 09:05:03 --texts\n"
    "  $ numchart-render --birth 15.8.1985 --period 99.2024 --name \"Jan Novak\" -o year.pdf\n"
    "  $ numchart-render --birth 15.8.1985 --period 3.2024 --name \"Jan Novak\" --values json\n"
    "  $ numchart-render --birth 15.8.1985 --period 99.2024 --name \"Jan Novak\" --values csv\n"
    "  $ printf 'meno;datum narodenia\\nJan Novak;15.8.1985\\n\"Novakova; Eva\";5.3.1970\\n' "
    ">klienti.csv\n"
    "  $ mkdir grafy; numchart-render --batch klienti.csv --period 3.2024 -o grafy/\n");
using numchart::DoneOrErrno;
using numchart::kBadInput;
using numchart::kFailed;
using numchart::kSucceeded;
using numchart::Language;
using numchart::Result;
using numchart::Translated;

// The options as given, each at most once, before they are checked together.
struct Arguments {
  std::optional<std::string> birth;
  std::optional<std::string> period;
  std::optional<std::string> name;
  std::optional<std::string> time;
  std::optional<std::string> output;
  std::optional<std::string> page;
  std::optional<numchart::ValuesFormat> values;
  std::optional<std::string> batch;
  std::optional<std::string> format;
  bool texts = false;
  bool progress = false;
};

// --help and --version are answered on standard output, without a run.
struct HelpAsked {};
struct VersionAsked {};

// What reading the command line found: the options to check, or a question
// about the program.
using Reading = std::variant<Arguments, HelpAsked, VersionAsked>;

// What a run does. Chart is one chart, or a whole year or a PDF when
// IsDocumentRun (render/year_output.h) says so, which needs the checked period.
enum class Mode { Chart, Values, Batch };

// The command line, checked as far as it can be before Qt starts.
struct Options {
  Mode mode = Mode::Chart;
  std::vector<std::string> birth;   // day, month and year as typed; none for a batch
  std::vector<std::string> period;  // month and year as typed
  std::string name;                 // none for a batch
  std::optional<QTime> time;        // painted in the header of every chart; nothing: the time now
  std::optional<std::string> output;
  std::optional<std::string> page;
  bool texts = false;
  numchart::ValuesFormat values = numchart::ValuesFormat::Json;  // for Mode::Values
  std::string list;                                              // for Mode::Batch, as given
  std::optional<std::string> format;                             // for Mode::Batch
  bool progress = false;                                         // for Mode::Batch
};

// What the command line asks for: a run with these options, or an answer.
using Command = std::variant<Options, HelpAsked, VersionAsked>;

// What is wrong with the command line, told before the usage: a text as
// marked here, translated when it is told, and the bytes that fill its %1
// (an argument goes on as it was typed).
struct Problem {
  std::string text;
  QByteArray argument;
};

// Parsing that ends the program with this problem.
template <typename Parsed>
Result<Parsed, Problem> Fail(std::string text, QByteArray argument = {}) {
  return Result<Parsed, Problem>::Fail({std::move(text), std::move(argument)});
}

// Tells the problem and the usage. Needs the application, for the language.
int Usage(const Problem& problem) {
  QByteArray told = Translated(problem.text.c_str()).toLocal8Bit();
  told.replace("%1", problem.argument);
  std::fprintf(stderr, "numchart-render: %s\n%s", told.constData(),
               Translated(kUsage).toLocal8Bit().constData());
  return kBadInput;
}

int OutOfMemory() {
  std::fprintf(
      stderr, "numchart-render: %s\n",
      Translated(NUMCHART_TRANSLATABLE("numchart", "out of memory")).toLocal8Bit().constData());
  return kFailed;
}

// `error` is the errno of the write that failed.
int StdoutFailed(int error) {
  std::fprintf(stderr, "numchart-render: %s\n",
               Translated(NUMCHART_TRANSLATABLE("numchart", "cannot write to standard output: %1"))
                   .arg(QString::fromLocal8Bit(std::strerror(error)))
                   .toLocal8Bit()
                   .constData());
  return kFailed;
}

// The file of -o could not be written; the message names it and says why.
int OutputFailed(const QString& message) {
  std::fprintf(stderr, "numchart-render: %s\n", message.toLocal8Bit().constData());
  return kFailed;
}

// Writes and flushes at once, so that a full disk or a closed descriptor is
// noticed here and not lost at exit.
[[nodiscard]] DoneOrErrno WriteStdout(const QByteArray& bytes) {
  const auto size = static_cast<std::size_t>(bytes.size());
  errno = 0;
  if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
    return DoneOrErrno::Fail(errno != 0 ? errno : EIO);
  }
  return numchart::Done{};
}

// Writes the answer to --help or --version. The exit status.
int Answer(const QByteArray& text) {
  if (const DoneOrErrno written = WriteStdout(text); !written) {
    return StdoutFailed(written.Error());
  }
  return kSucceeded;
}

// A standard descriptor the program was started without is held by /dev/null,
// opened the wrong way round: writes to it still fail as on a closed
// descriptor, and no file the program opens later (the chart's output file)
// can take its number and receive what was meant for the terminal.
void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (held != -1 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

std::optional<numchart::BatchFormat> BatchFormatNamed(std::string_view name) {
  if (name == "jpg") return numchart::BatchFormat::Jpeg;
  if (name == "png") return numchart::BatchFormat::Png;
  if (name == "pdf") return numchart::BatchFormat::Pdf;
  return std::nullopt;
}

// The program's options, each with its description in the language in use:
// before the application exists only for parsing, which needs no
// description; once it exists also for --help.
struct CommandLine {
  CommandLine();

  QCommandLineParser parser;
  QCommandLineOption birth;
  QCommandLineOption period;
  QCommandLineOption name;
  QCommandLineOption time;
  QCommandLineOption texts;
  QCommandLineOption output;
  QCommandLineOption page;
  QCommandLineOption values;
  QCommandLineOption batch;
  QCommandLineOption format;
  QCommandLineOption progress;
  QCommandLineOption lang;
  QCommandLineOption help;
  QCommandLineOption version;
};

QCommandLineOption Option(const char* name, const char* description, const char* valueName) {
  return QCommandLineOption(QString::fromLatin1(name), Translated(description),
                            QString::fromLatin1(valueName));
}

CommandLine::CommandLine()
    : birth(Option("birth",
                   NUMCHART_TRANSLATABLE(
                       "numchart",
                       "Date of birth as typed in the form: day, month and year joined by dots, "
                       "digits only, up to 2, 2 and 4 of them; a part may be empty. Example: "
                       "--birth 15.8.1985"),
                   "D.M.Y")),
      period(Option("period",
                    NUMCHART_TRANSLATABLE(
                        "numchart",
                        "The month charted: month and year joined by a dot, up to 2 and 4 digits; "
                        "month 99 charts the twelve months of the year. Example: --period 3.2024"),
                    "M.Y")),
      name(Option("name",
                  NUMCHART_TRANSLATABLE("numchart",
                                        "Full name; the letters a to z are put in capitals. Must "
                                        "not be empty. Example: --name \"Jan Novak\""),
                  "TEXT")),
      time(Option("time",
                  NUMCHART_TRANSLATABLE("numchart",
                                        "Time of day painted in the header, instead of the time "
                                        "now. Example: --time 14:05:09"),
                  "HH:MM:SS")),
      texts(QStringLiteral("texts"),
            Translated(NUMCHART_TRANSLATABLE(
                "numchart",
                "Print what the chart paints on standard output, one line per call: \"text X Y "
                "#rrggbb TEXT\" or \"rect X1 Y1 X2 Y2 #pen #brush\". Example: --texts"))),
      output(Option(
          "o",
          NUMCHART_TRANSLATABLE(
              "numchart",
              "Write the chart picture to FILE: PNG when the name ends in .png, a PDF of one page "
              "per month when it ends in .pdf, JPEG otherwise; - writes the JPEG to standard "
              "output. A year writes one PDF, or the pictures NAME-01 .. NAME-12 (\".jpg\" is "
              "added to a name without a three-letter extension, as the window's Uloz adds it): "
              "all twelve, or when one cannot be written none, the files there before left as "
              "they were. Example: -o chart.jpg"),
          "FILE")),
      page(Option("page",
                  NUMCHART_TRANSLATABLE("numchart",
                                        "The paper of a PDF, portrait: a4 (the default) or "
                                        "letter. Refused for other output. Example: --page letter"),
                  "a4|letter")),
      values(Option(
          "values",
          NUMCHART_TRANSLATABLE(
              "numchart",
              "Print the chart's values by name instead of painting, each with its working (the "
              "sums and reductions). json: one object per month, an array of twelve for a period "
              "month of 99, in the shape of docs/values.schema.json. csv: a header row "
              "\"date,daily_cycle,cycle_source,day_aspect\", then one row per day; dates are ISO "
              "8601 (YYYY-MM-DD), empty (null in json) on a February 29 that is no calendar date "
              "(1900, 2100), cycle_source is empty when the cycle came from no two-digit "
              "value, and the file follows RFC 4180 (lines end in CR LF; no field needs quotes, "
              "so none is quoted). Not with --texts, -o or --page. "
              "Example: --values json"),
          "json|csv")),
      batch(Option("batch",
                   NUMCHART_TRANSLATABLE(
                       "numchart",
                       "Chart every person of a CSV list (see below), each into its own file in "
                       "the folder named by -o, on all cores; - reads the list from standard "
                       "input. Example: --batch klienti.csv --period 3.2024 -o grafy/"),
                   "FILE.csv")),
      format(Option("format",
                    NUMCHART_TRANSLATABLE("numchart",
                                          "With --batch: the files' format, jpg (the default), "
                                          "png or pdf (one document a person, a page a month)."),
                    "jpg|png|pdf")),
      progress(QStringLiteral("progress"),
               Translated(NUMCHART_TRANSLATABLE(
                   "numchart",
                   "With --batch: show how far the run is on standard error (the row read, the "
                   "people charted and the rows skipped) after its first 3 seconds, also when "
                   "standard error is not a terminal (a line every 10 seconds); on a terminal "
                   "it is shown anyway, in a pipe or a log only with --progress."))),
      lang(Option("lang",
                  NUMCHART_TRANSLATABLE(
                      "numchart",
                      "The language of the chart's labels, of the messages and of this help: sk "
                      "(Slovak) or en (English); the values painted, --texts and --values are "
                      "the same in every language. By default the environment's, as numchart "
                      "takes it: the first of the languages in LANGUAGE (or else the one of "
                      "LC_ALL, LC_MESSAGES or LANG) that is sk or en, sk when none is. Example: "
                      "--lang en"),
                  "sk|en")),
      // Qt's own help option would also offer --help-all with Qt's options,
      // which this program does not take.
      help({QStringLiteral("h"), QStringLiteral("help")},
           Translated(NUMCHART_TRANSLATABLE("numchart", "Show this help and exit."))),
      version({QStringLiteral("v"), QStringLiteral("version")},
              Translated(NUMCHART_TRANSLATABLE("numchart", "Show the version and exit."))) {
  parser.setApplicationDescription(Translated(NUMCHART_TRANSLATABLE(
      "numchart",
      "Builds the numerology chart of one month without a window, as the calculate\n"
      "command of numchart does, and prints what it paints or writes the picture.")));
  for (const QCommandLineOption* option :
       {&birth, &period, &name, &time, &texts, &output, &page, &values, &batch, &format, &progress,
        &lang, &help, &version}) {
    parser.addOption(*option);
  }
}

// --help in the language in use. Needs the application.
QByteArray HelpText() {
  // Qt's own usage line names the program by its path; the one of kUsage is
  // the same for everybody.
  QString text = CommandLine().parser.helpText();
  text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
  return (Translated(kUsage) + u'\n' + text + Translated(kMoreHelp)).toUtf8();
}

// What reading the command line found, and the language to tell it in:
// --lang, or the environment's when it is not given (or the command line
// cannot be parsed at all).
struct LineRead {
  Language language;
  Result<Reading, Problem> reading;
};

// The options given or the question asked, or the problem that ends the
// program (an unknown option, one given twice).
LineRead ReadArguments(int argc, char** argv) {
  LineRead read{numchart::DesktopLanguage(), Reading(Arguments{})};
  const auto fail = [&read](std::string text, QByteArray argument = {}) {
    read.reading = Fail<Reading>(std::move(text), std::move(argument));
    return read;
  };
  Arguments given;
  // Latin-1 keeps every byte of an argument: names and file names need not be
  // valid in the locale's encoding, and go on as the bytes that were typed.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);

  CommandLine line;
  QCommandLineParser& parser = line.parser;
  // Qt's own text, told as it is.
  if (!parser.parse(arguments)) return fail("%1", parser.errorText().toLatin1());
  // First: every other problem is told in its language.
  if (const QStringList typed = parser.values(line.lang); !typed.isEmpty()) {
    if (typed.size() > 1) {
      return fail(NUMCHART_TRANSLATABLE("numchart", "%1 given twice"), "--lang");
    }
    const std::optional<Language> language =
        numchart::ParseLanguageCode(typed.first().toStdString());
    if (!language) return fail(numchart::kLangValueProblem);
    read.language = *language;
  }
  if (parser.isSet(line.help)) {
    read.reading = Reading(HelpAsked{});
    return read;
  }
  if (parser.isSet(line.version)) {
    read.reading = Reading(VersionAsked{});
    return read;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return fail(NUMCHART_TRANSLATABLE("numchart", "unknown argument %1"),
                parser.positionalArguments().first().toLatin1());
  }

  const std::pair<const QCommandLineOption*, std::optional<std::string>*> values[] = {
      {&line.birth, &given.birth}, {&line.period, &given.period}, {&line.name, &given.name},
      {&line.time, &given.time},   {&line.output, &given.output}, {&line.page, &given.page},
      {&line.batch, &given.batch}, {&line.format, &given.format}};
  for (const auto& [option, target] : values) {
    const QStringList typed = parser.values(*option);
    const QString flag = (option == &line.output ? QStringLiteral("-") : QStringLiteral("--")) +
                         option->names().first();
    if (typed.size() > 1)
      return fail(NUMCHART_TRANSLATABLE("numchart", "%1 given twice"), flag.toLatin1());
    if (!typed.isEmpty()) *target = typed.first().toLatin1().toStdString();
  }
  given.texts = parser.isSet(line.texts);
  given.progress = parser.isSet(line.progress);
  if (parser.isSet(line.values)) {
    const QStringList typed = parser.values(line.values);
    if (typed.size() > 1) {
      return fail(NUMCHART_TRANSLATABLE("numchart", "%1 given twice"), "--values");
    }
    if (typed.first() == QLatin1String("json")) {
      given.values = numchart::ValuesFormat::Json;
    } else if (typed.first() == QLatin1String("csv")) {
      given.values = numchart::ValuesFormat::Csv;
    } else {
      return fail(numchart::kValuesFormatMessage);
    }
    if (given.texts || given.output || given.page) return fail(numchart::kValuesAloneMessage);
  }
  read.reading = Reading(std::move(given));
  return read;
}

// The options checked together and the birth date, the period and the time
// read, or the problem found.
Result<Options, Problem> CheckArguments(const Arguments& given) {
  Options options;
  options.output = given.output;
  options.page = given.page;
  options.texts = given.texts;
  if (given.batch) {
    if (given.birth || given.name || given.texts || given.values) {
      return Fail<Options>(NUMCHART_TRANSLATABLE(
          "numchart",
          "--batch takes the names and birth dates from its list: no --birth, --name, --texts or "
          "--values"));
    }
    if (!given.period) return Fail<Options>(numchart::kPeriodMissingProblem);
    if (!given.output)
      return Fail<Options>(NUMCHART_TRANSLATABLE("numchart", "-o FOLDER is missing"));
    const auto period = numchart::ReadPeriod(*given.period);
    if (!period) return Fail<Options>(period.Error());
    const auto time = numchart::ReadTime(given.time);
    if (!time) return Fail<Options>(time.Error());
    options.mode = Mode::Batch;
    options.list = *given.batch;
    options.format = given.format;
    options.progress = given.progress;
    options.period = {period.Value().month, period.Value().year};
    options.time = time.Value();
    return options;
  }
  if (given.format)
    return Fail<Options>(NUMCHART_TRANSLATABLE("numchart", "--format is for --batch"));
  if (given.progress)
    return Fail<Options>(NUMCHART_TRANSLATABLE("numchart", "--progress is for --batch"));
  const auto read = numchart::ReadChartArguments(
      {.birth = given.birth, .period = given.period, .name = given.name, .time = given.time});
  if (!read) return Fail<Options>(read.Error());
  const numchart::FieldTexts& typed = read.Value().typed;
  options.mode = given.values ? Mode::Values : Mode::Chart;
  options.birth = {typed.BirthDay, typed.BirthMonth, typed.BirthYear};
  options.period = {typed.PeriodMonth, typed.PeriodYear};
  options.name = typed.Name;
  options.time = read.Value().time;
  if (given.values) options.values = *given.values;
  return options;
}

// What the command line asks for, and the language of everything the run
// tells.
struct LineParsed {
  Language language;
  Result<Command, Problem> command;
};

// The one parser of the command line: the options of every mode or the
// question asked, or the problem that ends the program.
LineParsed ParseArguments(int argc, char** argv) {
  LineRead read = ReadArguments(argc, argv);
  LineParsed parsed{read.language, Command(HelpAsked{})};
  if (!read.reading) {
    parsed.command = Result<Command, Problem>::Fail(std::move(read.reading).Error());
  } else if (std::holds_alternative<VersionAsked>(read.reading.Value())) {
    parsed.command = Command(VersionAsked{});
  } else if (const auto* given = std::get_if<Arguments>(&read.reading.Value())) {
    Result<Options, Problem> checked = CheckArguments(*given);
    parsed.command = checked ? Result<Command, Problem>(Command(std::move(checked).Value()))
                             : Result<Command, Problem>::Fail(std::move(checked).Error());
  }
  return parsed;
}

// Writes the chart to the file named by -o: PNG when the name ends in ".png",
// JPEG otherwise; "-" is standard output (JPEG), for pipes. The exit status.
int WriteChart(const QImage& chart, const char* outputArg) {
  const auto written = [&]() -> numchart::DoneOrMessage {
    if (std::string_view(outputArg) != "-") {
      return numchart::SaveChart(chart, numchart::NativeFilePath(outputArg),
                                 numchart::FormatForName(outputArg));
    }
    const auto bytes = numchart::EncodeChart(chart, numchart::ChartFormat::Jpeg);
    if (!bytes) return numchart::DoneOrMessage::Fail(bytes.Error());
    std::fflush(stdout);  // the display list of --texts comes first
    return numchart::WriteStream(fileno(stdout), bytes.Value(),
                                 Translated(NUMCHART_TRANSLATABLE("numchart", "standard output")));
  }();
  if (written) return kSucceeded;
  return OutputFailed(written.Error());
}

// The messages of a run that stopped: out of memory, or refused input.
int BuildRefused(const std::vector<numchart::StageMessage>& messages) {
  if (std::any_of(messages.begin(), messages.end(), [](const auto& message) {
        return message.kind == numchart::MessageKind::OutOfMemory;
      })) {
    return OutOfMemory();
  }
  for (const numchart::StageMessage& message : messages) {
    std::fprintf(stderr, "%s\n", numchart::StageMessageText(message).toLocal8Bit().constData());
  }
  return kBadInput;
}

// One chart: its display list with --texts, its picture with -o. The exit
// status.
int RunChart(const numchart::CalculateRun& run, const Options& options, Language language) {
  const QTime time = options.time.value_or(QTime::currentTime());
  numchart::ChartBuilder builder([time] { return time; }, QLocale::system(), language);
  const numchart::BuildResult result = builder.Build(run.fields);
  if (!result.Ok()) return BuildRefused(result.Error());

  if (options.texts) {
    if (const DoneOrErrno written =
            WriteStdout(numchart::DisplayListText(builder.DisplayList()).toUtf8());
        !written) {
      return StdoutFailed(written.Error());
    }
  }
  if (options.output) return WriteChart(builder.Chart(), options.output->c_str());
  return kSucceeded;
}

// A whole year, or a PDF: the months charted, their texts and their
// document. The exit status.
int RunDocument(const numchart::CalculateRun& run, const Options& options, Language language) {
  auto plan = numchart::render::PlanDocument(run.wholeYear, options.output, options.page);
  if (!plan) return Usage({plan.Error(), {}});
  if (options.time) plan.Value().creationDate = numchart::CreationDate::kLeftOut;
  const numchart::YearCharts months =
      numchart::ChartMonths(run, options.time.value_or(QTime::currentTime()), language);
  if (!months) return BuildRefused(months.Error().messages);
  if (options.texts) {
    const QByteArray texts = numchart::render::MonthTexts(months.Value(), run.wholeYear);
    if (const DoneOrErrno written = WriteStdout(texts); !written) {
      return StdoutFailed(written.Error());
    }
  }
  const numchart::DoneOrMessage written =
      numchart::render::WriteMonths(months.Value(), plan.Value());
  if (written) return kSucceeded;
  return OutputFailed(written.Error());
}

// --values: the values of the month, or of the twelve months of a whole-year
// run, on standard output. The exit status.
int RunValues(const numchart::CalculateRun& run, const Options& options) {
  const QTime time = options.time.value_or(QTime::currentTime());
  numchart::ChartBuilder builder([time] { return time; });
  const numchart::ValuesResult months = numchart::BuildValues(builder, run);
  if (!months) return BuildRefused(months.Error());
  const QByteArray text = options.values == numchart::ValuesFormat::Json
                              ? numchart::ValuesJson(months.Value(), run.wholeYear)
                              : numchart::ValuesCsv(months.Value());
  if (const DoneOrErrno written = WriteStdout(text); !written) {
    return StdoutFailed(written.Error());
  }
  return kSucceeded;
}

// --batch: every person of the list charted into the folder of -o. The exit
// status.
int RunBatchList(const Options& options, Language language) {
  const auto format = BatchFormatNamed(options.format.value_or("jpg"));
  if (!format) return Usage({numchart::kBadFormatMessage, {}});
  numchart::PaperSize paper = numchart::PaperSize::A4;
  if (options.page) {
    const QString page = QString::fromStdString(*options.page).toLower();
    if (page == QStringLiteral("letter")) {
      paper = numchart::PaperSize::Letter;
    } else if (page != QStringLiteral("a4")) {
      return Usage({numchart::render::kPageValueProblem, {}});
    }
    if (*format != numchart::BatchFormat::Pdf) return Usage({numchart::kPageNotPdfMessage, {}});
  }
  return numchart::RunBatch({.list = QByteArray::fromStdString(options.list),
                             .periodMonth = options.period[0],
                             .periodYear = options.period[1],
                             .folder = QByteArray::fromStdString(*options.output),
                             .format = *format,
                             .paper = paper,
                             .time = options.time.value_or(QTime::currentTime()),
                             .creationDate = options.time ? numchart::CreationDate::kLeftOut
                                                          : numchart::CreationDate::kNow,
                             .language = language,
                             // Never into a pipe or a log unless asked.
                             .progress = options.progress || ::isatty(STDERR_FILENO) == 1});
}

// The answer to --help or --version, or the problem with the command line,
// in `language`: no chart is made, so Qt's GUI is not started.
int Tell(int argc, char** argv, Language language, const Result<Command, Problem>& command) {
  QCoreApplication app(argc, argv);
  numchart::Catalogues catalogues(numchart::Catalogues::QtTexts::kNo);
  catalogues.Use(language);
  if (!command) return Usage(command.Error());
  if (std::holds_alternative<HelpAsked>(command.Value())) return Answer(HelpText());
  return Answer("numchart-render " NUMCHART_VERSION "\n");
}

// Takes SIGINT, SIGTERM and SIGHUP, blocked in every other thread, and ends
// the run cleanly: a set of files being renamed into place finishes, every
// temporary file of the run and the private runtime folder go, then the
// process ends by the signal. A second signal while a set is still being
// written (into a pipe nobody reads) ends it at once.
void StartEndingThread(QByteArray runtimeFolder) {
  std::thread([runtimeFolder = std::move(runtimeFolder)] {
    const int signal = numchart::WaitForEndingSignal();
    const sigset_t ending = numchart::EndingSignals();
    const timespec now{};
    (void)numchart::EndWritingAndRemoveTemporaries(
        [&] { return sigtimedwait(&ending, nullptr, &now) > 0; });
    if (!runtimeFolder.isEmpty()) ::rmdir(runtimeFolder.constData());  // nothing is kept there
    numchart::EndBySignal(signal);
  }).detach();
}

int Run(int argc, char** argv) {
  const numchart::HeadlessStart headless("numchart-render");
  StartEndingThread(headless.PrivateRuntimeFolder());

  const LineParsed parsed = ParseArguments(argc, argv);
  const Options* const options =
      parsed.command ? std::get_if<Options>(&parsed.command.Value()) : nullptr;
  if (!options) return Tell(argc, argv, parsed.language, parsed.command);

  QGuiApplication app(argc, argv);
  numchart::Catalogues catalogues(numchart::Catalogues::QtTexts::kNo);
  catalogues.Use(parsed.language);
  if (options->mode == Mode::Batch) return RunBatchList(*options, parsed.language);

  // The same rules as the window's calculate command.
  const auto prepared = numchart::PrepareCalculation({.BirthDay = options->birth[0],
                                                      .BirthMonth = options->birth[1],
                                                      .BirthYear = options->birth[2],
                                                      .PeriodMonth = options->period[0],
                                                      .PeriodYear = options->period[1],
                                                      .Name = options->name});
  if (!prepared) {
    std::fprintf(stderr, "%s\n",
                 Translated(prepared.Error().message.c_str()).toLocal8Bit().constData());
    return kBadInput;
  }
  const numchart::CalculateRun& run = prepared.Value();
  if (options->mode == Mode::Values) return RunValues(run, *options);
  if (numchart::render::IsDocumentRun(run.wholeYear, options->output, options->page)) {
    return RunDocument(run, *options, parsed.language);
  }
  return RunChart(run, *options, parsed.language);
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  // Before any thread starts, so that only the ending thread takes them.
  numchart::BlockEndingSignals();
  // Under a file size limit (ulimit -f) a write past it fails with EFBIG and
  // is reported, and the files of a year are left as they were, instead of
  // the kernel ending the program half-way with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Qt's global state may be left half-changed (a font database mutex still
    // locked); its destructors at exit would only add noise or worse.
    std::_Exit(OutOfMemory());
  }
}
