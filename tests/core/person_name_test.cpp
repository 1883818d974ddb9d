/*
 * Feeds typed names to numchart::PersonName and expects the recorded form back byte for byte. The
 * rows of one table reach the single parameterised test through GetParam, and a row's label
 * becomes the name of its test, so labels must be unique and alphanumeric.
 */
#include "core/person_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  const char* label;
  // A std::string rather than a C string, so that a typed name can hold a NUL byte.
  std::string typed;
  std::string recorded;
};

class PersonNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PersonNames, AreRecordedWithBreaksAsBlanksAndNoOtherControls) {
  EXPECT_EQ(numchart::PersonName(GetParam().typed), GetParam().recorded);
}

// CR LF is one break and gives one blank, while LF CR is two and gives two. ControlsDropped passes
// its length, 21 bytes, because the literal would otherwise be cut at its NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, PersonNames,
    ::testing::Values(
        NameCase{"AsTyped", "JAN NOV\xC3\x81K", "JAN NOV\xC3\x81K"},
        NameCase{"CopiedCell", "JAN NOVAK\n", "JAN NOVAK"},
        NameCase{"TabsAndWindowsBreak", "\tJAN NOVAK\r\n", "JAN NOVAK"},
        NameCase{"BreaksInsideAreBlanks", "JAN\tNOVAK\r\nML.\n\rX", "JAN NOVAK ML.  X"},
        // VT, FF, U+0085, U+2028 and U+2029.
        NameCase{"EveryLineBreak",
                 "A\vB\fC\xC2\x85"
                 "D\xE2\x80\xA8"
                 "E\xE2\x80\xA9"
                 "F",
                 "A B C D E F"},
        // A terminal's colour, its C1 introducer, the bell, NUL and DEL.
        NameCase{"ControlsDropped",
                 std::string("\x1b[31mJAN\x07\x7f \xC2\x9B"
                             "1mNOVAK\0",
                             21),
                 "[31mJAN 1mNOVAK"},
        NameCase{"SpacesInsideStay", "JAN  NOVAK\xC2\xA0ML.", "JAN  NOVAK\xC2\xA0ML."},
        NameCase{"UnicodeBlanksAtTheEnds", "\xE3\x80\x80JAN\xC2\xA0", "JAN"},
        NameCase{"OnlyControls", "\r\n\t\x1b", ""},
        // A byte that is no UTF-8 stays: the name is not made up.
        NameCase{"NoUtf8",
                 "\xFF"
                 "JAN\xC3",
                 "\xFF"
                 "JAN\xC3"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
