// The page over real HTTP, beside the chart routes it links to: its answers
// to what a form sends, its refusals told as the chart routes tell them, its
// tables holding /values.json's values and workings, and /chart.png's
// doubled pixels for a screen of two pixels to one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "serve/chart_routes.h"
#include "serve/metrics.h"
#include "serve/page_html.h"
#include "serve/page_routes.h"
#include "serve/routes.h"
#include "serve/server.h"
#include "tests/serve/html_scan.h"
#include "tests/serve/http_client.h"

namespace {

using numchart::serve::QueryEncode;
using numchart::testing::Connection;
using numchart::testing::HttpResponse;

// Runs the page and the chart routes behind a real server and holds what the page shows against
// what the chart routes answer for the same fields. PageServer builds the route table and the
// metrics before the server and keeps all three for a whole test suite; RefusedForm inherits that
// setup, so its suite starts a server anew through the same static members. A test sends a query
// through Get, picks texts out of the HTML by the markup around them and undoes their escaping.
// Where a second source exists, it then asks a chart route and compares the two.
class PageServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    routes_ = new numchart::serve::RouteTable;
    metrics_ = new numchart::serve::Metrics;
    numchart::serve::AddChartRoutes(*routes_, *metrics_);
    numchart::serve::AddPageRoute(*routes_, *metrics_);
    numchart::serve::AddPageFileRoutes(*routes_);
    numchart::serve::ServerConfig config;
    // Port 0 lets the system pick a free port, so runs side by side do not collide; the number to
    // connect to is known only from Start's result.
    config.port = 0;
    config.workers = 2;
    server_ = new numchart::serve::Server(config, *routes_, *metrics_);
    const auto port = server_->Start();
    // A fatal assertion returns from this function, so port_ is not set from a failed start.
    ASSERT_TRUE(port.Ok()) << port.Error();
    port_ = port.Value();
  }
  static void TearDownTestSuite() {
    // The reverse of the setup: the server was given the table and the metrics, so it goes before
    // them.
    delete server_;
    delete metrics_;
    delete routes_;
  }

  // A GET with the header fields given ("Accept-Language: en\r\n").
  static HttpResponse Get(const std::string& target, const std::string& fields = {}) {
    // Each call opens its own connection, so no test depends on keep-alive or on what an earlier
    // request left behind.
    Connection client(port_);
    EXPECT_TRUE(client.Send("GET " + target + " HTTP/1.1\r\nHost: test\r\n" + fields + "\r\n"));
    // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
    // With no response the failure is recorded and an empty HttpResponse is returned, so an empty
    // optional is never dereferenced.
    std::optional<HttpResponse> response = client.Receive();
    EXPECT_TRUE(response.has_value()) << target;
    return response ? std::move(*response) : HttpResponse{};
  }

  // An absent field gives "", the same as an empty one, so a comparison with a non-empty value
  // also proves that the field is there.
  static std::string Field(const HttpResponse& response, const char* name) {
    const auto found = response.find(name);
    return found == response.end() ? std::string() : std::string(found->value());
  }

  // Tests of one suite share these, counters included: what a test reads from metrics_ may hold
  // the requests of tests run before it, so compare differences, not totals.
  static inline numchart::serve::RouteTable* routes_ = nullptr;
  static inline numchart::serve::Metrics* metrics_ = nullptr;
  static inline numchart::serve::Server* server_ = nullptr;
  static inline unsigned short port_ = 0;
};

// The page's query for the six fields, in the form's order.
std::string Form(const std::string& day, const std::string& month, const std::string& year,
                 const std::string& periodMonth, const std::string& periodYear,
                 const std::string& name) {
  // The values are encoded, the names are not: markup, blanks or an "&" in a value cannot break
  // the query apart. The order matters beyond the form, since the links to the previous and next
  // month are compared with this very string.
  return "birth_day=" + QueryEncode(day) + "&birth_month=" + QueryEncode(month) +
         "&birth_year=" + QueryEncode(year) + "&period_month=" + QueryEncode(periodMonth) +
         "&period_year=" + QueryEncode(periodYear) + "&name=" + QueryEncode(name);
}

