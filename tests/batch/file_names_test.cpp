/*
 * Compares the file stems made from people's names with exact expected strings. A table runs
 * SafeFileStem on single names, and a separate test checks its length limit. The later tests call
 * Take repeatedly on one FileStems object, where order matters because a result depends on the
 * stems already handed out. Take's row number shows up only for a name that yields no usable
 * letters.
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
  // GoogleTest builds the test's name from this, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* label;
  std::string name;
  std::string stem;
};

class SafeStems : public ::testing::TestWithParam<StemCase> {};

TEST_P(SafeStems, AreTakenByEveryFileSystem) {
  EXPECT_EQ(SafeFileStem(GetParam().name), GetParam().stem);
}

// Some literals are split after a hex escape because an escape takes in every hex digit that
// follows: "\x8C" directly before "ern" would swallow the "e".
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
        // Windows takes blanks before the extension off before it looks.
        StemCase{"DeviceNameBlanksBeforeTheDot", "CON .x", "CON_ .X"},
        StemCase{"ConsoleInput", "conin$", "CONIN$_"},
        StemCase{"ConsoleOutputWithExtension", "CONOUT$.txt", "CONOUT$_.TXT"},
        StemCase{"DeviceAfterBlanksOnly", "Aux  .  x", "AUX_ . X"},
        StemCase{"DeviceWordInsideIsNoDevice", "CON CON", "CON CON"},
        StemCase{"UnicodeBlanksFolded", "Jan\xE3\x80\x80\tNovak\xE2\x80\x83", "JAN NOVAK"},
        // As macOS writes names: a letter, then its combining accent.
        StemCase{"DecomposedAccents",
                 "Jose\xCC\x81 Z\xCC\x8C"
                 "ofia C\xCC\x8C"
                 "erna\xCC\x81",
                 "JOSE ZOFIA CERNA"},
        StemCase{"LigaturesInTheirLetters",
                 "\xEF\xAC\x81"
                 "lip Gra\xEF\xAC\x80",
                 "FILIP GRAFF"},
        // Romanian and Vietnamese letters beyond the table, a letter of the
        // table with an accent the table has no letter for.
        StemCase{"LettersBeyondTheTable", "\xC8\x98tefan Nguy\xE1\xBB\x85n \xC7\xBC",
                 "STEFAN NGUYEN AE"},
        StemCase{"CompatibilityForms", "\xEF\xBC\xA1\xEF\xBC\xA2 \xC2\xBD", "AB 1_2"},
        StemCase{"InvalidUtf8", "J\xFF\xC3n", "J__N"},
        StemCase{"OtherScripts", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "____"},
        StemCase{"NothingLeft", " . ", ""}),
    [](const auto& info) { return info.param.label; });

TEST(SafeStemLength, IsCutWithoutATrailingBlank) {
  // The blank is exactly byte kMaxFileStemBytes, so a plain cut would end on it. Dropping it
  // leaves one byte less than the limit.
  const std::string longName = std::string(kMaxFileStemBytes - 1, 'a') + " bcd";
  EXPECT_EQ(SafeFileStem(longName), std::string(kMaxFileStemBytes - 1, 'A'));
  // Multi-byte letters count as the one byte they become.
  std::string accented;
  // Each letter is two bytes here, so a limit applied to the UTF-8 input would give a stem about
  // half as long.
  for (std::size_t i = 0; i < kMaxFileStemBytes + 10; ++i) accented += "\xC3\xA1";
  EXPECT_EQ(SafeFileStem(accented), std::string(kMaxFileStemBytes, 'A'));
  // A device name's "_" counts too.
  const std::string device = SafeFileStem("con." + std::string(kMaxFileStemBytes, 'x'));
  // "CON_." takes 5 bytes, which leaves kMaxFileStemBytes - 5 for the X's.
  EXPECT_EQ(device, "CON_." + std::string(kMaxFileStemBytes - 5, 'X'));
}

TEST(FileStemsOfARun, AreUniqueWhateverTheCaseOrAccents) {
  FileStems stems;
  std::vector<std::string> taken;
  for (const char* name :
       {"JAN NOVAK", "Jan Novak", "J\xC3\xA1n Nov\xC3\xA1k", "Eva", "jan novak (2)", "JAN NOVAK"}) {
    taken.push_back(stems.Take(name, taken.size() + 2));
  }
  // "jan novak (2)" collides with a numbered stem, so it gets a suffix of its own. The last name
  // goes on at (4), since (2) and (3) are gone.
  EXPECT_EQ(taken, (std::vector<std::string>{"JAN NOVAK", "JAN NOVAK (2)", "JAN NOVAK (3)", "EVA",
                                             "JAN NOVAK (2) (2)", "JAN NOVAK (4)"}));
}

// Each namesake takes the next number of its stem: counting up from (2) for
// every one took hours for this many (and makes this test run out of time).
TEST(FileStemsOfARun, ManyNamesakesEachGetTheNextNumber) {
  constexpr std::size_t kPeople = 200000;
  FileStems stems;
  // Taken first, so that the count for EVA meets a number already in use.
  EXPECT_EQ(stems.Take("Eva (3)", 1), "EVA (3)");
  std::vector<std::string> taken;
  for (std::size_t i = 0; i < kPeople; ++i)
    taken.push_back(stems.Take(i % 2 ? "eva" : "\xC3\x89va", i + 2));
  EXPECT_EQ(taken[0], "EVA");
  EXPECT_EQ(taken[1], "EVA (2)");
  EXPECT_EQ(taken[2], "EVA (4)");  // (3) was taken by a name of its own
  // The first person has no number and (3) is skipped, so from index 2 on index i gets i + 2: the
  // last, 199999, gets 200001.
  EXPECT_EQ(taken.back(), "EVA (" + std::to_string(kPeople + 1) + ")");
  EXPECT_EQ(stems.Take("Eva (3)", 0), "EVA (3) (2)");
}

TEST(FileStemsOfARun, ANameWithoutLettersIsNamedByItsRow) {
  FileStems stems;
  // SafeFileStem makes "____" of this name, which is not empty, yet the row replaces it as it does
  // for "..." below.
  EXPECT_EQ(stems.Take("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", 7), "RIADOK 7");
  EXPECT_EQ(stems.Take("...", 9), "RIADOK 9");
  // Row stems count as taken for real names too, so this one has to give way.
  EXPECT_EQ(stems.Take("Riadok 7", 10), "RIADOK 7 (2)");
}

}  // namespace
