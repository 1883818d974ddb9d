/*
 * Holds message templates as plain char arrays that callers turn into QString before filling the
 * placeholders. EncodeJpeg does so through Translated and the print code through
 * QString::fromLatin1, so the print texts must stay within Latin-1.
 */
#pragma once

#include "core/translatable.h"

namespace numchart {

// The texts of the save and print failures, each written here only. %1, %2
// are filled with QString::arg: the file or printer as the user names it, and
// the reason.

inline constexpr char kCannotCreateFileMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot create file %1");
inline constexpr char kEmptyFileNameMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot create file: the name is empty");
inline constexpr char kCannotWriteMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot write %1: %2");
inline constexpr char kNoReaderMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot write %1: no program is reading from it");
inline constexpr char kSocketMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot write %1: it is a socket");
inline constexpr char kSymbolicLinkMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot write %1: it is a symbolic link");
inline constexpr char kEmptyPictureMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot encode an empty picture as JPEG");
// %1 is the text JumpOnError formatted before its longjmp, read in the local 8-bit encoding.
inline constexpr char kJpegErrorMessage[] = NUMCHART_TRANSLATABLE("numchart", "JPEG error: %1");
inline constexpr char kPngErrorMessage[] = NUMCHART_TRANSLATABLE("numchart", "PNG error: %1");
inline constexpr char kPdfErrorMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot make the PDF document");

// Connect also gives this when the connection fails before the deadline without a cancel.
inline constexpr char kNoDefaultPrinterMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "There is no default printer currently selected");
// A cancelled wait ends here too, since Wait::Over does not tell it from a passed deadline.
inline constexpr char kServerSilentMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "The print server %1 does not answer");
inline constexpr char kNotAcceptingJobsMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Printer %1 does not accept jobs: %2");
// Stands in for an empty reason as %2 above, hence a fragment: "Printer Office does not accept
// jobs: no reason given".
inline constexpr char kNoReasonGiven[] = NUMCHART_TRANSLATABLE("numchart", "no reason given");
inline constexpr char kCannotStartPrintingMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Cannot start printing on %1");
inline constexpr char kPrintingFailedMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Printing on %1 failed");
// Used when libcups holds an error status after the painter has ended without failure.
inline constexpr char kPrintingFailedReasonMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Printing on %1 failed: %2");

}  // namespace numchart
