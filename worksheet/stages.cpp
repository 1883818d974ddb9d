/*
 * Runs the first calculation stages, with the worksheet as both their input and their output.
 * BirthDateStage reads the birth date back from it, stores the date in the shared state and
 * appends the life-path line; PinnacleStage needs both that state and that line, so it must run
 * second. CheckNumberFields looks at the typed texts instead, and StoppedBeforeLine tells a
 * failure that left no life-path line from one that did.
 */
#include "worksheet/stages.h"

#include <algorithm>

#include "worksheet/convert.h"
#include "worksheet/digits.h"

namespace numchart {

BirthDate ReadBirthDate(Worksheet& worksheet) {
  worksheet.Rewind();
  BirthDate date;
  date.day = worksheet.ReadNumber();
  (void)worksheet.NextChar();
  date.month = worksheet.ReadNumber();
  (void)worksheet.NextChar();
  date.year = worksheet.ReadNumber();
  return date;
}

std::vector<StageMessage> CheckNumberFields(std::string_view day, std::string_view month,
                                            std::string_view year, std::string_view periodYear) {
  std::vector<StageMessage> messages;
  for (const std::string_view text : {day, month, year, periodYear}) {
    if (!text.empty() && !StrToInt(text)) {
      messages.push_back({MessageKind::ConversionError, NotAnIntegerMessage(text)});
    }
  }
  return messages;
}

// Searches the whole list, because failed checks may stand before the conversion error.
bool StoppedBeforeLine(const StageResult& result) {
  return !result &&
         std::any_of(result.Error().begin(), result.Error().end(), [](const StageMessage& message) {
           return message.kind == MessageKind::ConversionError;
         });
}

StageResult BirthDateStage(Worksheet& worksheet, std::string_view periodMonthText,
                           CalcState& state) {
  // Stored before any check, so the state holds the new date even when the stage fails.
  state.SetBirthDate(ReadBirthDate(worksheet));

  std::vector<StageMessage> messages;
  if (state.BirthMonth < 1 || state.BirthMonth > 12) {
    messages.push_back({MessageKind::Check, kBadMonthMessage});
  }
  if (state.BirthDay < 1 || state.BirthDay > 31) {
    messages.push_back({MessageKind::Check, kBadDayMessage});
  }
  const auto periodMonth = StrToInt(periodMonthText);
  if (!periodMonth) {
    messages.push_back({MessageKind::ConversionError, NotAnIntegerMessage(periodMonthText)});
    return StageResult::Fail(std::move(messages));
  }
  if ((*periodMonth < 1 || *periodMonth > 12) && *periodMonth != 99) {
    messages.push_back({MessageKind::Check, kBadPeriodMonthMessage});
  }

  // For 24.11.1985 the digit sums are 6 + 2 + 23 = 31, which reduces to 4 with compound 31, so the
  // line reads "!4(31)#".
  const Reduced lifePath =
      ReduceWithCompound(SumDigits3(state.BirthDay, state.BirthMonth, state.BirthYear));
  std::string line = "\r\n!" + std::to_string(lifePath.value);
  // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about a false
  // overlap in "(" + text + ")".
  if (lifePath.hasCompound) {
    line += '(';
    line += std::to_string(lifePath.compound);
    line += ')';
  }
  line += '#';
  worksheet.Append(line);
  // Failed checks are reported only now, after the line is written, so a caller may still go on to
  // the pinnacles.
  if (!messages.empty()) return StageResult::Fail(std::move(messages));
  return Done{};
}

void PinnacleStage(Worksheet& worksheet, const CalcState& state) {
  // The life path is read from the line the birth-date stage wrote, never from
  // a "!" typed in the name.
  worksheet.SeekStageLines();
  worksheet.SkipPast('!');
  const std::int32_t lifePath = worksheet.ReadNumber();
  // Worked in 64 bits and then wrapped, because the number read back may be any size the worksheet
  // text gives. A life path of 4 gives 32.
  const std::int32_t firstPinnacleEnd = Wrap32(std::int64_t{36} - lifePath);
  worksheet.SeekEnd();
  worksheet.Append("\r\n." + std::to_string(firstPinnacleEnd) + "#");

  // Day and month take one step only; the year sum is not reduced at all.
  const std::int64_t day = TensStep(state.BirthDay);
  const std::int64_t month = TensStep(state.BirthMonth);
  const std::int64_t yearSum = SumDigits(state.BirthYear);

  // Writes the age, the unreduced sum in brackets and the reduced value, and returns the reduced
  // one. For 24.11.1985 the lines are ":32(8)8#", ":41(29)2#", ":50(10)1#" and ":59(25)7#".
  const auto appendPinnacle = [&](std::int32_t age, std::int64_t sum) {
    const std::int32_t sum32 = Wrap32(sum);
    worksheet.Append("\r\n:" + std::to_string(age) + "(" + std::to_string(sum32) + ")");
    const std::int32_t pinnacle = ReduceByTens(sum32);
    worksheet.Append(std::to_string(pinnacle) + "#");
    return pinnacle;
  };
  const std::int32_t p1 = appendPinnacle(firstPinnacleEnd, day + month);
  const std::int32_t p2 = appendPinnacle(Wrap32(std::int64_t{firstPinnacleEnd} + 9), day + yearSum);
  // Adds the reduced first and second pinnacles, 8 + 2 in that example, so both must be worked out
  // before it; the other three start from the date's own sums.
  appendPinnacle(Wrap32(std::int64_t{firstPinnacleEnd} + 18), std::int64_t{p1} + p2);
  appendPinnacle(Wrap32(std::int64_t{firstPinnacleEnd} + 27), yearSum + month);
}

}  // namespace numchart
