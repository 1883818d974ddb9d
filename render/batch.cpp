#include "render/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/file_names.h"
#include "batch/messages.h"
#include "chart/chart_builder.h"
#include "chart/year_charts.h"
#include "output/chart_file.h"
#include "output/messages.h"
#include "output/safe_file.h"
#include "output/year_files.h"
#include "render/batch_messages.h"
#include "render/dotted_fields.h"
#include "worksheet/calculate.h"
#include "worksheet/messages.h"

namespace numchart {

namespace {

constexpr int kFailed = 1;
constexpr int kBadInput = 2;

void PrintError(const QString& message) {
  std::fprintf(stderr, "numchart-render: %s\n", message.toLocal8Bit().constData());
}

QString Shown(const QByteArray& native) {
  return native == "-" ? QStringLiteral("standard input") : QFile::decodeName(native);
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
  std::vector<std::string> messages;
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

FilePath FileIn(const QByteArray& folder, const std::string& name) {
  QByteArray native = folder;
  if (!native.endsWith('/')) native += '/';
  native += QByteArray::fromStdString(name);
  return {native, QFile::decodeName(native)};
}

PersonResult Stop(const QString& message) {
  return PersonResult::Fail({.stopsRun = true, .messages = {message.toStdString()}});
}

// Renders this person to this folder in this format: the chart of the
// period month, or the twelve months of the period year as STEM-01 to
// STEM-12; a PDF holds them all, a page a month, as STEM.pdf. Files are
// synced by the caller, once for the whole run.
PersonResult RenderPerson(ChartBuilder& builder, const Person& person,
                          const BatchRequest& request) {
  const BatchFormat format = request.format;
  // Each month goes into the PDF as it is built: a copy of a chart costs
  // more than its page.
  std::optional<ChartsPdfWriter> document;
  if (format == BatchFormat::Pdf) document.emplace(request.paper);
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
        failure.messages.push_back(message.text);
      }
      return PersonResult::Fail(std::move(failure));
    }
    if (document) {
      if (!document->AddChart(builder.Chart())) return Stop(QString::fromLatin1(kPdfErrorMessage));
      continue;
    }
    const ChartFormat chartFormat =
        format == BatchFormat::Png ? ChartFormat::Png : ChartFormat::Jpeg;
    const DoneOrMessage saved =
        SaveChart(builder.Chart(), FileIn(request.folder, name + Extension(format)), chartFormat,
                  FileSync::Later);
    if (!saved) return Stop(saved.Error());
  }
  if (document) {
    const DoneOrMessage saved = WriteFileSafely(
        FileIn(request.folder, person.stem + Extension(format)), document->Finish(), FileSync::Later);
    if (!saved) return Stop(saved.Error());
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

// How the run went, told from every thread.
class Tally {
 public:
  explicit Tally(QString list) : list_(std::move(list)) {}
  void Skip(std::size_t row, const std::vector<std::string>& reasons) {
    skipped_.fetch_add(1);
    for (const std::string& reason : reasons) {
      // One call per line: lines from several threads never interleave.
      PrintError(QString::fromLatin1(kSkippedRowMessage)
                     .arg(list_, QString::number(row), QString::fromStdString(reason)));
    }
  }
  void Charted() { charted_.fetch_add(1); }
  void Fail(const std::vector<std::string>& messages) {
    std::lock_guard lock(mutex_);
    if (failed_) return;  // the first failure says it; the others follow from it
    failed_ = true;
    for (const std::string& message : messages) PrintError(QString::fromStdString(message));
    PrintError(QString::fromLatin1(kBatchStoppedMessage));
  }
  [[nodiscard]] bool Failed() {
    std::lock_guard lock(mutex_);
    return failed_;
  }
  [[nodiscard]] std::size_t Skipped() const { return skipped_.load(); }
  [[nodiscard]] std::size_t ChartedCount() const { return charted_.load(); }

 private:
  QString list_;
  std::atomic<std::size_t> skipped_{0};
  std::atomic<std::size_t> charted_{0};
  std::mutex mutex_;
  bool failed_ = false;
};

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

struct Columns {
  std::size_t name = 0;
  std::size_t birth = 0;
};

// The columns are found by the names in the first row, in any order, in any
// case; other columns are left alone.
std::optional<Columns> FindColumns(const std::vector<std::string>& header) {
  static constexpr std::string_view kNameHeaders[] = {"meno", "meno a priezvisko", "name"};
  static constexpr std::string_view kBirthHeaders[] = {"datum narodenia", "dátum narodenia",
                                                       "narodenie", "birth", "birth date"};
  std::optional<std::size_t> name;
  std::optional<std::size_t> birth;
  for (std::size_t i = 0; i < header.size(); ++i) {
    std::string cell = Trimmed(header[i]);
    std::transform(cell.begin(), cell.end(), cell.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto is = [&](const auto& names) {
      return std::find(std::begin(names), std::end(names), cell) != std::end(names);
    };
    if (!name && is(kNameHeaders)) name = i;
    if (!birth && is(kBirthHeaders)) birth = i;
  }
  if (!name || !birth) return std::nullopt;
  return Columns{*name, *birth};
}

// Nothing when the folder takes new files; otherwise why not. Tried by
// creating a file and removing it again, which also catches a read-only file
// system and an administrator's write access that permissions do not show.
std::optional<QString> CheckFolder(const QByteArray& folder) {
  const QString shown = QFile::decodeName(folder);
  struct stat st {};
  if (::stat(folder.constData(), &st) != 0) {
    if (errno == ENOENT) return QString::fromLatin1(kNoFolderMessage).arg(shown);
    return QString::fromLatin1(kCannotWriteFolderMessage).arg(shown, qt_error_string(errno));
  }
  if (!S_ISDIR(st.st_mode)) return QString::fromLatin1(kNotAFolderMessage).arg(shown);
  QByteArray probe = folder + "/.numchart-render-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    return QString::fromLatin1(kCannotWriteFolderMessage).arg(shown, qt_error_string(errno));
  }
  ::close(fd);
  ::unlink(probe.constData());
  return std::nullopt;
}

// The person of a row, or why the row is skipped.
Result<Person, std::vector<std::string>> ReadPerson(const CsvRecord& record, const Columns& columns,
                                                    const BatchRequest& request, FileStems& stems) {
  using Read = Result<Person, std::vector<std::string>>;
  const auto cell = [&](std::size_t column) {
    return column < record.fields.size() ? record.fields[column] : std::string();
  };
  // A line break typed into the name's cell is a blank on the chart.
  std::string name = cell(columns.name);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  name = Trimmed(name);
  std::string birthText = cell(columns.birth);
  // Spreadsheets in some locales write dates as "15. 8. 1985".
  std::erase(birthText, ' ');
  if (birthText.empty()) return Read::Fail({kMissingBirthMessage});
  const auto birth = SplitDottedFields(birthText, {2, 2, 4});
  if (!birth) return Read::Fail({kBadBirthMessage});

  const auto prepared = PrepareCalculation({.BirthDay = (*birth)[0],
                                            .BirthMonth = (*birth)[1],
                                            .BirthYear = (*birth)[2],
                                            .PeriodMonth = request.periodMonth,
                                            .PeriodYear = request.periodYear,
                                            .Name = name});
  if (!prepared) return Read::Fail({prepared.Error().message});
  Person person{.row = record.row,
                .fields = prepared.Value().fields,
                .wholeYear = prepared.Value().wholeYear,
                .stem = stems.Take(prepared.Value().fields.Name, record.row)};
  return person;
}

bool IsEmptyRow(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return Trimmed(field).empty(); });
}

}  // namespace

