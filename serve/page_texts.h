#pragma once

#include "core/translatable.h"

// The web page's own texts, in the window's style (Slovak without
// diacritics); the entry form's labels and names are the window's
// (core/entry_texts.h).
namespace numchart::serve {

inline constexpr char kPageTitle[] = NUMCHART_TRANSLATABLE("numchart", "Numerologicky graf");
// Beside the period's month: how to ask for the whole year.
inline constexpr char kWholeYearHint[] = NUMCHART_TRANSLATABLE("numchart", "99: cely rok");
inline constexpr char kLanguageLinkName[] = NUMCHART_TRANSLATABLE("numchart", "Jazyk");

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

// The rows of the values table, in the chart's order.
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

}  // namespace numchart::serve
