/*
 * Turns option texts into typed values or the first problem found, handing the constant message
 * back untranslated. ReadChartArguments checks presence first, then splits the birth date and
 * passes the period and the time to their own readers, whose errors it returns unchanged. Dates
 * stay texts here: only their shape is checked, so a month of 13 gets through.
 */
#include "documents/chart_arguments.h"

#include <QString>
#include <cctype>

#include "documents/dotted_fields.h"

namespace numchart {

namespace {

// lowerCase must already be in lower case, as only text is folded. The cast matters because
// tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCase[i]) return false;
  }
  return true;
}

}  // namespace

ArgumentsRead<PeriodTexts> ReadPeriod(std::string_view text) {
  const auto period = SplitDottedFields(text, {2, 4});
  if (!period) return ArgumentsRead<PeriodTexts>::Fail(kPeriodFormatProblem);
  // Both indexes exist because the split succeeds only with exactly two parts; "." passes too, as
  // two empty texts.
  return PeriodTexts{.month = (*period)[0], .year = (*period)[1]};
}

ArgumentsRead<std::optional<QTime>> ReadTime(const std::optional<std::string>& text) {
  using Read = ArgumentsRead<std::optional<QTime>>;
  // No time given is a success holding an empty optional, distinct from a failure.
  if (!text) return Read(std::optional<QTime>());
  const QTime time = QTime::fromString(QString::fromStdString(*text), QStringLiteral("HH:mm:ss"));
  // Catches wrong shapes and impossible times alike, such as 24:00:00.
  if (!time.isValid()) return Read::Fail(kTimeFormatProblem);
  return Read(std::optional<QTime>(time));
}

ArgumentsRead<PaperSize> ReadPaper(std::string_view text) {
  if (EqualsNoCase(text, "a4")) return PaperSize::A4;
  if (EqualsNoCase(text, "letter")) return PaperSize::Letter;
  return ArgumentsRead<PaperSize>::Fail(kPageValueProblem);
}

ArgumentsRead<ChartArguments> ReadChartArguments(const ChartArgumentTexts& given) {
  using Read = ArgumentsRead<ChartArguments>;
  // All three presence checks precede the format checks, so a missing name is reported even when
  // the birth date is malformed.
  if (!given.birth) return Read::Fail(kBirthMissingProblem);
  if (!given.period) return Read::Fail(kPeriodMissingProblem);
  if (!given.name) return Read::Fail(kNameMissingProblem);
  const auto birth = SplitDottedFields(*given.birth, {2, 2, 4});
  if (!birth) return Read::Fail(kBirthFormatProblem);
  const auto period = ReadPeriod(*given.period);
  if (!period) return Read::Fail(period.Error());
  const auto time = ReadTime(given.time);
  if (!time) return Read::Fail(time.Error());
  return ChartArguments{.typed = {.BirthDay = (*birth)[0],
                                  .BirthMonth = (*birth)[1],
                                  .BirthYear = (*birth)[2],
                                  .PeriodMonth = period.Value().month,
                                  .PeriodYear = period.Value().year,
                                  .Name = *given.name},
                        .time = time.Value()};
}

}  // namespace numchart
