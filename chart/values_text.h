#pragma once

#include <QString>
#include <vector>

#include "chart/values.h"
#include "core/translatable.h"

// A chart's values as plain text, a line a value: what a screen reader reads
// of the chart, and what "Kopirovat hodnoty" copies. The labels are the
// chart's own, in the window's style; each line's form is a text constant, so
// that the window can show it translated.
namespace numchart {

// Each form holds %1, %2, ... for the line's values, in that order.
inline constexpr char kNameLine[] = NUMCHART_TRANSLATABLE("numchart", "Meno: %1");
inline constexpr char kBirthDateLine[] = NUMCHART_TRANSLATABLE("numchart", "Datum narodenia: %1");
inline constexpr char kPeriodLine[] = NUMCHART_TRANSLATABLE("numchart", "Obdobie: %1");
inline constexpr char kLifePathLine[] = NUMCHART_TRANSLATABLE("numchart", "Zivotna cesta: %1");
inline constexpr char kLifeCycleLine[] = NUMCHART_TRANSLATABLE("numchart", "Zivotny cyklus: %1");
inline constexpr char kNineYearCycleLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Devatrocny cyklus: %1");
inline constexpr char kYearVibrationLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Rocna vibracia: %1");
inline constexpr char kAnniversaryCycleLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Vyrocny cyklus roka: %1");
inline constexpr char kYearHouseLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Astrologicky dom roka: %1");
inline constexpr char kMonthHouseLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Astrologicky dom mesiaca: %1");
inline constexpr char kMonthCycleLine[] = NUMCHART_TRANSLATABLE("numchart", "Mesacny cyklus: %1");
// The pyramid has no label on the chart: its seven places, base first.
inline constexpr char kPyramidMonthLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, mesiac narodenia: %1");
inline constexpr char kPyramidDayLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, den narodenia: %1");
inline constexpr char kPyramidYearLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, rok narodenia: %1");
inline constexpr char kPyramidLeftLine[] = NUMCHART_TRANSLATABLE("numchart", "Pyramida, vlavo: %1");
inline constexpr char kPyramidRightLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, vpravo: %1");
inline constexpr char kPyramidInnerLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Pyramida, stred: %1");
inline constexpr char kPyramidTopLine[] = NUMCHART_TRANSLATABLE("numchart", "Pyramida, vrchol: %1");
// %1 the day, %2 its daily cycle, %3 its day aspect.
inline constexpr char kDayLine[] =
    NUMCHART_TRANSLATABLE("numchart", "Den %1: denny cyklus %2, aspekt dna %3");

// One line: its form and the values that fill it, as the chart paints them
// (a daily cycle reduced from two digits reads "1(10)", as elsewhere on the
// chart the value a digit came from).
struct ValueLine {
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

}  // namespace numchart
