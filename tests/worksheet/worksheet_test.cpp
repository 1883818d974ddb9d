/*
 * Checks the text buffer that numbers and words are read from, the composing of its input section
 * from six form fields, and the strict text conversions. Appending moves the end of the buffer and
 * reading moves a separate cursor, so most tests fill a Worksheet first and then compare both the
 * value read and the cursor position. Text can also pass through a bounded stage, which filters or
 * copies it before AppendStaged adds it to the buffer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "worksheet/compose.h"
#include "worksheet/convert.h"
#include "worksheet/worksheet.h"

namespace numchart {
namespace {

// Append leaves the read cursor alone, so the returned worksheet is read from its first byte.
Worksheet WithText(const std::string& text) {
  Worksheet ws;
  ws.Append(text);
  return ws;
}

TEST(WorksheetPrimitives, ReadNumberReadsARunOfDigits) {
  struct Case {
    const char* text;
    std::int32_t pos;  // cursor before the read
    std::int32_t value;
    std::int32_t posAfter;
  };
  // 4294967297 is 2^32 + 1 and wraps to 1; 2147483648 is 2^31 and comes out as INT32_MIN. The
  // cursor still passes all ten digits and stops on the '#'.
  for (const Case& c : {Case{"1985#", 0, 1985, 4}, Case{"15.8", 0, 15, 2}, Case{"15.8", 3, 8, 4},
                        Case{"#12", 0, 0, 0},  // no digit: 0, cursor unchanged
                        Case{"-5", 0, 0, 0},   // no sign
                        Case{"007x", 0, 7, 3},
                        // More digits than 32 bits hold wrap around, as a register would.
                        Case{"4294967297#", 0, 1, 10}, Case{"2147483648#", 0, INT32_MIN, 10},
                        // (10^20 - 1) mod 2^32
                        Case{"99999999999999999999#", 0, 1661992959, 20}}) {
    Worksheet ws = WithText(c.text);
    // Moves the cursor by reading: three characters of "15.8" put it just after the dot, where the
    // 8 starts.
    for (std::int32_t i = 0; i < c.pos; ++i) (void)ws.NextChar();
    EXPECT_EQ(ws.ReadNumber(), c.value) << c.text;
    EXPECT_EQ(ws.WorksheetPos(), c.posAfter) << c.text;
  }
}

TEST(WorksheetPrimitives, ReadWordSkipsControlsAndBlanks) {
  // The length 18 is given because the text holds a zero byte, at which the constructor without a
  // length would stop. Recount it when the literal changes.
  Worksheet ws = WithText(std::string(" \r\n\0JAN  NOV\xC3\x81K # ", 18));
  EXPECT_EQ(ws.ReadWord(), "JAN");
  EXPECT_EQ(ws.WorksheetPos(), 7);           // on the blank after the word
  EXPECT_EQ(ws.ReadWord(), "NOV\xC3\x81K");  // bytes above 127 are word characters
  EXPECT_EQ(ws.ReadWord(), "#");
  EXPECT_EQ(ws.ReadWord(), "");  // nothing left: no scan past the text
}

TEST(WorksheetPrimitives, NextCharAndAppendKeepCursorsIndependent) {
  Worksheet ws;
  ws.Append("AB");
  EXPECT_EQ(ws.WorksheetPos(), 0);
  EXPECT_EQ(ws.NextChar(), 'A');
  // Appended after one read, this byte lands behind the unread 'B' and must not move the cursor
  // from 1.
  ws.Append("\xFF");
  EXPECT_EQ(ws.WorksheetLen(), 3);
  EXPECT_EQ(ws.WorksheetPos(), 1);
  (void)ws.NextChar();
  EXPECT_EQ(ws.NextChar(), 255);  // as an unsigned byte
  ws.SeekEnd();
  EXPECT_EQ(ws.WorksheetPos(), 3);
  ws.Rewind();
  EXPECT_EQ(ws.WorksheetPos(), 0);
  ws.Append("");
  EXPECT_EQ(ws.WorksheetLen(), 3);
}

TEST(WorksheetPrimitives, ClearLeavesTheBytesInPlace) {
  Worksheet ws = WithText("LONGER TEXT");
  ws.Clear();
  ws.Append("AB");
  EXPECT_EQ(ws.Text(), "AB");
  // Index 2 lies past the new length of 2, so the old 'N' is still there while Text() ends after
  // "AB".
  EXPECT_EQ(ws.Bytes()[2], 'N');
  EXPECT_EQ(ws.WorksheetPos(), 0);
}

TEST(WorksheetPrimitives, StagingKeepsDigitsAndDotsOrEverything) {
  Worksheet ws;
  ws.StageDigits("1a5.-0 8");
  ASSERT_EQ(ws.CharStageCount(), 5);
  std::string staged;
  // Stage positions count from 1, not 0, so the loop runs up to and including the count.
  for (std::int32_t i = 1; i <= ws.CharStageCount(); ++i) staged += char(ws.CharStage(i));
  EXPECT_EQ(staged, "15.08");
  // Staging replaces what was staged before: the count is 3, not 5 + 3.
  ws.StageAll("x\xC5\xA0");
  EXPECT_EQ(ws.CharStageCount(), 3);
  EXPECT_EQ(ws.CharStage(2), 0xC5);
  ws.StageAll("");
  EXPECT_EQ(ws.CharStageCount(), 0);
  ws.AppendStaged();
  EXPECT_EQ(ws.WorksheetLen(), 0);
}

TEST(WorksheetPrimitives, NothingIsWrittenPastTheCapacities) {
  Worksheet ws;
  ws.StageAll(std::string(500, 'A'));
  EXPECT_EQ(ws.CharStageCount(), Worksheet::kStageCapacity);
  // Offers 6000 bytes in pieces of 100; the length must stop exactly at kCapacity.
  for (int i = 0; i < 60; ++i) ws.Append(std::string(100, 'B'));
  EXPECT_EQ(ws.WorksheetLen(), Worksheet::kCapacity);
  // Reading past the end yields zero bytes and ends every scan.
  ws.SeekEnd();
  EXPECT_EQ(ws.NextChar(), 0);
  EXPECT_EQ(ws.ReadNumber(), 0);
  EXPECT_FALSE(ws.SkipPast('!'));
}

// The order is day, month, year, then the month and year of the second line, then the name.
FieldTexts Fields(std::string d, std::string m, std::string y, std::string pm, std::string py,
                  std::string name) {
  return {std::move(d), std::move(m), std::move(y), std::move(pm), std::move(py), std::move(name)};
}

TEST(ComposeWorksheet, WorkedExampleGivesTheInputSection) {
  Worksheet ws;
  ComposeWorksheet(ws, Fields("15", "8", "1985", "3", "2024", "JAN NOVAK"));
  // Each '#' ends a number, so ReadNumber stops there. The cursor is back at 0, ready for the
  // first read.
  EXPECT_EQ(ws.Text(), "15.8.1985# \r\n|3.2024# \r\n* JAN NOVAK # ");
  EXPECT_EQ(ws.WorksheetPos(), 0);
}

TEST(ComposeWorksheet, FieldsAreCopiedAsTheyStand) {
  struct Case {
    FieldTexts fields;
    const char* text;
  };
  // Number fields keep only digits and dots: "19 85" becomes 1985 and "-8" becomes 8, but "20.24"
  // keeps its dot and "08" its zero. An empty field leaves its separators in place.
  const Case cases[] = {
      {Fields("", "8", "1985", "3", "2024", "EVA"), ".8.1985# \r\n|3.2024# \r\n* EVA # "},
      {Fields("15", "08", "1985", "3", "", "EVA"), "15.08.1985# \r\n|3.# \r\n* EVA # "},
      {Fields("1x", "-8", "19 85", "+3", "20.24", "EVA"), "1.8.1985# \r\n|3.20.24# \r\n* EVA # "},
      {Fields("1", "1", "2000", "01", "2024", ""), "1.1.2000# \r\n|01.2024# \r\n*  # "},
  };
  for (const Case& c : cases) {
    Worksheet ws;
    ComposeWorksheet(ws, c.fields);
    EXPECT_EQ(ws.Text(), c.text);
  }
}

TEST(ComposeWorksheet, LongNamesAreCutToWholeCharactersWithin101Bytes) {
  struct Case {
    std::string name;
    std::string kept;
  };
  const std::string s100(100, 'A');
  // 99 letters and a two-byte character fill the 101 bytes exactly, so only the "B" after them is
  // dropped.
  const Case cases[] = {
      {std::string(101, 'A'), std::string(101, 'A')},
      {std::string(5000, 'A'), std::string(101, 'A')},
      // "Š" is two bytes: the 101st byte would split it, so it goes whole.
      {s100 + "\xC5\xA0", s100},
      {std::string(99, 'A') + "\xC5\xA0" + "B", std::string(99, 'A') + "\xC5\xA0"},
      {s100 + "\xF0\x9F\x98\x80", s100},  // a four-byte emoji
  };
  for (const Case& c : cases) {
    Worksheet ws;
    ComposeWorksheet(ws, Fields("1", "1", "2000", "1", "2024", c.name));
    const std::string prefix = "1.1.2000# \r\n|1.2024# \r\n* ";
    // The failure message gives the size of the name, since the name itself can be 5000 bytes
    // long.
    EXPECT_EQ(ws.Text(), prefix + c.kept + " # ") << c.name.size();
  }
}

TEST(Convert, StrToIntAcceptsDecimalDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Unlike ReadNumber, which wraps, StrToInt gives no value one past INT32_MAX, and it rejects the
  // whole text for a single sign, blank or letter.
  for (const Case& c :
       {Case{"07", 7}, Case{"0", 0}, Case{"2147483647", INT32_MAX}, Case{"-5", std::nullopt},
        Case{"+5", std::nullopt}, Case{"2147483648", std::nullopt},
        Case{"99999999999999", std::nullopt}, Case{"", std::nullopt}, Case{"-", std::nullopt},
        Case{" 5", std::nullopt}, Case{"5 ", std::nullopt}, Case{"1e3", std::nullopt},
        Case{"0x10", std::nullopt}, Case{"\xEF\xBC\x95", std::nullopt} /* full-width 5 */,
        Case{"\xD9\xA5", std::nullopt} /* Arabic-Indic 5 */}) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
  EXPECT_EQ(NotAnIntegerMessage(""), "'' is not a valid integer value.");
  EXPECT_EQ(NotAnIntegerMessage("1e3"), "'1e3' is not a valid integer value.");
}

TEST(Convert, UpperCaseTouchesOnlyAToZ) {
  // The two bytes of the accented letter stay as they are, so it remains lower case between
  // capitals.
  EXPECT_EQ(UpperCaseAscii("jan nov\xC3\xA1k z!"), "JAN NOV\xC3\xA1K Z!");
}

}  // namespace
}  // namespace numchart
