#pragma once

#include "core/translatable.h"

// The texts of the entry form and of the chart view's buttons, in the
// window's own style (Slovak without diacritics): the window and the web page
// show the same words, and a screen reader reads the same names in both.
namespace numchart {

// The entry form's labels and the buttons.
inline constexpr char kBirthDateLabel[] = NUMCHART_TRANSLATABLE("numchart", "Datum narodenia:");
inline constexpr char kPeriodLabel[] = NUMCHART_TRANSLATABLE("numchart", "Zadaj obdobie:");
inline constexpr char kNameLabel[] = NUMCHART_TRANSLATABLE("numchart", "Meno a priezvisko:");
inline constexpr char kTlacText[] = NUMCHART_TRANSLATABLE("numchart", "Tlac");
inline constexpr char kPrevText[] = NUMCHART_TRANSLATABLE("numchart", "Predch.");
inline constexpr char kNovyText[] = NUMCHART_TRANSLATABLE("numchart", "Novy vypocet");
inline constexpr char kSpustText[] = NUMCHART_TRANSLATABLE("numchart", "Prepocitaj");
inline constexpr char kNextText[] = NUMCHART_TRANSLATABLE("numchart", "Dalsi");

// What a screen reader says for the entry form's fields, whose labels stand
// beside them (one label for the three birth fields, one for the period's
// two), and for the chart, whose values it reads as the chart's description.
inline constexpr char kBirthDayName[] = NUMCHART_TRANSLATABLE("numchart", "Datum narodenia: den");
inline constexpr char kBirthMonthName[] =
    NUMCHART_TRANSLATABLE("numchart", "Datum narodenia: mesiac");
inline constexpr char kBirthYearName[] = NUMCHART_TRANSLATABLE("numchart", "Datum narodenia: rok");
inline constexpr char kPeriodMonthName[] = NUMCHART_TRANSLATABLE("numchart", "Obdobie: mesiac");
inline constexpr char kPeriodYearName[] = NUMCHART_TRANSLATABLE("numchart", "Obdobie: rok");
inline constexpr char kFullNameName[] = NUMCHART_TRANSLATABLE("numchart", "Meno a priezvisko");
inline constexpr char kChartName[] = NUMCHART_TRANSLATABLE("numchart", "Graf");

}  // namespace numchart
