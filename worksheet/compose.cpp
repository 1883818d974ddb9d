/*
 * Fills an emptied worksheet with the birth date, the period and the name, staging each text
 * before appending it.
 */
#include "worksheet/compose.h"

#include "worksheet/convert.h"

namespace numchart {

void ComposeWorksheet(Worksheet& worksheet, const FieldTexts& fields) {
  worksheet.Clear();
  worksheet.StageDigits(fields.BirthDay + "." + fields.BirthMonth + "." + fields.BirthYear);
  worksheet.AppendStaged();
  worksheet.Append("# \r\n|");
  worksheet.StageDigits(fields.PeriodMonth + "." + fields.PeriodYear);
  worksheet.AppendStaged();
  worksheet.Append("# \r\n* ");
  worksheet.StageAll(Utf8Prefix(fields.Name, Worksheet::kStageCapacity));
  worksheet.AppendStaged();
  worksheet.Append(" # ");
  // Comes after the last input text, so that the name lies before the mark.
  worksheet.MarkInputEnd();
}

}  // namespace numchart
