/*
 * Checks how the first row of a list is searched for the name column and the birth column. Each
 * case hands a whole header to the search and compares the pair of positions it returns, or the
 * absence of a pair. The accepted cases show which spellings count as the same heading, and the
 * refused ones mark where that tolerance ends. Headings are matched whole, so datum alone does not
 * stand for datum narodenia.
 */
#include "batch/columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using numchart::Columns;
using numchart::FindColumns;
using Header = std::vector<std::string>;

// The expected positions count from 0, with the name first and the birth second, whatever their
// order in the header: birth date before name gives Columns{1, 0}. No value means that at least
// one of the two was not found; half a result is never expected.
struct ColumnsCase {
  const char* label;
  Header header;
  std::optional<Columns> columns;
};

class ListColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ListColumns, AreFoundByTheNamesInTheFirstRow) {
  EXPECT_EQ(FindColumns(GetParam().header), GetParam().columns);
}

// For name, meno, birth, narodenie the answer is 0 and 2, as the leftmost match wins for each
// column. Case, outer blanks and the kind or number of inner blanks do not matter, but a blank
// between words must be there. The a of datum may be plain or carry one acute, composed or
// combining; a grave accent or a second acute makes it another word. One byte order mark before a
// heading is passed over, two are not.
INSTANTIATE_TEST_SUITE_P(
    Headers, ListColumns,
    ::testing::Values(
        ColumnsCase{"SlovakNames", Header{"meno", "datum narodenia"}, Columns{0, 1}},
        ColumnsCase{"LongNameAndShortBirth", Header{"meno a priezvisko", "narodenie"},
                    Columns{0, 1}},
        ColumnsCase{"EnglishInAnyOrder", Header{"birth date", "name"}, Columns{1, 0}},
        ColumnsCase{"OtherColumnsLeftAlone", Header{"email", "birth", "poznamka", "name"},
                    Columns{3, 1}},
        ColumnsCase{"FirstOfEachNameCounts", Header{"name", "meno", "birth", "narodenie"},
                    Columns{0, 2}},
        ColumnsCase{"CapitalsAndBlanks", Header{"  MENO  ", "Datum \t Narodenia"}, Columns{0, 1}},
        // As a spreadsheet in a Slovak locale saves it: no-break spaces, Á.
        ColumnsCase{"UnicodeBlanksAndCapitalWithAcute",
                    Header{"Meno",
                           "\xC2\xA0"
                           "D\xC3\x81TUM\xC2\xA0NARODENIA\t"},
                    Columns{0, 1}},
        // "a" and a combining acute accent (or the tone mark U+0341) is á.
        ColumnsCase{"AcuteAsACombiningMark", Header{"meno", "da\xCC\x81tum narodenia"},
                    Columns{0, 1}},
        ColumnsCase{"AcuteAsTheToneMark", Header{"meno", "DA\xCD\x81TUM NARODENIA"}, Columns{0, 1}},
        // Unicode folds the long s to s and the Kelvin sign to k.
        ColumnsCase{"LongSAndKelvinSign", Header{"meno a priezvi\xC5\xBF\xE2\x84\xAAo", "birth"},
                    Columns{0, 1}},
        ColumnsCase{"ByteOrderMarkBeforeACell",
                    Header{"meno",
                           "\xEF\xBB\xBF"
                           "birth"},
                    Columns{0, 1}},
        ColumnsCase{"EmptyHeader", Header{}, std::nullopt},
        ColumnsCase{"NameMissing", Header{"priezvisko", "datum narodenia"}, std::nullopt},
        ColumnsCase{"BirthMissing", Header{"meno", "datum"}, std::nullopt},
        ColumnsCase{"WordsRunTogether", Header{"meno", "datumnarodenia"}, std::nullopt},
        ColumnsCase{"ADifferentAccent", Header{"meno", "d\xC3\xA0tum narodenia"}, std::nullopt},
        ColumnsCase{"TwoAccents", Header{"meno", "da\xCC\x81\xCC\x81tum narodenia"}, std::nullopt},
        // Simple case folding keeps the dotted capital I as it is.
        ColumnsCase{"DottedCapitalI", Header{"meno", "B\xC4\xB0RTH"}, std::nullopt},
        // Compatibility forms are other characters: ｍｅｎｏ is no name.
        ColumnsCase{"FullwidthLetters",
                    Header{"\xEF\xBD\x8D\xEF\xBD\x85\xEF\xBD\x8E\xEF\xBD\x8F", "birth"},
                    std::nullopt},
        ColumnsCase{"ZeroWidthSpaceInside", Header{"me\xE2\x80\x8Bno", "birth"}, std::nullopt},
        ColumnsCase{"InvalidUtf8", Header{"meno\xC3", "birth"}, std::nullopt},
        ColumnsCase{"TwoByteOrderMarks",
                    Header{"meno",
                           "\xEF\xBB\xBF\xEF\xBB\xBF"
                           "birth"},
                    std::nullopt}),
    [](const auto& info) { return info.param.label; });

}  // namespace
