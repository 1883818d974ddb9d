#pragma once

namespace numchart {

// The exit statuses of numchart-render and numchart-serve, each written here
// only; their --help and manual pages tell them in the same words.

// numchart-render: the chart was built, and its texts and picture written as
// asked. numchart-serve: it served until SIGTERM or SIGINT.
inline constexpr int kSucceeded = 0;
// numchart-render: standard output or a file could not be written, memory
// ran out, or Qt could not start; for --batch also a folder that takes no
// files. numchart-serve: the address could not be listened on, memory ran
// out, or Qt could not start.
inline constexpr int kFailed = 1;
// Bad usage, or input the program refuses; for --batch also a list that
// cannot be read or lacks its columns.
inline constexpr int kBadInput = 2;
// --batch only: some rows were skipped, the others were charted.
inline constexpr int kBatchRowsSkipped = 3;

}  // namespace numchart
