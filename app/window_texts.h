#pragma once

// The texts of the window's additions (menus, dialogs, progress), in the
// window's own style: Slovak without diacritics.
namespace numchart {

inline constexpr char kCopyText[] = "Kopirovat";
inline constexpr char kSaveYearPdfText[] = "Ulozit cely rok ako PDF...";
inline constexpr char kSaveYearJpegText[] = "Ulozit cely rok ako JPEG...";
inline constexpr char kPrintYearText[] = "Tlacit cely rok";
inline constexpr char kPdfFilter[] = "PDF (*.pdf)";
inline constexpr char kSavingYearText[] = "Ukladam cely rok...";
inline constexpr char kPrintingYearText[] = "Pripravujem tlac celeho roka...";
inline constexpr char kCancelText[] = "Zrusit";

}  // namespace numchart
