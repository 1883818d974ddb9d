/*
 * Decides what a typed character does in an entry field and how a number field's text is rewritten
 * on exit. It touches no widget: the caller moves the focus and sets the text.
 */
#include "app/field_keys.h"

#include <cstdint>
#include <optional>
#include <string>

#include "translations/stage_text.h"
#include "worksheet/convert.h"

namespace numchart {

namespace {

constexpr char16_t kEnter = 13;
constexpr char16_t kBackspace = 8;

}  // namespace

bool IsNumberDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

KeyVerdict FieldKeyPress(const FieldKeys& keys, QChar typed) {
  // Tested before the digit filter, which would discard Enter in a number field.
  if (typed == QChar(kEnter)) return KeyVerdict::MoveOn;
  if (!keys.number || IsNumberDigit(typed) || typed == QChar(kBackspace)) {
    return KeyVerdict::Accept;
  }
  return KeyVerdict::Discard;
}

bool PassesEnterOn(const FieldKeys& keys) {
  return !keys.number;
}

Result<QString, QString> NormalisedNumber(const QString& text) {
  const std::string number = text.isEmpty() ? std::string("0") : text.toStdString();
  const std::optional<std::int32_t> value = StrToInt(number);
  if (!value) {
    return Result<QString, QString>::Fail(NotAnIntegerText(QString::fromStdString(number)));
  }
  // Printing the parsed value drops leading zeros: "007" becomes "7".
  return QString::number(*value);
}

}  // namespace numchart
