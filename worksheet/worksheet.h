#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace numchart {

// The text through which the stages of one calculation hand data to each
// other. Writers append lines that begin with CR LF and a marker character and
// end with "#"; readers scan forward for a marker and convert what follows.
class Worksheet {
 public:
  static constexpr std::int32_t kCapacity = 5004;
  static constexpr std::int32_t kStageCapacity = 101;

  // Reading. NextChar returns the byte at the read cursor and advances it; a
  // cursor outside the buffer reads as 0, so no scan can leave the buffer.
  [[nodiscard]] int NextChar();
  // The run of decimal digits at the cursor, wrapping modulo 2^32 like a
  // 32-bit register; the cursor ends on the character that ended the run.
  [[nodiscard]] std::int32_t ReadNumber();
  // Skips codes 0 to 32, then takes characters above 32 as one word. Empty
  // only when no word is left in the text.
  [[nodiscard]] std::string ReadWord();
  // Calls NextChar until it returned `marker`; false when the text ended first.
  bool SkipPast(char marker);

  // Writing. Bytes beyond the capacity are dropped, never written.
  void Append(std::string_view text);
  void Rewind() { pos_ = 0; }
  void SeekEnd() { pos_ = len_; }
  // Puts the cursor on the first line written after the input section, so a
  // marker typed in the name is never taken for one written by a stage.
  void SeekStageLines() { pos_ = inputEnd_; }

  // Staging of field texts; at most kStageCapacity characters are kept.
  void StageDigits(std::string_view text);
  void StageAll(std::string_view text);
  void AppendStaged();

  // Empties the text (the bytes stay in place) and forgets the input section.
  void Clear();
  // Remembers the end of the input section (the name line) for SeekStageLines.
  void MarkInputEnd() { inputEnd_ = len_; }

  [[nodiscard]] std::int32_t WorksheetPos() const { return pos_; }
  [[nodiscard]] std::int32_t WorksheetLen() const { return len_; }
  [[nodiscard]] std::int32_t CharStageCount() const { return stageCount_; }
  // Entries 1 to CharStageCount() are valid.
  [[nodiscard]] std::int32_t CharStage(std::int32_t i) const { return stage_[i]; }
  // The text written since the last Clear.
  [[nodiscard]] std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes_.data()), static_cast<std::size_t>(len_)};
  }
  [[nodiscard]] const std::array<unsigned char, kCapacity>& Bytes() const { return bytes_; }

 private:
  void Stage(unsigned char c);

  std::array<unsigned char, kCapacity> bytes_{};
  std::int32_t pos_ = 0;
  std::int32_t len_ = 0;
  std::int32_t inputEnd_ = 0;
  std::array<std::int32_t, kStageCapacity + 1> stage_{};  // index 0 unused
  std::int32_t stageCount_ = 0;
};

}  // namespace numchart
