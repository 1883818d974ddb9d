// A chart route's request read into what to chart: the language from lang or
// Accept-Language, numchart-render's refusals in numchart-render's order,
// and the entity tags of If-None-Match.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documents/chart_arguments.h"
#include "serve/accept_language.h"
#include "serve/chart_request.h"
#include "serve/entity_tag.h"
#include "serve/query.h"
#include "worksheet/messages.h"

namespace numchart::serve {
namespace {

// Checks, without a server, the three steps that read a chart request. PreferredLanguage picks a
// language from an Accept-Language field, NoneMatchNames looks for a tag in an If-None-Match
// field, and ReadChartRequest turns query parameters into a chart to build or a refusal. The first
// two are tested with tables of raw field texts. For the third, many rows carry more than one
// fault, so they fix which fault is told first, and a last test follows the chosen language
// through both success and refusal.
struct LanguageCase {
  const char* field;
  Language expected;
};

TEST(PreferredLanguageTest, TakesTheHeaviestOfSkAndEnFirstAmongEquals) {
  // Slovak is the answer whenever nothing usable is left, so a malformed entry for English shows
  // as kSlovak. A weight of 0 rules a language out. The star can outweigh a named language: in "*,
  // en;q=0.5" English would win without it.
  const LanguageCase cases[] = {
      {"", Language::kSlovak},
      {"en", Language::kEnglish},
      {"sk", Language::kSlovak},
      {"EN-gb", Language::kEnglish},
      {"en-Latn-US", Language::kEnglish},
      // A language we do not speak is passed over, wherever it stands.
      {"de-DE, de;q=0.9, en;q=0.8", Language::kEnglish},
      {"fr, cs;q=0.9", Language::kSlovak},
      // The weights count, not the order.
      {"en;q=0.5, sk;q=0.8", Language::kSlovak},
      {"sk;q=0.5,en", Language::kEnglish},
      {"en;q=0.500, sk;q=0.5", Language::kEnglish},
      {"sk;q=0, en;q=0.001", Language::kEnglish},
      {"en;q=0", Language::kSlovak},
      {"en;q=0.000", Language::kSlovak},
      {"*, en;q=0.5", Language::kSlovak},
      {"*;q=0.1, en", Language::kEnglish},
      {"  en \t;  Q=1.000 ,sk", Language::kEnglish},
      // What does not read as a range with a weight is left out.
      {"en;q=2, sk;q=0.1", Language::kSlovak},
      {"en;q=1.5", Language::kSlovak},
      {"en;q=0.1234", Language::kSlovak},
      {"en;level=1", Language::kSlovak},
      {"en;q=.5", Language::kSlovak},
      {"english", Language::kSlovak},
      {"e n", Language::kSlovak},
      {"en-", Language::kSlovak},
      {"en-toolongsubtag", Language::kSlovak},
      {"en_US", Language::kSlovak},
      {",,;,en", Language::kEnglish},
  };
  for (const LanguageCase& c : cases) {
    // The quotes make an empty field visible in a failure message.
    EXPECT_EQ(PreferredLanguage(c.field), c.expected) << '"' << c.field << '"';
  }
}

TEST(NoneMatchNamesTest, NamesTheTagWeakOrStrongInAListOrAsAStar) {
  // The comma stands inside the quotes, so a reader that simply cut the list at commas would never
  // find this tag.
  const std::string tag = "\"ab,c\"";
  const struct {
    const char* field;
    bool names;
  } cases[] = {
      {"\"ab,c\"", true},
      {"W/\"ab,c\"", true},
      {"\"x\", \"ab,c\"", true},
      {"\"x\",W/\"ab,c\" ,\"y\"", true},
      {"*", true},
      {"  * ", true},
      {"", false},
      {"\"ab\"", false},
      {"ab,c", false},
      {"\"ab,c", false},
      {"w/\"ab,c\"", false},
      {"* \"ab,c\"", false},
      // Past what does not read as a tag, nothing is named.
      {"junk, \"ab,c\"", false},
  };
  // A W/ before the tag makes no difference, but it must be a capital W. The star counts only when
  // it stands alone, and text after the first unreadable entry is not searched.
  for (const auto& c : cases) EXPECT_EQ(NoneMatchNames(c.field, tag), c.names) << c.field;
}

struct RequestCase {
  // Also the name of the test, so letters and digits only.
  const char* label;
  ChartQuery query;
  ChartOutput output;
  const char* problem;  // nothing: taken
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.label;
}

// nullopt is a parameter left out and "" is one given empty. The two are refused with different
// messages, so a case has to choose between them.
ChartQuery Query(std::optional<std::string> birth, std::optional<std::string> period,
                 std::optional<std::string> name, std::optional<std::string> time = std::nullopt,
                 std::optional<std::string> page = std::nullopt,
                 std::optional<std::string> lang = std::nullopt) {
  return {.birth = std::move(birth),
          .period = std::move(period),
          .name = std::move(name),
          .time = std::move(time),
          .page = std::move(page),
          .lang = std::move(lang),
          .scale = std::nullopt};
}

class ReadChartRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ReadChartRequestTest, RefusesAsNumchartRenderInItsOrder) {
  const RequestCase& c = GetParam();
  // The Accept-Language field is empty here, so the language comes from the case's lang or is the
  // default.
  const auto read = ReadChartRequest(c.query, "", c.output);
  if (c.problem) {
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error().text, c.problem);
  } else {
    // The text after << is evaluated only when the check fails, so Error() is not asked of a
    // request that was taken.
    EXPECT_TRUE(read.Ok()) << read.Error().text;
  }
}

