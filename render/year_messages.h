#pragma once

#include "core/translatable.h"

namespace numchart::render {

// The problems of a year or PDF run's options, shown before the usage line.
inline constexpr char kPageValueProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--page must be a4 or letter");
inline constexpr char kPageNotPdfProblem[] =
    NUMCHART_TRANSLATABLE("numchart", "--page is for PDF output only (-o NAME.pdf)");
inline constexpr char kYearToStdoutProblem[] = NUMCHART_TRANSLATABLE(
    "numchart", "a year cannot go to standard output: -o NAME.pdf, NAME.jpg or NAME.png");

}  // namespace numchart::render
