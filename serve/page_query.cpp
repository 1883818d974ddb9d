/*
 * Reads the page's query into its form fields and writes those fields back as a query for links.
 * ReadPageQuery leaves decoding and refusals to ReadQueryParameters and keeps the values as text,
 * without judging what they mean. PageQueryText writes the same parameter names, so a link it
 * makes reads back as the same fields.
 */
#include "serve/page_query.h"

#include <array>
#include <utility>

#include "serve/accept_language.h"
#include "serve/query.h"

namespace numchart::serve {

Result<PageQuery, QueryProblem> ReadPageQuery(std::string_view query) {
  // Optionals tell a field given empty from one not given; PageFields' plain strings could not.
  std::array<std::optional<std::string>, 6> fields;
  PageQuery read;
  const std::array<QueryParameter, 9> wanted = {{
      {"birth_day", &fields[0]},
      {"birth_month", &fields[1]},
      {"birth_year", &fields[2]},
      {"period_month", &fields[3]},
      {"period_year", &fields[4]},
      {"name", &fields[5]},
      {"lang", &read.lang},
      {"time", &read.time},
      {"month", &read.month},
  }};
  Result<Done, QueryProblem> done = ReadQueryParameters(query, wanted);
  if (!done) return Result<PageQuery, QueryProblem>::Fail(std::move(done).Error());
  // Matched to `fields` by index, so the order must stay that of the first six entries of
  // `wanted`.
  std::array<std::string*, 6> into = {&read.fields.birthDay,   &read.fields.birthMonth,
                                      &read.fields.birthYear,  &read.fields.periodMonth,
                                      &read.fields.periodYear, &read.fields.name};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i]) continue;
    // An empty value counts too: "birth_day=" alone marks the form as sent.
    read.sent = true;
    *into[i] = std::move(*fields[i]);
  }
  return read;
}

Language PageLanguage(const std::optional<std::string>& lang, std::string_view acceptLanguage) {
  if (lang) {
    if (const std::optional<Language> chosen = ParseLanguageCode(*lang)) return *chosen;
  }
  return PreferredLanguage(acceptLanguage);
}

std::string BirthText(const PageFields& fields) {
  return fields.birthDay + "." + fields.birthMonth + "." + fields.birthYear;
}

std::string PeriodText(const PageFields& fields) {
  return fields.periodMonth + "." + fields.periodYear;
}

std::string PageQueryText(const PageFields& fields, Language language, std::optional<int> month) {
  // In the form's order, the language first as the form has it.
  std::string query = "lang=" + std::string(LanguageCode(language));
  // Empty fields are written as well, so the link still reads back as a sent form.
  const std::array<std::pair<const char*, const std::string*>, 6> named = {{
      {"birth_day", &fields.birthDay},
      {"birth_month", &fields.birthMonth},
      {"birth_year", &fields.birthYear},
      {"period_month", &fields.periodMonth},
      {"period_year", &fields.periodYear},
      {"name", &fields.name},
  }};
  for (const auto& [name, value] : named) {
    query += "&";
    query += name;
    query += "=";
    query += QueryEncode(*value);
  }
  if (month) query += "&month=" + std::to_string(*month);
  return query;
}

}  // namespace numchart::serve
