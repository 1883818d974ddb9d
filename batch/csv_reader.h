#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "batch/list_decoder.h"
#include "core/result.h"

namespace numchart {

// One record of a CSV file: its fields, and its row as a spreadsheet numbers
// it (the header is row 1; a quoted line break does not start a new row).
struct CsvRecord {
  std::vector<std::string> fields;
  std::size_t row = 0;
  bool operator==(const CsvRecord&) const = default;
};

// A record the reader could not take: its row and why. Two problems end the
// reading, and the next call gives the end: a read error of the input
// (readError is its errno; the record being read is dropped, message is
// empty), and a quote that is never closed (kUnclosedQuoteMessage), after
// which linesUnread tells how many lines followed the one the quote opened
// on. A record holding a character that is not text (kNotTextMessage) has
// the first of them in notText.
struct CsvProblem {
  std::size_t row = 0;
  std::string message;
  int readError = 0;
  std::size_t linesUnread = 0;
  std::optional<NotText> notText;
  bool operator==(const CsvProblem&) const = default;
};

// Reads CSV as spreadsheets write it (RFC 4180), one record at a time, so that
// memory does not grow with the length of the file: the text as ListDecoder
// reads it (UTF-8, UTF-16 or Windows-1250), fields separated by semicolons,
// tabs or commas (the first of these that the first record uses outside
// quotes: a Slovak locale writes semicolons, "Unicode text" tabs), a field
// in double quotes may hold separators and line breaks, and "" inside it is
// one quote. Records end at LF, CRLF or CR. A record longer than
// kMaxRecordBytes (of UTF-8) is refused and skipped, so that a file without
// line breaks cannot take all memory; so is one with a character that is not
// text. The input's stream buffer reports a read error by throwing
// std::system_error (as std::filebuf does, and ListBuffer), never by an
// early end.
class CsvReader {
 public:
  static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

  // `in` must outlive the reader.
  explicit CsvReader(std::istream& in);

  // The next record, nothing at the end of the input, or why the next record
  // is refused. A refused record is skipped: the next call reads the one after
  // it, except after a read error or an unclosed quote, which runs to the end
  // of the input.
  [[nodiscard]] Result<std::optional<CsvRecord>, CsvProblem> Next();

  // The separator in use; known once the first record has been read.
  [[nodiscard]] char Separator() const { return separator_; }
  // How the list is read, as far as it has been.
  [[nodiscard]] ListEncoding Encoding() const { return decoder_.Encoding(); }

 private:
  // The next byte, or -1 at the end or after a read error.
  int Get();
  // The input's next byte, or -1 at its end; a read error is kept in readError_.
  int Bump();
  [[nodiscard]] char DetectSeparator();

  ListDecoder decoder_;
  std::string lookahead_;  // bytes of the first record, read to find its separator
  std::size_t lookaheadPos_ = 0;
  char separator_ = 0;
  std::size_t nextRow_ = 1;
  bool started_ = false;
  int readError_ = 0;
  bool failureTold_ = false;
};

}  // namespace numchart
