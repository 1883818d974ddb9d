#include "batch/file_names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>

#include <sqlite3.h>

#include "batch/cell_text.h"
#include "core/latin_letters.h"

namespace numchart {

namespace {

// What a character becomes in a file name.
std::string_view Replacement(char32_t cp) {
  static constexpr std::string_view kForbidden = "<>:\"/\\|?*";
  if (cp >= 0x20 && cp < 0x7F) {
    if (kForbidden.find(static_cast<char>(cp)) != std::string_view::npos) return "_";
    return {};  // kept, as a capital when a letter
  }
  const std::string_view letter = LatinLetterWithoutDiacritics(cp);
  return letter.empty() ? "_" : letter;
}

// Calls take(cp) for each character the name's character `cp` is written
// with in a file name: itself when it is ASCII or in the table of Latin
// letters (which knows Ł, Ø, ß, that Unicode does not decompose), else its
// compatibility decomposition (ICU's NFKD) without the combining marks. A
// name as macOS writes it, "Jose\u0301", is then JOSE as "Jos\u00E9" is, and
// a ligature its letters ("\uFB01" is FI), as are letters beyond the table
// ("\u0219" is S).
template <typename Take>
void EachLetterOf(char32_t cp, Take take) {
  if (cp < 0x80 || !LatinLetterWithoutDiacritics(cp).empty()) {
    take(cp);
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
  UChar one[2];
  int32_t oneLength = 0;
  U16_APPEND_UNSAFE(one, oneLength, static_cast<UChar32>(cp));  // cp is at most U+10FFFF
  // The longest decomposition of one character is 18 UTF-16 units (U+FDFA).
  UChar decomposed[32];
  const int32_t length =
      U_SUCCESS(status) ? unorm2_normalize(nfkd, one, oneLength, decomposed, 32, &status) : 0;
  if (U_FAILURE(status)) {
    take(cp);
    return;
  }
  for (int32_t i = 0; i < length;) {
    UChar32 part = 0;
    U16_NEXT(decomposed, i, length, part);
    if ((U_GET_GC_MASK(part) & U_GC_M_MASK) == 0) take(static_cast<char32_t>(part));
  }
}

// The length of the Windows device name (CON, NUL, COM1, CONIN$, ...) that
// the stem starts with, or 0. Windows refuses these with any extension and
// with blanks before it too: "NUL.TXT" and "CON .X" are the device.
std::size_t DeviceNameLength(std::string_view stem) {
  std::string_view word = stem.substr(0, stem.find('.'));
  while (word.ends_with(' ')) word.remove_suffix(1);
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (word == device) return word.size();
  }
  const bool numbered = word.size() == 4 && (word.starts_with("COM") || word.starts_with("LPT")) &&
                        word[3] >= '0' && word[3] <= '9';
  return numbered ? word.size() : 0;
}

void TrimBlanksAndDots(std::string& stem) {
  const auto trimmed = [](char c) { return c == ' ' || c == '.'; };
  while (!stem.empty() && trimmed(stem.back())) stem.pop_back();
  std::size_t start = 0;
  while (start < stem.size() && trimmed(stem[start])) ++start;
  stem.erase(0, start);
}

}  // namespace

std::string SafeFileStem(std::string_view utf8Name) {
  std::string stem;
  bool blank = false;
  for (std::size_t pos = 0; pos < utf8Name.size();) {
    const auto [cp, length] = DecodeUtf8(utf8Name, pos);
    pos += length;
    // A byte that is no UTF-8 is no character to decompose.
    EachLetterOf(cp == kInvalidCodePoint ? U'\uFFFD' : cp, [&](char32_t letter) {
      if (IsBlank(letter)) {
        blank = true;
        return;
      }
      if (blank && !stem.empty()) stem += ' ';
      blank = false;
      const std::string_view replacement = Replacement(letter);
      if (replacement.empty()) {
        const char c = static_cast<char>(letter);
        stem += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      } else {
        stem += replacement;
      }
    });
  }
  TrimBlanksAndDots(stem);
  // The "_" goes in before the cut, which would otherwise leave a long name
  // after a device name one byte too long.
  if (const std::size_t device = DeviceNameLength(stem)) stem.insert(device, 1, '_');
  if (stem.size() > kMaxFileStemBytes) {
    stem.resize(kMaxFileStemBytes);  // every byte is ASCII by now
    TrimBlanksAndDots(stem);
  }
  return stem;
}

namespace {

[[noreturn]] void NoRoomForStems() {
  throw std::bad_alloc();
}

void Check(int result) {
  if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) NoRoomForStems();
}

}  // namespace

FileStems::FileStems() {
  // An empty name: a private temporary database that SQLite removes itself.
  if (sqlite3_open_v2("", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    NoRoomForStems();
  // Nothing here outlives the run: no journal, no sync, one transaction.
  Check(sqlite3_exec(db_,
                     "PRAGMA cache_size = -8192; PRAGMA journal_mode = OFF; "
                     "PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE; "
                     "CREATE TABLE stems (name TEXT PRIMARY KEY, next INTEGER) WITHOUT ROWID; "
                     "BEGIN",
                     nullptr, nullptr, nullptr));
  Check(sqlite3_prepare_v2(db_, "SELECT next FROM stems WHERE name = ?", -1, &find_, nullptr));
  Check(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO stems (name, next) VALUES (?, ?)", -1,
                           &store_, nullptr));
}

FileStems::~FileStems() {
  sqlite3_finalize(find_);
  sqlite3_finalize(store_);
  sqlite3_close(db_);
}

std::optional<std::uint64_t> FileStems::NextNumber(const std::string& stem) {
  sqlite3_reset(find_);
  Check(sqlite3_bind_text(find_, 1, stem.data(), static_cast<int>(stem.size()), SQLITE_STATIC));
  const int result = sqlite3_step(find_);
  Check(result);
  if (result != SQLITE_ROW) return std::nullopt;
  return static_cast<std::uint64_t>(sqlite3_column_int64(find_, 0));
}

void FileStems::Store(const std::string& name, std::uint64_t next) {
  sqlite3_reset(store_);
  Check(sqlite3_bind_text(store_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC));
  Check(sqlite3_bind_int64(store_, 2, static_cast<sqlite3_int64>(next)));
  Check(sqlite3_step(store_));
}

std::string FileStems::Take(std::string_view utf8Name, std::size_t row) {
  std::string stem = SafeFileStem(utf8Name);
  // A name in another script leaves only "_" and blanks.
  if (std::none_of(stem.begin(), stem.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
    stem = "RIADOK " + std::to_string(row);
  }
  const std::optional<std::uint64_t> next = NextNumber(stem);
  if (!next) {
    Store(stem, 2);
    return stem;
  }
  // Each stem counts on from its last number: counting up from (2) for every
  // namesake took 14 s for 20,000 people of one name.
  std::uint64_t n = *next == 0 ? 2 : *next;
  std::string candidate = stem + " (" + std::to_string(n++) + ")";
  while (NextNumber(candidate)) candidate = stem + " (" + std::to_string(n++) + ")";
  Store(candidate, 0);
  Store(stem, n);
  return candidate;
}

}  // namespace numchart
