// Feeds arbitrary bytes to the page as a request's query: the page's reading
// of its form, then its HTML with whatever it took in every place a text of
// the request lands (the fields, a value of the table, a refusal quoting a
// field). Whatever the bytes, no markup of theirs may reach the page: every
// "<" must open an element the page itself writes, and its one script is
// its own; a form it takes must give the same fields when its own links
// write them out again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/language.h"
#include "serve/page_html.h"
#include "serve/page_query.h"
#include "serve/page_texts.h"

namespace {

using numchart::serve::Page;
using numchart::serve::PageChart;
using numchart::serve::PageFields;

// The elements the page writes, as they follow "<" (or "</").
bool OursAt(std::string_view html, std::size_t at) {
  static constexpr std::array<std::string_view, 30> kNames = {
      "!DOCTYPE html>", "html",    "head",   "meta", "title", "link",    "script",
      "body",           "header",  "h1",     "nav",  "a ",    "a>",      "main",
      "form",           "input",   "div",    "span", "label", "ul",      "li",
      "button",         "section", "figure", "img",  "table", "caption", "thead",
      "tbody",          "t"};
  std::string_view rest = html.substr(at + 1);
  if (rest.starts_with('/')) rest.remove_prefix(1);
  for (const std::string_view name : kNames) {
    if (name == "t") {
      if (rest.starts_with("tr>") || rest.starts_with("th") || rest.starts_with("td>")) return true;
    } else if (rest.starts_with(name)) {
      const char after = rest.size() > name.size() ? rest[name.size()] : '\0';
      if (name.back() == '>' || name.back() == ' ' || after == '>' || after == ' ') return true;
    }
  }
  return rest.starts_with("bdi>");
}

void Check(const std::string& html) {
  std::size_t scripts = 0;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (!OursAt(html, at)) std::abort();
    if (std::string_view(html).substr(at).starts_with("<script")) ++scripts;
  }
  if (scripts != 1 || html.find("<script src=\"/page.js\" defer></script>") == std::string::npos) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view query(reinterpret_cast<const char*>(data), size);
  const auto read = numchart::serve::ReadPageQuery(query);
  if (!read) return 0;
  const PageFields& fields = read.Value().fields;

  const auto again = numchart::serve::ReadPageQuery(
      numchart::serve::PageQueryText(fields, numchart::Language::kEnglish, 3));
  if (!again || again.Value().fields != fields) std::abort();

  Page page;
  page.fields = fields;
  page.otherLanguageQuery = numchart::serve::PageQueryText(fields, numchart::Language::kEnglish);
  page.refusals = {"'" + fields.birthDay + "' is not a valid integer value."};
  PageChart chart;
  chart.monthQuery = "name=" + numchart::serve::QueryEncode(fields.name);
  chart.yearQuery = chart.monthQuery;
  chart.wholeYear = true;
  chart.previousQuery = page.otherLanguageQuery;
  chart.values = {{numchart::serve::kValueHeading, fields.name, fields.periodYear}};
  chart.days = {{1, fields.birthMonth, fields.birthYear, fields.periodMonth, fields.name}};
  page.chart = chart;
  Check(numchart::serve::PageHtml(page, [](const char* text) { return std::string(text); }));
  return 0;
}
