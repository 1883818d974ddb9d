/*
 * Formats numbers for the chart, reads the name and the period from the worksheet and paints the
 * header. ReadHeader puts the period into the CalcState, so it has to run before PeriodText and
 * PaintHeader; the birth date must be set there by other code.
 */
#include <string>

#include "chart/sections.h"

namespace numchart {

QString Num(std::int64_t value) {
  return QString::number(value);
}

QString Pad2(std::int32_t value) {
  // 7 becomes " 7" and 12 stays "12"; a negative value takes the blank too, so -3 becomes " -3".
  return value < 10 ? QLatin1Char(' ') + Num(value) : Num(value);
}

QString ReducedText(const WorkedNumber& number) {
  // A value of 5 that was 14 before its last step gives "5(14)"; without a step there is nothing
  // to put in parentheses.
  const std::optional<std::int32_t> before = number.BeforeLastStep();
  return before ? Num(number.value) + QLatin1Char('(') + Num(*before) + QLatin1Char(')')
                : Num(number.value);
}

QString RowText(const RowValue& row) {
  // An empty row gives an empty text, which also keeps numbers[0] from being read when there is
  // none.
  if (row.numbers.empty()) return QString();
  if (row.numbers.size() == 1) return Num(row.numbers[0].value);
  return Num(row.numbers[0].value) + QLatin1Char('(') + Num(row.numbers[1].value) +
         QLatin1Char(')');
}

HeaderValues ReadHeader(Worksheet& worksheet, CalcState& state) {
  // The first "*" is always the name marker: the date and period lines before
  // it hold digits and dots only.
  HeaderValues header;
  worksheet.Rewind();
  worksheet.SkipPast('*');
  header.firstWord = worksheet.ReadWord();
  header.secondWord = worksheet.ReadWord();

  // The "|" is looked for from the start again, not from where the name's words ended. Month, one
  // skipped character and year must then be read in this order.
  worksheet.Rewind();
  worksheet.SkipPast('|');
  state.PeriodMonth = worksheet.ReadNumber();
  (void)worksheet.NextChar();
  state.PeriodYear = worksheet.ReadNumber();
  return header;
}

QString NameText(const HeaderValues& header) {
  return QString::fromStdString(header.firstWord + ' ' + header.secondWord);
}

QString BirthDateText(const CalcState& state) {
  const QChar dot = QLatin1Char('.');
  return Num(state.BirthDay) + dot + Num(state.BirthMonth) + dot + Num(state.BirthYear);
}

QString PeriodText(const CalcState& state) {
  return Num(state.PeriodMonth) + QLatin1Char('.') + Num(state.PeriodYear);
}

void PaintHeader(const HeaderValues& header, const CalcState& state, Canvas& canvas,
                 const QString& timeText) {
  canvas.TextOut(layout::kNameAt.x, layout::kNameAt.y, NameText(header));
  canvas.TextOut(layout::kBirthDateAt.x, layout::kBirthDateAt.y, BirthDateText(state));
  canvas.TextOut(layout::kPeriodAt.x, layout::kPeriodAt.y, PeriodText(state));

  canvas.SetFontColor(kRed);
  // Locales whose time format has letters or digits of other scripts (Korean,
  // Arabic, Persian) need a font that has them.
  canvas.TextOutWithFallback(layout::kTimeOfDayAt.x, layout::kTimeOfDayAt.y, timeText);
  canvas.SetFontColor(kBlack);
}

}  // namespace numchart
