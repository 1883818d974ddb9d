#include "render/batch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <istream>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "batch/cell_text.h"
#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/file_names.h"
#include "batch/list_buffer.h"
#include "batch/messages.h"
#include "chart/chart_builder.h"
#include "chart/year_charts.h"
#include "core/cores.h"
#include "core/person_name.h"
#include "documents/dotted_fields.h"
#include "documents/exit_status.h"
#include "output/chart_file.h"
#include "output/messages.h"
#include "output/outcome.h"
#include "output/safe_file.h"
#include "output/year_files.h"
#include "render/batch_messages.h"
#include "translations/stage_text.h"
#include "translations/translated.h"
#include "worksheet/calculate.h"
#include "worksheet/messages.h"

namespace numchart {

namespace {

// Standard error is written a line at a time from every thread; the progress
// line on a terminal is cleared before any other line takes its place.
std::mutex stderrMutex;
bool progressShown = false;  // a progress line on the terminal, not yet ended

void PrintError(const QString& message) {
  const std::lock_guard lock(stderrMutex);
  if (std::exchange(progressShown, false)) std::fputs("\r\x1b[K", stderr);
  std::fprintf(stderr, "numchart-render: %s\n", message.toLocal8Bit().constData());
}

// How far the run is, from the first seconds on: on a terminal one line
// rewritten in place twice a second; elsewhere (--progress into a log) a
// line every ten seconds.
class ProgressLine {
 public:
  template <typename Text>
  ProgressLine(bool shown, Text text) {
    if (!shown) return;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    thread_ = std::thread([this, terminal, text] {
      using std::chrono::milliseconds;
      std::unique_lock lock(mutex_);
      // A run over in a few seconds says nothing.
      if (ended_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; })) return;
      do {
        const QByteArray line = ("numchart-render: " + text()).toLocal8Bit();
        const std::lock_guard out(stderrMutex);
        if (terminal) {
          std::fprintf(stderr, "\r%s\x1b[K", line.constData());
          progressShown = true;
        } else {
          std::fprintf(stderr, "%s\n", line.constData());
        }
        std::fflush(stderr);
      } while (
          !ended_.wait_for(lock, milliseconds(terminal ? 500 : 10000), [this] { return done_; }));
    });
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { End(); }
  // No further line; the one on the terminal is cleared.
  void End() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
    const std::lock_guard out(stderrMutex);
    if (std::exchange(progressShown, false)) std::fputs("\r\x1b[K", stderr);
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

QString Shown(const QByteArray& native) {
  return native == "-" ? Translated(kStandardInputName) : QFile::decodeName(native);
}

// One person of the list, ready to chart.
struct Person {
  std::size_t row = 0;
  FieldTexts fields;  // as the calculate command passes them on
  bool wholeYear = false;
  std::string stem;  // the file name without month and extension
};

// Why a person was not charted: bad data (the row is skipped) or a failure
// that stops the whole run (a file not written, no memory).
struct PersonFailure {
  bool stopsRun = false;
  std::vector<QString> messages;  // as shown
};
using PersonResult = Result<Done, PersonFailure>;

const char* Extension(BatchFormat format) {
  switch (format) {
    case BatchFormat::Png:
      return ".png";
    case BatchFormat::Pdf:
      return ".pdf";
    case BatchFormat::Jpeg:
      break;
  }
  return ".jpg";
}

// The batch's folder, opened once: every file is written relative to it, so
// that a link or a rename on the way to it cannot send a file elsewhere.
struct OpenFolder {
  QByteArray native;  // as given
  int fd = -1;
};

FilePath FileIn(const OpenFolder& folder, const std::string& name) {
  QByteArray shown = folder.native;
  if (!shown.endsWith('/')) shown += '/';
  shown += QByteArray::fromStdString(name);
  return {QByteArray::fromStdString(name), QFile::decodeName(shown), folder.fd};
}

// A person's file that is a symbolic link is never written through (the
// names come from data, the folder may be shared): that person is skipped,
// the run goes on.
bool IsLinkIn(const OpenFolder& folder, const std::string& name) {
  struct stat st {};
  return ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// A file not written: a link there skips the person, anything else stops the run.
PersonResult NotWritten(const OpenFolder& folder, const std::string& name, const QString& message) {
  return PersonResult::Fail({.stopsRun = !IsLinkIn(folder, name), .messages = {message}});
}

// A year's set not written, none of it changed: a link at any of its names
// skips the person, as a link refuses the whole set.
PersonResult NotWritten(const OpenFolder& folder, const std::vector<FilePath>& set,
                        const QString& message) {
  const bool linked = std::any_of(set.begin(), set.end(), [&](const FilePath& file) {
    return IsLinkIn(folder, file.native.toStdString());
  });
  return PersonResult::Fail({.stopsRun = !linked, .messages = {message}});
}

PersonResult Stop(const QString& message) {
  return PersonResult::Fail({.stopsRun = true, .messages = {message}});
}

// Renders this person to this folder in this format: the chart of the
// period month, or the twelve months of the period year as STEM-01 to
// STEM-12, written all twelve or none; a PDF holds them all, a page a month,
// as STEM.pdf. Files are synced by the caller, once for the whole run.
PersonResult RenderPerson(ChartBuilder& builder, const Person& person, const BatchRequest& request,
                          const OpenFolder& folder) {
  const BatchFormat format = request.format;
  // Each month goes into the PDF as it is built: a copy of a chart costs
  // more than its page.
  std::optional<ChartsPdfWriter> document;
  if (format == BatchFormat::Pdf) document.emplace(request.paper, request.creationDate);
  std::vector<QByteArray> pictures;  // of a year, encoded, written together
  std::vector<FilePath> targets;     // of a year's pictures
  const ChartFormat chartFormat = format == BatchFormat::Png ? ChartFormat::Png : ChartFormat::Jpeg;
  const int first = person.wholeYear ? 1 : 0;
  const int last = person.wholeYear ? kMonthsInYear : 0;
  for (int month = first; month <= last; ++month) {
    FieldTexts fields = person.fields;
    std::string name = person.stem;
    if (person.wholeYear) {
      // The months as the window steps through a whole year.
      fields.PeriodMonth = WholeYearMonthText(month);
      name += month < 10 ? "-0" : "-";
      name += std::to_string(month);
    }
    const BuildResult built = builder.Build(fields);
    if (!built) {
      PersonFailure failure;
      for (const StageMessage& message : built.Error()) {
        if (message.kind == MessageKind::OutOfMemory) failure.stopsRun = true;
        failure.messages.push_back(StageMessageText(message));
      }
      return PersonResult::Fail(std::move(failure));
    }
    if (document) {
      if (!document->AddChart(builder.Chart())) return Stop(Translated(kPdfErrorMessage));
      continue;
    }
    const std::string file = name + Extension(format);
    if (person.wholeYear) {
      // The twelve pictures are written together below: all or none. Each
      // is encoded as it is built: a copy of a chart costs more than its
      // file.
      auto encoded = EncodeChart(builder.Chart(), chartFormat);
      if (!encoded) return Stop(encoded.Error());
      pictures.push_back(std::move(encoded).Value());
      targets.push_back(FileIn(folder, file));
      continue;
    }
    const DoneOrMessage saved =
        SaveChart(builder.Chart(), FileIn(folder, file), chartFormat, FileSync::Later);
    if (!saved) return NotWritten(folder, file, saved.Error());
  }
  if (!targets.empty()) {
    const std::vector<QByteArrayView> contents(pictures.begin(), pictures.end());
    const DoneOrMessage saved = WriteFilesTogether(targets, contents, FileSync::Later);
    if (!saved) return NotWritten(folder, targets, saved.Error());
  }
  if (document) {
    const std::string file = person.stem + Extension(format);
    const DoneOrMessage saved =
        WriteFileSafely(FileIn(folder, file), document->Finish(), FileSync::Later);
    if (!saved) return NotWritten(folder, file, saved.Error());
  }
  return Done{};
}

// The people read but not yet charted. Bounded, so that reading never runs
// far ahead of the workers and memory stays the same for any list length.
class PersonQueue {
 public:
  explicit PersonQueue(std::size_t capacity) : capacity_(capacity) {}

  // False when the run stopped and nothing more is taken.
  bool Push(Person person) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return queue_.size() < capacity_ || stopped_; });
    if (stopped_) return false;
    queue_.push_back(std::move(person));
    notEmpty_.notify_one();
    return true;
  }
  // Nothing when the list is done or the run stopped.
  std::optional<Person> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return !queue_.empty() || closed_ || stopped_; });
    if (stopped_ || queue_.empty()) return std::nullopt;
    Person person = std::move(queue_.front());
    queue_.pop_front();
    notFull_.notify_one();
    return person;
  }
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    notEmpty_.notify_all();
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    notEmpty_.notify_all();
    notFull_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable notEmpty_;
  std::condition_variable notFull_;
  std::deque<Person> queue_;
  std::size_t capacity_;
  bool closed_ = false;
  bool stopped_ = false;
};

