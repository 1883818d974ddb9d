#pragma once

namespace numchart {

// The texts of the save and print failures, each written here only. %1, %2
// are filled with QString::arg: the file or printer as the user names it, and
// the reason.

inline constexpr char kCannotCreateFileMessage[] = "Cannot create file %1";
inline constexpr char kEmptyFileNameMessage[] = "Cannot create file: the name is empty";
inline constexpr char kCannotWriteMessage[] = "Cannot write %1: %2";
inline constexpr char kNoReaderMessage[] = "Cannot write %1: no program is reading from it";
inline constexpr char kSocketMessage[] = "Cannot write %1: it is a socket";
inline constexpr char kSymbolicLinkMessage[] = "Cannot write %1: it is a symbolic link";
inline constexpr char kEmptyPictureMessage[] = "Cannot encode an empty picture as JPEG";
inline constexpr char kJpegErrorMessage[] = "JPEG error: %1";
inline constexpr char kPngErrorMessage[] = "PNG error: %1";
inline constexpr char kPdfErrorMessage[] = "Cannot make the PDF document";

inline constexpr char kNoDefaultPrinterMessage[] = "There is no default printer currently selected";
inline constexpr char kServerSilentMessage[] = "The print server %1 does not answer";
inline constexpr char kNotAcceptingJobsMessage[] = "Printer %1 does not accept jobs: %2";
inline constexpr char kNoReasonGiven[] = "no reason given";
inline constexpr char kCannotStartPrintingMessage[] = "Cannot start printing on %1";
inline constexpr char kPrintingFailedMessage[] = "Printing on %1 failed";
inline constexpr char kPrintingFailedReasonMessage[] = "Printing on %1 failed: %2";

}  // namespace numchart
