#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "chart/values.h"
#include "core/translatable.h"

// A chart's values as plain text, a line a value: what a screen reader reads
// of the chart, and what "Kopirovat hodnoty" copies. The labels are the
// chart's own, in the window's style; each line's form is a text constant, so
// that the window can show it translated.
namespace numchart {

// The chart's values by their labels, in the chart's order; the web page's
// values table names its rows by them too.
inline constexpr char kNameRow[] = NUMCHART_TRANSLATABLE("numchart", "Meno");
inline constexpr char kBirthDateRow[] = NUMCHART_TRANSLATABLE("numchart", "Datum narodenia");
inline constexpr char kPeriodRow[] = NUMCHART_TRANSLATABLE("numchart", "Obdobie");
inline constexpr char kLifePathRow[] = NUMCHART_TRANSLATABLE("numchart", "Zivotna cesta");
inline constexpr char kLifeCycleRow[] = NUMCHART_TRANSLATABLE("numchart", "Zivotny cyklus");
inline constexpr char kNineYearCycleRow[] = NUMCHART_TRANSLATABLE("numchart", "Devatrocny cyklus");
inline constexpr char kYearVibrationRow[] = NUMCHART_TRANSLATABLE("numchart", "Rocna vibracia");
inline constexpr char kAnniversaryCycleRow[] =
    NUMCHART_TRANSLATABLE("numchart", "Vyrocny cyklus roka");
inline constexpr char kYearHouseRow[] = NUMCHART_TRANSLATABLE("numchart", "Astrologicky dom roka");
inline constexpr char kMonthHouseRow[] =
    NUMCHART_TRANSLATABLE("numchart", "Astrologicky dom mesiaca");
inline constexpr char kMonthCycleRow[] = NUMCHART_TRANSLATABLE("numchart", "Mesacny cyklus");
// The pyramid has no label on the chart: its seven places, base first.
inline constexpr char kPyramidMonthRow[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, mesiac narodenia");
inline constexpr char kPyramidDayRow[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, den narodenia");
inline constexpr char kPyramidYearRow[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, rok narodenia");
inline constexpr char kPyramidLeftRow[] = NUMCHART_TRANSLATABLE("numchart", "Pyramida, vlavo");
inline constexpr char kPyramidRightRow[] = NUMCHART_TRANSLATABLE("numchart", "Pyramida, vpravo");
inline constexpr char kPyramidInnerRow[] = NUMCHART_TRANSLATABLE("numchart", "Pyramida, stred");
inline constexpr char kPyramidTopRow[] = NUMCHART_TRANSLATABLE("numchart", "Pyramida, vrchol");

// The forms of the lines: %1, %2, ... for what fills them, in that order.
// A value's line: %1 its label, %2 the value.
inline constexpr char kRowLine[] = NUMCHART_TRANSLATABLE("numchart", "%1: %2");
// %1 the day, %2 its daily cycle, %3 its day aspect.
inline constexpr char kDayLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Den %1: denny cyklus %2, aspekt dna %3");

// One line: its label (a value's row) or nothing (a day), its form, and the
// values that fill it as the chart paints them (a daily cycle reduced from
// two digits reads "1(10)", as elsewhere on the chart the value a digit came
// from). A row's form takes the label first.
struct ValueLine {
  const char* label;
  const char* form;
  std::vector<QString> values;
};

// The daily cycle with the two-digit value it came from, as the chart shows
// the two one above the other: "1(10)", or "6" from no two-digit value.
[[nodiscard]] QString DailyCycleText(const DayValues& day);

// The chart's lines in reading order: the name, the birth date and the
// period, the value rows top to bottom, the pyramid, then a line per day.
[[nodiscard]] std::vector<ValueLine> ValueLines(const MonthValues& values);

// `form` (the line's form, translated or not) with each %N replaced by the
// N-th value in one pass, so that a name holding "%2" stays as it is.
[[nodiscard]] QString LineText(const QString& form, const std::vector<QString>& values);

// The line as read: its form and label told by `tell` (Translated in the
// window; the texts as they stand elsewhere), its values as they are.
[[nodiscard]] QString LineText(const ValueLine& line,
                               const std::function<QString(const char*)>& tell);

}  // namespace numchart
