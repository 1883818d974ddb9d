#include <string>

#include "chart/sections.h"

namespace numchart {

QString Num(std::int64_t value) {
  return QString::number(value);
}

QString Pad2(std::int32_t value) {
  return value < 10 ? QLatin1Char(' ') + Num(value) : Num(value);
}

QString WithCompound(std::int32_t value, std::int32_t compound, bool hasCompound) {
  return hasCompound ? Num(value) + QLatin1Char('(') + Num(compound) + QLatin1Char(')')
                     : Num(value);
}

void PaintHeader(Worksheet& worksheet, CalcState& state, Canvas& canvas, const QString& timeText) {
  // The first "*" is always the name marker: the date and period lines before
  // it hold digits and dots only.
  worksheet.Rewind();
  worksheet.SkipPast('*');
  const std::string first = worksheet.ReadWord();
  const std::string second = worksheet.ReadWord();
  canvas.TextOut(layout::kNameAt.x, layout::kNameAt.y,
                 QString::fromStdString(first + ' ' + second));

  worksheet.Rewind();
  worksheet.SkipPast('|');
  state.PeriodMonth = worksheet.ReadNumber();
  (void)worksheet.NextChar();
  state.PeriodYear = worksheet.ReadNumber();

  const QChar dot = QLatin1Char('.');
  canvas.TextOut(layout::kBirthDateAt.x, layout::kBirthDateAt.y,
                 Num(state.BirthDay) + dot + Num(state.BirthMonth) + dot + Num(state.BirthYear));
  canvas.TextOut(layout::kPeriodAt.x, layout::kPeriodAt.y,
                 Num(state.PeriodMonth) + dot + Num(state.PeriodYear));

  canvas.SetFontColor(kRed);
  // Locales whose time format has letters or digits of other scripts (Korean,
  // Arabic, Persian) need a font that has them.
  canvas.TextOutWithFallback(layout::kTimeOfDayAt.x, layout::kTimeOfDayAt.y, timeText);
  canvas.SetFontColor(kBlack);
}

}  // namespace numchart