// The order of checks is held by rows with several faults: BadLangFirst is wrong in every
// parameter, yet lang is what gets named. The two year PDFs show that a time needs two digits in
// each part, since "1:2:3" is refused and "01:02:03" is taken, and that the paper may be written
// in capitals.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadChartRequestTest,
    ::testing::Values(
        RequestCase{"Month", Query("15.8.1985", "3.2024", "Jan"), ChartOutput::kJpeg, nullptr},
        RequestCase{"YearAsPdf", Query("15.8.1985", "99.2024", "Jan", "1:2:3", "LETTER"),
                    ChartOutput::kPdf, kTimeFormatProblem},
        RequestCase{"YearAsPdfOnLetter",
                    Query("15.8.1985", "99.2024", "Jan", "01:02:03", "LETTER", "en"),
                    ChartOutput::kPdf, nullptr},
        RequestCase{"YearAsValues", Query("15.8.1985", "99.2024", "Jan"), ChartOutput::kValuesCsv,
                    nullptr},
        RequestCase{"YearAsPicture", Query("15.8.1985", "99.2024", "Jan"), ChartOutput::kPng,
                    kYearNotPictureProblem},
        // lang is read first of all, as --lang is.
        RequestCase{"BadLangFirst", Query(std::nullopt, "x", "", "x", "x", "de"),
                    ChartOutput::kValuesJson, kLangValueProblem},
        RequestCase{"ValuesWithPage", Query(std::nullopt, std::nullopt, std::nullopt, "x", "a4"),
                    ChartOutput::kValuesJson, kValuesAloneMessage},
        RequestCase{"MissingBeforeMalformed", Query(std::nullopt, "x", "Jan"), ChartOutput::kPdf,
                    kBirthMissingProblem},
        RequestCase{"EmptyName", Query("15.8.1985", "99.2024", "", std::nullopt, "a5"),
                    ChartOutput::kPdf, kEmptyNameMessage},
        // The page's value before whether it is for a PDF, the page before
        // the year.
        RequestCase{"PageValueFirst", Query("15.8.1985", "99.2024", "Jan", std::nullopt, "a5"),
                    ChartOutput::kJpeg, kPageValueProblem},
        RequestCase{"PageForAPicture", Query("15.8.1985", "99.2024", "Jan", std::nullopt, "a4"),
                    ChartOutput::kJpeg, kPageNotPdfProblem},
        // The calculation's own checks come when the chart is built.
        RequestCase{"BadMonthLater", Query("15.13.1985", "3.2024", "Jan"), ChartOutput::kPng,
                    nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReadChartRequestTest, TakesTheLanguageFromLangOrElseAcceptLanguage) {
  // No lang here, so the Accept-Language field given with each call decides until the copy below
  // sets one.
  const ChartQuery query = Query("15.8.1985", "99.2024", "jan novak", "10:20:30", "letter");
  const auto fromField = ReadChartRequest(query, "en-US,en;q=0.9", ChartOutput::kPdf);
  ASSERT_TRUE(fromField.Ok());
  EXPECT_EQ(fromField.Value().language, Language::kEnglish);
  // False because the field, not lang, chose the language. The same mark is carried by a refusal.
  EXPECT_FALSE(fromField.Value().languageAsked);
  // The name is put in capitals while the request is read.
  EXPECT_EQ(fromField.Value().run.fields.Name, "JAN NOVAK");
  // Month 99 asks for the whole year. It is turned into wholeYear with the period set to month 01,
  // so the 99 does not reach the fields.
  EXPECT_EQ(fromField.Value().run.fields.PeriodMonth, "01");
  EXPECT_TRUE(fromField.Value().run.wholeYear);
  EXPECT_EQ(fromField.Value().paper, PaperSize::Letter);
  EXPECT_EQ(fromField.Value().time, QTime(10, 20, 30));

  ChartQuery asked = query;
  // lang disagrees with the field, to show that lang wins.
  asked.lang = "sk";
  const auto fromLang = ReadChartRequest(asked, "en-US,en;q=0.9", ChartOutput::kPdf);
  ASSERT_TRUE(fromLang.Ok());
  EXPECT_EQ(fromLang.Value().language, Language::kSlovak);
  EXPECT_TRUE(fromLang.Value().languageAsked);

  // A refusal is told in the language that would have charted.
  asked.name = "";
  asked.lang = "en";
  const auto refused = ReadChartRequest(asked, "sk", ChartOutput::kPdf);
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error().language, Language::kEnglish);
  EXPECT_TRUE(refused.Error().languageAsked);
  // The name is still empty, so the refusal is the same, but now the field has to supply its
  // language.
  asked.lang.reset();
  const auto refusedByField = ReadChartRequest(asked, "en", ChartOutput::kPdf);
  ASSERT_FALSE(refusedByField.Ok());
  EXPECT_EQ(refusedByField.Error().language, Language::kEnglish);
  EXPECT_FALSE(refusedByField.Error().languageAsked);
}

}  // namespace
}  // namespace numchart::serve
