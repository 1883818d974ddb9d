/*
 * Turns a list's bytes into UTF-8 one character at a time, settling the encoding on the way.
 * Next() hands out bytes from out_ and, once they are used up, has ReadCharacter() refill it. That
 * passes ASCII straight through and sends the rest to ReadUtf8(), ReadUtf16() or Convert(),
 * according to encoding_. The encoding leaves Undecided once and then stays, so one converter at
 * most is opened.
 */
#include "batch/list_decoder.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "core/unicode_text.h"

namespace numchart {

namespace {
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
}  // namespace

ListDecoder::ListDecoder(std::streambuf& in) : in_(in) {}

ListDecoder::~ListDecoder() {
  if (converter_ != kNoConverter) ::iconv_close(converter_);
}

int ListDecoder::Next() {
  // A loop, since a character may leave out_ empty: a UTF-8 or UTF-16 byte order mark yields no
  // bytes.
  while (outPos_ == outSize_) {
    if (ended_) return kEnd;
    outPos_ = outSize_ = 0;
    ReadCharacter();
  }
  // Without the cast, 0xFF in a signed char would come out as -1, which is kEnd.
  return static_cast<unsigned char>(out_[outPos_++]);
}

int ListDecoder::Take() {
  const auto c = in_.sbumpc();
  if (c == std::streambuf::traits_type::eof()) return kEnd;
  ++offset_;
  return c;
}

int ListDecoder::TakeContinuation() {
  const auto c = in_.sgetc();
  // Continuation bytes have the form 10xxxxxx. Peeking leaves any other byte, and offset_,
  // untouched for the next character.
  if (c == std::streambuf::traits_type::eof() || (c & 0xC0) != 0x80) return kEnd;
  return Take();
}

void ListDecoder::StartConverter(const char* from, ListEncoding encoding) {
  converter_ = ::iconv_open("UTF-8", from);
  // glibc has both converters; a system without them cannot read the list.
  if (converter_ == kNoConverter) throw std::system_error(errno, std::generic_category());
  encoding_ = encoding;
}

void ListDecoder::PutNotText(unsigned char byte, std::uint64_t at) {
  notTexts_.push_back({byte, at});
  out_[outSize_++] = static_cast<char>(kNotTextByte);
}

void ListDecoder::Convert(const char* bytes, std::size_t size, std::uint64_t at) {
  char* in = const_cast<char*>(bytes);
  std::size_t inLeft = size;
  char* out = out_ + outSize_;
  std::size_t outLeft = sizeof(out_) - outSize_;
  // On failure outSize_ has not moved, so PutNotText() overwrites whatever iconv had written.
  if (::iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    PutNotText(static_cast<unsigned char>(bytes[0]), at);
    return;
  }
  outSize_ = static_cast<std::size_t>(out - out_);
}

void ListDecoder::ReadCharacter() {
  if (encoding_ == ListEncoding::Utf16LittleEndian || encoding_ == ListEncoding::Utf16BigEndian) {
    ReadUtf16();
    return;
  }
  const std::uint64_t at = offset_;
  const int c = Take();
  if (c == kEnd) {
    ended_ = true;
    return;
  }
  if (c == 0) {
    PutNotText(0, at);
  } else if (c < 0x80) {
    out_[outSize_++] = static_cast<char>(c);
  } else if (encoding_ == ListEncoding::Windows1250) {
    const char byte = static_cast<char>(c);
    // XOR with 1 turns 0xFF into 0xFE and back, so one peek tests for either order of the mark.
    Convert(&byte, 1, at);
  } else if (at == 0 && (c == 0xFF || c == 0xFE) && in_.sgetc() == (c ^ 0x01)) {
    // FF FE or FE FF: UTF-16's byte order mark, which no other list starts with.
    Take();
    StartConverter(c == 0xFF ? "UTF-16LE" : "UTF-16BE",
                   c == 0xFF ? ListEncoding::Utf16LittleEndian : ListEncoding::Utf16BigEndian);
  } else {
    ReadUtf8(static_cast<unsigned char>(c), at);
  }
}

void ListDecoder::ReadUtf8(unsigned char lead, std::uint64_t at) {
  char bytes[4] = {static_cast<char>(lead)};
  std::size_t size = 1;
  const std::size_t expected = (lead & 0xE0) == 0xC0   ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 1;
  while (size < expected) {
    const int c = TakeContinuation();
    if (c == kEnd) break;
    bytes[size++] = static_cast<char>(c);
  }
  const auto [cp, length] = DecodeUtf8(std::string_view(bytes, size), 0);
  // In an undecided list, 0xE1 followed by a space stops at size 1 of 3 and fails here; it is then
  // converted as Windows-1250 to C3 A1.
  if (cp != kInvalidCodePoint && length == size) {
    if (encoding_ == ListEncoding::Undecided) encoding_ = ListEncoding::Utf8;
    if (at == 0 && cp == 0xFEFF) return;  // UTF-8's byte order mark
    for (std::size_t i = 0; i < size; ++i) out_[outSize_++] = bytes[i];
    return;
  }
  if (encoding_ == ListEncoding::Utf8) {
    // One mark stands for the lead and the continuation bytes taken with it.
    PutNotText(lead, at);
    return;
  }
  // The first character outside ASCII is not UTF-8: the list is in the code
  // page, and so are the bytes just read.
  StartConverter("WINDOWS-1250", ListEncoding::Windows1250);
  // Each byte is a character of its own here, with its own offset. Four of them at up to three
  // UTF-8 bytes each make 12, which fits in out_.
  for (std::size_t i = 0; i < size; ++i) Convert(bytes + i, 1, at + i);
}

void ListDecoder::ReadUtf16() {
  const bool little = encoding_ == ListEncoding::Utf16LittleEndian;
  const std::uint64_t at = offset_;
  const int first = Take();
  if (first == kEnd) {
    ended_ = true;
    return;
  }
  const int second = Take();
  if (second == kEnd) {  // half a character at the end
    PutNotText(static_cast<unsigned char>(first), at);
    return;
  }
  // The bytes E1 00 give 0x00E1 in little-endian order and 0xE100 in big-endian.
  const unsigned unit = little
                            ? (static_cast<unsigned>(second) << 8 | static_cast<unsigned>(first))
                            : (static_cast<unsigned>(first) << 8 | static_cast<unsigned>(second));
  if (unit == 0) {
    PutNotText(static_cast<unsigned char>(first), at);
    return;
  }
  if (unit < 0x80) {
    out_[outSize_++] = static_cast<char>(unit);
    return;
  }
  char bytes[4] = {static_cast<char>(first), static_cast<char>(second)};
  std::size_t size = 2;
  // A pair cut short by the end of the input still goes to iconv, which rejects it, so it becomes
  // one mark at the first byte's offset.
  if (unit >= 0xD800 && unit <= 0xDBFF) {  // the first half of a pair: the second follows
    for (int i = 0; i < 2; ++i) {
      const int c = Take();
      if (c == kEnd) break;
      bytes[size++] = static_cast<char>(c);
    }
  }
  Convert(bytes, size, at);
}

}  // namespace numchart
