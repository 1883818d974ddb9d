#pragma once

#include <cups/cups.h>

namespace numchart {

// The libcups functions printing asks the print server with. libcups is
// opened on the first print, not at start: it brings some twenty libraries
// (TLS, Kerberos, Avahi...) that showing the window does not need. Qt's own
// CUPS support links the same library, so both share one copy and its
// per-thread last error.
struct CupsLibrary {
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::ippPort) ippPort = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::cupsUser) cupsUser = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
  decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
  decltype(&::ippNewRequest) ippNewRequest = nullptr;
  decltype(&::ippAddString) ippAddString = nullptr;
  decltype(&::ippAddStrings) ippAddStrings = nullptr;
  decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
  decltype(&::ippGetBoolean) ippGetBoolean = nullptr;
  decltype(&::ippGetString) ippGetString = nullptr;
  decltype(&::ippDelete) ippDelete = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
};

// libcups, opened on the first call (from any thread); null when this
// machine has none, which means it has no print system either.
[[nodiscard]] const CupsLibrary* Cups();

}  // namespace numchart
