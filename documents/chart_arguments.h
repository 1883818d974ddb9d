#pragma once

#include <QTime>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/translatable.h"
#include "output/paper_size.h"
#include "worksheet/compose.h"

namespace numchart {

// How the options of one chart are refused, by numchart-render (before its
// usage) and by numchart-serve (as its 400 answer) alike; the options'
// names are the query parameters' too.
inline constexpr char kBirthMissingProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--birth is missing");
inline constexpr char kPeriodMissingProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--period is missing");
inline constexpr char kNameMissingProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--name is missing");
inline constexpr char kBirthFormatProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--birth must be D.M.Y: up to 2, 2 and 4 digits");
inline constexpr char kPeriodFormatProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--period must be M.Y: up to 2 and 4 digits");
inline constexpr char kTimeFormatProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--time must be HH:MM:SS");
inline constexpr char kLangValueProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--lang must be sk or en");
inline constexpr char kValuesFormatMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "--values must be json or csv");
inline constexpr char kValuesAloneMessage[] = NUMCHART_TRANSLATABLE(
    "numchart", "--values prints the values instead of painting: leave out --texts, -o and --page");
inline constexpr char kPageValueProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--page must be a4 or letter");
inline constexpr char kPageNotPdfProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--page is for PDF output only (-o NAME.pdf)");

// The texts of a chart's options as given, each at most once; nothing for
// one left out.
struct ChartArgumentTexts {
  std::optional<std::string> birth;   // D.M.Y
  std::optional<std::string> period;  // M.Y
  std::optional<std::string> name;
  std::optional<std::string> time;  // HH:MM:SS
};

// What they say: the six field texts as a user types them (before the
// calculate command's rules, PrepareCalculation) and the time of day to
// paint, nothing for the time now.
struct ChartArguments {
  FieldTexts typed;
  std::optional<QTime> time;
};

// A refusal is a text marked for translation (core/translatable.h), to be
// translated where it is told.
template <typename Read>
using ArgumentsRead = Result<Read, const char*>;

// The one reading of a chart's options: the birth date, the period and the
// name must be given, in that order; then the birth date is D.M.Y and the
// period M.Y (SplitDottedFields: digits only, up to 2, 2 and 4 and up to 2
// and 4 of them, a part may be empty) and the time, when given, HH:MM:SS.
// The first problem found, in that order.
[[nodiscard]] ArgumentsRead<ChartArguments> ReadChartArguments(const ChartArgumentTexts& given);

// The period alone, M.Y as ReadChartArguments reads it: the month's and the
// year's texts as typed.
struct PeriodTexts {
  std::string month;
  std::string year;
};
[[nodiscard]] ArgumentsRead<PeriodTexts> ReadPeriod(std::string_view text);

// The time alone: nothing when none is given, HH:MM:SS otherwise.
[[nodiscard]] ArgumentsRead<std::optional<QTime>> ReadTime(const std::optional<std::string>& text);

// The paper of a PDF: a4 or letter, in any case.
[[nodiscard]] ArgumentsRead<PaperSize> ReadPaper(std::string_view text);

}  // namespace numchart
