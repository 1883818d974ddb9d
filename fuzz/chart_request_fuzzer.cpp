// Feeds arbitrary bytes through numchart-serve's whole reading of a chart
// request: the Accept-Language field up to the first line feed, one byte
// that chooses the route, and the query after it, read by ParseQuery and
// then into the fields by ReadChartRequest. Whatever the bytes, the reading
// must end without a fault, twice alike; a refusal must be one of the
// messages numchart-render tells (or the query's own); what it takes must be
// fields as the entry form would hold them, in the language asked. The
// If-None-Match reader is fed the same field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "documents/chart_arguments.h"
#include "serve/accept_language.h"
#include "serve/chart_request.h"
#include "serve/entity_tag.h"
#include "serve/query.h"
#include "worksheet/messages.h"

namespace {

using numchart::serve::ChartOutput;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool DigitsOnly(const std::string& text, std::size_t most) {
  if (text.size() > most) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool HasLowerCaseAscii(const std::string& text) {
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

const std::set<std::string>& Refusals() {
  static const std::set<std::string> texts = {
      numchart::kBirthMissingProblem,      numchart::kPeriodMissingProblem,
      numchart::kNameMissingProblem,       numchart::kBirthFormatProblem,
      numchart::kPeriodFormatProblem,      numchart::kTimeFormatProblem,
      numchart::kLangValueProblem,         numchart::kValuesAloneMessage,
      numchart::kPageValueProblem,         numchart::kPageNotPdfProblem,
      numchart::kEmptyNameMessage,         numchart::serve::kYearNotPictureProblem,
      numchart::serve::kScaleValueProblem, numchart::serve::kScaleNotPngProblem,
  };
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line = input.find('\n');
  if (line == std::string_view::npos || line + 1 >= input.size()) return 0;
  const std::string_view field = input.substr(0, line);
  const auto output = static_cast<ChartOutput>(static_cast<std::uint8_t>(input[line + 1]) % 5);
  const std::string_view rawQuery = input.substr(line + 2);

  const numchart::Language preferred = numchart::serve::PreferredLanguage(field);
  // A range of weight 0 and one of a language not spoken change nothing.
  Check(numchart::serve::PreferredLanguage(std::string(field) + ",sk;q=0,en;q=0") == preferred);
  Check(numchart::serve::PreferredLanguage("xx;q=1," + std::string(field)) == preferred);
  const std::string tag = "\"0123abcd\"";
  Check(numchart::serve::NoneMatchNames(tag + ", " + std::string(field), tag));
  (void)numchart::serve::NoneMatchNames(field, tag);

  const auto query = numchart::serve::ParseQuery(rawQuery);
  if (!query) return 0;
  const auto read = numchart::serve::ReadChartRequest(query.Value(), field, output);
  const auto again = numchart::serve::ReadChartRequest(query.Value(), field, output);
  Check(read.Ok() == again.Ok());
  const numchart::Language language =
      query.Value().lang ? numchart::ParseLanguageCode(*query.Value().lang).value_or(preferred)
                         : preferred;
  if (!read) {
    Check(Refusals().count(read.Error().text) == 1);
    Check(read.Error().text == again.Error().text);
    Check(read.Error().language == language);
    return 0;
  }
  const numchart::serve::ChartRequest& request = read.Value();
  const numchart::FieldTexts& fields = request.run.fields;
  Check(fields == again.Value().run.fields);
  Check(request.language == language);
  Check(request.languageAsked == query.Value().lang.has_value());
  Check(DigitsOnly(fields.BirthDay, 2) && DigitsOnly(fields.BirthMonth, 2) &&
        DigitsOnly(fields.BirthYear, 4) && DigitsOnly(fields.PeriodMonth, 2) &&
        DigitsOnly(fields.PeriodYear, 4));
  Check(!fields.Name.empty() && !HasLowerCaseAscii(fields.Name));
  Check(fields.Name.size() == query.Value().name->size());
  Check(request.time.has_value() == query.Value().time.has_value());
  if (request.time) Check(request.time->isValid());
  if (request.run.wholeYear) Check(fields.PeriodMonth == "01");
  if (output != ChartOutput::kPdf)
    Check(!request.run.wholeYear || output == ChartOutput::kValuesJson ||
          output == ChartOutput::kValuesCsv);
  if (output == ChartOutput::kJpeg || output == ChartOutput::kPng) Check(!query.Value().page);
  Check(request.scale == 1 || (request.scale == 2 && output == ChartOutput::kPng));
  return 0;
}
