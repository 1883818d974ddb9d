#include "worksheet/calculate.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

FieldTexts Typed(std::string periodMonth, std::string name) {
  return {"07", "08", "1985", std::move(periodMonth), "2024", std::move(name)};
}

struct CalculateCase {
  const char* label;
  FieldTexts typed;
  std::optional<CalculateRun> run;  // nothing: refused with the empty-name message
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const CalculateCase& c, std::ostream* os) {
  *os << c.label;
}

class PrepareCalculationCases : public ::testing::TestWithParam<CalculateCase> {};

TEST_P(PrepareCalculationCases, GivesTheRunOrTheRefusal) {
  const CalculateCase& c = GetParam();
  const Result<CalculateRun, Refusal> result = PrepareCalculation(c.typed);
  ASSERT_EQ(result.Ok(), c.run.has_value());
  if (c.run) {
    EXPECT_EQ(result.Value(), *c.run);
  } else {
    EXPECT_EQ(result.Error().message, kEmptyNameMessage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calculate, PrepareCalculationCases,
    ::testing::Values(
        // The birth date and the period year go on as typed, leading zeros
        // included; only the name changes.
        CalculateCase{"LowerCaseName", Typed("3", "jan novak"),
                      CalculateRun{Typed("3", "JAN NOVAK"), false}},
        CalculateCase{"MixedCaseAndDigits", Typed("3", "eVa2 x"),
                      CalculateRun{Typed("3", "EVA2 X"), false}},
        // Only a to z: accented letters keep their case, byte for byte.
        CalculateCase{"AccentedKeepTheirCase", Typed("3", "štefan ľuboš"),
                      CalculateRun{Typed("3", "šTEFAN ľUBOš"), false}},
        CalculateCase{"BlanksAreNotEmpty", Typed("3", "   "),
                      CalculateRun{Typed("3", "   "), false}},
        CalculateCase{"EmptyNameRefused", Typed("3", ""), std::nullopt},
        // The refusal wins over whole-year mode: nothing starts.
        CalculateCase{"EmptyNameWithWholeYear", Typed("99", ""), std::nullopt},
        CalculateCase{"WholeYearStartsAtMonthOne", Typed("99", "EVA"),
                      CalculateRun{Typed("01", "EVA"), true}},
        // A comparison of texts: nothing else means the whole year.
        CalculateCase{"NineIsAMonth", Typed("9", "EVA"), CalculateRun{Typed("9", "EVA"), false}},
        CalculateCase{"ZeroNineIsAMonth", Typed("09", "EVA"),
                      CalculateRun{Typed("09", "EVA"), false}},
        CalculateCase{"LeadingZeroNinetyNine", Typed("099", "EVA"),
                      CalculateRun{Typed("099", "EVA"), false}},
        CalculateCase{"EmptyPeriodMonth", Typed("", "EVA"), CalculateRun{Typed("", "EVA"), false}}),
    [](const auto& info) { return std::string(info.param.label); });

// The texts the user reads, as the window has always shown them: the
// constants are what every other test compares with.
TEST(CalculationMessages, ReadAsTheWindowShowsThem) {
  EXPECT_STREQ(kCheckCaption, "Chyba");
  EXPECT_STREQ(kEmptyNameMessage, "Vyplnte Meno a priezvisko");
  EXPECT_STREQ(kBadMonthMessage, "Chybne zadany mesiac!");
  EXPECT_STREQ(kBadDayMessage, "Chybne zadany den!");
  EXPECT_STREQ(kBadPeriodMonthMessage, "Chybne zadany mesiac obdobia!");
  EXPECT_STREQ(kOutOfMemoryMessage, "Nedostatok pamate na obrazok");
  EXPECT_EQ(NotAnIntegerMessage("1e3"), "'1e3' is not a valid integer value.");
}

}  // namespace
}  // namespace numchart
