#pragma once

#include <string>

#include "worksheet/worksheet.h"

namespace numchart {

// The texts of the six entry fields, as they stand when a run starts.
struct FieldTexts {
  std::string BirthDay;
  std::string BirthMonth;
  std::string BirthYear;
  std::string PeriodMonth;
  std::string PeriodYear;
  std::string Name;  // full name, UTF-8
  bool operator==(const FieldTexts&) const = default;
};

// Empties the worksheet and writes the birth date, the period and the name.
// A name longer than the staging area is cut to its first 101 bytes, on a
// character boundary.
void ComposeWorksheet(Worksheet& worksheet, const FieldTexts& fields);

}  // namespace numchart
