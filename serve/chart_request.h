#pragma once

#include <QTime>
#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"
#include "core/result.h"
#include "core/translatable.h"
#include "output/paper_size.h"
#include "serve/query.h"
#include "worksheet/calculate.h"

namespace numchart::serve {

// What a chart route answers with.
enum class ChartOutput { kJpeg, kPng, kPdf, kValuesJson, kValuesCsv };

// A picture is of one month; a year has twelve pages of a PDF.
inline constexpr char kYearNotPictureProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "a year (period month 99) is charted as a PDF: /chart.pdf");

// /chart.png for a screen of two device pixels to one: every pixel of the
// chart doubled, so that the high-density picture is as sharp as the chart.
inline constexpr char kScaleValueProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "scale must be 1 or 2");
inline constexpr char kScaleNotPngProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "scale is for /chart.png only");

// A request of a chart route, read and checked as numchart-render checks the
// same options: what to chart and how.
struct ChartRequest {
  ChartOutput output = ChartOutput::kJpeg;
  // Of the chart's template and of every message; the values never follow it.
  Language language = Language::kSlovak;
  // Whether `lang` chose it; otherwise the request's Accept-Language did, and
  // the answer varies with that field.
  bool languageAsked = false;
  CalculateRun run;
  std::optional<QTime> time;  // nothing: the time now
  PaperSize paper = PaperSize::A4;
  int scale = 1;  // device pixels a chart pixel takes across and down
};

// Why a request is refused: a text marked for translation, to be told in
// `language`, and whether Accept-Language chose that language.
struct RequestRefusal {
  Language language = Language::kSlovak;
  bool languageAsked = false;
  std::string text;
  // The name of the query parameter that the text's "%1" stands for, where
  // it names one.
  std::string parameter;
};

// The refusal of a query that could not be read (ParseQuery, or the page's
// own reader), in the language its `lang` names when that parameter can be
// read alone, else in Accept-Language's.
[[nodiscard]] RequestRefusal QueryRefusal(const QueryProblem& problem, std::string_view rawQuery,
                                          std::string_view acceptLanguage);

// The query of a chart route and its Accept-Language field read into a
// request, with numchart-render's rules and messages in numchart-render's
// order: `lang` (sk or en; else the field's language), --values alone
// (no `page` for the values), the options themselves (ReadChartArguments),
// the name (PrepareCalculation), then for pictures and PDFs `page` (a4 or
// letter, for a PDF only), `scale` (1 or 2, for a PNG only) and a year
// only as a PDF. What the calculation
// itself refuses is told when the chart is built.
[[nodiscard]] Result<ChartRequest, RequestRefusal> ReadChartRequest(const ChartQuery& query,
                                                                    std::string_view acceptLanguage,
                                                                    ChartOutput output);

}  // namespace numchart::serve