// How the run went, told from every thread. The skipped rows are told in
// row order, whichever worker finishes first: a row's lines wait until every
// row before it that a worker holds is done.
class Tally {
 public:
  explicit Tally(QString list) : list_(std::move(list)) {}
  // A row handed to a worker.
  void Open(std::size_t row) {
    std::lock_guard lock(mutex_);
    open_.insert(row);
  }
  // A row done with: reasons when it was skipped, none when it was charted
  // or never taken by a worker.
  void Close(std::size_t row, std::vector<QString> reasons) {
    std::lock_guard lock(mutex_);
    open_.erase(row);
    if (!reasons.empty()) {
      ++skipped_;
      held_.emplace(row, std::move(reasons));
    }
    TellHeld(open_.empty() ? std::numeric_limits<std::size_t>::max() : *open_.begin());
  }
  void Charted(std::size_t row) {
    charted_.fetch_add(1);
    {
      std::lock_guard lock(mutex_);
      lastCharted_ = std::max(lastCharted_, row);
    }
    Close(row, {});
  }
  // A person of a row the run stopped before charting.
  void NotCharted(std::size_t row) {
    {
      std::lock_guard lock(mutex_);
      notCharted_.insert(row);
    }
    Close(row, {});
  }
  // After a run that stopped: how many people were charted and which rows
  // were not, workers having written out of row order, so that a new run of
  // those rows misses nobody. `firstRow` is the first row after the header.
  void TellWhatWasNotCharted(std::size_t firstRow) {
    std::lock_guard lock(mutex_);
    // The rows still queued when the run stopped.
    notCharted_.insert(open_.begin(), open_.end());
    const std::size_t from = lastCharted_ > 0 ? lastCharted_ + 1 : firstRow;
    QStringList before;
    for (const std::size_t row : notCharted_) {
      if (row < from) before << QString::number(row);
    }
    const QString charted = QString::number(charted_.load());
    PrintError(before.isEmpty()
                   ? Translated(kNotChartedFromMessage).arg(charted, QString::number(from))
                   : Translated(kNotChartedRowsMessage)
                         .arg(charted, before.join(QStringLiteral(", ")), QString::number(from)));
  }
  // After the run: whatever is still held, as no row is open any more.
  void TellAll() {
    std::lock_guard lock(mutex_);
    TellHeld(std::numeric_limits<std::size_t>::max());
  }
  void Fail(const std::vector<QString>& messages) {
    std::lock_guard lock(mutex_);
    if (failed_) return;  // the first failure says it; the others follow from it
    failed_ = true;
    for (const QString& message : messages) PrintError(message);
    PrintError(Translated(kBatchStoppedMessage));
  }
  [[nodiscard]] bool Failed() {
    std::lock_guard lock(mutex_);
    return failed_;
  }
  [[nodiscard]] std::size_t Skipped() {
    std::lock_guard lock(mutex_);
    return skipped_;
  }
  [[nodiscard]] std::size_t ChartedCount() const { return charted_.load(); }
  // The last row read from the list so far.
  void Read(std::size_t row) { read_.store(row); }
  // How far the run is, for the progress line.
  [[nodiscard]] QString ProgressText() {
    std::size_t skipped = 0;
    {
      std::lock_guard lock(mutex_);
      skipped = skipped_;
    }
    return Translated(kProgressMessage)
        .arg(QString::number(read_.load()), QString::number(charted_.load()),
             QString::number(skipped));
  }

