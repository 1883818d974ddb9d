#pragma once

namespace numchart {

// The exit statuses of numchart-render, each written here only; its --help
// and manual page tell them in the same words.

// The chart was built, and its texts and picture written as asked.
inline constexpr int kSucceeded = 0;
// Standard output or a file could not be written, memory ran out, or Qt
// could not start; for --batch also a folder that takes no files.
inline constexpr int kFailed = 1;
// Bad usage, or input the program refuses; for --batch also a list that
// cannot be read or lacks its columns.
inline constexpr int kBadInput = 2;
// --batch only: some rows were skipped, the others were charted.
inline constexpr int kBatchRowsSkipped = 3;

}  // namespace numchart
