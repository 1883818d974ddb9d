#pragma once

#include "core/translatable.h"

namespace numchart {

// The texts the window shows about the register of clients, each written here
// only. %1, %2 are filled with QString::arg: the register as the user names it
// (a file or a server) and the reason the database gives.

// The caption of the message boxes that show these.
inline constexpr char kClientsCaption[] = NUMCHART_TRANSLATABLE("numchart", "Klienti");

inline constexpr char kCannotOpenRegisterMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Zoznam klientov %1 sa neda otvorit: %2\nGrafy sa robia dalej, klienti sa neukladaju.");
inline constexpr char kNewerRegisterMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Zoznam klientov %1 je z novsej verzie programu (verzia %2)");
// %3 the people in the new register.
inline constexpr char kCorruptRegisterMovedMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Zoznam klientov %1 bol poskodeny: odlozil sa ako %2 a zacal sa novy. V novom je %3 "
    "klientov, ktori sa dali precitat; v odlozenom subore ich moze byt viac.");
// Asked after the message above; %1 the files set aside, one a line.
inline constexpr char kDeleteSetAsideQuestion[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Kto sa zo zoznamu odstrani, v odlozenych suboroch zostane:\n%1\nOdstranit ich teraz?");
// %1 the files, one a line.
inline constexpr char kSetAsideDeletedMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Odlozene subory sa odstranili:\n%1");
inline constexpr char kCannotDeleteSetAsideMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Odlozeny subor %1 sa neda odstranit: %2");
inline constexpr char kCannotMoveCorruptMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Zoznam klientov %1 je poskodeny a neda sa odlozit: %2");
inline constexpr char kNoDriverMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Chyba ovladac databazy %1 (Debian: balik %2)");
inline constexpr char kCannotRecordMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Klient sa neda ulozit do zoznamu %1: %2");
// A file another program holds longer than the wait (its schema upgraded, a
// backup): said once; the people charted meanwhile wait and are recorded later.
inline constexpr char kRegisterBusyMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Zoznam klientov %1 prave pouziva iny program. Grafy sa robia dalej a klienti sa don "
    "zapisu, ked sa uvolni.");
// %2 the people recorded, the waiting ones with the one just charted.
inline constexpr char kRegisterFreeAgainMessage[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Zoznam klientov %1 sa uz da znova pouzit: zapisalo sa don %2 klientov, ktori cakali.");
inline constexpr char kCannotReadRegisterMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Zoznam klientov %1 sa neda precitat: %2");
inline constexpr char kCannotRemoveMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Klient sa neda odstranit zo zoznamu %1: %2");
inline constexpr char kCannotExportMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Subor %1 sa neda zapisat: %2");
// A long call the user stopped, saying what was not done.
inline constexpr char kExportStoppedMessage[] =
    NUMCHART_TRANSLATABLE("numchart", "Export sa zastavil: subor %1 sa nezapisal.");
inline constexpr char kCopyStoppedMessage[] = NUMCHART_TRANSLATABLE(
    "numchart", "Kopirovanie sa zastavilo: na server %1 sa neskopiroval ziadny klient.");
// Why a register file cannot be opened, where SQLite says only "unable to
// open database file".
inline constexpr char kRegisterIsFolderReason[] =
    NUMCHART_TRANSLATABLE("numchart", "na mieste suboru je priecinok");
// %1 the file the link points to.
inline constexpr char kDanglingLinkReason[] =
    NUMCHART_TRANSLATABLE("numchart", "je to odkaz na %1, ktory neexistuje");
inline constexpr char kUnreadableReason[] =
    NUMCHART_TRANSLATABLE("numchart", "tento pouzivatel nema pravo subor citat");

}  // namespace numchart
