#pragma once

#include "core/entry_texts.h"
#include "core/language.h"
#include "core/translatable.h"

// The texts of the window (its labels and buttons, menus, dialogs, progress),
// in the window's own style: Slovak without diacritics.
namespace numchart {

// The entry form's labels and fields, and the chart view's buttons, which the
// web page shows too, are in core/entry_texts.h.
inline constexpr char kUlozText[] = NUMCHART_TRANSLATABLE("numchart", "Uloz");

// The entry form's choice of language, "Jazyk / Language", and the
// languages' names are in core/language.h.

// The filter of Uloz's save dialog, and of the year's twelve JPEGs.
inline constexpr char kSaveFilter[] = NUMCHART_TRANSLATABLE("numchart", "JPEG Image File (*.jpg)");

inline constexpr char kCopyText[] = NUMCHART_TRANSLATABLE("numchart", "Kopirovat");
inline constexpr char kCopyValuesText[] = NUMCHART_TRANSLATABLE("numchart", "Kopirovat hodnoty");
inline constexpr char kSaveYearPdfText[] =
    NUMCHART_TRANSLATABLE("numchart", "Ulozit cely rok ako PDF...");
inline constexpr char kSaveYearJpegText[] =
    NUMCHART_TRANSLATABLE("numchart", "Ulozit cely rok ako JPEG...");
inline constexpr char kPrintYearText[] = NUMCHART_TRANSLATABLE("numchart", "Tlacit cely rok");
inline constexpr char kPdfFilter[] = NUMCHART_TRANSLATABLE("numchart", "PDF (*.pdf)");
inline constexpr char kSavingYearText[] = NUMCHART_TRANSLATABLE("numchart", "Ukladam cely rok...");
inline constexpr char kPrintingYearText[] =
    NUMCHART_TRANSLATABLE("numchart", "Pripravujem tlac celeho roka...");
inline constexpr char kCancelText[] = NUMCHART_TRANSLATABLE("numchart", "Zrusit");
inline constexpr char kYesText[] = NUMCHART_TRANSLATABLE("numchart", "Ano");
inline constexpr char kNoText[] = NUMCHART_TRANSLATABLE("numchart", "Nie");
inline constexpr char kReplaceFilesCaption[] = NUMCHART_TRANSLATABLE("numchart", "Nahradit subory");
inline constexpr char kReplaceFileCaption[] = NUMCHART_TRANSLATABLE("numchart", "Nahradit subor");
// %1 the file, which exists.
inline constexpr char kReplaceFileQuestion[] =
    NUMCHART_TRANSLATABLE("numchart", "Subor %1 uz existuje. Nahradit ho?");
// %1 files of %2 exist, %3 the first one's name.
inline constexpr char kReplaceFilesQuestion[] = NUMCHART_TRANSLATABLE(
    "numchart", "Subory, ktore uz existuju: %1 z %2 (prvy z nich %3). Nahradit ich?");

// The "Klienti" dialog and the entry form's menu that opens it.
inline constexpr char kClientsMenuText[] = NUMCHART_TRANSLATABLE("numchart", "Klienti...");
inline constexpr char kClientsTitle[] = NUMCHART_TRANSLATABLE("numchart", "Klienti");
inline constexpr char kClientSearchLabel[] = NUMCHART_TRANSLATABLE("numchart", "Hladat:");
inline constexpr char kClientNameHeading[] = NUMCHART_TRANSLATABLE("numchart", "Meno");
inline constexpr char kBirthDateHeading[] = NUMCHART_TRANSLATABLE("numchart", "Datum narodenia");
inline constexpr char kLastPeriodHeading[] = NUMCHART_TRANSLATABLE("numchart", "Posledne obdobie");
inline constexpr char kLastChartedHeading[] = NUMCHART_TRANSLATABLE("numchart", "Naposledy");
inline constexpr char kLoadClientText[] = NUMCHART_TRANSLATABLE("numchart", "Nacitat");
inline constexpr char kRemoveClientText[] = NUMCHART_TRANSLATABLE("numchart", "Odstranit...");
inline constexpr char kExportCsvText[] = NUMCHART_TRANSLATABLE("numchart", "Exportovat CSV...");
inline constexpr char kCsvFilter[] = NUMCHART_TRANSLATABLE("numchart", "CSV (*.csv)");
inline constexpr char kCloseText[] = NUMCHART_TRANSLATABLE("numchart", "Zavriet");
inline constexpr char kRecordClientsText[] = NUMCHART_TRANSLATABLE("numchart", "Ukladat klientov");
inline constexpr char kSharedRegisterText[] =
    NUMCHART_TRANSLATABLE("numchart", "Spolocny zoznam na serveri (PostgreSQL)");
inline constexpr char kServerHostLabel[] = NUMCHART_TRANSLATABLE("numchart", "Server:");
inline constexpr char kServerPortLabel[] = NUMCHART_TRANSLATABLE("numchart", "Port:");
inline constexpr char kServerDatabaseLabel[] = NUMCHART_TRANSLATABLE("numchart", "Databaza:");
inline constexpr char kServerUserLabel[] = NUMCHART_TRANSLATABLE("numchart", "Pouzivatel:");
inline constexpr char kApplyServerText[] = NUMCHART_TRANSLATABLE("numchart", "Pouzit");
inline constexpr char kPasswordNote[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Heslo sa tu nezadava ani neuklada: cita sa zo suboru ~/.pgpass alebo z premennej "
    "PGPASSWORD.");
inline constexpr char kLoadingClientsText[] =
    NUMCHART_TRANSLATABLE("numchart", "Nacitavam zoznam klientov...");
// %1 people shown of %2.
inline constexpr char kClientCountText[] = NUMCHART_TRANSLATABLE("numchart", "Zobrazenych %1 z %2");
inline constexpr char kRemoveClientCaption[] =
    NUMCHART_TRANSLATABLE("numchart", "Odstranit klienta");
// %1 the name, %2 the birth date.
inline constexpr char kRemoveClientQuestion[] =
    NUMCHART_TRANSLATABLE("numchart", "Odstranit klienta %1 (%2)?");
// %1 the file.
inline constexpr char kExportedText[] =
    NUMCHART_TRANSLATABLE("numchart", "Zoznam klientov sa zapisal do %1");
inline constexpr char kEmptyRegisterText[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Zoznam je prazdny. Klient sa don zapise po kazdom vypocte grafu, ked je zapnute "
    "\"Ukladat klientov\".");
// %1 the server as user@host:port/database; a count follows.
inline constexpr char kServerConnectedText[] =
    NUMCHART_TRANSLATABLE("numchart", "Spojenie so serverom %1 funguje.");
inline constexpr char kCopyLocalText[] =
    NUMCHART_TRANSLATABLE("numchart", "Kopirovat miestnych klientov na server");
// %1 how many.
inline constexpr char kCopiedLocalText[] =
    NUMCHART_TRANSLATABLE("numchart", "Na server sa skopirovalo %1 miestnych klientov.");
// The progress of a long call, %1 the file or the server; what Zrusit loses.
inline constexpr char kExportProgressText[] = NUMCHART_TRANSLATABLE(
    "numchart", "Zapisujem zoznam klientov do %1...\nZrusit: subor sa nezapise.");
inline constexpr char kCopyProgressText[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Kopirujem miestnych klientov na server %1...\nZrusit: neskopiruje sa ziadny klient.");
// When the window is closed during one: it waits, and the people charted are
// recorded either way.
inline constexpr char kClosingExportText[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Okno sa zavrie, ked sa dopise zoznam klientov do %1.\nZrusit: subor sa nezapise; "
    "klienti z grafov sa do zoznamu ulozia.");
// %1 the register, %2 how many people wait for it.
inline constexpr char kClosingWaitingText[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Okno sa zavrie, ked sa do zoznamu klientov %1 zapisu klienti, ktori cakaju, kym ho iny "
    "program uvolni (%2).\nZrusit: tito klienti sa nezapisu.");
inline constexpr char kClosingCopyText[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Okno sa zavrie, ked sa dokonci kopirovanie miestnych klientov na server %1.\nZrusit: "
    "neskopiruje sa ziadny klient; klienti z grafov sa do zoznamu ulozia.");

}  // namespace numchart
