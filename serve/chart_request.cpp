/*
 * Turns a chart route's parsed query into a checked ChartRequest, or into a refusal that knows the
 * language to be told in. The language is settled first, from Accept-Language and then from
 * `lang`, so that later refusals use it. The checks run in a fixed order and the first failure
 * returns, which decides the message when several options are wrong.
 */
#include "serve/chart_request.h"

#include <array>
#include <utility>

#include "documents/chart_arguments.h"
#include "serve/accept_language.h"

namespace numchart::serve {

RequestRefusal QueryRefusal(const QueryProblem& problem, std::string_view rawQuery,
                            std::string_view acceptLanguage) {
  RequestRefusal refusal{.language = PreferredLanguage(acceptLanguage),
                         .languageAsked = false,
                         .text = problem.text,
                         .parameter = problem.parameter};
  std::optional<std::string> lang;
  const std::array<QueryParameter, 1> alone = {{{"lang", &lang}}};
  if (ReadQueryParameters(rawQuery, alone) && lang) {
    // A `lang` that names no known language leaves Accept-Language's choice and languageAsked
    // false, so the route still sends Vary.
    if (const std::optional<Language> asked = ParseLanguageCode(*lang)) {
      refusal.language = *asked;
      refusal.languageAsked = true;
    }
  }
  return refusal;
}

Result<ChartRequest, RequestRefusal> ReadChartRequest(const ChartQuery& query,
                                                      std::string_view acceptLanguage,
                                                      ChartOutput output) {
  ChartRequest request{.output = output,
                       .language = PreferredLanguage(acceptLanguage),
                       .languageAsked = false,
                       .run = {},
                       .time = std::nullopt,
                       .paper = PaperSize::A4};
  // Holds request by reference: a refusal made after `lang` is read is told in that language,
  // while one of `lang` itself still uses Accept-Language's.
  const auto refuse = [&request](std::string text) {
    return Result<ChartRequest, RequestRefusal>::Fail({.language = request.language,
                                                       .languageAsked = request.languageAsked,
                                                       .text = text,
                                                       .parameter = {}});
  };
  if (query.lang) {
    const std::optional<Language> asked = ParseLanguageCode(*query.lang);
    if (!asked) return refuse(kLangValueProblem);
    request.language = *asked;
    request.languageAsked = true;
  }
  const bool values = output == ChartOutput::kValuesJson || output == ChartOutput::kValuesCsv;
  if (values && query.page) return refuse(kValuesAloneMessage);
  if (values && query.scale) return refuse(kScaleNotPngProblem);

  const auto read = ReadChartArguments(
      {.birth = query.birth, .period = query.period, .name = query.name, .time = query.time});
  if (!read) return refuse(read.Error());
  auto prepared = PrepareCalculation(read.Value().typed);
  if (!prepared) return refuse(std::move(prepared).Error().message);
  request.run = std::move(prepared).Value();
  request.time = read.Value().time;
  // Values stop here: paper and scale keep their defaults, and a whole year is accepted, the check
  // at the end being for pictures.
  if (values) return request;

  if (query.page) {
    const auto paper = ReadPaper(*query.page);
    // The value is judged before the output: an unreadable page on /chart.png is told as a paper
    // error, not as a page given without a PDF. The scale below follows the same order.
    if (!paper) return refuse(paper.Error());
    if (output != ChartOutput::kPdf) return refuse(kPageNotPdfProblem);
    request.paper = paper.Value();
  }
  if (query.scale) {
    if (*query.scale != "1" && *query.scale != "2") return refuse(kScaleValueProblem);
    if (output != ChartOutput::kPng) return refuse(kScaleNotPngProblem);
    request.scale = *query.scale == "2" ? 2 : 1;
  }
  // The route encodes only the first month's chart for a picture, so a year let through would lose
  // its other months.
  if (request.run.wholeYear && output != ChartOutput::kPdf) return refuse(kYearNotPictureProblem);
  return request;
}

}  // namespace numchart::serve
