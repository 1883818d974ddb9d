#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
class FileStems {
 public:
  [[nodiscard]] std::string Take(std::string_view utf8Name, std::size_t row);

 private:
  std::unordered_set<std::string> taken_;
  // Per stem the next number to try; 0 while the stem itself is not taken.
  std::unordered_map<std::string, std::uint64_t> nextNumber_;
};

}  // namespace numchart
