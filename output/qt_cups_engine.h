#pragma once

#include <QString>
#include <QStringView>

class QPrinter;

namespace numchart {

// Printing takes two things from Qt's CUPS print engine (the
// cupsprintersupport plugin) that are not in Qt's public API:
// - the engine's own property PPK_CupsOptions (0xfe00), whose job options it
//   hands to CUPS as they are;
// - ending the painter calls cupsPrintFile on the painter's thread, so the
//   job's answer is that thread's cupsLastError.
// tests/output/print_test.cpp shows both are needed (a printer whose default
// is landscape, a job the server refuses). They are used only on a Qt they
// were checked on; on any other the print is Qt's own until they are checked
// again and the version added in qt_cups_engine.cpp.

// Whether Qt `version` ("6.4.2", as qVersion() gives it) is one of those.
[[nodiscard]] bool CupsEngineCheckedOn(QStringView version);

// The same for the Qt this process runs on: the engine is the plugin of
// that Qt, which may be another than the one the program was built with.
[[nodiscard]] bool CupsEngineChecked();

// Adds a job option (name and value, as lp's -o takes them) to those the
// engine hands to CUPS with the printer's job. Other engines ignore it.
void AddCupsJobOption(QPrinter& printer, const QString& name, const QString& value);

}  // namespace numchart
