#pragma once

// The texts of the window's additions (menus, dialogs, progress), in the
// window's own style: Slovak without diacritics.
namespace numchart {

// The filter of Uloz's save dialog, and of the year's twelve JPEGs.
inline constexpr char kSaveFilter[] = "JPEG Image File (*.jpg)";

inline constexpr char kCopyText[] = "Kopirovat";
inline constexpr char kCopyValuesText[] = "Kopirovat hodnoty";
inline constexpr char kSaveYearPdfText[] = "Ulozit cely rok ako PDF...";
inline constexpr char kSaveYearJpegText[] = "Ulozit cely rok ako JPEG...";
inline constexpr char kPrintYearText[] = "Tlacit cely rok";
inline constexpr char kPdfFilter[] = "PDF (*.pdf)";
inline constexpr char kSavingYearText[] = "Ukladam cely rok...";
inline constexpr char kPrintingYearText[] = "Pripravujem tlac celeho roka...";
inline constexpr char kCancelText[] = "Zrusit";
inline constexpr char kYesText[] = "Ano";
inline constexpr char kNoText[] = "Nie";
inline constexpr char kReplaceFilesCaption[] = "Nahradit subory";
// %1 files of %2 exist, %3 the first one's name.
inline constexpr char kReplaceFilesQuestion[] =
    "Subory, ktore uz existuju: %1 z %2 (prvy z nich %3). Nahradit ich?";

// What a screen reader says for the entry form's fields, whose labels stand
// beside them (one label for the three birth fields, one for the period's
// two), and for the chart, whose values it reads as the chart's description.
inline constexpr char kBirthDayName[] = "Datum narodenia: den";
inline constexpr char kBirthMonthName[] = "Datum narodenia: mesiac";
inline constexpr char kBirthYearName[] = "Datum narodenia: rok";
inline constexpr char kPeriodMonthName[] = "Obdobie: mesiac";
inline constexpr char kPeriodYearName[] = "Obdobie: rok";
inline constexpr char kFullNameName[] = "Meno a priezvisko";
inline constexpr char kChartName[] = "Graf";

// The "Klienti" dialog and the entry form's menu that opens it.
inline constexpr char kClientsMenuText[] = "Klienti...";
inline constexpr char kClientsTitle[] = "Klienti";
inline constexpr char kClientSearchLabel[] = "Hladat:";
inline constexpr char kClientNameHeading[] = "Meno";
inline constexpr char kBirthDateHeading[] = "Datum narodenia";
inline constexpr char kLastPeriodHeading[] = "Posledne obdobie";
inline constexpr char kLastChartedHeading[] = "Naposledy";
inline constexpr char kLoadClientText[] = "Nacitat";
inline constexpr char kRemoveClientText[] = "Odstranit...";
inline constexpr char kExportCsvText[] = "Exportovat CSV...";
inline constexpr char kCsvFilter[] = "CSV (*.csv)";
inline constexpr char kCloseText[] = "Zavriet";
inline constexpr char kRecordClientsText[] = "Ukladat klientov";
inline constexpr char kSharedRegisterText[] = "Spolocny zoznam na serveri (PostgreSQL)";
inline constexpr char kServerHostLabel[] = "Server:";
inline constexpr char kServerPortLabel[] = "Port:";
inline constexpr char kServerDatabaseLabel[] = "Databaza:";
inline constexpr char kServerUserLabel[] = "Pouzivatel:";
inline constexpr char kApplyServerText[] = "Pouzit";
inline constexpr char kPasswordNote[] =
    "Heslo sa tu nezadava ani neuklada: cita sa zo suboru ~/.pgpass alebo z premennej "
    "PGPASSWORD.";
inline constexpr char kLoadingClientsText[] = "Nacitavam zoznam klientov...";
// %1 people shown of %2.
inline constexpr char kClientCountText[] = "Zobrazenych %1 z %2";
inline constexpr char kRemoveClientCaption[] = "Odstranit klienta";
// %1 the name, %2 the birth date.
inline constexpr char kRemoveClientQuestion[] = "Odstranit klienta %1 (%2)?";
// %1 the file.
inline constexpr char kExportedText[] = "Zoznam klientov sa zapisal do %1";
inline constexpr char kEmptyRegisterText[] =
    "Zoznam je prazdny. Klient sa don zapise po kazdom vypocte grafu, ked je zapnute "
    "\"Ukladat klientov\".";
// %1 the server as user@host:port/database; a count follows.
inline constexpr char kServerConnectedText[] = "Spojenie so serverom %1 funguje.";
inline constexpr char kCopyLocalText[] = "Kopirovat miestnych klientov na server";
// %1 how many.
inline constexpr char kCopiedLocalText[] = "Na server sa skopirovalo %1 miestnych klientov.";

}  // namespace numchart
