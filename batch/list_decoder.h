#pragma once

#include <iconv.h>

#include <cstdint>
#include <deque>
#include <streambuf>

namespace numchart {

// How a list's bytes are read. A byte order mark says UTF-8 or UTF-16;
// without one a list is UTF-8 unless its first character outside ASCII is
// not, and then it is Windows-1250, as a Central European spreadsheet saves
// a list. Undecided while only ASCII has been read.
enum class ListEncoding { Undecided, Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1250 };

// A character that is not text: the first byte it was written with, and
// where that byte is in the list (0 for the first byte).
struct NotText {
  unsigned char byte = 0;
  std::uint64_t offset = 0;
  bool operator==(const NotText&) const = default;
};

// Reads a list's bytes as UTF-8, whatever the list was saved in: the code
// pages and UTF-16 through iconv. A byte order mark is no part of the text.
// A character that is not text (a NUL, a byte that is no character in the
// list's encoding) comes out as the byte 0xFF, which UTF-8 never holds; its
// NotText waits in NotTexts() until taken. Reads a byte at a time from the
// stream buffer, and no further than the character it gives needs, so that a
// list from a pipe is read as it comes; the buffer's exceptions pass through.
class ListDecoder {
 public:
  static constexpr int kEnd = -1;
  static constexpr unsigned char kNotTextByte = 0xFF;

  // `in` must outlive the decoder.
  explicit ListDecoder(std::streambuf& in);
  ~ListDecoder();
  ListDecoder(const ListDecoder&) = delete;
  ListDecoder& operator=(const ListDecoder&) = delete;

  // The next byte of UTF-8, kNotTextByte, or kEnd at the end of the input.
  int Next();
  [[nodiscard]] ListEncoding Encoding() const { return encoding_; }
  // The characters given as kNotTextByte and not taken yet, in order.
  [[nodiscard]] std::deque<NotText>& NotTexts() { return notTexts_; }

 private:
  // The input's next byte (kEnd at its end), counted.
  int Take();
  // The input's next byte when it continues a UTF-8 character, else kEnd
  // with the byte left unread.
  int TakeContinuation();
  // Reads the next character into out_; ended_ at the end of the input.
  void ReadCharacter();
  void ReadUtf8(unsigned char lead, std::uint64_t at);
  void ReadUtf16();
  // Converts `size` bytes, the first of them at `at`, with converter_ into out_.
  void Convert(const char* bytes, std::size_t size, std::uint64_t at);
  void StartConverter(const char* from, ListEncoding encoding);
  void PutNotText(unsigned char byte, std::uint64_t at);

  std::streambuf& in_;
  ListEncoding encoding_ = ListEncoding::Undecided;
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  std::uint64_t offset_ = 0;  // of the next byte of the input
  bool ended_ = false;
  char out_[16] = {};  // the character read, as UTF-8
  std::size_t outSize_ = 0;
  std::size_t outPos_ = 0;
  std::deque<NotText> notTexts_;
};

}  // namespace numchart
