#pragma once

#include <QChar>
#include <QString>

#include "core/result.h"

class QLineEdit;
class QWidget;

namespace numchart {

// What an entry field's key handler makes of a typed character.
enum class KeyVerdict {
  Accept,   // the field takes the keystroke
  Discard,  // the field never sees it
  MoveOn,   // Enter: the focus goes to the field's next control
};

// How one entry field takes keys: where Enter moves the focus, and whether it
// is a number field (digits only, written plainly when the focus leaves it).
struct FieldKeys {
  QLineEdit* field = nullptr;
  QWidget* next = nullptr;
  bool number = false;
};

// What the number fields take: the digits 0 to 9, no other script's digits.
[[nodiscard]] bool IsNumberDigit(QChar c);

// The key handler of every entry field. Enter moves on from each of them; a
// number field takes only digits and Backspace, the name field everything.
[[nodiscard]] KeyVerdict FieldKeyPress(const FieldKeys& keys, QChar typed);

// Whether a field lets its Enter keystroke through once the focus has moved
// on: a number field's digit filter discards it, the name field passes it on.
[[nodiscard]] bool PassesEnterOn(const FieldKeys& keys);

// A number field's text as its exit writes it: empty reads 0 and a number
// loses its leading zeros. Text that is no whole number (only pasting gives
// one) fails with the conversion error's report.
[[nodiscard]] Result<QString, QString> NormalisedNumber(const QString& text);

}  // namespace numchart
