/*
 * Runs the two calculation stages on composed worksheets and compares the text they append.
 * Calculate composes the input section first, then runs the birth date stage, and goes on to the
 * pinnacles only if the life-path line was written. Both stages work on the same worksheet and the
 * same state, so the order matters. Other tests call the birth date stage or the field check
 * alone, to see which messages come back and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "worksheet/compose.h"
#include "worksheet/convert.h"
#include "worksheet/stages.h"

namespace numchart {
namespace {

// Everything one run leaves behind, so that a test can look at the text, the parsed numbers and
// the messages together.
struct StageRun {
  Worksheet ws;
  CalcState state;
  StageResult birthDate = Done{};
};

// Composes the worksheet and runs both stages as a calculation does.
StageRun Calculate(const std::string& d, const std::string& m, const std::string& y,
                   const std::string& pm = "3", const std::string& py = "2024",
                   const std::string& name = "JAN NOVAK") {
  StageRun run;
  ComposeWorksheet(run.ws, {d, m, y, pm, py, name});
  run.birthDate = BirthDateStage(run.ws, pm, run.state);
  // Messages from the checks alone do not stop the run; only a period month that is no number
  // skips the pinnacles.
  if (!StoppedBeforeLine(run.birthDate)) PinnacleStage(run.ws, run.state);
  return run;
}

// The lines the stages appended after the input section.
std::string StageLines(const StageRun& run, const std::string& name = "JAN NOVAK") {
  // Cuts after the whole name, not at the first marker character, because the name itself may
  // contain markers. The name must be the one given to Calculate, or the search finds nothing.
  const std::string text(run.ws.Text());
  const std::string nameEnd = "* " + name + " # ";
  return text.substr(text.find(nameEnd) + nameEnd.size());
}

// The digit sums of 15, 8 and 1985 are 6, 8 and 23. Their total 37 goes over 10 to 1, written as
// !1(10), and 36 - 1 gives 35. The pinnacles start there and follow every 9: 8 + 6 = 14 gives 5, 6
// + 23 = 29 gives 2, 5 + 2 = 7, and 8 + 23 = 31 gives 4.
TEST(Stages, WorkedExampleGivesAllNinePieces) {
  const StageRun run = Calculate("15", "8", "1985");
  EXPECT_TRUE(run.birthDate.Ok());
  EXPECT_EQ(run.ws.Text(),
            "15.8.1985# \r\n|3.2024# \r\n* JAN NOVAK # \r\n!1(10)#\r\n.35#\r\n:35(14)5#"
            "\r\n:44(29)2#\r\n:53(7)7#\r\n:62(31)4#");
  // The input section takes 38 bytes and the stages add 58; each line break counts as two.
  EXPECT_EQ(run.ws.WorksheetLen(), 96);
  EXPECT_EQ(run.state.BirthDay, 15);
  EXPECT_EQ(run.state.BirthMonth, 8);
  EXPECT_EQ(run.state.BirthYear, 1985);
}

struct LinesCase {
  const char* d;
  const char* m;
  const char* y;
  const char* lines;
};

// The brackets differ between the lines: after "!" they hold the value before the last step and
// are left out when there was none, while after ":" they hold the full sum, even a single digit as
// in (7)7.
class LifePathAndPinnacles : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LifePathAndPinnacles, AppendTheLinesOfTheBirthDate) {
  const LinesCase& c = GetParam();
  EXPECT_EQ(StageLines(Calculate(c.d, c.m, c.y)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    BirthDates, LifePathAndPinnacles,
    ::testing::Values(
        LinesCase{"1", "1", "2000",
                  "\r\n!4#\r\n.32#\r\n:32(2)2#\r\n:41(3)3#\r\n:50(5)5#\r\n:59(3)3#"},
        LinesCase{"15", "8", "1985",
                  "\r\n!1(10)#\r\n.35#\r\n:35(14)5#\r\n:44(29)2#\r\n:53(7)7#\r\n:62(31)4#"},
        LinesCase{"29", "11", "1999",
                  "\r\n!5(41)#\r\n.31#\r\n:31(13)4#\r\n:40(39)3#\r\n:49(7)7#\r\n:58(30)3#"},
        LinesCase{"31", "12", "1975",
                  "\r\n!2(11)#\r\n.34#\r\n:34(7)7#\r\n:43(26)8#\r\n:52(15)6#\r\n:61(25)7#"},
        LinesCase{"0", "0", "0", "\r\n!0#\r\n.36#\r\n:36(0)0#\r\n:45(0)0#\r\n:54(0)0#\r\n:63(0)0#"},
        // Leading zeros and a month of 13 are worked through as parsed (13 gives 4).
        LinesCase{"09", "13", "1990",
                  "\r\n!5(32)#\r\n.31#\r\n:31(13)4#\r\n:40(28)1#\r\n:49(5)5#\r\n:58(23)5#"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) {
      return std::string("d") + info.param.d + "_m" + info.param.m + "_y" + info.param.y;
    });

// A failed check does not end the stage: the month, the day and the period month are each looked
// at, and their messages come in that order. As period month, 1 to 12 and 99 pass.
TEST(BirthDateStage, ChecksRunInOrderAndAllRun) {
  struct Case {
    const char *d, *m, *pm;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"31", "2", "3", {}},  // the day is not compared with the month's length
      {"15", "0", "3", {kBadMonthMessage}},
      {"15", "13", "3", {kBadMonthMessage}},
      {"0", "8", "3", {kBadDayMessage}},
      {"32", "8", "3", {kBadDayMessage}},
      {"", "8", "3", {kBadDayMessage}},
      {"15", "8", "0", {kBadPeriodMonthMessage}},
      {"15", "8", "13", {kBadPeriodMonthMessage}},
      {"15", "8", "12", {}},
      {"15", "8", "1", {}},
      {"15", "8", "99", {}},
      {"0", "0", "0", {kBadMonthMessage, kBadDayMessage, kBadPeriodMonthMessage}},
  };
  for (const Case& c : cases) {
    const StageRun run = Calculate(c.d, c.m, "1990", c.pm);
    std::vector<std::string> texts;
    EXPECT_FALSE(StoppedBeforeLine(run.birthDate));
    const std::vector<StageMessage> none;
    // Error() is read only on a failure; a success goes through the empty list and so has to match
    // a row without messages.
    for (const StageMessage& msg : run.birthDate ? none : run.birthDate.Error()) {
      EXPECT_EQ(msg.kind, MessageKind::Check);
      texts.push_back(msg.text);
    }
    EXPECT_EQ(texts, c.messages) << c.d << "." << c.m << " period " << c.pm;
    // The life-path line is written all the same.
    EXPECT_NE(std::string(run.ws.Text()).find("\r\n!"), std::string::npos);
  }
}

TEST(BirthDateStage, PeriodMonthThatIsNoNumberStopsBeforeTheLifePathLine) {
  struct Case {
    const char *d, *m, *pm;
    std::vector<StageMessage> messages;
  };
  const Case cases[] = {
      {"15", "8", "", {{MessageKind::ConversionError, NotAnIntegerMessage("")}}},
      {"0",
       "13",
       "",
       {{MessageKind::Check, kBadMonthMessage},
        {MessageKind::Check, kBadDayMessage},
        {MessageKind::ConversionError, NotAnIntegerMessage("")}}},
      {"15", "8", "1e3", {{MessageKind::ConversionError, NotAnIntegerMessage("1e3")}}},
      {"15", "8", "-5", {{MessageKind::ConversionError, NotAnIntegerMessage("-5")}}},
  };
  for (const Case& c : cases) {
    Worksheet ws;
    CalcState state;
    ComposeWorksheet(ws, {c.d, c.m, "1990", c.pm, "2024", "EVA"});
    // Taken after composing, so that any byte the stage adds shows as a difference.
    const std::int32_t lenBefore = ws.WorksheetLen();
    const StageResult birthDate = BirthDateStage(ws, c.pm, state);
    EXPECT_TRUE(StoppedBeforeLine(birthDate));
    ASSERT_FALSE(birthDate.Ok());
    // Messages from the earlier checks are kept, and the conversion error comes last because the
    // stage stops there.
    EXPECT_EQ(birthDate.Error(), c.messages);
    EXPECT_EQ(ws.WorksheetLen(), lenBefore) << "no life-path line";
  }
}

// The worksheet keeps only the digits of a field: a text with anything else
// would be charted as some other number, so it is refused whole.
TEST(CheckNumberFields, RefusesEveryFieldThatIsNoWholeNumber) {
  // Gives the texts alone for comparing, and checks on the way that each message is a conversion
  // error.
  const auto texts = [](const std::vector<StageMessage>& messages) {
    std::vector<std::string> out;
    for (const StageMessage& m : messages) {
      EXPECT_EQ(m.kind, MessageKind::ConversionError);
      out.push_back(m.text);
    }
    return out;
  };
  EXPECT_TRUE(CheckNumberFields("15", "08", "1985", "2024").empty());
  EXPECT_TRUE(CheckNumberFields("", "", "", "").empty());  // empty reads as 0, checked later
  // The valid month 8 adds nothing, and the three bad fields are reported in the order of the
  // arguments. A sign is refused even before digits, as in "+202".
  EXPECT_EQ(texts(CheckNumberFields("-5", "8", "1e3", "+202")),
            (std::vector<std::string>{NotAnIntegerMessage("-5"), NotAnIntegerMessage("1e3"),
                                      NotAnIntegerMessage("+202")}));
  EXPECT_EQ(texts(CheckNumberFields("1", " 8", "1985", "20 4")),
            (std::vector<std::string>{NotAnIntegerMessage(" 8"), NotAnIntegerMessage("20 4")}));
}

// A marker character typed in the name changes no number: the stages' lines
// are read after the input section.
TEST(Stages, MarkersInTheNameChangeNoNumber) {
  const std::string plain = StageLines(Calculate("15", "8", "1985"));
  // Some names imitate whole stage lines, such as "!9(99)" after a line break. If a stage searched
  // from the start of the text, it would take its numbers from the name.
  for (const std::string& name :
       std::vector<std::string>{"JAN!NOVAK", "!7 NOVAK", "JAN !99999999999999", "A.B:C|D*E", "!",
                                ":1(2)3#", "..!!::", "\r\n!9(99)#\r\n.1#", std::string(101, '!')}) {
    const StageRun run = Calculate("15", "8", "1985", "3", "2024", name);
    EXPECT_EQ(StageLines(run, name), plain) << name;
  }
}

TEST(Stages, HugeNumbersNeitherOverflowNorWriteOutside) {
  // The fields of the form cannot hold these; the core must still stay sound.
  const std::string many(60, '9');
  // The period month stays a valid 1, so the run is not stopped early and the pinnacles are worked
  // out from the huge values too.
  const StageRun run = Calculate(many, many, many, "1", many, std::string(5000, 'Z'));
  EXPECT_LE(run.ws.WorksheetLen(), Worksheet::kCapacity);
  // Staying within the capacity is not enough: a pinnacle line must still be there after the
  // oversized input.
  EXPECT_NE(std::string(run.ws.Text()).find("\r\n:"), std::string::npos);
}

}  // namespace
}  // namespace numchart
