#pragma once

#include "core/translatable.h"

namespace numchart {

// The texts numchart-render --batch shows on standard error, each written
// here only; each line starts with "numchart-render: ". %1, %2, %3 are filled
// with QString::arg.

// The list's name in the messages when it is read from standard input.
inline constexpr char kStandardInputName[] = NUMCHART_TRANSLATABLE("numchart", "standard input");
// The file, the row, the reason: a row that was skipped, or the first row
// when the list is refused for it.
inline constexpr char kSkippedRowMessage[] = NUMCHART_TRANSLATABLE("numchart", "%1, row %2: %3");
inline constexpr char kCannotReadListMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "cannot read %1: %2");
inline constexpr char kNoColumnsMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "%1: the first row must name the columns \"meno\" and \"datum narodenia\" "
    "(or \"name\" and \"birth\")");
// The list's first row is one cell: no separator was found in it.
inline constexpr char kNoSeparatorMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "%1: the first row has no semicolon, tab or comma between the names of the columns");
// Said once, when a list turns out not to be UTF-8.
inline constexpr char kReadAsWindows1250Message[] =
    NUMCHART_TRANSLATABLE("numchart", "%1: read as Windows-1250, as it is not UTF-8");
inline constexpr char kNoFolderMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "the folder %1 does not exist");
inline constexpr char kNotAFolderMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "%1 is not a folder");
inline constexpr char kCannotWriteFolderMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "cannot write into the folder %1: %2");
// A second batch into a folder another batch is writing into.
inline constexpr char kFolderInUseMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "the folder %1 is taken by another numchart-render --batch run; try again when it "
    "has ended");
// After a file could not be written, no further person is charted.
inline constexpr char kBatchStoppedMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "stopped: no further charts are written");
// After a run that stopped: the people charted, the first row from which
// none was.
inline constexpr char kNotChartedFromMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "%1 charted; not charted: every row from row %2 on");
// The people charted, the rows before %3 that were not ("266, 268, 273"),
// the first row from which none was.
inline constexpr char kNotChartedRowsMessage[] = NUMCHART_TRANSLATABLE(
    "numchart", "%1 charted; not charted: rows %2 and every row from row %3 on");
// How far a long run is: the last row read, the people charted, the rows
// skipped so far.
inline constexpr char kProgressMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "row %1 read: %2 charted, %3 skipped");
// Rows skipped, rows charted.
inline constexpr char kSkippedSummaryMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "%1 rows skipped, %2 charted");
// Rows charted, after one row skipped.
inline constexpr char kOneSkippedSummaryMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "1 row skipped, %1 charted");
// The list, the row whose quote is never closed, how much came after it
// (kLinesUnread or kOneLineUnread).
inline constexpr char kListCutShortMessage[] = NUMCHART_TRANSLATABLE(
    "numchart", "%1: the list was read only up to row %2: %3 after it went unread");
inline constexpr char kLinesUnread[] = NUMCHART_TRANSLATABLE("numchart", "the %1 lines");
inline constexpr char kOneLineUnread[] = NUMCHART_TRANSLATABLE("numchart", "the line");
inline constexpr char kBadFormatMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "--format must be jpg, png or pdf");
inline constexpr char kPageNotPdfMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "--page is for --format pdf only");

}  // namespace numchart
