#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/translatable.h"

namespace numchart::serve {

// The query parameters the chart routes take, named as numchart-render's
// options, each decoded and checked to be UTF-8 but otherwise as sent: an
// empty value is kept (a form's field left empty), and what each value means
// is for the route to read.
struct ChartQuery {
  std::optional<std::string> birth;   // D.M.YYYY
  std::optional<std::string> period;  // M.YYYY, month 99 for the year
  std::optional<std::string> name;
  std::optional<std::string> time;  // HH:MM:SS
  std::optional<std::string> page;
  std::optional<std::string> lang;
  std::optional<std::string> scale;  // /chart.png's pixels doubled: "2"
  bool operator==(const ChartQuery&) const = default;
};

// Why a query is refused: a text marked for translation, and the name of
// the parameter its "%1" stands for where it names one. The value itself is
// never told back.
struct QueryProblem {
  const char* text = "";
  std::string parameter;
  // The text untranslated, its "%1" filled in.
  [[nodiscard]] std::string Told() const;
  bool operator==(const QueryProblem&) const;
};

inline constexpr char kBrokenEscapeProblem[] = NUMCHART_TRANSLATABLE(
    "numchart", "a query parameter has a \"%\" that is not followed by two hex digits");
inline constexpr char kNulProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "the query parameter %1 holds a NUL character");
inline constexpr char kNotUtf8Problem[] =
    NUMCHART_TRANSLATABLE("numchart", "the query parameter %1 is not UTF-8 text");
inline constexpr char kGivenTwiceProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "the query parameter %1 is given twice");

// A parameter a reader of a query takes, and where its value goes.
struct QueryParameter {
  std::string_view name;
  std::optional<std::string>* value;
};

// The query of a URL (what follows "?", without it) read into the parameters
// `wanted` names, by the rules of ParseQuery below; the others are passed
// over.
[[nodiscard]] Result<Done, QueryProblem> ReadQueryParameters(
    std::string_view query, std::span<const QueryParameter> wanted);

// The query of a URL read into the chart's parameters: pairs separated by "&" (an empty pair is
// passed over), a parameter without "=" has an empty value, "+" is a space and %XX a byte. Refused,
// with a message that names no value: a "%" not followed by two hex digits anywhere, a value of
// ours that is not strict UTF-8 (no overlong forms, no surrogates) or holds a NUL, and a parameter
// of ours given twice, which would leave it to chance which one counts. Parameters of other names
// are left alone, so that a link with a tracker's parameters still works.
[[nodiscard]] Result<ChartQuery, QueryProblem> ParseQuery(std::string_view query);

// The path of a URL with its %XX escapes decoded ("+" stays as it is);
// nothing when an escape is broken or the path is not UTF-8 or holds a NUL.
[[nodiscard]] std::optional<std::string> DecodePath(std::string_view path);

// Whether `text` is UTF-8 as RFC 3629 defines it.
[[nodiscard]] bool IsStrictUtf8(std::string_view text);

}  // namespace numchart::serve
