#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/result.h"

namespace numchart {

// One record of a CSV file: its fields, and its row as a spreadsheet numbers
// it (the header is row 1; a quoted line break does not start a new row).
struct CsvRecord {
  std::vector<std::string> fields;
  std::size_t row = 0;
  bool operator==(const CsvRecord&) const = default;
};

// A record the reader could not take: its row and why.
struct CsvProblem {
  std::size_t row = 0;
  std::string message;
  bool operator==(const CsvProblem&) const = default;
};

// Reads CSV as spreadsheets write it (RFC 4180), one record at a time, so that
// memory does not grow with the length of the file: fields are separated by
// commas or semicolons (whichever the first record uses outside quotes;
// semicolons when it has both, as in a Slovak locale), a field in double quotes
// may hold separators and line breaks, and "" inside it is one quote. Records
// end at LF, CRLF or CR; a UTF-8 byte order mark at the start is skipped. A
// record longer than kMaxRecordBytes is refused and skipped, so that a file
// without line breaks cannot take all memory.
class CsvReader {
 public:
  static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

  // `in` must outlive the reader.
  explicit CsvReader(std::istream& in);

  // The next record, nothing at the end of the input, or why the next record
  // is refused. A refused record is skipped: the next call reads the one after
  // it, except after an unclosed quote, which runs to the end of the input.
  [[nodiscard]] Result<std::optional<CsvRecord>, CsvProblem> Next();

  // The separator in use; known once the first record has been read.
  [[nodiscard]] char Separator() const { return separator_; }

 private:
  // The next byte, or -1 at the end.
  int Get();
  [[nodiscard]] char DetectSeparator();

  std::istream& in_;
  std::string lookahead_;  // bytes of the first record, read to find its separator
  std::size_t lookaheadPos_ = 0;
  char separator_ = 0;
  std::size_t nextRow_ = 1;
  bool started_ = false;
};

}  // namespace numchart