 private:
  // Tells the held rows before `before`; the mutex is held.
  void TellHeld(std::size_t before) {
    while (!held_.empty() && held_.begin()->first < before) {
      const auto& [row, reasons] = *held_.begin();
      for (const QString& reason : reasons) {
        PrintError(Translated(kSkippedRowMessage).arg(list_, QString::number(row), reason));
      }
      held_.erase(held_.begin());
    }
  }

  QString list_;
  std::atomic<std::size_t> charted_{0};
  std::atomic<std::size_t> read_{0};
  std::mutex mutex_;
  std::set<std::size_t> open_;
  std::map<std::size_t, std::vector<QString>> held_;
  std::size_t skipped_ = 0;
  bool failed_ = false;
  std::size_t lastCharted_ = 0;
  std::set<std::size_t> notCharted_;
};

// The folder opened for the run and taken for it alone, or why it cannot be.
// A second batch into the same folder is refused at once rather than made
// to wait: two runs would mix their people's files, and a run waiting
// without a word looks hung. The leftovers of a killed run go (never a file
// another program is writing); then a file is created there and removed
// again, which also catches a read-only file system and an administrator's
// write access that permissions do not show.
Result<int, QString> OpenFolderForRun(const QByteArray& folder) {
  using Opened = Result<int, QString>;
  const QString shown = QFile::decodeName(folder);
  const auto cannotWrite = [&](int error) {
    return Opened::Fail(Translated(kCannotWriteFolderMessage).arg(shown, qt_error_string(error)));
  };
  struct stat st {};
  if (::stat(folder.constData(), &st) != 0) {
    if (errno == ENOENT) return Opened::Fail(Translated(kNoFolderMessage).arg(shown));
    return cannotWrite(errno);
  }
  if (!S_ISDIR(st.st_mode)) return Opened::Fail(Translated(kNotAFolderMessage).arg(shown));
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return cannotWrite(errno);
  auto closeFolder = qScopeGuard([fd] { ::close(fd); });
  // A file system without locks (some network ones) still takes the run.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    return Opened::Fail(Translated(kFolderInUseMessage).arg(shown));
  RemoveLeftoverTemporaries(fd);
  if (const DoneOrErrno created = TryCreatingIn(fd); !created) return cannotWrite(created.Error());
  closeFolder.dismiss();
  return fd;
}

