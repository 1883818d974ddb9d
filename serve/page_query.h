#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"
#include "core/result.h"
#include "serve/page_html.h"
#include "serve/query.h"

namespace numchart::serve {

// The page's URL: its form's fields by their names (birth_day, birth_month,
// birth_year, period_month, period_year, name), the language (lang), the
// time painted (time, as the chart routes take it) and, for a period month
// of 99, the month of the year shown (month, 1 to 12).
struct PageQuery {
  PageFields fields;
  // Any field of the form given: the form was sent, and is to be charted.
  bool sent = false;
  std::optional<std::string> lang;
  std::optional<std::string> time;
  std::optional<std::string> month;
};

// Read by the rules of every query (ReadQueryParameters); refused where they
// refuse.
[[nodiscard]] Result<PageQuery, QueryProblem> ReadPageQuery(std::string_view query);

// The page's language: `lang` when it names one ("sk", "en"), else the
// request's Accept-Language (PreferredLanguage). Unlike the chart routes the
// page refuses no `lang`: a visitor sees it in the language the browser asks
// for.
[[nodiscard]] Language PageLanguage(const std::optional<std::string>& lang,
                                    std::string_view acceptLanguage);

// The fields as the chart routes take them: the birth date's and the
// period's texts joined by dots, as numchart-render's --birth and --period.
[[nodiscard]] std::string BirthText(const PageFields& fields);
[[nodiscard]] std::string PeriodText(const PageFields& fields);

// The page's own query for `fields` in `language`, with `month` of a whole
// year when given: what the form sends, so that a link and the form give
// the same URL.
[[nodiscard]] std::string PageQueryText(const PageFields& fields, Language language,
                                        std::optional<int> month = std::nullopt);

}  // namespace numchart::serve
