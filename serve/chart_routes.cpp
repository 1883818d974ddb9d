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
// chart otherwise; its ETag then differs.
constexpr char kFixedBytes[] = "public, max-age=31536000";
constexpr char kSchemaPath[] = "/values.schema.json";

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// Every field of the name in the request, as one list.
std::string FieldList(const http::fields& fields, http::field name) {
  std::string list;
  for (auto [at, end] = fields.equal_range(name); at != end; ++at) {
    if (!list.empty()) list += ", ";
    list += at->value();
  }
  return list;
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

// The answer with its bytes. Fixed bytes carry their hash as a strong ETag,
// which If-None-Match can name to be answered 304 without them.
Response Answer(const Request& request, std::string contentType, QByteArray bytes, bool fixed,
                bool varies, std::vector<std::pair<std::string, std::string>> fields = {}) {
  Response response{.status = 200,
                    .contentType = std::move(contentType),
                    .body = bytes.toStdString(),
                    .fields = std::move(fields)};
  if (varies) response.fields.emplace_back("Vary", "Accept-Language");
  if (!fixed) {
    response.fields.emplace_back("Cache-Control", "no-store");
    return response;
  }
  const std::string tag =
      "\"" +
      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32).toStdString() +
      "\"";
  response.fields.emplace_back("Cache-Control", kFixedBytes);
  response.fields.emplace_back("ETag", tag);
  if (NoneMatchNames(FieldList(request.fields, http::field::if_none_match), tag)) {
    response.status = 304;
    response.contentType.clear();
    response.body.clear();
  }
  return response;
}

Response Values(const Request& request, const ChartRequest& chart, ChartBuilder& builder,
                Metrics& metrics) {
  const ValuesResult months = BuildValues(builder, chart.run);
  if (!months) return BuildRefused(months.Error(), chart);
  for (std::size_t i = 0; i < months.Value().size(); ++i) metrics.CountChartBuilt();
  // The values are the same at any time and in any language: always fixed.
  if (chart.output == ChartOutput::kValuesCsv) {
    return Answer(request, "text/csv; charset=utf-8; header=present", ValuesCsv(months.Value()),
                  true, false);
  }
  return Answer(request, "application/json", ValuesJson(months.Value(), chart.run.wholeYear), true,
                false, {{"Link", std::string("<") + kSchemaPath + ">; rel=\"describedby\""}});
}

Response Chart(const Request& request, ChartOutput output, Metrics& metrics) {
  const auto read = ReadChartRequest(
      request.query, FieldList(request.fields, http::field::accept_language), output);
  if (!read) {
    const RequestRefusal& refusal = read.Error();
    return Refused(400, Utf8(TranslatedInto(refusal.language, refusal.text.c_str())),
                   !refusal.languageAsked);
  }
  const ChartRequest& chart = read.Value();
  ChartBuilder& builder =
      ThisWorkersCharts().Builder(chart.language, chart.time.value_or(QTime::currentTime()));
  if (output == ChartOutput::kValuesJson || output == ChartOutput::kValuesCsv) {
    return Values(request, chart, builder, metrics);
  }

  const YearCharts months = ChartMonths(builder, chart.run);
  if (!months) return BuildRefused(months.Error().messages, chart);
  for (std::size_t i = 0; i < months.Value().size(); ++i) metrics.CountChartBuilt();
  const bool fixed = chart.time.has_value();
  const bool varies = !chart.languageAsked;
  if (output == ChartOutput::kPdf) {
    std::vector<QImage> pages;
    for (const MonthChart& month : months.Value()) pages.push_back(month.chart);
    const auto pdf = EncodeChartsPdf(pages, chart.paper, {},
                                     fixed ? CreationDate::kLeftOut : CreationDate::kNow);
    if (!pdf) return ErrorResponse(500, Utf8(pdf.Error().message));
    return Answer(request, "application/pdf", pdf.Value(), fixed, varies);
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
  return Answer(request, png ? "image/png" : "image/jpeg", picture.Value(), fixed, varies);
}

}  // namespace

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
  routes.Add(kSchemaPath, Work::kInline, [schema](const Request& request) {
    return Answer(request, "application/schema+json", schema, true, false);
  });
}

}  // namespace numchart::serve
