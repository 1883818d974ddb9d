#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "worksheet/messages.h"
#include "worksheet/worksheet.h"

namespace numchart {

// The calculation state that the stages and the chart rows share.
// The birth date as the worksheet's first line holds it.
struct BirthDate {
  std::int32_t day = 0;
  std::int32_t month = 0;
  std::int32_t year = 0;
};

struct CalcState {
  void SetBirthDate(const BirthDate& date) {
    BirthDay = date.day;
    BirthMonth = date.month;
    BirthYear = date.year;
  }

  std::int32_t BirthDay = 0;
  std::int32_t BirthMonth = 0;
  std::int32_t BirthYear = 0;
  std::int32_t PeriodMonth = 0;
  std::int32_t PeriodYear = 0;
};

enum class MessageKind {
  Check,            // a failed date check: "Chyba" box, no icon
  ConversionError,  // a field text that is not a whole number: error report
  OutOfMemory,      // the chart picture, its painter or its font could not be made
};

struct StageMessage {
  MessageKind kind;
  std::string text;
  bool operator==(const StageMessage&) const = default;
};

// A stage that passed, or its messages in the order they are to be shown.
using StageResult = Result<Done, std::vector<StageMessage>>;

// Whether the birth-date stage stopped before writing its line: only a
// conversion error stops it; failed checks let it go on.
[[nodiscard]] bool StoppedBeforeLine(const StageResult& result);

// The birth day, month and year and the period year must each be empty or a
// whole number (digits only): the worksheet keeps only the digits of a field,
// so "-5" or "1e3" would otherwise be charted as 5 or 13. Gives one conversion
// error per field that is not, in field order. The period month is converted
// by the birth-date stage itself.
[[nodiscard]] std::vector<StageMessage> CheckNumberFields(std::string_view day,
                                                          std::string_view month,
                                                          std::string_view year,
                                                          std::string_view periodYear);

// Reads day, month and year from the start of the worksheet (each separator
// skipped with one NextChar), leaving the cursor after the year's digits.
[[nodiscard]] BirthDate ReadBirthDate(Worksheet& worksheet);

// Parses the birth date into `state`, checks month, day and the period month
// text in that order (every check runs), and appends the life-path line. A
// period month text that is not a whole number stops the stage before the
// line is written. The stage shows nothing: the caller shows the messages.
[[nodiscard]] StageResult BirthDateStage(Worksheet& worksheet, std::string_view periodMonthText,
                                         CalcState& state);

// Reads the life path back and appends the first-pinnacle age line and the
// four pinnacle lines.
void PinnacleStage(Worksheet& worksheet, const CalcState& state);

}  // namespace numchart
