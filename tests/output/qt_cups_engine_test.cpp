// Printing relies on two things Qt's CUPS engine does beyond its API
// (output/qt_cups_engine.h), only on the Qt versions they were checked on.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include "output/qt_cups_engine.h"

namespace numchart {
namespace {

// qVersion() gives the Qt library loaded at run time, not the headers compiled against, so the
// failure names the version that needs checking.
TEST(QtCupsEngine, TheRunningQtIsOneThePrintEngineWasCheckedOn) {
  EXPECT_TRUE(CupsEngineChecked())
      << "Qt " << qVersion()
      << " is not a version printing was checked on. In its qcupsprintengine.cpp re-check that "
         "PPK_CupsOptions is still 0xfe00 and its options still reach cupsPrintFile, and that "
         "closing the print device still calls cupsPrintFile on the painter's thread; then add "
         "the version to kCheckedQtVersions in output/qt_cups_engine.cpp and run the printing "
         "tests (PrintOnPdfPrinter.PortraitEvenWhenThePrinterDefaultsToLandscape and "
         "PrintOnPdfPrinter.AJobTheServerRefusesIsReported show what each one buys).";
}

TEST(QtCupsEngine, OnlyTheVersionsCheckedCount) {
  struct Case {
    const char* version;
    bool checked;
  };
  // A version counts only as a whole: "6.4.20" starts with "6.4.2" and "6.4.2-rc1" extends it, yet
  // both must be refused, which a prefix match would get wrong. Once 6.4.3 or 6.5.0 is checked and
  // added to the list, its row here has to become true.
  const Case cases[] = {
      {"6.4.2", true},   {"6.4.3", false}, {"6.5.0", false},     {"6.4", false},
      {"6.4.20", false}, {"", false},      {"6.4.2-rc1", false},
  };
  for (const Case& c : cases) {
    // The version is printed because the loop goes on after a mismatch.
    EXPECT_EQ(CupsEngineCheckedOn(QString::fromLatin1(c.version)), c.checked) << c.version;
  }
}

}  // namespace
}  // namespace numchart
