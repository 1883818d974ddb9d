#pragma once

#include <QImage>
#include <QLocale>
#include <QRgb>
#include <QTime>
#include <functional>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/display_list.h"
#include "core/language.h"
#include "core/result.h"
#include "worksheet/compose.h"
#include "worksheet/stages.h"

namespace numchart {

// Told after each step of a job of several months (`done` of `total`, done
// counted from 1); returns whether to go on. An empty function never stops.
using Progress = std::function<bool(int done, int total)>;

inline constexpr int kMonthsInYear = 12;

// One month of a year, as the window shows it for that month.
struct MonthChart {
  int month = 0;  // 1 to 12
  QImage chart;
  std::vector<DrawCall> displayList;
};

// How every month of a year is painted: the time of day the job started
// (painted on all twelve), the locale that writes it, the window text
// colour of the name, birth date and period (taken as the nearest chart
// colour, as ChartBuilder::SetWindowTextColor does) and the language of the
// template (ChartBuilder's; the values are the same in every language).
struct YearLook {
  QTime time;
  QLocale locale = QLocale::system();
  QRgb windowText = kBlack;
  Language language = Language::kSlovak;
};

// Why a year was not built: cancelled through the progress function, or the
// messages of the run that stopped (as ChartBuilder::Build gives them; every
// month stops alike, since only the period month differs).
struct YearStopped {
  bool cancelled = false;
  std::vector<StageMessage> messages;
};
using YearCharts = Result<std::vector<MonthChart>, YearStopped>;

// Builds the twelve months of the period year of `fields` (the period month
// is ignored), each equal to what the window shows after stepping to that
// month in whole-year mode: month 1 as the calculate command starts it
// ("01"), the others as Prev and Next write them. `fields` are the texts as
// the calculate command passes them on (PrepareCalculation). `progress` is
// asked after each month; false stops the job between months.
//
// Keeps one chart builder from job to job: its template, font and text
// layouts are made once, which is most of the cost of a first chart. Keep
// one YearBuilder for many years (the window, a batch); use it on one thread
// at a time.
//
// The months are painted on the template of the builder's language (Slovak
// unless told otherwise); SetLanguage changes it from the next Build on, and
// the months already built keep their pictures.
class YearBuilder {
 public:
  explicit YearBuilder(const QLocale& locale = QLocale::system(),
                       Language language = Language::kSlovak);
  YearBuilder(const YearBuilder&) = delete;
  YearBuilder& operator=(const YearBuilder&) = delete;

  void SetLanguage(Language language) { builder_.SetLanguage(language); }
  [[nodiscard]] Language GetLanguage() const { return builder_.GetLanguage(); }

  [[nodiscard]] YearCharts Build(const FieldTexts& fields, QTime time, QRgb windowText,
                                 const Progress& progress = {});

 private:
  QTime time_;  // what the builder's clock gives during a job
  ChartBuilder builder_;
};

// The twelve months as YearBuilder::Build builds them, with `builder` as it
// is: its clock, locale, language and window text colour.
[[nodiscard]] YearCharts BuildYear(ChartBuilder& builder, const FieldTexts& fields,
                                   const Progress& progress = {});

// One year with a builder of its own (YearBuilder), in the look given.
[[nodiscard]] YearCharts BuildYearCharts(const FieldTexts& fields, const YearLook& look,
                                         const Progress& progress = {});

// The period month text the window holds for `month` (1 to 12) in
// whole-year mode.
[[nodiscard]] std::string WholeYearMonthText(int month);

}  // namespace numchart
