#include "worksheet/compose.h"

#include "worksheet/convert.h"

namespace numchart {

void ComposeWorksheet(Worksheet& worksheet, const FieldTexts& fields) {
  worksheet.Clear();
  worksheet.StageDigits(fields.Input1 + "." + fields.Input2 + "." + fields.Input3);
  worksheet.AppendStaged();
  worksheet.Append("# \r\n|");
  worksheet.StageDigits(fields.I_Obdobie1 + "." + fields.I_Obdobie2);
  worksheet.AppendStaged();
  worksheet.Append("# \r\n* ");
  worksheet.StageAll(Utf8Prefix(fields.I_Meno, Worksheet::kStageCapacity));
  worksheet.AppendStaged();
  worksheet.Append(" # ");
  worksheet.MarkInputEnd();
}

}  // namespace numchart
