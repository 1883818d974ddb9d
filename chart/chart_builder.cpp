#include "chart/chart_builder.h"

#include "chart/chart_assets.h"
#include "chart/sections.h"

namespace numchart {

QTime SystemClock() {
  return QTime::currentTime();
}

QString LongTimeText(const QTime& time, const QLocale& locale) {
  // The long format ends with the time zone ("t"); drop every unquoted t.
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString kept;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    kept += c;
  }
  kept.replace(QStringLiteral("()"), QString());
  return locale.toString(time, kept.trimmed());
}

ChartBuilder::ChartBuilder(Clock clock, QLocale locale)
    : ChartBuilder(std::move(clock), std::move(locale), LoadChartTemplate()) {}

ChartBuilder::ChartBuilder(Clock clock, QLocale locale, const QImage& templatePicture)
    : clock_(std::move(clock)),
      locale_(std::move(locale)),
      font_(ChartFont()),
      template_(templatePicture.convertToFormat(QImage::Format_RGB32)),
      chart_(template_.copy()) {}

BuildResult ChartBuilder::Build(const FieldTexts& fields) {
  BuildResult result;
  ComposeWorksheet(worksheet_, fields);
  BirthDateReport report = BirthDateStage(worksheet_, fields.I_Obdobie1, state_);
  if (!report.Passed()) {
    result.messages = std::move(report.messages);
    return result;
  }
  PinnacleStage(worksheet_, state_);
  worksheet_.Rewind();

  QImage picture = template_.copy();
  {
    ImageCanvas surface(picture, font_);
    RecordingCanvas canvas(surface);
    PaintChart(worksheet_, state_, canvas, LongTimeText(clock_(), locale_), windowText_,
               daysInPeriodMonth_);
    displayList_ = canvas.TakeCalls();
  }
  chart_ = std::move(picture);
  result.painted = true;
  return result;
}

void PaintChart(Worksheet& worksheet, CalcState& state, Canvas& canvas, const QString& timeText,
                QRgb windowText, std::int32_t& daysInPeriodMonth) {
  canvas.SetFontColor(windowText);
  PaintHeader(worksheet, state, canvas, timeText);
  PaintLifeRows(state, canvas);
  PaintYearRows(worksheet, state, canvas);
  PaintMonthCycleAndDayTable(state, canvas, daysInPeriodMonth);
  PaintPyramid(worksheet, state, canvas);
}

}  // namespace numchart
