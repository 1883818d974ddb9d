#pragma once

#include <QImage>
#include <QLocale>
#include <QRgb>
#include <QTime>
#include <cstdint>
#include <functional>
#include <vector>

#include "chart/display_list.h"
#include "chart/image_canvas.h"
#include "chart/values.h"
#include "core/language.h"
#include "core/result.h"
#include "worksheet/compose.h"
#include "worksheet/stages.h"
#include "worksheet/worksheet.h"

namespace numchart {

// Gives the time of day painted in the chart's header.
using Clock = std::function<QTime()>;
[[nodiscard]] QTime SystemClock();

// The locale's long time format without the time zone: hours, minutes,
// seconds and any day-half marker, in the locale's order.
[[nodiscard]] QString LongTimeText(const QTime& time, const QLocale& locale);

// A painted chart, or the messages of a run that stopped before painting, in
// the order to show them.
using BuildResult = Result<Done, std::vector<StageMessage>>;

// Rebuilds the whole chart from the texts of the six entry fields. Keeps what
// must survive between runs: the days of the last period month and the
// worksheet bytes.
//
// A builder paints on the embedded template of its language (Slovak unless
// told otherwise). The language chooses the template only, whose labels are
// the chart's only words: the painted values, the pyramid, the colours and
// every place are the same in every language, so that a chart's display list
// does not depend on it. The time of day in the header follows the builder's
// locale whatever the language.
class ChartBuilder {
 public:
  explicit ChartBuilder(Clock clock = SystemClock, QLocale locale = QLocale::system(),
                        Language language = Language::kSlovak);
  // Paints on copies of `templatePicture` instead of the embedded template;
  // its language is Slovak until SetLanguage chooses another.
  ChartBuilder(Clock clock, QLocale locale, const QImage& templatePicture);

  // The language of the charts to come: from the next Build on they are
  // painted on that language's template. A chart already built keeps its
  // picture (and Chart() shows it) until then; before the first chart,
  // Chart() is the new bare template at once. Template() is the new
  // language's from now on. Choosing the language the builder already has
  // changes nothing (a builder made with a picture of its own keeps it).
  void SetLanguage(Language language);
  [[nodiscard]] Language GetLanguage() const { return language_; }

  // Runs the stages and, when every check passed, paints a fresh copy of the
  // template. A run that stops leaves the previous chart as it was, except
  // when the picture or its painter cannot be made for lack of memory (an
  // OutOfMemory message): the chart is then the bare template, or null.
  [[nodiscard]] BuildResult Build(const FieldTexts& fields);

  // The painted chart (a copy of the template before the first run).
  [[nodiscard]] const QImage& Chart() const { return chart_; }
  // The bare template of the builder's language, never painted on.
  [[nodiscard]] const QImage& Template() const { return template_; }
  // The canvas calls of the last painted chart, in painting order.
  [[nodiscard]] const std::vector<DrawCall>& DisplayList() const { return displayList_; }
  [[nodiscard]] std::int32_t DaysInPeriodMonth() const { return daysInPeriodMonth_; }
  [[nodiscard]] const Worksheet& GetWorksheet() const { return worksheet_; }
  [[nodiscard]] const CalcState& State() const { return state_; }
  // The values of the last painted chart, with their working.
  [[nodiscard]] const MonthValues& Values() const { return values_; }

  // The font colour of the name, the birth date and the period: the window
  // text colour, taken as the nearest chart colour so that the chart keeps
  // its 16 colours whatever the desktop's colour scheme.
  void SetWindowTextColor(QRgb color) { windowText_ = NearestChartColor(color); }

 private:
  // Brings chart_ back to the bare template.
  void RestoreTemplate();

  Clock clock_;
  QLocale locale_;
  Language language_ = Language::kSlovak;
  QFont font_;
  TextShaper shaper_;
  QImage template_;
  QImage chart_;
  std::vector<DrawCall> displayList_;
  MonthValues values_;
  Worksheet worksheet_;
  CalcState state_;
  std::int32_t daysInPeriodMonth_ = 0;
  QRgb windowText_ = kBlack;
  // Whether chart_ has been painted on; until then it follows the language.
  bool painted_ = false;
};

// Paints everything from the worksheet: the header, the life rows, the year
// rows, the month cycle and day table, and the pyramid, in that order.
// Returns the values painted; a period month outside 1 to 12 keeps
// `previousDays` as its days.
[[nodiscard]] MonthValues PaintChart(Worksheet& worksheet, CalcState& state, Canvas& canvas,
                                     const QString& timeText, QRgb windowText,
                                     std::int32_t previousDays);

}  // namespace numchart
