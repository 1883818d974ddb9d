#pragma once

#include "core/translatable.h"

// The web page's own texts, in the window's style (Slovak without
// diacritics); the entry form's labels and names are the window's
// (core/entry_texts.h).
namespace numchart::serve {

inline constexpr char kPageTitle[] = NUMCHART_TRANSLATABLE("numchart", "Numerologicky graf");
// Beside the period's month: how to ask for the whole year.
inline constexpr char kWholeYearHint[] = NUMCHART_TRANSLATABLE("numchart", "99: cely rok");

inline constexpr char kDownloadsCaption[] = NUMCHART_TRANSLATABLE("numchart", "Stiahnut:");
inline constexpr char kMonthPdfLink[] = NUMCHART_TRANSLATABLE("numchart", "PDF mesiaca");
inline constexpr char kYearPdfLink[] = NUMCHART_TRANSLATABLE("numchart", "PDF celeho roka");
inline constexpr char kYearMonthsName[] = NUMCHART_TRANSLATABLE("numchart", "Mesiace roka");

// The values table and the days table.
inline constexpr char kValuesCaption[] =
    NUMCHART_TRANSLATABLE("numchart", "Hodnoty grafu a ich vypocet");
inline constexpr char kValueHeading[] = NUMCHART_TRANSLATABLE("numchart", "Hodnota");
inline constexpr char kShownHeading[] = NUMCHART_TRANSLATABLE("numchart", "Na grafe");
inline constexpr char kWorkingHeading[] = NUMCHART_TRANSLATABLE("numchart", "Vypocet");
inline constexpr char kDaysCaption[] = NUMCHART_TRANSLATABLE("numchart", "Dni mesiaca");
inline constexpr char kDayHeading[] = NUMCHART_TRANSLATABLE("numchart", "Den");
inline constexpr char kDailyCycleHeading[] = NUMCHART_TRANSLATABLE("numchart", "Denny cyklus");
inline constexpr char kDayAspectHeading[] = NUMCHART_TRANSLATABLE("numchart", "Aspekt dna");

// The rows of the values table are named as the chart's values
// (chart/values_text.h).

}  // namespace numchart::serve