std::string Unescaped(std::string text) {
  // "&amp;" must come last. "&amp;lt;" stands for the text "&lt;"; were the ampersand restored
  // first, the pass for "&lt;" would then turn it into "<".
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references) {
    // The search resumes after the character just put in, so a restored "&" is not read again:
    // "&amp;amp;" becomes "&amp;" and stays so.
    for (std::size_t at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + 1)) {
      text.replace(at, std::string(reference).size(), character);
    }
  }
  return text;
}

// The texts of the page's refusal list, as the browser shows them.
std::vector<std::string> Refusals(const std::string& html) {
  std::vector<std::string> texts;
  // The match is on the exact markup, so an empty result means the page has no such list item. A
  // change of these tags in the page must be made here too.
  for (const std::string& item : numchart::testing::Between(html, "<li><bdi>", "</bdi></li>")) {
    texts.push_back(Unescaped(item));
  }
  return texts;
}

// The image's source, unescaped: "/chart.png?birth=...".
std::string ChartSource(const std::string& html) {
  // Without a chart image the result is "", which the tests of refusals and of the empty form use
  // as the sign that no chart is shown.
  const auto sources = numchart::testing::Between(html, "<img id=\"chart\" src=\"", "\"");
  return sources.empty() ? std::string() : Unescaped(sources.front());
}

// One form that must be refused. Only the first message is written out in the table; the rest are
// held against the chart route's own answer, so a case need not list them.
struct RefusedCase {
  const char* label;
  std::string query;      // the page's
  // Used twice: as the Content-Language expected of the page, and as the lang put into the chart
  // route's URL, so that both answer in one language.
  std::string language;   // of the answer
  std::string firstText;  // the first message shown
};

// GoogleTest finds this by the argument's type and prints the label for a failed case in place of
// the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.label;
}

class RefusedForm : public PageServer, public ::testing::WithParamInterface<RefusedCase> {};