int RunBatch(const BatchRequest& request) {
  const QString listShown = Shown(request.list);
  std::ifstream file;
  if (request.list != "-") {
    file.open(request.list.constData(), std::ios::binary);
    if (!file) {
      PrintError(
          QString::fromLatin1(kCannotReadListMessage).arg(listShown, qt_error_string(errno)));
      return kBadInput;
    }
  }
  std::istream& in = request.list == "-" ? std::cin : file;
  CsvReader reader(in);

  const auto header = reader.Next();
  const std::optional<Columns> columns =
      header && header.Value() ? FindColumns(header.Value()->fields) : std::nullopt;
  if (!columns) {
    PrintError(QString::fromLatin1(kNoColumnsMessage).arg(listShown));
    return kBadInput;
  }
  if (const auto problem = CheckFolder(request.folder)) {
    PrintError(*problem);
    return kFailed;
  }

  const QTime time = request.time;
  const Clock clock = [time] { return time; };
  // The period is the same for everybody: a bad one is said once, before
  // anything is written. The first builder also loads the chart font on this
  // thread before the workers start.
  {
    ChartBuilder trial(clock);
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
        std::fprintf(stderr, "%s\n", message.text.c_str());
      }
      return built.Error().front().kind == MessageKind::OutOfMemory ? kFailed : kBadInput;
    }
  }

  const unsigned workers = std::max(1U, std::thread::hardware_concurrency());
  PersonQueue queue(4 * workers);
  Tally tally(listShown);
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      // Each worker paints with its own builder: fonts and pictures are not
      // shared between threads.
      try {
        ChartBuilder builder(clock);
        while (std::optional<Person> person = queue.Pop()) {
          const PersonResult done = RenderPerson(builder, *person, request);
          if (done) {
            tally.Charted();
          } else if (done.Error().stopsRun) {
            tally.Fail(done.Error().messages);
            queue.Stop();
          } else {
            tally.Skip(person->row, done.Error().messages);
          }
        }
      } catch (const std::bad_alloc&) {
        tally.Fail({kOutOfMemoryMessage});
        queue.Stop();
      }
    });
  }

  try {
    FileStems stems;
    while (true) {
      const auto next = reader.Next();
      if (!next) {
        tally.Skip(next.Error().row, {next.Error().message});
        continue;
      }
      if (!next.Value()) break;
      const CsvRecord& record = *next.Value();
      if (IsEmptyRow(record)) continue;
      auto person = ReadPerson(record, *columns, request, stems);
      if (!person) {
        tally.Skip(record.row, person.Error());
        continue;
      }
      if (!queue.Push(std::move(person).Value())) break;
    }
  } catch (const std::bad_alloc&) {
    // The workers are still running: they must be stopped and joined.
    tally.Fail({kOutOfMemoryMessage});
    queue.Stop();
  }
  queue.Close();
  for (std::thread& thread : threads) thread.join();

  if (tally.ChartedCount() > 0) {
    const DoneOrMessage synced =
        SyncFileSystem({request.folder, QFile::decodeName(request.folder)});
    if (!synced) tally.Fail({synced.Error().toStdString()});
  }
  if (tally.Failed()) return kFailed;
  if (tally.Skipped() > 0) {
    PrintError(QString::fromLatin1(kSkippedSummaryMessage)
                   .arg(QString::number(tally.Skipped()), QString::number(tally.ChartedCount())));
    return kBatchRowsSkipped;
  }
  return 0;
}

}  // namespace numchart
