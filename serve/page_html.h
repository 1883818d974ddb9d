#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace numchart::serve {

// The entry form's six fields as the request gave them (UTF-8), kept as
// typed so that a refused form comes back the way it was sent.
struct PageFields {
  std::string birthDay;
  std::string birthMonth;
  std::string birthYear;
  std::string periodMonth;
  std::string periodYear;
  std::string name;
  bool operator==(const PageFields&) const = default;
};

// One row of the values table: a value's label (a marked text), what the
// chart paints for it and the working that gave it.
struct PageValue {
  const char* label;
  std::string text;
  std::string working;
};

// One day of the month: its daily cycle as the chart paints it ("1(10)") and
// its day aspect, each with its working.
struct PageDay {
  int day = 0;
  std::string cycle;
  std::string cycleWorking;
  std::string aspect;
  std::string aspectWorking;
};

// What the page shows of a chart. The queries are those of the chart routes
// (birth, period, name, time, lang), already encoded for a URL.
struct PageChart {
  std::string monthQuery;  // the month shown: /chart.png, .jpg, .pdf of it
  std::string yearQuery;   // the period month 99: the PDF of the whole year
  // A period month of 99 shows one month at a time, with links to the month
  // before and after (nothing at the ends): the page's own queries.
  bool wholeYear = false;
  std::optional<std::string> previousQuery;
  std::optional<std::string> nextQuery;
  std::vector<PageValue> values;
  std::vector<PageDay> days;
};

// Everything the page shows, in plain data: the HTML is made from it alone.
struct Page {
  Language language = Language::kSlovak;
  PageFields fields;
  // The page's own query in the other language, the fields kept.
  std::string otherLanguageQuery;
  // Why the form was refused, each message already in the page's language.
  std::vector<std::string> refusals;
  std::optional<PageChart> chart;
};

// A marked text (core/translatable.h) in the page's language.
using PageTranslate = std::function<std::string(const char* text)>;

// The whole page as HTML5. Every text that came with the request is escaped
// (HtmlText); the page has no inline script or style, so it works under
// Content-Security-Policy: default-src 'self'.
[[nodiscard]] std::string PageHtml(const Page& page, const PageTranslate& translate);

// `text` escaped for HTML text and for an attribute's value in quotes:
// & < > " ' as character references; other characters as they are.
[[nodiscard]] std::string HtmlEscape(std::string_view text);

// A text from the request as the page shows it among its own: escaped, the
// characters that turn the direction of text (U+202E and the like) made
// visible as "<U+202E>", as the window's client list shows them, so that a
// reversed name cannot pass for another; isolated (<bdi>) so that a
// right-to-left name leaves what follows it in place.
[[nodiscard]] std::string HtmlText(std::string_view text);

// `value` encoded for a URL's query as a form sends it: letters, digits and
// -._~ as they are, a space as "+", every other byte as %XX.
[[nodiscard]] std::string QueryEncode(std::string_view value);

}  // namespace numchart::serve
