/*
 * Checks how the text of one list cell is cleaned, in two tables of cases. The first sends the
 * same text through three functions that treat blanks ever more strictly: cut at the ends, folded
 * inside as well, or removed altogether. The second checks when a leading quote is dropped from a
 * cell. The cases share no state, so a new one is just another row in its table.
 */
#include "batch/cell_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using numchart::FoldedBlanks;
using numchart::TrimmedBlanks;
using numchart::WithoutBlanks;
using numchart::WithoutFormulaGuard;

// One input with its three expected results. The label becomes part of the test's name, so it must
// be unique within the table and hold only letters, digits or underscores.
struct BlanksCase {
  const char* label;
  std::string text;
  std::string trimmed;
  std::string folded;
  std::string without;
};

class CellBlanks : public ::testing::TestWithParam<BlanksCase> {};

// All three functions get the raw text, not each other's results, so a failure points at one
// function.
TEST_P(CellBlanks, AreBlanksAsUnicodeCountsThem) {
  EXPECT_EQ(TrimmedBlanks(GetParam().text), GetParam().trimmed);
  EXPECT_EQ(FoldedBlanks(GetParam().text), GetParam().folded);
  EXPECT_EQ(WithoutBlanks(GetParam().text), GetParam().without);
}

// Folding turns a run of blanks of whatever kind into one ASCII space, while trimming leaves inner
// blanks as they were. Literals are split after some escapes because \x takes every hex digit that
// follows: \xA0 and 1985 in one literal would be read as a single number. In InvalidUtf8Kept,
// removing the space brings \xC2 and \xA0 together as the bytes of a no-break space, and they must
// still stay.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellBlanks,
    ::testing::Values(
        BlanksCase{"AsciiBlanks", " \t Jan  Novak\r\n", "Jan  Novak", "Jan Novak", "JanNovak"},
        BlanksCase{"NoBreakSpaceAndTab",
                   "\xC2\xA0\t1. 8.\xC2\xA0"
                   "1985\xC2\xA0",
                   "1. 8.\xC2\xA0"
                   "1985",
                   "1. 8. 1985", "1.8.1985"},
        // The ideographic space, the narrow no-break space, the line separator.
        BlanksCase{"OtherUnicodeSpaces",
                   "\xE3\x80\x80"
                   "a\xE2\x80\xAF"
                   "b\xE2\x80\xA8",
                   "a\xE2\x80\xAF"
                   "b",
                   "a b", "ab"},
        // A zero-width space is no blank; letters around blanks stay whole.
        BlanksCase{"ZeroWidthSpaceIsText",
                   "\xE2\x80\x8B"
                   "x",
                   "\xE2\x80\x8B"
                   "x",
                   "\xE2\x80\x8B"
                   "x",
                   "\xE2\x80\x8B"
                   "x"},
        BlanksCase{"LettersWithDiacritics",
                   " \xC4\x8C"
                   "ern\xC3\xA1 ",
                   "\xC4\x8C"
                   "ern\xC3\xA1",
                   "\xC4\x8C"
                   "ern\xC3\xA1",
                   "\xC4\x8C"
                   "ern\xC3\xA1"},
        // Invalid UTF-8 is kept byte for byte, never taken for a blank:
        // \xC2 alone is no no-break space.
        BlanksCase{"InvalidUtf8Kept", "\xC2 \xA0", "\xC2 \xA0", "\xC2 \xA0", "\xC2\xA0"},
        BlanksCase{"OnlyBlanks", " \xC2\xA0\t", "", "", ""}, BlanksCase{"Empty", "", "", "", ""}),
    [](const auto& info) { return info.param.label; });

struct GuardCase {
  const char* label;
  std::string cell;
  std::string taken;
};

class FormulaGuard : public ::testing::TestWithParam<GuardCase> {};

// The register's export writes ' before a cell that a spreadsheet would
// take for a formula; the list takes the cell back without it.
TEST_P(FormulaGuard, IsTakenOffOnlyWhereTheExportPutsIt) {
  EXPECT_EQ(WithoutFormulaGuard(GetParam().cell), GetParam().taken);
}

// The quote goes only when it is the first character and one of = + - @, tab or carriage return
// comes right after it. In ''=x the second character is another quote, so nothing is taken off.
INSTANTIATE_TEST_SUITE_P(Cells, FormulaGuard,
                         ::testing::Values(GuardCase{"Equals", "'=SUM(A1)", "=SUM(A1)"},
                                           GuardCase{"Plus", "'+1", "+1"},
                                           GuardCase{"Minus", "'-x", "-x"},
                                           GuardCase{"At", "'@Eva", "@Eva"},
                                           GuardCase{"Tab", "'\tEva", "\tEva"},
                                           GuardCase{"CarriageReturn", "'\rEva", "\rEva"},
                                           GuardCase{"OnlyOneQuoteGoes", "''=x", "''=x"},
                                           GuardCase{"QuoteBeforeALetterStays", "'Jan", "'Jan"},
                                           GuardCase{"QuoteAloneStays", "'", "'"},
                                           GuardCase{"QuoteInsideStays", "O'=x", "O'=x"},
                                           GuardCase{"LineFeedIsNotGuarded", "'\nx", "'\nx"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
