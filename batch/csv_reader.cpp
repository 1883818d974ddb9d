#include "batch/csv_reader.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "batch/messages.h"

namespace numchart {

namespace {
constexpr int kEnd = ListDecoder::kEnd;
}  // namespace

CsvReader::CsvReader(std::istream& in) : decoder_(*in.rdbuf()) {}

int CsvReader::Get() {
  if (lookaheadPos_ < lookahead_.size()) {
    return static_cast<unsigned char>(lookahead_[lookaheadPos_++]);
  }
  if (!lookahead_.empty()) {
    lookahead_ = std::string();  // give its memory back
    lookaheadPos_ = 0;
  }
  return Bump();
}

int CsvReader::Bump() {
  if (readError_ != 0) return kEnd;
  try {
    return decoder_.Next();
  } catch (const std::system_error& error) {
    readError_ = error.code().value() != 0 ? error.code().value() : EIO;
    return kEnd;
  }
}

char CsvReader::DetectSeparator() {
  // The first record is read ahead, up to its first line break outside quotes.
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  std::size_t tabs = 0;
  bool quoted = false;
  while (lookahead_.size() < kMaxRecordBytes) {
    const int c = Bump();
    if (c == kEnd) break;
    lookahead_ += static_cast<char>(c);
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
    if (c == '\t') ++tabs;
  }
  return semicolons > 0 ? ';' : tabs > 0 ? '\t' : commas > 0 ? ',' : ';';
}

Result<std::optional<CsvRecord>, CsvProblem> CsvReader::Next() {
  using Read = Result<std::optional<CsvRecord>, CsvProblem>;
  if (!started_) {
    separator_ = DetectSeparator();
    started_ = true;
  }
  // A read error is told once; after it the input has ended.
  const auto readFailed = [&](std::size_t row) {
    failureTold_ = true;
    return Read::Fail(
        {.row = row, .message = {}, .readError = readError_, .linesUnread = 0, .notText = {}});
  };
  int c = Get();
  if (c == kEnd) {
    if (readError_ != 0 && !failureTold_) return readFailed(nextRow_);
    return std::optional<CsvRecord>();
  }

  CsvRecord record;
  record.row = nextRow_++;
  std::string field;
  std::size_t bytes = 0;
  bool tooLong = false;
  std::optional<NotText> notText;
  const auto notTextFound = [&] {
    return Read::Fail({.row = record.row,
                       .message = kNotTextMessage,
                       .readError = 0,
                       .linesUnread = 0,
                       .notText = notText});
  };
  const auto add = [&](int ch) {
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

  // Lines begun inside a quoted field after the line its quote opened on:
  // all of them are lost when the quote is never closed.
  std::size_t linesInQuote = 0;
  bool lineEnded = false;
  bool afterCr = false;
  const auto countLines = [&](int ch) {
    if (ch == '\n' && afterCr) {  // the second half of CR LF
      afterCr = false;
      return;
    }
    if (lineEnded) ++linesInQuote;
    lineEnded = ch == '\n' || ch == '\r';
    afterCr = ch == '\r';
  };

  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = State::FieldStart;
  for (;; c = Get()) {
    if (c == kEnd && readError_ != 0) return readFailed(record.row);
    if (c == ListDecoder::kNotTextByte) {
      // Each one's NotText waits in the decoder, in order; the first one counts.
      if (!notText) notText = decoder_.NotTexts().front();
      decoder_.NotTexts().pop_front();
    }
    switch (state) {
      case State::Quoted:
        if (c == kEnd) {
          // A quote in what is not text says nothing about where a field ends.
          if (notText) return notTextFound();
          return Read::Fail({.row = record.row,
                             .message = kUnclosedQuoteMessage,
                             .readError = 0,
                             .linesUnread = linesInQuote,
                             .notText = {}});
        }
        countLines(c);
        if (c == '"') {
          state = State::QuoteInQuoted;
        } else {
          add(c);
        }
        break;
      case State::QuoteInQuoted:
        if (c == '"') {
          add(c);
          state = State::Quoted;
          break;
        }
        // Text after a closing quote is kept, as spreadsheets keep it.
        state = State::Unquoted;
        [[fallthrough]];
      case State::FieldStart:
      case State::Unquoted:
        if (state == State::FieldStart && c == '"') {
          state = State::Quoted;
          linesInQuote = 0;
          lineEnded = afterCr = false;
        } else if (c == separator_) {
          endField();
          state = State::FieldStart;
        } else if (endsRecord(c)) {
          endField();
          if (notText) return notTextFound();
          if (tooLong)
            return Read::Fail({.row = record.row,
                               .message = kRowTooLongMessage,
                               .readError = 0,
                               .linesUnread = 0,
                               .notText = {}});
          return std::optional<CsvRecord>(std::move(record));
        } else {
          add(c);
          state = State::Unquoted;
        }
        break;
    }
  }
}

}  // namespace numchart
