/*
 * Splits a byte stream into records of fields, one record a call. The first call reads ahead
 * through the first record to choose the separator, and the parser then takes those same bytes
 * from the buffer before it goes on to the stream. Separator, row count and unread bytes live in
 * the reader, so one reader must serve the whole stream.
 */
#include "batch/csv_reader.h"

#include <utility>

#include "batch/messages.h"

namespace numchart {

namespace {
// Outside 0 to 255, so no byte can be mistaken for the end.
constexpr int kEnd = -1;
constexpr char kBom[] = "\xEF\xBB\xBF";
}  // namespace

CsvReader::CsvReader(std::istream& in) : in_(in) {}

int CsvReader::Get() {
  if (lookaheadPos_ < lookahead_.size()) {
    // Without the cast a byte 0xFF could come out as -1, which is kEnd.
    return static_cast<unsigned char>(lookahead_[lookaheadPos_++]);
  }
  if (!lookahead_.empty()) {
    lookahead_ = std::string();  // give its memory back
    lookaheadPos_ = 0;
  }
  const auto c = in_.rdbuf()->sbumpc();
  return c == std::istream::traits_type::eof() ? kEnd : c;
}

// One semicolon outside quotes outweighs any number of commas: "a,b,c;d" gives ';'. With neither,
// the answer is ';' too.
char CsvReader::DetectSeparator() {
  // The first record is read ahead, up to its first line break outside quotes.
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  bool quoted = false;
  while (lookahead_.size() < kMaxRecordBytes) {
    const auto c = in_.rdbuf()->sbumpc();
    if (c == std::istream::traits_type::eof()) break;
    lookahead_ += static_cast<char>(c);
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  // The byte order mark is skipped by starting behind it; otherwise it would join the first field
  // and hide an opening quote.
  if (lookahead_.starts_with(kBom)) lookaheadPos_ = 3;
  return semicolons > 0 ? ';' : (commas > 0 ? ',' : ';');
}

// An empty optional means the input has ended; an empty line is still a record, with one empty
// field. A record that is too long is read to its line break before it fails, so the next call
// starts at the following record.
Result<std::optional<CsvRecord>, CsvProblem> CsvReader::Next() {
  using Read = Result<std::optional<CsvRecord>, CsvProblem>;
  if (!started_) {
    separator_ = DetectSeparator();
    started_ = true;
  }
  int c = Get();
  if (c == kEnd) return std::optional<CsvRecord>();

  CsvRecord record;
  record.row = nextRow_++;
  std::string field;
  std::size_t bytes = 0;
  bool tooLong = false;
  const auto add = [&](int ch) {
    // Counts the content bytes of all the record's fields together, without separators and
    // enclosing quotes.
    if (++bytes > kMaxRecordBytes) {
      tooLong = true;
      return;
    }
    field += static_cast<char>(ch);
  };
  const auto endField = [&] {
    if (!tooLong) record.fields.push_back(std::move(field));
    field.clear();
  };
  // A line break ends the record; CR LF counts as one.
  const auto endsRecord = [&](int ch) {
    if (ch == '\r') {
      const int next = Get();
      if (next != '\n' && next != kEnd) {
        // CR alone ends the record too; the byte read belongs to the next one.
        lookahead_.insert(lookaheadPos_, 1, static_cast<char>(next));
      }
      return true;
    }
    return ch == '\n' || ch == kEnd;
  };

  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = State::FieldStart;
  for (;; c = Get()) {
    switch (state) {
      case State::FieldStart:
      case State::Unquoted:
        if (state == State::FieldStart && c == '"') {
          state = State::Quoted;
        } else if (c == separator_) {
          endField();
          state = State::FieldStart;
        } else if (endsRecord(c)) {
          endField();
          if (tooLong) return Read::Fail({record.row, kRowTooLongMessage});
          return std::optional<CsvRecord>(std::move(record));
        } else {
          add(c);
          state = State::Unquoted;
        }
        break;
      case State::Quoted:
        if (c == kEnd) return Read::Fail({record.row, kUnclosedQuoteMessage});
        if (c == '"') {
          state = State::QuoteInQuoted;
        } else {
          add(c);
        }
        break;
      case State::QuoteInQuoted:
        // A doubled quote stands for one: "a""b" in quotes gives a"b.
        if (c == '"') {
          add(c);
          state = State::Quoted;
        } else if (c == separator_) {
          endField();
          state = State::FieldStart;
        } else if (endsRecord(c)) {
          endField();
          if (tooLong) return Read::Fail({record.row, kRowTooLongMessage});
          return std::optional<CsvRecord>(std::move(record));
        } else {
          // Text after a closing quote is kept, as spreadsheets keep it.
          add(c);
          state = State::Unquoted;
        }
        break;
    }
  }
}

}  // namespace numchart
