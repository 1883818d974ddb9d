#pragma once

namespace numchart::render {

// The problems of a year or PDF run's options, shown before the usage line.
inline constexpr char kPageValueProblem[] = "--page must be a4 or letter";
inline constexpr char kPageNotPdfProblem[] = "--page is for PDF output only (-o NAME.pdf)";
inline constexpr char kYearToStdoutProblem[] =
    "a year cannot go to standard output: -o NAME.pdf, NAME.jpg or NAME.png";

}  // namespace numchart::render
