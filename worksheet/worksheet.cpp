/*
 * Keeps text in a fixed buffer where writing extends len_ and reading moves pos_, so appending
 * never shifts the read cursor. Number and word reads run one character too far, then step back.
 * Field text can be filtered into the staging array before AppendStaged copies it over.
 */
#include "worksheet/worksheet.h"

namespace numchart {

int Worksheet::NextChar() {
  const int c = (pos_ >= 0 && pos_ < kCapacity) ? bytes_[pos_] : 0;
  // Advances even when 0 is returned at the end, so the callers' --pos_ stays balanced there.
  if (pos_ <= kCapacity) ++pos_;
  return c;
}

std::int32_t Worksheet::ReadNumber() {
  // Unsigned arithmetic makes overflow wrap: 4294967297 reads as 1. Without a digit the result is
  // 0.
  std::uint32_t value = 0;
  int c = NextChar();
  while (c >= '0' && c <= '9') {
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
    c = NextChar();
  }
  --pos_;
  return static_cast<std::int32_t>(value);
}

std::string Worksheet::ReadWord() {
  std::string word;
  int c = NextChar();
  while (c <= 32) {
    if (pos_ > len_) return word;  // nothing but blanks up to the end of the text
    c = NextChar();
  }
  while (c > 32) {
    word.push_back(static_cast<char>(c));
    c = NextChar();
  }
  --pos_;
  return word;
}

bool Worksheet::SkipPast(char marker) {
  while (pos_ < len_) {
    // NextChar yields 0 to 255, so a marker above 127 would not match as a signed char.
    if (NextChar() == static_cast<unsigned char>(marker)) return true;
  }
  return false;
}

void Worksheet::Append(std::string_view text) {
  for (char c : text) {
    if (len_ >= kCapacity) return;
    bytes_[len_++] = static_cast<unsigned char>(c);
  }
}

void Worksheet::Stage(unsigned char c) {
  if (stageCount_ >= kStageCapacity) return;
  // The increment comes first, so entries start at index 1.
  stage_[++stageCount_] = c;
}

void Worksheet::StageDigits(std::string_view text) {
  stageCount_ = 0;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.') Stage(static_cast<unsigned char>(c));
  }
}

void Worksheet::StageAll(std::string_view text) {
  stageCount_ = 0;
  for (char c : text) Stage(static_cast<unsigned char>(c));
}

void Worksheet::AppendStaged() {
  for (std::int32_t i = 1; i <= stageCount_; ++i) {
    const char c = static_cast<char>(stage_[i]);
    Append(std::string_view(&c, 1));
  }
}

void Worksheet::Clear() {
  pos_ = 0;
  len_ = 0;
  inputEnd_ = 0;
}

}  // namespace numchart
