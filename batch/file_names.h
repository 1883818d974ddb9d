#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace numchart {

// The longest file stem SafeFileStem gives, in bytes: with " (n)", a month's
// "-12" and an extension a name stays far below every file system's limit.
inline constexpr std::size_t kMaxFileStemBytes = 100;

// A file stem made from a person's name that every file system takes and that
// reads the same wherever the folder is copied (a USB stick, a zip opened on
// Windows): letters with diacritics lose them (C for Č, also for C and a
// combining caron), a ligature or another compatibility form is its letters
// (FI for U+FB01: ICU's decomposition beyond the Latin table), letters a to z become
// capitals, characters no file system or no Windows takes (control
// characters, < > : " / \ | ? *) and every other character become "_", blanks
// are one space, leading and trailing blanks and dots go, at most
// kMaxFileStemBytes bytes, and a Windows device name (CON, NUL, COM1, CONIN$,
// ...) gets a "_" after it, also before an extension or blanks ("CON_ .X"). Empty when nothing is
// left.
[[nodiscard]] std::string SafeFileStem(std::string_view utf8Name);

// Gives each person of one run a stem of their own: the second JAN NOVAK is
// "JAN NOVAK (2)", the third "JAN NOVAK (3)". A name that leaves no letter or
// digit (one in another script) is named by its row: "RIADOK 7".
//
// The stems taken are kept in a private SQLite database on disk (a
// temporary file in TMPDIR, removed as soon as it is opened, so nothing is
// left even after a SIGKILL, and readable by its owner only) with a page
// cache of 8 MiB: the memory stays the same for a list of any length, and
// only the file grows, by a few tens of bytes a person. Take throws
// std::bad_alloc when that file cannot be written (TMPDIR full).
class FileStems {
 public:
  FileStems();
  FileStems(const FileStems&) = delete;
  FileStems& operator=(const FileStems&) = delete;
  ~FileStems();

  [[nodiscard]] std::string Take(std::string_view utf8Name, std::size_t row);

 private:
  // Each taken stem with the next number to try after it (0 for a numbered
  // name nobody has given as their own yet).
  [[nodiscard]] std::optional<std::uint64_t> NextNumber(const std::string& stem);
  void Store(const std::string& name, std::uint64_t next);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* store_ = nullptr;
};

}  // namespace numchart
