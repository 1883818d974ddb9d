// Feeds arbitrary bytes to the batch's list reader, as a list that may fail
// half-way, and every field it reads to the file-name rule: the reader must
// end, number its rows in order and stop after a read error or an unclosed
// quote; whatever the list's encoding, every field it gives must be UTF-8
// without a NUL, and a byte that is not text must be named within the list;
// every stem must be one that every file system and Windows take, and each
// person's stem must be unique in the run.
//
// The first byte chooses the failure: an odd byte makes the input fail with
// EIO after (byte / 2) bytes of the rest, an even one lets it end normally.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "batch/cell_text.h"
#include "batch/csv_reader.h"
#include "batch/file_names.h"
#include "batch/messages.h"

namespace {

// The list's bytes, failing after `failAfter` of them when asked.
class FuzzInput : public std::streambuf {
 public:
  FuzzInput(std::string_view text, bool fails, std::size_t failAfter)
      : text_(fails ? text.substr(0, std::min(failAfter, text.size())) : text), fails_(fails) {
    char* begin = const_cast<char*>(text_.data());
    setg(begin, begin, begin + text_.size());
  }

 protected:
  int_type underflow() override {
    if (fails_) throw std::system_error(EIO, std::generic_category());
    return traits_type::eof();
  }

 private:
  std::string_view text_;
  bool fails_;
};

bool IsDeviceWord(std::string_view stem) {
  std::string_view word = stem.substr(0, stem.find('.'));
  while (word.ends_with(' ')) word.remove_suffix(1);
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (word == device) return true;
  }
  return word.size() == 4 && (word.starts_with("COM") || word.starts_with("LPT")) &&
         word[3] >= '0' && word[3] <= '9';
}

// A stem every file system and Windows take.
void CheckStem(const std::string& stem) {
  if (stem.size() > numchart::kMaxFileStemBytes) std::abort();
  for (const char c : stem) {
    if (c < 0x20 || c > 0x7E) std::abort();
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) std::abort();
    if (c >= 'a' && c <= 'z') std::abort();
  }
  if (!stem.empty()) {
    for (const char end : {stem.front(), stem.back()}) {
      if (end == ' ' || end == '.') std::abort();
    }
  }
  if (stem.find("  ") != std::string::npos) std::abort();
  if (IsDeviceWord(stem)) std::abort();
  // The rule gives the same stem when it is applied to its own result.
  if (numchart::SafeFileStem(stem) != stem) std::abort();
}

// Text as the reader gives it: UTF-8 and no NUL.
void CheckText(const std::string& cell) {
  for (std::size_t pos = 0; pos < cell.size();) {
    const auto [cp, length] = numchart::DecodeUtf8(cell, pos);
    if (cp == numchart::kInvalidCodePoint || cp == 0) std::abort();
    pos += length;
  }
}

void CheckCell(const std::string& cell) {
  const std::string trimmed = numchart::TrimmedBlanks(cell);
  if (cell.find(trimmed) == std::string::npos) std::abort();
  const std::string folded = numchart::FoldedBlanks(cell);
  if (folded.size() > cell.size() || folded.starts_with(' ') || folded.ends_with(' ')) std::abort();
  if (numchart::WithoutBlanks(cell).size() > trimmed.size()) std::abort();
  const std::string_view guarded = numchart::WithoutFormulaGuard(cell);
  if (guarded.size() + 1 < cell.size() || !std::string_view(cell).ends_with(guarded)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool fails = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  FuzzInput input(text, fails, data[0] / 2);
  std::istream in(&input);
  numchart::CsvReader reader(in);

  numchart::FileStems stems;
  std::set<std::string> taken;
  std::size_t lastRow = 0;
  std::size_t fieldBytes = 0;
  std::uint64_t lastNotText = 0;
  bool ended = false;  // by a read error or an unclosed quote
  // Each call takes at least one byte, or ends the list.
  for (std::size_t call = 0; call <= text.size() + 1; ++call) {
    auto next = reader.Next();
    if (!next) {
      const numchart::CsvProblem& problem = next.Error();
      if (ended || problem.row <= lastRow) std::abort();
      if (problem.readError != 0 && (!fails || problem.readError != EIO)) std::abort();
      if (problem.notText) {
        if (problem.message != numchart::kNotTextMessage) std::abort();
        if (problem.notText->offset < lastNotText || problem.notText->offset >= text.size()) {
          std::abort();
        }
        if (static_cast<unsigned char>(text[problem.notText->offset]) != problem.notText->byte) {
          std::abort();
        }
        lastNotText = problem.notText->offset;
      }
      if (problem.readError != 0 || problem.linesUnread > 0 ||
          problem.message == numchart::kUnclosedQuoteMessage) {
        ended = true;
      }
      lastRow = problem.row;
      continue;
    }
    if (!next.Value()) {
      // The end stays the end.
      auto again = reader.Next();
      if (!again || again.Value()) std::abort();
      return 0;
    }
    if (ended) std::abort();
    const numchart::CsvRecord& record = *next.Value();
    if (record.row <= lastRow || record.fields.empty()) std::abort();
    lastRow = record.row;
    std::size_t recordBytes = 0;
    for (const std::string& field : record.fields) {
      recordBytes += field.size();
      CheckText(field);
      CheckCell(field);
      CheckStem(numchart::SafeFileStem(field));
      const std::string stem = stems.Take(field, record.row);
      if (stem.empty() || !taken.insert(stem).second) std::abort();
    }
    if (recordBytes > numchart::CsvReader::kMaxRecordBytes) std::abort();
    fieldBytes += recordBytes;
    // A byte of Windows-1250, or two of UTF-16, are at most three of UTF-8.
    if (fieldBytes > 3 * text.size()) std::abort();
  }
  std::abort();  // the reader never ended
}
