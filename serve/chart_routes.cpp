#include "serve/chart_routes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTime>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"
#include "documents/chart_months.h"
#include "documents/values_output.h"
#include "output/chart_file.h"
#include "output/year_files.h"
#include "serve/chart_request.h"
#include "serve/entity_tag.h"
#include "serve/worker_charts.h"
#include "translations/catalogues.h"
#include "translations/stage_text.h"

namespace numchart::serve {

namespace {

namespace http = boost::beast::http;

// What a cache may keep an answer whose bytes are fixed for: a year, as
// long as caches keep anything. The service's next version may paint a
// chart otherwise; its ETag then differs. A chart and its values hold a
// name and a birth date: only the asker's own browser may keep them, never
// a cache shared by others (a proxy's, a CDN's).
constexpr char kPersonalFixedBytes[] = "private, max-age=31536000";
constexpr char kSharedFixedBytes[] = "public, max-age=31536000";
constexpr char kSchemaPath[] = "/values.schema.json";

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// A refusal in the request's language, which a cache must tell apart by
// Accept-Language when that chose it.
Response Refused(unsigned status, std::string_view message, bool varies) {
  Response response = ErrorResponse(status, message);
  response.fields.emplace_back("Cache-Control", "no-store");
  if (varies) response.fields.emplace_back("Vary", "Accept-Language");
  return response;
}

Response BuildRefused(const std::vector<StageMessage>& messages, const ChartRequest& request) {
  const bool outOfMemory = std::any_of(messages.begin(), messages.end(), [](const auto& message) {
    return message.kind == MessageKind::OutOfMemory;
  });
  if (outOfMemory) {
    Response busy = ErrorResponse(503, "the server is out of memory; try again in a moment");
    busy.fields.emplace_back("Retry-After", "5");
    return busy;
  }
  // As numchart-render prints them: a line each.
  std::string text;
  for (const StageMessage& message : messages) {
    if (!text.empty()) text += '\n';
    text += Utf8(StageMessageText(message, request.language));
  }
  return Refused(400, text, !request.languageAsked);
}

// How a cache may keep an answer: for long under a strong ETag when its
// bytes are fixed, not at all when it shows the time now; told apart by
// Accept-Language when that chose its language.
struct Caching {
  std::optional<std::string> tag;
  bool varies = false;
  bool personal = true;  // holds a name or a birth date
};

// The tag is a hash of everything the bytes are made of: the route, the
// fields as the calculate command passes them on, for a picture or a PDF its
// language, the time as painted, the paper and the scale, and the program's version,
// whose next one may paint otherwise. A hash of the bytes themselves took
// 0.35 ms of a JPEG chart's 1.2 ms (SHA-256 of 73 KB), and this one lets a
// 304 be answered before anything is built.
Caching CachingOf(const ChartRequest& request) {
  const bool values =
      request.output == ChartOutput::kValuesJson || request.output == ChartOutput::kValuesCsv;
  // The values show no time and no word of any language.
  if (!values && !request.time) {
    return {.tag = std::nullopt, .varies = !request.languageAsked, .personal = true};
  }
  const FieldTexts& fields = request.run.fields;
  QByteArray made = NUMCHART_VERSION;
  for (const std::string& part :
       {std::to_string(static_cast<int>(request.output)), fields.BirthDay, fields.BirthMonth,
        fields.BirthYear, fields.PeriodMonth, fields.PeriodYear, fields.Name,
        std::string(request.run.wholeYear ? "year" : "month")}) {
    made += '\0' + QByteArray::fromStdString(part);
  }
  if (!values) {
    made += '\0' + QByteArray(LanguageCode(request.language).data()) + '\0' +
            LongTimeText(*request.time, QLocale::system()).toUtf8() + '\0' +
            (request.paper == PaperSize::Letter ? "letter" : "a4") + '\0' +
            QByteArray::number(request.scale);
  }
  return {.tag = HashTag(made.toStdString()),
          .varies = !values && !request.languageAsked,
          .personal = true};
}

Response Cached(Response response, const Caching& caching) {
  if (caching.varies) response.fields.emplace_back("Vary", "Accept-Language");
  if (!caching.tag) {
    response.fields.emplace_back("Cache-Control", "no-store");
    return response;
  }
  response.fields.emplace_back("Cache-Control",
                               caching.personal ? kPersonalFixedBytes : kSharedFixedBytes);
  response.fields.emplace_back("ETag", *caching.tag);
  return response;
}

// 304 when If-None-Match names the tag the answer would carry.
std::optional<Response> NotModified(const Request& request, const Caching& caching) {
  if (!caching.tag ||
      !NoneMatchNames(FieldValues(request.fields, http::field::if_none_match), *caching.tag)) {
    return std::nullopt;
  }
  return Cached(Response{.status = 304, .contentType = {}, .body = {}, .fields = {}}, caching);
}

Response Ok(std::string contentType, const QByteArray& bytes, const Caching& caching,
            std::vector<std::pair<std::string, std::string>> fields = {}) {
  return Cached(Response{.status = 200,
                         .contentType = std::move(contentType),
                         .body = bytes.toStdString(),
                         .fields = std::move(fields)},
                caching);
}

Response Values(const ChartRequest& chart, const Caching& caching, ChartBuilder& builder,
                Metrics& metrics) {
  const ValuesResult months = BuildValues(builder, chart.run);
  if (!months) return BuildRefused(months.Error(), chart);
  for (std::size_t i = 0; i < months.Value().size(); ++i) metrics.CountChartBuilt();
  if (chart.output == ChartOutput::kValuesCsv) {
    return Ok("text/csv; charset=utf-8; header=present", ValuesCsv(months.Value()), caching);
  }
  return Ok("application/json", ValuesJson(months.Value(), chart.run.wholeYear), caching,
            {{"Link", std::string("<") + kSchemaPath + ">; rel=\"describedby\""}});
}

Response Chart(const Request& request, ChartOutput output, Metrics& metrics) {
  const std::string acceptLanguage = FieldValues(request.fields, http::field::accept_language);
  const auto query = ParseQuery(request.rawQuery);
  if (!query) {
    const RequestRefusal refusal = QueryRefusal(query.Error(), request.rawQuery, acceptLanguage);
    return Refused(400, RefusalText(refusal), !refusal.languageAsked);
  }
  const auto read = ReadChartRequest(query.Value(), acceptLanguage, output);
  if (!read) return Refused(400, RefusalText(read.Error()), !read.Error().languageAsked);
  const ChartRequest& chart = read.Value();
  const Caching caching = CachingOf(chart);
  if (std::optional<Response> cached = NotModified(request, caching)) return std::move(*cached);
  ChartBuilder& builder =
      ThisWorkersCharts().Builder(chart.language, chart.time.value_or(QTime::currentTime()));
  if (output == ChartOutput::kValuesJson || output == ChartOutput::kValuesCsv) {
    return Values(chart, caching, builder, metrics);
  }

  const YearCharts months = ChartMonths(builder, chart.run);
  if (!months) return BuildRefused(months.Error().messages, chart);
  for (std::size_t i = 0; i < months.Value().size(); ++i) metrics.CountChartBuilt();
  if (output == ChartOutput::kPdf) {
    std::vector<QImage> pages;
    for (const MonthChart& month : months.Value()) pages.push_back(month.chart);
    const auto pdf = EncodeChartsPdf(pages, chart.paper, {},
                                     chart.time ? CreationDate::kLeftOut : CreationDate::kNow);
    if (!pdf) return ErrorResponse(500, Utf8(pdf.Error().message));
    return Ok("application/pdf", pdf.Value(), caching);
  }
  const bool png = output == ChartOutput::kPng;
  const QImage& painted = months.Value().front().chart;
  // Doubled exactly, each pixel a square of four: no smoothing to blur a line.
  const QImage shown = chart.scale == 1
                           ? painted
                           : painted.scaled(painted.size() * chart.scale, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
  const auto picture = EncodeChart(shown, png ? ChartFormat::Png : ChartFormat::Jpeg);
  if (!picture) return ErrorResponse(500, Utf8(picture.Error()));
  return Ok(png ? "image/png" : "image/jpeg", picture.Value(), caching);
}

}  // namespace

std::string RefusalText(const RequestRefusal& refusal) {
  QString text = TranslatedInto(refusal.language, refusal.text.c_str());
  if (!refusal.parameter.empty()) text = text.arg(QString::fromStdString(refusal.parameter));
  return Utf8(text);
}

void AddChartRoutes(RouteTable& routes, Metrics& metrics) {
  // Qt is given the embedded font here, on the application's thread, before
  // any worker paints with it.
  (void)ChartFont();
  const std::pair<const char*, ChartOutput> charts[] = {
      {"/chart.jpg", ChartOutput::kJpeg},       {"/chart.png", ChartOutput::kPng},
      {"/chart.pdf", ChartOutput::kPdf},        {"/values.json", ChartOutput::kValuesJson},
      {"/values.csv", ChartOutput::kValuesCsv},
  };
  for (const auto& [path, output] : charts) {
    routes.Add(path, Work::kPooled, [output, &metrics](const Request& request) {
      return Chart(request, output, metrics);
    });
  }

  QFile schemaFile(QStringLiteral(":/numchart/values.schema.json"));
  const QByteArray schema =
      schemaFile.open(QIODevice::ReadOnly) ? schemaFile.readAll() : QByteArray();
  const Caching caching{.tag = HashTag(schema.toStdString()), .varies = false, .personal = false};
  routes.Add(kSchemaPath, Work::kInline, [schema, caching](const Request& request) {
    if (std::optional<Response> cached = NotModified(request, caching)) return std::move(*cached);
    return Ok("application/schema+json", schema, caching);
  });
}

}  // namespace numchart::serve
