/*
 * Checks how a person's name becomes a file name without its extension. SafeFileStem is tested as
 * a plain function from name to stem, first by a table of cases and then at the length limit.
 * FileStems keeps the names already given out in a run, so its tests make several calls on one
 * object and depend on their order.
 */
#include "batch/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using numchart::FileStems;
using numchart::kMaxFileStemBytes;
using numchart::SafeFileStem;

struct StemCase {
  const char* label;
  std::string name;
  std::string stem;
};

class SafeStems : public ::testing::TestWithParam<StemCase> {};

TEST_P(SafeStems, AreTakenByEveryFileSystem) {
  EXPECT_EQ(SafeFileStem(GetParam().name), GetParam().stem);
}

// The literals are split after an escape because a hex escape takes in every hex digit that
// follows it, such as the "e" of "erna". A replaced character gives one underscore however many
// bytes it has, so four Cyrillic letters give four, while each stray byte of broken UTF-8 gives
// its own. The underscore for a device name goes before the extension: "Nul.txt" gives "NUL_.TXT".
INSTANTIATE_TEST_SUITE_P(
    Names, SafeStems,
    ::testing::Values(
        StemCase{"Plain", "JAN NOVAK", "JAN NOVAK"},
        StemCase{"SmallLettersInCapitals", "Jan Novak", "JAN NOVAK"},
        StemCase{"SlovakDiacriticsDropped",
                 "\xC5\xBD"
                 "ofia \xC4\x8C"
                 "ern\xC3\xA1 \xC4\xBD"
                 "ubo\xC5\xA1 \xC3\x94"
                 "d",
                 "ZOFIA CERNA LUBOS OD"},
        StemCase{"LigaturesAndSharpS",
                 "Stra\xC3\x9F"
                 "e \xC3\x86"
                 "sir \xC5\x92"
                 "uvre",
                 "STRASSE AESIR OEUVRE"},
        StemCase{"WindowsForbiddenCharacters", "a<b>c:d\"e/f\\g|h?i*j", "A_B_C_D_E_F_G_H_I_J"},
        StemCase{"ControlCharacters",
                 "a\x01"
                 "b\x7F"
                 "c",
                 "A_B_C"},
        StemCase{"BlanksFolded", "  Jan \t\n Novak  ", "JAN NOVAK"},
        StemCase{"NoBreakSpaceIsABlank", "Jan\xC2\xA0Novak", "JAN NOVAK"},
        StemCase{"NoLeadingDot", "..profile", "PROFILE"},
        StemCase{"NoTrailingDotOrBlank", "Jan Novak. ", "JAN NOVAK"},
        StemCase{"DotsInsideKept", "J. Novak", "J. NOVAK"}, StemCase{"DeviceName", "con", "CON_"},
        StemCase{"DeviceNameWithExtension", "Nul.txt", "NUL_.TXT"},
        StemCase{"NumberedDeviceName", "com1", "COM1_"}, StemCase{"PrinterPort", "LPT9", "LPT9_"},
        StemCase{"LongerWordIsNoDevice", "Constantin", "CONSTANTIN"},
        StemCase{"ComWithoutDigitIsNoDevice", "COMA", "COMA"},
        StemCase{"InvalidUtf8", "J\xFF\xC3n", "J__N"},
        StemCase{"OtherScripts", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "____"},
        StemCase{"NothingLeft", " . ", ""}),
    [](const auto& info) { return info.param.label; });

// Cutting at the limit would leave the blank as the last byte; it is dropped as well, so the stem
// is one byte shorter than the limit.
TEST(SafeStemLength, IsCutWithoutATrailingBlank) {
  const std::string longName = std::string(kMaxFileStemBytes - 1, 'a') + " bcd";
  EXPECT_EQ(SafeFileStem(longName), std::string(kMaxFileStemBytes - 1, 'A'));
  // Multi-byte letters count as the one byte they become.
  std::string accented;
  for (std::size_t i = 0; i < kMaxFileStemBytes + 10; ++i) accented += "\xC3\xA1";
  EXPECT_EQ(SafeFileStem(accented), std::string(kMaxFileStemBytes, 'A'));
}

TEST(FileStemsOfARun, AreUniqueWhateverTheCaseOrAccents) {
  FileStems stems;
  std::vector<std::string> taken;
  for (const char* name :
       {"JAN NOVAK", "Jan Novak", "J\xC3\xA1n Nov\xC3\xA1k", "Eva", "jan novak (2)", "JAN NOVAK"}) {
    // The second argument is the row, starting at 2 as if below a header; it has no effect here,
    // since each of these names has letters. "jan novak (2)" meets a stem already given out and
    // gets its own "(2)", and the last name finds 2 and 3 in use and gets 4.
    taken.push_back(stems.Take(name, taken.size() + 2));
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"JAN NOVAK", "JAN NOVAK (2)", "JAN NOVAK (3)", "EVA",
                                             "JAN NOVAK (2) (2)", "JAN NOVAK (4)"}));
}

// Underscores alone do not count as a name, nor does an empty stem: both take the row number
// instead. Such a stem is reserved like the others, so a person really called "Riadok 7" gets
// "(2)".
TEST(FileStemsOfARun, ANameWithoutLettersIsNamedByItsRow) {
  FileStems stems;
  EXPECT_EQ(stems.Take("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", 7), "RIADOK 7");
  EXPECT_EQ(stems.Take("...", 9), "RIADOK 9");
  EXPECT_EQ(stems.Take("Riadok 7", 10), "RIADOK 7 (2)");
}

}  // namespace
