// The web page made from plain data: every text a request brings escaped
// wherever it lands, the form as the window's entry form (names, lengths,
// numeric keyboards), both languages from the real catalogue, the page's
// query and its language, and its embedded files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/values_text.h"
#include "core/entry_texts.h"
#include "serve/page_files.h"
#include "serve/page_html.h"
#include "serve/page_query.h"
#include "serve/page_texts.h"
#include "tests/serve/html_scan.h"
#include "translations/catalogues.h"

namespace {

using numchart::Language;
using numchart::serve::HtmlEscape;
using numchart::serve::HtmlText;
using numchart::serve::Page;
using numchart::serve::PageChart;
using numchart::serve::PageDay;
using numchart::serve::PageFields;
using numchart::serve::PageHtml;
using numchart::serve::PageLanguage;
using numchart::serve::PageQueryText;
using numchart::serve::PageTranslate;
using numchart::serve::PageValue;
using numchart::serve::QueryEncode;
using numchart::serve::ReadPageQuery;

// The page's texts as the program shows them: Slovak as written, English
// from the catalogue built into the program.
PageTranslate Translator(Language language) {
  // The language is captured by value, so the returned function stays usable after this call has
  // ended. PageHtml gets it beside a Page that has a language of its own, and each caller must
  // give both the same one.
  return [language](const char* text) {
    return numchart::TranslatedInto(language, text).toStdString();
  };
}

// One input with two expected outputs, because the two functions differ on purpose. HtmlEscape
// keeps direction controls as their bytes, which suits a field's value; HtmlText spells them out
// and wraps the text in bdi, which suits text among other text.
struct TextCase {
  const char* label;
  std::string text;
  std::string escaped;  // HtmlEscape
  std::string shown;    // HtmlText
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. A failure then names the case by its label instead of dumping the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.label;
}

class Escaping : public ::testing::TestWithParam<TextCase> {};

TEST_P(Escaping, LeavesNoMarkupAndShowsWhatTurnsTheText) {
  EXPECT_EQ(HtmlEscape(GetParam().text), GetParam().escaped);
  EXPECT_EQ(HtmlText(GetParam().text), GetParam().shown);
}

// Literals are split after some escapes because a hex escape takes every hex digit that follows:
// the E of ERN would be read into \x8C. The neighbours case guards the edges of the control
// ranges: U+2010 comes just after U+200F, U+202F just after U+202E, and U+2065 just before U+2066.
// The cut control ends after two of its three bytes and must pass through unchanged. A spelled-out
// control carries its own escaped brackets, so they must not be escaped a second time.
INSTANTIATE_TEST_SUITE_P(
    Cases, Escaping,
    ::testing::Values(
        TextCase{"plain", "JAN NOVAK", "JAN NOVAK", "<bdi>JAN NOVAK</bdi>"},
        TextCase{"diacritics stay",
                 "ZOFIA \xC4\x8C"
                 "ERN\xC3\x81",
                 "ZOFIA \xC4\x8C"
                 "ERN\xC3\x81",
                 "<bdi>ZOFIA \xC4\x8C"
                 "ERN\xC3\x81</bdi>"},
        TextCase{"a script", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
                 "<bdi>&lt;script&gt;alert(1)&lt;/script&gt;</bdi>"},
        TextCase{"out of an attribute", "\" onfocus='x' a=\"",
                 "&quot; onfocus=&#39;x&#39; a=&quot;",
                 "<bdi>&quot; onfocus=&#39;x&#39; a=&quot;</bdi>"},
        TextCase{"a reference kept as text", "&lt;b&gt; &amp;", "&amp;lt;b&amp;gt; &amp;amp;",
                 "<bdi>&amp;lt;b&amp;gt; &amp;amp;</bdi>"},
        TextCase{"U+202E reversing a name", "\xE2\x80\xAEKAVON NAJ", "\xE2\x80\xAEKAVON NAJ",
                 "<bdi>&lt;U+202E&gt;KAVON NAJ</bdi>"},
        TextCase{"every control that turns the text",
                 "a\xD8\x9C"
                 "b\xE2\x80\x8E"
                 "c\xE2\x80\x8F"
                 "d\xE2\x80\xAA"
                 "e\xE2\x80\xAD"
                 "f\xE2\x81\xA6"
                 "g\xE2\x81\xA9",
                 "a\xD8\x9C"
                 "b\xE2\x80\x8E"
                 "c\xE2\x80\x8F"
                 "d\xE2\x80\xAA"
                 "e\xE2\x80\xAD"
                 "f\xE2\x81\xA6"
                 "g\xE2\x81\xA9",
                 "<bdi>a&lt;U+061C&gt;b&lt;U+200E&gt;c&lt;U+200F&gt;d&lt;U+202A&gt;e&lt;U+202D&gt;"
                 "f&lt;U+2066&gt;g&lt;U+2069&gt;</bdi>"},
        TextCase{"a control among markup", "<\xE2\x80\xAE>", "&lt;\xE2\x80\xAE&gt;",
                 "<bdi>&lt;&lt;U+202E&gt;&gt;</bdi>"},
        TextCase{"neighbours of the controls are letters", "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5",
                 "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5",
                 "<bdi>\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5</bdi>"},
        TextCase{"a cut control at the end", "AB\xE2\x80", "AB\xE2\x80", "<bdi>AB\xE2\x80</bdi>"},
        TextCase{"right-to-left letters are isolated, not changed",
                 "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                 "<bdi>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</bdi>"}));

TEST(QueryEncoding, EncodesAsAFormAndReadsBackTheSame) {
  // A space becomes a plus, so a plus that was typed has to become %2B, as the next line expects;
  // otherwise it would be read back as a space.
  EXPECT_EQ(QueryEncode("Jan Novak"), "Jan+Novak");
  EXPECT_EQ(QueryEncode("a+b&c=d%e#f?g/h"), "a%2Bb%26c%3Dd%25e%23f%3Fg%2Fh");
  EXPECT_EQ(QueryEncode("-._~09azAZ"), "-._~09azAZ");
  // Text outside ASCII is encoded byte by byte with upper-case hex digits, so a two-byte letter
  // gives two escapes and the three-byte control gives three.
  EXPECT_EQ(QueryEncode("\xC4\x8C\xE2\x80\xAE"), "%C4%8C%E2%80%AE");

  // Chosen to show that nothing is tidied on the way: the leading zero of 05, the empty month and
  // the two spaces before the name must all come back as they were. The name also holds the
  // separators of a query, a percent sign and a direction control.
  const PageFields fields{"05", "",     "1985",
                          "99", "2024", "  Jan & \"Novak\" + 100% =\xE2\x80\xAE <b>"};
  for (const Language language : {Language::kSlovak, Language::kEnglish}) {
    // Writes the query and reads it straight back, so the two functions are held to each other.
    // The 7 goes in as a number and comes out below as the text of month.
    const auto read = ReadPageQuery(PageQueryText(fields, language, 7));
    // ASSERT leaves the test here when reading failed, so Value is not asked of a result that
    // holds an error.
    ASSERT_TRUE(read.Ok()) << read.Error().Told();
    EXPECT_EQ(read.Value().fields, fields);
    EXPECT_TRUE(read.Value().sent);
    EXPECT_EQ(read.Value().lang, std::string(numchart::LanguageCode(language)));
    EXPECT_EQ(read.Value().month, "7");
  }
}

TEST(PageQuery, ReadsTheFormsFieldsAndRefusesWhatEveryQueryRefuses) {
  // An empty query is a success, not a refusal: it reads as a page on which no form was sent and
  // no language was chosen.
  const auto empty = ReadPageQuery("");
  ASSERT_TRUE(empty.Ok());
  EXPECT_FALSE(empty.Value().sent);
  EXPECT_FALSE(empty.Value().lang.has_value());

  // A language alone, as the switch of an empty page sends it, is no form.
  const auto language = ReadPageQuery("lang=en&utm_source=x");
  // The key utm_source is none of the form's, and it neither causes a refusal nor counts as a sent
  // form.
  ASSERT_TRUE(language.Ok());
  EXPECT_FALSE(language.Value().sent);
  EXPECT_EQ(language.Value().lang, "en");

  // Covers the three decodings a form needs: the plus to a space, %C3%A1 to the two bytes of one
  // letter, and %3A to a colon. The time is read into a member of its own, beside the fields.
  const auto form = ReadPageQuery(
      "birth_day=15&birth_month=8&birth_year=1985&period_month=3&period_year=2024&name=Jan+"
      "Nov%C3%A1k&time=10%3A00%3A00");
  ASSERT_TRUE(form.Ok()) << form.Error().Told();
  EXPECT_TRUE(form.Value().sent);
  EXPECT_EQ(form.Value().fields, (PageFields{"15", "8", "1985", "3", "2024", "Jan Nov\xC3\xA1k"}));
  EXPECT_EQ(form.Value().time, "10:00:00");
  EXPECT_EQ(numchart::serve::BirthText(form.Value().fields), "15.8.1985");
  EXPECT_EQ(numchart::serve::PeriodText(form.Value().fields), "3.2024");

  // One empty field is a form sent with the rest empty.
  const auto one = ReadPageQuery("period_year=");
  ASSERT_TRUE(one.Ok());
  // What counts is that a form field is present, not that it has content.
  EXPECT_TRUE(one.Value().sent);
  // BirthText joins day, month and year with dots and checks nothing, so three empty fields leave
  // just the two dots.
  EXPECT_EQ(numchart::serve::BirthText(one.Value().fields), "..");

  // In turn: a key given twice, a byte that cannot occur in UTF-8, an encoded zero byte, and a
  // percent sign without two hex digits after it. Each refuses the whole query instead of dropping
  // the bad part.
  for (const char* refused : {"birth_day=1&birth_day=2", "name=%FF", "name=a%00", "name=%G1"}) {
    EXPECT_FALSE(ReadPageQuery(refused).Ok()) << refused;
  }
}

// The lang is optional so that a query without it can be told from one with an empty lang; both
// have a case below.
struct LanguageCase {
  const char* label;
  std::optional<std::string> lang;
  std::string acceptLanguage;
  Language expected;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.label;
}

class LanguageOfRequest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageOfRequest, IsTheOneAskedFor) {
  // A known lang decides first, then the browser's list by weight, and Slovak is left when neither
  // gives a language the page has.
  EXPECT_EQ(PageLanguage(GetParam().lang, GetParam().acceptLanguage), GetParam().expected);
}

// Weight beats position: in "en;q=0.5, sk;q=0.9" the second entry wins. With
// "de-DE,de;q=0.9,en;q=0.8" the two heavier entries are passed over, as the page has no German,
// and English is taken at 0.8. The word "english" must not match by its first two letters, so it
// falls through to Slovak.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageOfRequest,
    ::testing::Values(
        LanguageCase{"nothing asked", {}, "", Language::kSlovak},
        LanguageCase{"lang wins", "en", "sk", Language::kEnglish},
        LanguageCase{"lang=sk wins", "sk", "en-US,en", Language::kSlovak},
        LanguageCase{"an unknown lang leaves it to the browser", "de", "en", Language::kEnglish},
        LanguageCase{"an empty lang too", "", "en", Language::kEnglish},
        LanguageCase{"the browser's, by its weights", {}, "en;q=0.5, sk;q=0.9", Language::kSlovak},
        LanguageCase{"a language of the browser's we lack",
                     {},
                     "de-DE,de;q=0.9,en;q=0.8",
                     Language::kEnglish},
        LanguageCase{"not a language", {}, "english", Language::kSlovak}));

// A chart's page: a year, so that every part of the page is there.
Page ChartPage(Language language, std::string name) {
  // The queries stored here are URL-encoded but not HTML-escaped: their separators are plain
  // ampersands. PageHtml does the escaping when it writes them into attributes, so escaping them
  // here would do it twice.
  Page page;
  page.language = language;
  page.fields = {"15", "8", "1985", "99", "2024", name};
  page.otherLanguageQuery = "lang=en&name=" + QueryEncode(name);
  PageChart chart;
  // The form asks for period 99, the whole year, while the picture shows one month at a time;
  // hence a query for month 1 beside the year's own query.
  chart.monthQuery =
      "birth=15.8.1985&period=1.2024&name=" + QueryEncode(name) + "&time=10%3A00%3A00";
  chart.yearQuery = "birth=15.8.1985&period=99.2024&name=" + QueryEncode(name);
  chart.wholeYear = true;
  // Only the way forward is given. With nothing set for the month before, the page must show that
  // end as disabled text, which AChartShowsItsPictureLinksAndValues checks.
  chart.nextQuery = "lang=sk&month=2";
  // Each row is a label, a value and its working. The label is a Slovak catalogue text that the
  // page translates, while value and working are shown as they are. The name has no working, so
  // its last text is empty.
  chart.values = {PageValue{numchart::kNameRow, name, ""},
                  PageValue{numchart::kLifePathRow, "1(10)", "1 + 5 + 8 + 1 = 15 -> 6"}};
  // The day's number, then two values, each followed by its working.
  chart.days = {PageDay{5, "1(10)", "5 + 5 = 10 -> 1", "9", "1 + 5 + 3 = 9"}};
  page.chart = chart;
  return page;
}

using numchart::testing::Attributes;
using numchart::testing::StartTags;

// The hostile text is sent through the name field, the value table, the links and a refusal at
// once. It begins with a quote and a bracket to close an attribute and its tag, and ends with an
// apostrophe and an ampersand to cover the remaining special characters.
TEST(PageHtml, EscapesTheRequestsTextsWhereverTheyLand) {
  const std::string hostile =
      "\"><script>alert(1)</script><img src=x onerror=alert(2)>\xE2\x80\xAE'&";
  for (const Language language : {Language::kSlovak, Language::kEnglish}) {
    Page page = ChartPage(language, hostile);
    page.fields.birthDay = "\"><b>";
    page.refusals = {"'" + hostile + "' is not a valid integer value."};
    const std::string html = PageHtml(page, Translator(language));
    // These searches cannot hit the page's own markup: its script tag goes on with src, its image
    // with id, and bdi, body or button do not contain "<b>".
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<img src=x"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    // The only script and image are the page's own; no tag has a handler.
    for (const std::string& tag : StartTags(html)) {
      // Handlers are looked for among parsed attributes, because the escaped text still holds the
      // letters "onerror=" and a plain search would find them.
      for (const auto& [name, value] : Attributes(tag)) {
        EXPECT_FALSE(name.starts_with("on")) << tag;
      }
      if (tag.starts_with("<script")) {
        EXPECT_EQ(tag, "<script src=\"/page.js\" defer>");
      }
    }
    // The name field keeps the text as typed, control included.
    EXPECT_NE(html.find("value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x "
                        "onerror=alert(2)&gt;\xE2\x80\xAE&#39;&amp;\""),
              std::string::npos);
    // Shown among the page's texts, the control is made visible.
    EXPECT_NE(html.find("<td><bdi>&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x "
                        "onerror=alert(2)&gt;&lt;U+202E&gt;&#39;&amp;</bdi></td>"),
              std::string::npos);
    // The day is a number field, yet it returns whatever was sent, so it needs the same escaping
    // as the name.
    EXPECT_NE(html.find("value=\"&quot;&gt;&lt;b&gt;\""), std::string::npos);
  }
}

TEST(PageHtml, NeedsNothingThatTheSecurityPolicyForbids) {
  // The page with a chart is used because it also has the picture, the downloads and the month
  // links; an empty form would leave those unchecked.
  const std::string html =
      PageHtml(ChartPage(Language::kSlovak, "JAN"), Translator(Language::kSlovak));
  for (const std::string& tag : StartTags(html)) {
    for (const auto& [name, value] : Attributes(tag)) {
      EXPECT_NE(name, "style") << tag;
      EXPECT_EQ(value.find("javascript:"), std::string::npos) << tag;
      // Everything loaded or linked is on this host.
      if (name == "src" || name == "href" || name == "srcset" || name == "action") {
        // A single leading slash is a path on this host, but two slashes start the name of another
        // host, so both conditions are needed.
        EXPECT_TRUE(value.starts_with('/') && !value.starts_with("//")) << tag;
      }
    }
  }
  // Inline styles and scripts are both ruled out. The script search includes the closing bracket,
  // so the page's own tag with a src is still allowed.
  EXPECT_EQ(html.find("<style"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
}

struct FieldCase {
  const char* id;
  const char* name;  // the window's accessible name
  const char* english;
  const char* limits;  // what a number field carries, or nothing for the name
};

TEST(PageHtml, TheFormIsTheEntryFormInEitherLanguage) {
  // Each limits text is searched for as one piece, so the order and spacing of these attributes in
  // the page's tag matter. The English labels are written out here, so a text absent from the
  // catalogue shows up as a failure.
  const FieldCase fields[] = {
      {"birth_day", numchart::kBirthDayName, "Date of birth: day",
       "maxlength=\"2\" size=\"2\" class=\"digits\" inputmode=\"numeric\" pattern=\"[0-9]*\""},
      {"birth_month", numchart::kBirthMonthName, "Date of birth: month",
       "maxlength=\"2\" size=\"2\" class=\"digits\" inputmode=\"numeric\" pattern=\"[0-9]*\""},
      {"birth_year", numchart::kBirthYearName, "Date of birth: year",
       "maxlength=\"4\" size=\"4\" class=\"digits four\" inputmode=\"numeric\" pattern=\"[0-9]*\""},
      {"period_month", numchart::kPeriodMonthName, "Period: month",
       "maxlength=\"2\" size=\"2\" class=\"digits\" inputmode=\"numeric\" pattern=\"[0-9]*\""},
      {"period_year", numchart::kPeriodYearName, "Period: year",
       "maxlength=\"4\" size=\"4\" class=\"digits four\" inputmode=\"numeric\" pattern=\"[0-9]*\""},
      {"name", numchart::kFullNameName, "Full name", nullptr},
  };
  // No chart and no refusals are set, which the last checks of the loop rely on.
  Page page;
  page.fields = {"15", "8", "1985", "3", "2024", "Jan"};
  for (const Language language : {Language::kSlovak, Language::kEnglish}) {
    // The page's language sets the codes in the markup and the translator sets the words; both are
    // switched together.
    page.language = language;
    const std::string html = PageHtml(page, Translator(language));
    const std::string code(numchart::LanguageCode(language));
    EXPECT_NE(html.find("<html lang=\"" + code + "\">"), std::string::npos);
    // Sending a GET form replaces the query of its address, so the language would be lost if it
    // did not travel as a hidden field.
    EXPECT_NE(html.find("<input type=\"hidden\" name=\"lang\" value=\"" + code + "\">"),
              std::string::npos);
    EXPECT_NE(html.find("<form id=\"entry\" method=\"get\" action=\"/\">"), std::string::npos);
    for (const FieldCase& field : fields) {
      SCOPED_TRACE(field.id);
      const std::string name = language == Language::kSlovak ? field.name : field.english;
      EXPECT_NE(html.find("<label class=\"field-name\" for=\"" + std::string(field.id) + "\">" +
                          name + "</label>"),
                std::string::npos);
      const std::string input =
          "<input id=\"" + std::string(field.id) + "\" name=\"" + field.id + "\"";
      const std::size_t at = html.find(input);
      ASSERT_NE(at, std::string::npos);
      // Cuts the tag at the first closing bracket, so the checks below cannot match a neighbouring
      // field. This works because a bracket inside a value would be escaped.
      const std::string tag = html.substr(at, html.find('>', at) - at);
      if (field.limits) {
        EXPECT_NE(tag.find(field.limits), std::string::npos) << tag;
      } else {
        // The name must carry neither a length limit nor a numeric keyboard.
        EXPECT_EQ(tag.find("maxlength"), std::string::npos) << tag;
        EXPECT_EQ(tag.find("inputmode"), std::string::npos) << tag;
      }
    }
    const char* hint = language == Language::kSlovak ? "99: cely rok" : "99: the whole year";
    // The brackets on both sides make the hint the whole text of its element, not a part of a
    // longer one.
    EXPECT_NE(html.find(std::string(">") + hint + "<"), std::string::npos);
    const char* button = language == Language::kSlovak ? "Prepocitaj" : "Calculate";
    EXPECT_NE(html.find(std::string("<button type=\"submit\" id=\"spust\">") + button),
              std::string::npos);
    // An empty form shows no chart and no refusal.
    EXPECT_EQ(html.find("id=\"result\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"refusals\""), std::string::npos);
  }
}

TEST(PageHtml, ARefusedFormShowsItsMessagesBesideTheFieldsAsTyped) {
  Page page;
  page.fields = {"15", "13", "1985", "3", "2024", "jan"};
  // PageHtml judges nothing itself: it lists the messages it is given, in their order, whatever
  // the fields contain.
  page.refusals = {"Chybne zadany mesiac!", "Chybne zadany den!"};
  const std::string html = PageHtml(page, Translator(Language::kSlovak));
  const std::size_t list = html.find("<ul id=\"refusals\" class=\"refusals\" role=\"alert\">");
  ASSERT_NE(list, std::string::npos);
  // Searching onward from the list, and then from the first message, proves the order as well. If
  // the first is not found, the second search starts at npos and fails too.
  const std::size_t first = html.find("<li><bdi>Chybne zadany mesiac!</bdi></li>", list);
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(html.find("<li><bdi>Chybne zadany den!</bdi></li>", first), std::string::npos);
  // Inside the form, before its button; the fields as they were sent.
  EXPECT_LT(list, html.find("<button type=\"submit\""));
  EXPECT_GT(list, html.find("<form"));
  // The month 13 comes back in its field, so the user can correct it without typing the rest
  // again.
  EXPECT_NE(html.find("id=\"birth_month\" name=\"birth_month\" value=\"13\""), std::string::npos);
  EXPECT_NE(html.find("id=\"name\" name=\"name\" class=\"name\" value=\"jan\""), std::string::npos);
  EXPECT_EQ(html.find("id=\"result\""), std::string::npos);
}

TEST(PageHtml, AChartShowsItsPictureLinksAndValues) {
  for (const Language language : {Language::kSlovak, Language::kEnglish}) {
    const bool sk = language == Language::kSlovak;
    const std::string html = PageHtml(ChartPage(language, "Jan Novak"), Translator(language));
    const std::string month =
        "birth=15.8.1985&amp;period=1.2024&amp;name=Jan+Novak&amp;time=10%3A00%3A00";
    // The ampersands are escaped for the attribute while %3A stays as it was, so the query is not
    // encoded a second time. The doubled picture adds scale=2 for dense screens, and width and
    // height stay 640 by 480 for both.
    EXPECT_NE(html.find("<img id=\"chart\" src=\"/chart.png?" + month + "\" srcset=\"/chart.png?" +
                        month + "&amp;scale=2 2x\" width=\"640\" height=\"480\" alt=\"" +
                        (sk ? "Graf" : "Chart") + "\">"),
              std::string::npos);
    // The last entry wraps its literal in std::string because two C strings cannot be joined with
    // a plus. The year's link carries no time, as its query has none.
    for (const std::string& link :
         {"<a href=\"/chart.jpg?" + month + "\" download>JPEG</a>",
          "<a href=\"/chart.png?" + month + "\" download>PNG</a>",
          "<a href=\"/chart.pdf?" + month + "\" download>" +
              (sk ? "PDF mesiaca" : "PDF of the month") + "</a>",
          std::string(
              "<a href=\"/chart.pdf?birth=15.8.1985&amp;period=99.2024&amp;name=Jan+Novak\" "
              "download>") +
              (sk ? "PDF celeho roka" : "PDF of the whole year") + "</a>"}) {
      EXPECT_NE(html.find(link), std::string::npos) << link;
    }
    // The print button waits for the script, which alone can print.
    EXPECT_NE(html.find(std::string("<button type=\"button\" id=\"print\" hidden>") +
                        (sk ? "Tlac" : "Print") + "</button>"),
              std::string::npos);
    // The first month of a year: no month before it, the next one a link.
    EXPECT_NE(html.find(std::string("<span class=\"end\" aria-disabled=\"true\">") +
                        (sk ? "Predch." : "Previous") + "</span>"),
              std::string::npos);
    // The query is used as it was given: lang=sk stays in the English run too, so the page adds no
    // language of its own here.
    EXPECT_NE(html.find(std::string("<a href=\"/?lang=sk&amp;month=2\" rel=\"next\">") +
                        (sk ? "Dalsi" : "Next") + "</a>"),
              std::string::npos);
    // The arrow in the working is escaped like any other text. The label comes from the translator
    // and stands without bdi, which is kept for the values.
    EXPECT_NE(
        html.find(std::string("<tr><th scope=\"row\">") + (sk ? "Zivotna cesta" : "Life path") +
                  "</th><td><bdi>1(10)</bdi></td><td><bdi>1 + 5 + 8 + 1 = 15 -&gt; "
                  "6</bdi></td></tr>"),
        std::string::npos);
    EXPECT_NE(html.find("<tr><th scope=\"row\">5</th><td><bdi>1(10)</bdi></td><td><bdi>5 + 5 = 10 "
                        "-&gt; 1</bdi></td><td><bdi>9</bdi></td><td><bdi>1 + 5 + 3 = "
                        "9</bdi></td></tr>"),
              std::string::npos);
    // The switch names the other language in itself and keeps the fields.
    const std::string other = sk ? "en" : "sk";
    // ChartPage stores lang=en in both runs, so the address is the same each time. The hreflang
    // and lang codes and the link's word must therefore follow the page's language, not the query.
    EXPECT_NE(
        html.find("<a href=\"/?lang=en&amp;name=Jan+Novak\" id=\"language\" hreflang=\"" + other +
                  "\" lang=\"" + other + "\">" + (sk ? "English" : "Slovencina") + "</a>"),
        std::string::npos);
  }
}

TEST(PageFiles, AreTheFilesOfTheSourcesWithTheirTypes) {
  // Compared by position below, so a file added to PageFiles, or moved within it, needs the same
  // change here.
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"/page.css", "text/css; charset=utf-8", NUMCHART_SOURCE_DIR "/serve/page/page.css"},
      {"/page.js", "text/javascript; charset=utf-8", NUMCHART_SOURCE_DIR "/serve/page/page.js"},
      {"/icon.svg", "image/svg+xml", NUMCHART_SOURCE_DIR "/packaging/numchart.svg"},
  };
  const auto files = numchart::serve::PageFiles();
  // Stops on a different count, because the loop indexes expected by the position in files.
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [path, type, source] = expected[i];
    // Binary mode keeps line endings as they are on disk; translating them on some platforms would
    // make equal files differ.
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A source that cannot be opened reads as empty, so this reports it by its path before the
    // bytes are compared.
    ASSERT_FALSE(bytes.empty()) << source;
    EXPECT_EQ(files[i].path, path);
    EXPECT_EQ(files[i].contentType, type);
    EXPECT_EQ(files[i].bytes, bytes) << path;
  }
}

}  // namespace
