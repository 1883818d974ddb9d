#pragma once

#include "core/translatable.h"
#include "documents/chart_arguments.h"

namespace numchart::render {

// The problems of a year or PDF run's options, shown before the usage line;
// those of --page are numchart-serve's too.
using numchart::kPageNotPdfProblem;
using numchart::kPageValueProblem;
inline constexpr char kYearToStdoutProblem[] = NUMCHART_TRANSLATABLE(
    "numchart", "a year cannot go to standard output: -o NAME.pdf, NAME.jpg or NAME.png");

}  // namespace numchart::render