// The person of a row, or why the row is skipped.
Result<Person, std::vector<QString>> ReadPerson(const CsvRecord& record, const Columns& columns,
                                                const BatchRequest& request, FileStems& stems) {
  using Read = Result<Person, std::vector<QString>>;
  // A cell exported by the register comes back without its formula guard.
  const auto cell = [&](std::size_t column) {
    return column < record.fields.size() ? std::string(WithoutFormulaGuard(record.fields[column]))
                                         : std::string();
  };
  // A line break or a tab typed into the name's cell is a blank on the chart,
  // another control character nothing: the name as the register records it.
  const std::string name = PersonName(cell(columns.name));
  // Spreadsheets in some locales write dates as "15. 8. 1985".
  const std::string birthText = WithoutBlanks(cell(columns.birth));
  if (birthText.empty()) return Read::Fail({Translated(kMissingBirthMessage)});
  const auto birth = SplitDottedFields(birthText, {2, 2, 4});
  if (!birth) return Read::Fail({Translated(kBadBirthMessage)});

  const auto prepared = PrepareCalculation({.BirthDay = (*birth)[0],
                                            .BirthMonth = (*birth)[1],
                                            .BirthYear = (*birth)[2],
                                            .PeriodMonth = request.periodMonth,
                                            .PeriodYear = request.periodYear,
                                            .Name = name});
  if (!prepared) return Read::Fail({Translated(prepared.Error().message.c_str())});
  Person person{.row = record.row,
                .fields = prepared.Value().fields,
                .wholeYear = prepared.Value().wholeYear,
                .stem = stems.Take(prepared.Value().fields.Name, record.row)};
  return person;
}