// The page tells what the chart routes tell for the same fields (their
// {"error": ...} as numchart-render prints it), beside the fields as sent.
TEST_P(RefusedForm, ShowsTheChartRoutesMessagesWithTheFieldsAsSent) {
  const RefusedCase& c = GetParam();
  const HttpResponse page = Get("/?" + c.query);
  EXPECT_EQ(page.result_int(), 400);
  EXPECT_EQ(Field(page, "Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(Field(page, "Content-Language"), c.language);
  const std::vector<std::string> shown = Refusals(page.body());
  ASSERT_FALSE(shown.empty()) << page.body();
  EXPECT_EQ(shown.front(), c.firstText);
  EXPECT_EQ(ChartSource(page.body()), "");

  // The same fields as the chart routes take them.
  std::map<std::string, std::string> sent;
  // The added "&" at both ends gives the first and the last pair a delimiter on either side, like
  // those between.
  for (const std::string& pair : numchart::testing::Between("&" + c.query + "&", "&", "&")) {
    const std::size_t equals = pair.find('=');
    // The values stay percent-encoded here, so they go into the chart route's URL as they are;
    // they are decoded only for the comparison with the HTML below. A lang in the query lands in
    // the map as well.
    sent[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  // The page's separate fields become the routes' dotted dates: 15, 13 and 1985 give
  // birth=15.13.1985, and 3 and 2024 give period=3.2024. The language is named outright because
  // the page's query may leave it to the default.
  const std::string chart = "/chart.pdf?birth=" + sent["birth_day"] + "." + sent["birth_month"] +
                            "." + sent["birth_year"] + "&period=" + sent["period_month"] + "." +
                            sent["period_year"] + "&name=" + sent["name"] + "&lang=" + c.language;
  const HttpResponse refused = Get(chart);
  ASSERT_EQ(refused.result_int(), 400) << chart;
  const QJsonObject error =
      QJsonDocument::fromJson(QByteArray::fromStdString(refused.body())).object();
  std::string joined;
  // The route puts its messages in one string, a line for each, where the page has a list item for
  // each. Joining the items with line breaks checks the number, the order and the wording of all
  // of them at once.
  for (const std::string& text : shown) joined += (joined.empty() ? "" : "\n") + text;
  EXPECT_EQ(joined, error.value("error").toString().toStdString());

  // Every field comes back as it was sent.
  for (const auto& [name, value] : sent) {
    // The loop is about the six fields the user fills in; lang came from the query but is not one
    // of them.
    if (name == "lang") continue;
    // "+" must become a blank before the percent escapes are decoded: a plus sign that was typed
    // travels as "%2B" and would otherwise turn into a blank too.
    QByteArray decoded =
        QByteArray::fromPercentEncoding(QByteArray::fromStdString(value).replace('+', ' '));
    // The value is searched for in its escaped form, so "<b>" has to appear as "&lt;b&gt;". The
    // name's input has a class between its name and value attributes, hence the extra piece for
    // that field.
    EXPECT_NE(
        page.body().find("name=\"" + name + "\"" + (name == "name" ? " class=\"name\"" : "") +
                         " value=\"" + numchart::serve::HtmlEscape(decoded.toStdString()) + "\""),
        std::string::npos)
        << name;
  }
}

// Cases without lang send no Accept-Language either, so they expect Slovak, the default. The case
// with day 32, month 13 and period month 13 pins the order: the month's message comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedForm,
    ::testing::Values(
        RefusedCase{"a month of birth past 12", Form("15", "13", "1985", "3", "2024", "Jan"), "sk",
                    "Chybne zadany mesiac!"},
        RefusedCase{"in English", Form("15", "13", "1985", "3", "2024", "Jan") + "&lang=en", "en",
                    "Invalid month!"},
        RefusedCase{"every check that fails, in order",
                    Form("32", "13", "1985", "13", "2024", "Jan"), "sk", "Chybne zadany mesiac!"},
        RefusedCase{"no name", Form("15", "8", "1985", "3", "2024", ""), "sk",
                    "Vyplnte Meno a priezvisko"},
        RefusedCase{"a name of blanks is a name, an empty period month is not a number",
                    Form("15", "8", "1985", "", "2024", "   ") + "&lang=en", "en",
                    "'' is not a valid integer value."},
        RefusedCase{"letters in a number field", Form("1a", "8", "1985", "3", "2024", "Jan"), "sk",
                    "--birth must be D.M.Y: up to 2, 2 and 4 digits"},
        RefusedCase{"markup typed into the fields is shown as text",
                    Form("<b>", "8", "1985", "3", "2024", "<script>alert(1)</script>") + "&lang=en",
                    "en", "--birth must be D.M.Y: up to 2, 2 and 4 digits"}));

// A query no form of the page sends (a field twice, bytes that are not
// UTF-8, a broken escape) is the page too, not the chart routes' JSON: the
// empty form with why, in the language of a `lang` that can be read alone,
// else Accept-Language's.
TEST_F(PageServer, AQueryNoFormSendsIsThePageWithWhy) {
  struct Case {
    std::string target;
    std::string fields;
    std::string language;
    std::string why;
  };
  // The "%zz" case shows that lang is passed over once an escape is broken: it asks for English
  // and gets Slovak. With lang given twice neither value counts, and the header's English wins
  // over the Slovak default.
  for (const Case& c : {
           Case{"/?birth_day=1&birth_day=2&birth_month=8", "", "sk",
                "the query parameter birth_day is given twice"},
           Case{"/?lang=en&name=%C3%28", "", "en", "the query parameter name is not UTF-8 text"},
           Case{"/?name=%zz&lang=en", "Accept-Language: sk\r\n", "sk",
                "a query parameter has a \"%\" that is not followed by two hex digits"},
           Case{"/?lang=en&lang=sk", "Accept-Language: en\r\n", "en",
                "the query parameter lang is given twice"},
           Case{"/?time=10:00:00&time=11:00:00", "", "sk",
                "the query parameter time is given twice"},
       }) {
    // Names the target and the fields in any failure below, since all the cases share the same
    // checks.
    SCOPED_TRACE(c.target + " " + c.fields);
    const HttpResponse page = Get(c.target, c.fields);
    EXPECT_EQ(page.result_int(), 400);
    EXPECT_EQ(Field(page, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(Field(page, "Content-Language"), c.language);
    EXPECT_NE(page.body().find("<html lang=\"" + c.language + "\">"), std::string::npos);
    // The whole list is compared, so exactly one message is allowed. Its text is English even on a
    // Slovak page.
    EXPECT_EQ(Refusals(page.body()), std::vector<std::string>{c.why});
    EXPECT_EQ(ChartSource(page.body()), "");
    EXPECT_NE(page.body().find("id=\"birth_day\""), std::string::npos) << "the form is shown";
  }
}

TEST_F(PageServer, AnEmptyFormInTheLanguageAskedFor) {
  struct Case {
    std::string target;
    std::string fields;
    std::string language;
  };
  // The cases rank the sources of the language: a known lang beats Accept-Language, an unknown one
  // such as "xx" yields to it, and with neither the page is Slovak. A parameter the page does not
  // know, such as utm_source, still gives the empty form with 200, not a refusal.
  for (const Case& c :
       {Case{"/", "", "sk"}, Case{"/", "Accept-Language: en-GB,en;q=0.9\r\n", "en"},
        Case{"/?lang=sk", "Accept-Language: en\r\n", "sk"},
        Case{"/?lang=xx", "Accept-Language: en\r\n", "en"}, Case{"/?utm_source=mail", "", "sk"}}) {
    SCOPED_TRACE(c.target + " " + c.fields);
    const HttpResponse page = Get(c.target, c.fields);
    EXPECT_EQ(page.result_int(), 200);
    EXPECT_EQ(Field(page, "Content-Language"), c.language);
    EXPECT_EQ(Field(page, "Cache-Control"), "no-store");
    EXPECT_EQ(Field(page, "Content-Security-Policy"), "default-src 'self'");
    EXPECT_NE(page.body().find("<html lang=\"" + c.language + "\">"), std::string::npos);
    EXPECT_TRUE(Refusals(page.body()).empty());
    EXPECT_EQ(ChartSource(page.body()), "");
    // The switch of an empty page sends no form.
    const std::string other = c.language == "sk" ? "en" : "sk";
    // The link must hold lang alone: the quote right after the language's code rules out any form
    // field behind it.
    EXPECT_NE(page.body().find("<a href=\"/?lang=" + other + "\" id=\"language\""),
              std::string::npos);
  }
}

TEST_F(PageServer, ItsFilesAreServedWithTheirTypesAndTags) {
  std::set<std::string> tags;
  for (const auto& [path, type] : {std::pair{"/page.css", "text/css; charset=utf-8"},
                                   std::pair{"/page.js", "text/javascript; charset=utf-8"},
                                   std::pair{"/icon.svg", "image/svg+xml"}}) {
    SCOPED_TRACE(path);
    const HttpResponse file = Get(path);
    EXPECT_EQ(file.result_int(), 200);
    EXPECT_EQ(Field(file, "Content-Type"), type);
    EXPECT_EQ(Field(file, "X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(Field(file, "Cache-Control"), "public, max-age=3600");
    EXPECT_FALSE(file.body().empty());
    // Kept for an hour, then asked after by its tag: the same file is 304
    // without a body, another tag gets the file.
    const std::string tag = Field(file, "ETag");
    // 32 hexadecimal digits and the two quotes around them.
    ASSERT_EQ(tag.size(), 34u) << tag;
    // The search starts after the opening quote, so the first character that is not a digit must
    // be the closing quote, at index 33 of 34.
    EXPECT_TRUE(tag.front() == '"' && tag.back() == '"' &&
                tag.find_first_not_of("0123456789abcdef", 1) == 33)
        << tag;
    tags.insert(tag);
    // If-None-Match compares tags weakly, so the same tag marked "W/" must still count as a match.
    const HttpResponse same = Get(path, "If-None-Match: W/" + tag + "\r\n");
    EXPECT_EQ(same.result_int(), 304);
    EXPECT_EQ(same.body(), "");
    EXPECT_EQ(Field(same, "ETag"), tag);
    const HttpResponse other = Get(path, "If-None-Match: \"0123\"\r\n");
    EXPECT_EQ(other.result_int(), 200);
    EXPECT_EQ(other.body(), file.body());
  }
  // Equal tags would collapse in the set and leave fewer than three.
  EXPECT_EQ(tags.size(), 3u) << "each file has a tag of its own";
}

// The rows of a table of the page: the row's heading and its cells' texts.
std::map<std::string, std::vector<std::string>> TableRows(const std::string& html,
                                                          const std::string& table) {
  std::map<std::string, std::vector<std::string>> rows;
  // If the page has no such table, start is npos and substr below throws std::out_of_range, which
  // fails the test.
  const std::size_t start = html.find("<table class=\"" + table + "\">");
  // The first end tag after the start bounds the search, so rows of another table on the page are
  // not mixed in.
  const std::size_t end = html.find("</table>", start);
  const std::string part = html.substr(start, end - start);
  for (const std::string& row :
       numchart::testing::Between(part, "<tr><th scope=\"row\">", "</tr>")) {
    const std::size_t heading = row.find("</th>");
    // The entry is made even for a row without cells. Two rows with the same heading would append
    // to one entry, and the comparison of its cells would then fail.
    std::vector<std::string>& texts = rows[Unescaped(row.substr(0, heading))];
    for (const std::string& cell : numchart::testing::Between(row, "<td><bdi>", "</bdi></td>")) {
      texts.push_back(Unescaped(cell));
    }
  }
  return rows;
}

// Qt gives an empty object or string for a key that is missing or null, so a number without a
// working yields "" and needs no check of its own.
std::string WorkingOf(const QJsonValue& number) {
  return number.toObject().value("working").toObject().value("text").toString().toStdString();
}

// The workings of a row's numbers joined as the page joins them; a number
// worked out by no step has none.
std::string Workings(const QJsonArray& numbers) {
  std::string text;
  for (const QJsonValue& number : numbers) {
    const std::string working = WorkingOf(number);
    // Skipped before the separator is added, so workings "a", "" and "b" give "a; b" with no empty
    // place between.
    if (working.empty()) continue;
    if (!text.empty()) text += "; ";
    text += working;
  }
  return text;
}

// Takes the query from the chart image on the page, asks /values.json with it and compares the
// tables cell by cell. The name's literal is split after \x8C because a hex escape would otherwise
// take in the "e" that follows.
TEST_F(PageServer, ItsTablesHoldTheValuesAndWorkingsOfValuesJson) {
  // A month of a year, in the birth month: rows of two numbers.
  const std::string form = Form("15", "8", "1985", "99", "2024",
                                "Zofia \xC4\x8C"
                                "ern\xC3\xA1");
  // The period month 99 stands for the whole year and month=8 picks the month shown, so the
  // chart's period must come out as 8.2024.
  const HttpResponse page = Get("/?" + form + "&month=8&time=10%3A00%3A00&lang=en");
  ASSERT_EQ(page.result_int(), 200) << page.body();
  const std::string source = ChartSource(page.body());
  // Fatal, because the query is cut out below by the length of this prefix.
  ASSERT_TRUE(source.starts_with("/chart.png?")) << source;
  EXPECT_NE(source.find("period=8.2024"), std::string::npos) << source;
  EXPECT_NE(source.find("time=10%3A00%3A00"), std::string::npos) << source;

  const std::string query = source.substr(std::string("/chart.png?").size());
  // Keeps what stands before the language, so the values are worked out from the chart's own
  // birth, period, name and time. Without "&lang=" find gives npos and the whole query is used.
  const HttpResponse values = Get("/values.json?" + query.substr(0, query.find("&lang=")));
  ASSERT_EQ(values.result_int(), 200) << values.body();
  const QJsonObject v = QJsonDocument::fromJson(QByteArray::fromStdString(values.body())).object();
  const auto text = [&](const char* key) {
    return v.value(key).toObject().value("text").toString().toStdString();
  };

  const auto rows = TableRows(page.body(), "values");
  // An ASSERT inside the lambda leaves only the lambda: a missing row is reported and the other
  // rows are still checked. Each row must have exactly two cells, the value and its working.
  const auto expect = [&](const std::string& label, const std::string& shown,
                          const std::string& working) {
    ASSERT_TRUE(rows.contains(label)) << label;
    EXPECT_EQ(rows.at(label), (std::vector<std::string>{shown, working})) << label;
  };
  const auto numbers = [&](const char* key) {
    return v.value(key).toObject().value("numbers").toArray();
  };
  // The three rows of what was entered are not worked out, so their second cell must be there and
  // empty.
  expect("Name", text("name"), "");
  expect("Date of birth", text("birthDate"), "");
  expect("Period", text("period"), "");
  // A fixed value beside the comparison: page and JSON agreeing with each other would not show
  // that both took the wrong month.
  EXPECT_EQ(text("period"), "8.2024");
  expect("Life path", text("lifePath"), WorkingOf(v.value("lifePath")));
  expect("Life cycle", text("lifeCycle"), Workings(numbers("lifeCycle")));
  expect("Nine-year cycle", text("nineYearCycle"), Workings(numbers("nineYearCycle")));
  expect("Year vibration", text("yearVibration"), Workings(numbers("yearVibration")));
  expect("Year anniversary cycle", text("anniversaryCycle"),
         WorkingOf(v.value("anniversaryCycle")));
  expect("Astrological house of the year", text("yearHouse"), Workings(numbers("yearHouse")));
  const QJsonObject house = v.value("monthHouse").toObject();
  // The month's house and cycle keep their two numbers under names, not in an array. They are put
  // into one here in the order in which the page joins their workings.
  expect("House of the month", text("monthHouse"),
         Workings(QJsonArray{house.value("previous"), house.value("current")}));
  const QJsonObject cycle = v.value("monthCycle").toObject();
  expect("Month cycle", text("monthCycle"),
         Workings(QJsonArray{cycle.value("beforeBirthday"), cycle.value("fromBirthday")}));
  const QJsonObject pyramid = v.value("pyramid").toObject();
  // The labels follow the page and the keys the JSON; they differ for the centre, whose key is
  // "inner".
  for (const auto& [label, key] :
       {std::pair{"Pyramid, month of birth", "month"}, std::pair{"Pyramid, day of birth", "day"},
        std::pair{"Pyramid, year of birth", "year"}, std::pair{"Pyramid, left", "left"},
        std::pair{"Pyramid, right", "right"}, std::pair{"Pyramid, centre", "inner"},
        std::pair{"Pyramid, top", "top"}}) {
    const QJsonValue number = pyramid.value(key);
    expect(label, number.toObject().value("text").toString().toStdString(), WorkingOf(number));
  }
  // In the birth month the rows show two numbers, and so two workings.
  EXPECT_NE(rows.at("Year vibration").at(1).find("; "), std::string::npos);
  // The 11 rows checked by name and the 7 of the pyramid. A row added to the page fails here until
  // it is compared above.
  EXPECT_EQ(rows.size(), 18u);

  const auto days = TableRows(page.body(), "days");
  const QJsonArray jsonDays = v.value("days").toArray();
  // With equal counts and each day of the JSON looked up below, the page can have no day that the
  // JSON lacks.
  ASSERT_EQ(days.size(), static_cast<std::size_t>(jsonDays.size()));
  for (const QJsonValue& value : jsonDays) {
    const QJsonObject day = value.toObject();
    const std::string number = std::to_string(day.value("day").toInt());
    // A cycle of 3 with a source of 12 is shown as "3(12)", and with a null source as "3". A
    // source missing altogether is undefined in Qt, not null, and would be expected as "(0)".
    const std::string cycleText =
        std::to_string(day.value("cycle").toInt()) +
        (day.value("source").isNull() ? ""
                                      : "(" + std::to_string(day.value("source").toInt()) + ")");
    // The cells in order: the cycle, its working, the aspect, its working. A day without a row
    // makes at() throw, which fails the test.
    EXPECT_EQ(
        days.at(number),
        (std::vector<std::string>{
            cycleText, day.value("cycleWorking").toObject().value("text").toString().toStdString(),
            std::to_string(day.value("aspect").toInt()),
            day.value("aspectWorking").toObject().value("text").toString().toStdString()}))
        << "day " << number;
  }
}

TEST_F(PageServer, AYearStepsThroughItsMonthsAsTheWindowsButtonsDo) {
  const std::string form = Form("15", "8", "1985", "99", "2024", "Jan");
  // Reads the counter from the metrics object itself, not over HTTP; -1 means that the series is
  // absent.
  const auto built = [] {
    const std::string text = metrics_->Exposition();
    const std::string series = "numchart_serve_charts_built_total ";
    // The line break before the name ties the match to a sample at the start of its line; a "#
    // HELP" line has the name followed by a blank too.
    const std::size_t at = text.find("\n" + series);
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at + 1 + series.size()));
  };
  // The counter is shared with the suite's other tests, so only the growth from here on is
  // checked.
  const double before = built();
  struct Case {
    std::string month;  // as the link gives it
    std::string shown;  // the period of the chart shown
    bool previous;
    bool next;
  };
  // No month, one past 12 and one that is not a number all show January. January has no link back
  // and December none forward.
  for (const Case& c : {Case{"", "1.2024", false, true}, Case{"2", "2.2024", true, true},
                        Case{"12", "12.2024", true, false}, Case{"13", "1.2024", false, true},
                        Case{"x", "1.2024", false, true}}) {
    SCOPED_TRACE(c.month);
    // An empty month leaves the parameter out altogether, as when the form is first sent.
    const HttpResponse page = Get("/?" + form + (c.month.empty() ? "" : "&month=" + c.month));
    ASSERT_EQ(page.result_int(), 200);
    EXPECT_NE(ChartSource(page.body()).find("period=" + c.shown + "&"), std::string::npos);
    // stoi stops at the dot, so "12.2024" gives 12.
    const int shown = std::stoi(c.shown);
    // The link is in an attribute, where each "&" is written "&amp;", so the expected text is
    // escaped as a whole.
    const std::string link =
        "<a href=\"/?" + numchart::serve::HtmlEscape("lang=sk&" + form + "&month=");
    // Presence is compared with the flag, so the first and last months check that the link is
    // absent: for January the one to month 0, for December the one to month 13.
    EXPECT_EQ(page.body().find(link + std::to_string(shown - 1) + "\" rel=\"prev\">Predch.</a>") !=
                  std::string::npos,
              c.previous);
    EXPECT_EQ(page.body().find(link + std::to_string(shown + 1) + "\" rel=\"next\">Dalsi</a>") !=
                  std::string::npos,
              c.next);
    // The form keeps 99, so that sending it again starts the year again.
    EXPECT_NE(page.body().find("name=\"period_month\" value=\"99\""), std::string::npos);
    // The year's PDF is there for every month.
    EXPECT_NE(page.body().find("/chart.pdf?birth=15.8.1985&amp;period=99.2024&amp;"),
              std::string::npos);
  }
  // Each page built the one chart of its values.
  EXPECT_EQ(built() - before, 5.0);
}

TEST_F(PageServer, TheDoubledPngIsTheChartsPixelsDoubled) {
  const std::string query = "birth=15.8.1985&period=3.2024&name=Jan&time=10%3A00%3A00";
  const HttpResponse single = Get("/chart.png?" + query);
  const HttpResponse doubled = Get("/chart.png?" + query + "&scale=2");
  ASSERT_EQ(single.result_int(), 200);
  ASSERT_EQ(doubled.result_int(), 200) << doubled.body();
  EXPECT_EQ(Field(doubled, "Content-Type"), "image/png");
  // The two sizes need different tags, or a cache holding one could be told that it is still good
  // for the other.
  EXPECT_NE(Field(doubled, "ETag"), Field(single, "ETag"));
  EXPECT_EQ(Get("/chart.png?" + query + "&scale=1").body(), single.body());
  // Both images are brought to one pixel format, so that the comparison is of colours and not of
  // how each PNG stores them.
  const QImage chart = QImage::fromData(QByteArray::fromStdString(single.body()))
                           .convertToFormat(QImage::Format_RGB32);
  const QImage big = QImage::fromData(QByteArray::fromStdString(doubled.body()))
                         .convertToFormat(QImage::Format_RGB32);
  // Data that cannot be decoded gives a null image of size 0 by 0, which stops here before any
  // pixel is read.
  ASSERT_EQ(chart.size(), QSize(640, 480));
  ASSERT_EQ(big.size(), QSize(1280, 960));
  // Differences are counted and checked once; a check for each of the 1,228,800 pixels could flood
  // the output.
  int different = 0;
  for (int y = 0; y < big.height(); ++y) {
    // Whole-number division maps each block of two by two to one pixel: x of 0 and 1 read column
    // 0, and the last, 1279, reads column 639.
    for (int x = 0; x < big.width(); ++x) different += big.pixel(x, y) != chart.pixel(x / 2, y / 2);
  }
  EXPECT_EQ(different, 0);

  // An empty scale is refused, not taken as the default of 1. The other formats refuse even a
  // scale that is valid for the PNG.
  for (const auto& [target, message] :
       {std::pair{"/chart.png?" + query + "&scale=3", "scale must be 1 or 2"},
        std::pair{"/chart.png?" + query + "&scale=", "scale must be 1 or 2"},
        std::pair{"/chart.jpg?" + query + "&scale=2", "scale is for /chart.png only"},
        std::pair{"/chart.pdf?" + query + "&scale=2", "scale is for /chart.png only"},
        std::pair{"/values.json?" + query + "&scale=2", "scale is for /chart.png only"}}) {
    const HttpResponse refused = Get(target);
    EXPECT_EQ(refused.result_int(), 400) << target;
    EXPECT_EQ(refused.body(), "{\"error\": \"" + std::string(message) + "\"}\n") << target;
  }
}

}  // namespace
