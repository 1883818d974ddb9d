#include "serve/page_routes.h"

#include <QString>
#include <QTime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_builder.h"
#include "serve/chart_request.h"
#include "serve/chart_routes.h"
#include "serve/entity_tag.h"
#include "serve/page_files.h"
#include "serve/page_html.h"
#include "serve/page_query.h"
#include "serve/page_values.h"
#include "serve/worker_charts.h"
#include "translations/catalogues.h"
#include "translations/stage_text.h"

namespace numchart::serve {
namespace {

std::string TextIn(Language language, const char* text) {
  return TranslatedInto(language, text).toStdString();
}

Language Other(Language language) {
  return language == Language::kEnglish ? Language::kSlovak : Language::kEnglish;
}

// The month of a whole year the page shows: `month` when it is 1 to 12 as
// the page's own links write it, else the first, as the window starts there.
int ShownMonth(const std::optional<std::string>& month) {
  for (int m = 1; m <= 12; ++m) {
    if (month == std::to_string(m)) return m;
  }
  return 1;
}

// A chart route's query for the page's fields, with the period given.
std::string ChartQueryText(const PageFields& fields, const std::string& period,
                           const std::string& time, Language language) {
  return "birth=" + QueryEncode(BirthText(fields)) + "&period=" + QueryEncode(period) +
         "&name=" + QueryEncode(fields.name) + "&time=" + QueryEncode(time) +
         "&lang=" + std::string(LanguageCode(language));
}

// The page for what was sent: its chart, or why not, by the chart routes'
// own reading of the same fields (numchart-render's rules and messages).
Page SentPage(Page page, const PageQuery& query, Metrics& metrics) {
  const Language language = page.language;
  const auto refuse = [&](std::vector<std::string> messages) {
    page.refusals = std::move(messages);
    return page;
  };
  // The picture's time is fixed when the page is made, so that the chart
  // shown, its downloads and its print are the same picture.
  const std::string time =
      query.time.value_or(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString());
  const ChartQuery asked{.birth = BirthText(page.fields),
                         .period = PeriodText(page.fields),
                         .name = page.fields.name,
                         .time = time,
                         .page = std::nullopt,
                         .lang = std::string(LanguageCode(language)),
                         .scale = std::nullopt};
  // Read as for the values, which a whole year has too.
  Result<ChartRequest, RequestRefusal> read = ReadChartRequest(asked, {}, ChartOutput::kValuesJson);
  if (!read) return refuse({TextIn(language, read.Error().text.c_str())});
  const ChartRequest request = std::move(read).Value();
  CalculateRun run = request.run;

  const int month = run.wholeYear ? ShownMonth(query.month) : 0;
  if (run.wholeYear) run.fields.PeriodMonth = std::to_string(month);
  ChartBuilder& builder =
      ThisWorkersCharts().Builder(language, request.time.value_or(QTime::currentTime()));
  const BuildResult built = builder.Build(run.fields);
  if (built) metrics.CountChartBuilt();
  if (!built) {
    std::vector<std::string> messages;
    for (const StageMessage& message : built.Error()) {
      messages.push_back(StageMessageText(message, language).toStdString());
    }
    return refuse(std::move(messages));
  }

  PageChart chart;
  const std::string period = run.fields.PeriodMonth + "." + page.fields.periodYear;
  chart.monthQuery = ChartQueryText(page.fields, period, time, language);
  chart.yearQuery = ChartQueryText(page.fields, "99." + page.fields.periodYear, time, language);
  chart.wholeYear = run.wholeYear;
  if (run.wholeYear) {
    if (month > 1) chart.previousQuery = PageQueryText(page.fields, language, month - 1);
    if (month < 12) chart.nextQuery = PageQueryText(page.fields, language, month + 1);
    page.otherLanguageQuery = PageQueryText(page.fields, Other(language), month);
  }
  PageTables tables = PageTablesOf(builder.Values());
  chart.values = std::move(tables.values);
  chart.days = std::move(tables.days);
  page.chart = std::move(chart);
  return page;
}

// The page as HTML: 400 when it shows refusals.
Response PageAnswer(const Page& page) {
  const Language language = page.language;
  const bool refused = !page.refusals.empty();
  return Response{
      .status = refused ? 400u : 200u,
      .contentType = "text/html; charset=utf-8",
      .body = PageHtml(page, [language](const char* text) { return TextIn(language, text); }),
      // The page paints the time of day on its chart, and may hold a name.
      .fields = {{"Cache-Control", "no-store"},
                 {"Content-Language", std::string(LanguageCode(language))}}};
}

Response PageResponse(const Request& request, Metrics& metrics) {
  const std::string acceptLanguage =
      FieldValues(request.fields, boost::beast::http::field::accept_language);
  Result<PageQuery, QueryProblem> read = ReadPageQuery(request.rawQuery);
  Page page;
  if (!read) {
    // A query no form sends (a field twice, bytes that are not UTF-8): the
    // empty form, with why.
    const RequestRefusal refusal = QueryRefusal(read.Error(), request.rawQuery, acceptLanguage);
    page.language = refusal.language;
    page.otherLanguageQuery = "lang=" + std::string(LanguageCode(Other(page.language)));
    page.refusals = {RefusalText(refusal)};
    return PageAnswer(page);
  }
  page.language = PageLanguage(read.Value().lang, acceptLanguage);
  if (!read.Value().sent) {
    page.otherLanguageQuery = "lang=" + std::string(LanguageCode(Other(page.language)));
  } else {
    page.fields = read.Value().fields;
    page.otherLanguageQuery = PageQueryText(page.fields, Other(page.language));
    page = SentPage(std::move(page), read.Value(), metrics);
  }
  return PageAnswer(page);
}

}  // namespace

void AddPageRoute(RouteTable& routes, Metrics& metrics) {
  routes.Add("/", Work::kPooled,
             [&metrics](const Request& request) { return PageResponse(request, metrics); });
}

void AddPageFileRoutes(RouteTable& routes) {
  for (const PageFile& file : PageFiles()) {
    // A browser keeps them for an hour, so that a new version of the program
    // reaches every visitor within that, and then asks with the tag whether
    // they are still the same.
    const std::vector<std::pair<std::string, std::string>> caching = {
        {"Cache-Control", "public, max-age=3600"}, {"ETag", HashTag(file.bytes)}};
    routes.Add(std::string(file.path), Work::kInline, [&file, caching](const Request& request) {
      const bool same =
          NoneMatchNames(FieldValues(request.fields, boost::beast::http::field::if_none_match),
                         caching.back().second);
      return Response{.status = same ? 304u : 200u,
                      .contentType = same ? std::string() : std::string(file.contentType),
                      .body = same ? std::string() : std::string(file.bytes),
                      .fields = caching};
    });
  }
}

}  // namespace numchart::serve
