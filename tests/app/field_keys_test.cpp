/*
 * Checks two rules of the entry fields by plain function calls, with no window needed. The first
 * test feeds single characters to FieldKeyPress for a number field and a name field and compares
 * the verdicts by name. The second hands whole texts to NormalisedNumber and expects either the
 * plain number or the refusal message. Both walk a table in a loop, with a trace that tells which
 * row failed.
 */
#include "app/field_keys.h"

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "worksheet/convert.h"

namespace numchart {
namespace {

// Words instead of enum values make a failed EXPECT_STREQ readable. The last return serves a value
// outside the three cases.
const char* VerdictName(KeyVerdict verdict) {
  switch (verdict) {
    case KeyVerdict::Accept:
      return "accept";
    case KeyVerdict::Discard:
      return "discard";
    case KeyVerdict::MoveOn:
      return "move on";
  }
  return "?";
}

TEST(FieldKeysTest, NumberFieldsTakeDigitsAndBackspaceAndEnterMovesOnFromEveryField) {
  const FieldKeys number{.number = true};
  const FieldKeys name{.number = false};
  const struct {
    char16_t typed;
    KeyVerdict inNumber;
    KeyVerdict inName;
  } cases[] = {
      {u'0', KeyVerdict::Accept, KeyVerdict::Accept},
      {u'9', KeyVerdict::Accept, KeyVerdict::Accept},
      {u'\b', KeyVerdict::Accept, KeyVerdict::Accept},
      {u'\r', KeyVerdict::MoveOn, KeyVerdict::MoveOn},
      // The characters either side of the digits.
      {u'/', KeyVerdict::Discard, KeyVerdict::Accept},
      {u':', KeyVerdict::Discard, KeyVerdict::Accept},
      {u'a', KeyVerdict::Discard, KeyVerdict::Accept},
      {u'-', KeyVerdict::Discard, KeyVerdict::Accept},
      {u' ', KeyVerdict::Discard, KeyVerdict::Accept},
      {u'\x1b', KeyVerdict::Discard, KeyVerdict::Accept},
      {u'\n', KeyVerdict::Discard, KeyVerdict::Accept},
      {u'\u00e9', KeyVerdict::Discard, KeyVerdict::Accept},
      // Arabic-Indic three: a digit, but not one the number fields take.
      {u'\u0663', KeyVerdict::Discard, KeyVerdict::Accept},
  };
  for (const auto& c : cases) {
    // Traced as a number, since Backspace, Enter and Escape have no printable form.
    SCOPED_TRACE(static_cast<int>(c.typed));
    EXPECT_STREQ(VerdictName(FieldKeyPress(number, QChar(c.typed))), VerdictName(c.inNumber));
    EXPECT_STREQ(VerdictName(FieldKeyPress(name, QChar(c.typed))), VerdictName(c.inName));
  }
  // Once Enter has moved the focus on, only the name field lets it through.
  EXPECT_FALSE(PassesEnterOn(number));
  EXPECT_TRUE(PassesEnterOn(name));
}

TEST(FieldKeysTest, NormalisedNumberWritesWholeNumbersPlainlyAndRefusesTheRest) {
  const struct {
    const char* text;
    const char* normalised;  // null: refused, the text is kept
  } cases[] = {
      {"", "0"},
      {"0195", "195"},
      {"07", "7"},
      {"00", "0"},
      {"2024", "2024"},
      {"2147483647", "2147483647"},
      {"2147483648", nullptr},
      {"1a", nullptr},
      {"-5", nullptr},
      {" 7", nullptr},
  };
  // 2147483647, the largest 32-bit signed integer, passes unchanged and one more is refused; an
  // empty text counts as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<QString, QString> result = NormalisedNumber(QString::fromLatin1(c.text));
    if (c.normalised) {
      ASSERT_TRUE(result.Ok()) << result.Error().toStdString();
      EXPECT_EQ(result.Value(), QString::fromLatin1(c.normalised));
    } else {
      ASSERT_FALSE(result.Ok()) << result.Value().toStdString();
      // The message is built from the whole refused text, so " 7" keeps its leading blank in it.
      EXPECT_EQ(result.Error(), QString::fromLatin1(NotAnIntegerMessage(c.text).c_str()));
    }
  }
}

}  // namespace
}  // namespace numchart