bool IsEmptyRow(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return TrimmedBlanks(field).empty(); });
}

// Why the reader refused a row, as the user reads it.
QString ProblemText(const CsvProblem& problem) {
  if (problem.notText) {
    return Translated(kNotTextMessage)
        .arg(QStringLiteral("%1").arg(problem.notText->byte, 2, 16, QLatin1Char('0')).toUpper(),
             QString::number(problem.notText->offset));
  }
  return Translated(problem.message.c_str());
}

}  // namespace

int RunBatch(const BatchRequest& request) {
  const QString listShown = Shown(request.list);
  const auto cannotRead = [&](int error) {
    PrintError(Translated(kCannotReadListMessage).arg(listShown, qt_error_string(error)));
    return kBadInput;
  };
  const bool fromStandardInput = request.list == "-";
  const int listFd =
      fromStandardInput ? STDIN_FILENO : ::open(request.list.constData(), O_RDONLY | O_CLOEXEC);
  if (listFd < 0) return cannotRead(errno);
  const auto closeList = qScopeGuard([&] {
    if (!fromStandardInput) ::close(listFd);
  });
  // Read errors reach the reader as such, not as an early end of the list.
  ListBuffer buffer(listFd);
  std::istream in(&buffer);
  CsvReader reader(in);

  // A list not in UTF-8 is said to be read otherwise, once, when that is known.
  bool encodingTold = false;
  const auto tellEncoding = [&] {
    if (encodingTold || reader.Encoding() != ListEncoding::Windows1250) return;
    encodingTold = true;
    PrintError(Translated(kReadAsWindows1250Message).arg(listShown));
  };
  const auto header = reader.Next();
  if (!header && header.Error().readError != 0) return cannotRead(header.Error().readError);
  if (!header) {
    PrintError(
        Translated(kSkippedRowMessage)
            .arg(listShown, QString::number(header.Error().row), ProblemText(header.Error())));
    return kBadInput;
  }
  tellEncoding();
  const std::optional<Columns> columns =
      header.Value() ? FindColumns(header.Value()->fields) : std::nullopt;
  if (!columns) {
    const bool oneCell = header.Value() && header.Value()->fields.size() == 1 &&
                         !TrimmedBlanks(header.Value()->fields.front()).empty();
    PrintError(Translated(oneCell ? kNoSeparatorMessage : kNoColumnsMessage).arg(listShown));
    return kBadInput;
  }
  const auto opened = OpenFolderForRun(request.folder);
  if (!opened) {
    PrintError(opened.Error());
    return kFailed;
  }
  // Closing it at the end also lets the next run have the folder.
  const OpenFolder folder{request.folder, opened.Value()};
  const auto closeFolder = qScopeGuard([&] { ::close(folder.fd); });

  const QTime time = request.time;
  const Clock clock = [time] { return time; };
  // The period is the same for everybody: a bad one is said once, before
  // anything is written. The first builder also loads the chart font on this
  // thread before the workers start.
  {
    ChartBuilder trial(clock, QLocale::system(), request.language);
    const std::string month = request.periodMonth == kWholeYearPeriodMonth
                                  ? std::string(kWholeYearFirstMonth)
                                  : request.periodMonth;
    const BuildResult built = trial.Build({.BirthDay = "1",
                                           .BirthMonth = "1",
                                           .BirthYear = "2000",
                                           .PeriodMonth = month,
                                           .PeriodYear = request.periodYear,
                                           .Name = "X"});
    if (!built) {
      for (const StageMessage& message : built.Error()) {
        std::fprintf(stderr, "%s\n", StageMessageText(message).toLocal8Bit().constData());
      }
      return built.Error().front().kind == MessageKind::OutOfMemory ? kFailed : kBadInput;
    }
  }

  const auto workers = static_cast<unsigned>(UsableCores());
  PersonQueue queue(4 * workers);
  Tally tally(listShown);
  ProgressLine progress(request.progress, [&tally] { return tally.ProgressText(); });
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      // Each worker paints with its own builder: fonts and pictures are not
      // shared between threads.
      try {
        ChartBuilder builder(clock, QLocale::system(), request.language);
        while (std::optional<Person> person = queue.Pop()) {
          const PersonResult done = RenderPerson(builder, *person, request, folder);
          if (done) {
            tally.Charted(person->row);
          } else if (done.Error().stopsRun) {
            tally.Fail(done.Error().messages);
            tally.NotCharted(person->row);
            queue.Stop();
          } else {
            tally.Close(person->row, done.Error().messages);
          }
        }
      } catch (const std::bad_alloc&) {
        tally.Fail({Translated(kOutOfMemoryMessage)});
        queue.Stop();
      }
    });
  }

  // Why the list ended early: its read error, or the row whose quote was
  // never closed and how many lines followed it.
  int readError = 0;
  std::optional<CsvProblem> cutShort;
  try {
    FileStems stems;
    while (true) {
      const auto next = reader.Next();
      tellEncoding();
      if (!next) {
        const CsvProblem& problem = next.Error();
        if (problem.readError != 0) {
          readError = problem.readError;
          break;
        }
        if (problem.linesUnread > 0) cutShort = problem;
        tally.Close(problem.row, {ProblemText(problem)});
        continue;
      }
      if (!next.Value()) break;
      const CsvRecord& record = *next.Value();
      tally.Read(record.row);
      if (IsEmptyRow(record)) continue;
      auto person = ReadPerson(record, *columns, request, stems);
      if (!person) {
        tally.Close(record.row, person.Error());
        continue;
      }
      const std::size_t row = person.Value().row;
      tally.Open(row);
      if (!queue.Push(std::move(person).Value())) {
        tally.NotCharted(row);
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    // The workers are still running: they must be stopped and joined.
    tally.Fail({Translated(kOutOfMemoryMessage)});
    queue.Stop();
  }
  queue.Close();
  for (std::thread& thread : threads) thread.join();
  progress.End();
  tally.TellAll();
  if (cutShort) {
    const QString unread =
        cutShort->linesUnread == 1
            ? Translated(kOneLineUnread)
            : Translated(kLinesUnread).arg(QString::number(cutShort->linesUnread));
    PrintError(
        Translated(kListCutShortMessage).arg(listShown, QString::number(cutShort->row), unread));
  }

  if (tally.ChartedCount() > 0) {
    const DoneOrMessage synced =
        SyncFileSystem({request.folder, QFile::decodeName(request.folder)});
    if (!synced) tally.Fail({synced.Error()});
  }
  if (tally.Failed()) {
    tally.TellWhatWasNotCharted(header.Value()->row + 1);
    return kFailed;
  }
  if (readError != 0) return cannotRead(readError);
  if (const std::size_t skipped = tally.Skipped(); skipped > 0) {
    const QString charted = QString::number(tally.ChartedCount());
    PrintError(skipped == 1
                   ? Translated(kOneSkippedSummaryMessage).arg(charted)
                   : Translated(kSkippedSummaryMessage).arg(QString::number(skipped), charted));
    return kBatchRowsSkipped;
  }
  return kSucceeded;
}

}  // namespace numchart
