// The chart routes over real HTTP on loopback, against the built
// numchart-render: the same bytes for the same options, the same refusals
// in the same language, HEAD, caching with ETag and 304, and the charts
// counted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "serve/chart_request.h"
#include "serve/chart_routes.h"
#include "tests/serve/http_client.h"
#include "tests/serve/serve_fixture.h"

namespace numchart::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Asks a running server for charts over HTTP and compares the answers with what the
// numchart-render program gives for the same options. One Options value feeds both sides: Target
// writes it as a query and Render as command-line arguments, with Named supplying the shared
// names. MessageOf and ErrorOf then bring the refusals of both sides to the same plain text.
// ChartRoutes registers the routes and starts a server with one worker; the later tests use it to
// check caching fields, tags, language and counters. The last test starts six workers instead and
// compares simultaneous answers with those given one at a time.
std::string Field(const HttpResponse& response, std::string_view name) {
  const auto found = response.find(name);
  // "(none)" keeps a missing field apart from one that is present but empty, and lets tests
  // compare for absence directly.
  return found == response.end() ? std::string("(none)") : std::string(found->value());
}

// The options of one chart, as query parameters and as numchart-render's
// options alike; nothing for one left out.
struct Options {
  std::optional<std::string> birth;
  std::optional<std::string> period;
  std::optional<std::string> name;
  std::optional<std::string> time;
  std::optional<std::string> page;
  std::optional<std::string> lang;
};

using Pairs = std::vector<std::pair<const char*, const std::optional<std::string>*>>;

// The pairs point into the options passed in, so they must not outlive them. The names serve both
// as query parameters and, after "--", as program options.
Pairs Named(const Options& options) {
  return {{"birth", &options.birth}, {"period", &options.period}, {"name", &options.name},
          {"time", &options.time},   {"page", &options.page},     {"lang", &options.lang}};
}

// Every byte but letters and digits escaped, as a form would send it.
std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    // isalnum() is undefined for negative values, which a plain char holding a UTF-8 byte can be.
    const auto byte = static_cast<unsigned char>(c);
    // The check against 0x80 keeps bytes beyond ASCII escaped even in a locale that counts them as
    // letters.
    if (std::isalnum(byte) && byte < 0x80) {
      escaped += c;
    } else {
      escaped += '%';
      // The high four bits give the first digit and the low four the second: the byte 0xC5 becomes
      // "%C5" and the dot of a date "%2E".
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    }
  }
  return escaped;
}

std::string Target(const std::string& route, const Options& options) {
  std::string query;
  for (const auto& [name, value] : Named(options)) {
    // A parameter left out is skipped, while one given empty is still sent, as "name=".
    if (!*value) continue;
    query += (query.empty() ? "?" : "&") + std::string(name) + "=" + Escaped(**value);
  }
  return route + query;
}

// What numchart-render did for the same options: its status, standard
// error, and the bytes it wrote (the file of -o, or standard output).
struct Rendered {
  // Stays -1 when the program did not end normally, which matches neither success (0) nor refusal
  // (2).
  int status = -1;
  std::string err;
  std::string bytes;
};

// The route's output as numchart-render's options.
QStringList OutputOptions(const std::string& route, const QString& folder) {
  // The values go to standard output, the other routes to a file, and Render tells the two apart
  // by the first option returned.
  if (route == "/values.json") return {"--values", "json"};
  if (route == "/values.csv") return {"--values", "csv"};
  // The part from the last dot on: "/chart.pdf" gives "chart.pdf" in the folder, and the program
  // takes its format from that name.
  const QString extension = QString::fromStdString(route.substr(route.rfind('.')));
  return {"-o", folder + "/chart" + extension};
}

Rendered Render(const std::string& route, const Options& options) {
  QTemporaryDir folder;
  // EXPECT and not ASSERT, because a fatal check can stand only in a function that returns void.
  EXPECT_TRUE(folder.isValid());
  QStringList arguments;
  for (const auto& [name, value] : Named(options)) {
    if (*value) arguments << QStringLiteral("--") + name << QString::fromStdString(**value);
  }
  const QStringList output = OutputOptions(route, folder.path());
  arguments += output;
  QProcess process;
  // The arguments go to the program as a list, without a shell, so names with spaces or quotes
  // need no escaping.
  process.start(QStringLiteral(NUMCHART_RENDER), arguments);
  EXPECT_TRUE(process.waitForFinished(60000));
  Rendered rendered;
  // exitCode() means something only after a normal exit, so a crash is told as -1.
  rendered.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  rendered.err = process.readAllStandardError().toStdString();
  if (output.first() == QStringLiteral("-o")) {
    QFile file(output.last());
    // A file that was not written leaves the bytes empty, and SameBytes checks for that before
    // comparing. It is read here because the folder is deleted on return.
    if (file.open(QIODevice::ReadOnly)) rendered.bytes = file.readAll().toStdString();
  } else {
    rendered.bytes = process.readAllStandardOutput().toStdString();
  }
  return rendered;
}

// numchart-render's message as the service tells it: a problem with the
// options is told on its first line, after the program's name and before
// the usage; what the calculation refuses, one message a line.
std::string MessageOf(const Rendered& rendered) {
  constexpr std::string_view kProgram = "numchart-render: ";
  if (rendered.err.starts_with(kProgram)) {
    // The prefix is 17 characters long, so a line break at position 40 leaves 23 characters of
    // message. Without a line break the count is still huge and the rest of the text is taken.
    return rendered.err.substr(kProgram.size(), rendered.err.find('\n') - kProgram.size());
  }
  std::string message = rendered.err;
  // Only the final line break goes. Those between several messages stay, as they do in the
  // service's answer.
  if (message.ends_with('\n')) message.pop_back();
  return message;
}

// The message of an {"error": "..."} body, its escapes read.
std::string ErrorOf(const std::string& body) {
  constexpr std::string_view kStart = "{\"error\": \"";
  // A body of another shape is returned with a note, so that the failing comparison shows what
  // came instead.
  if (!body.starts_with(kStart) || !body.ends_with("\"}\n")) return "(not an error: " + body + ")";
  // The 3 taken off are the closing quote, the brace and the line break.
  const std::string_view json(body.data() + kStart.size(), body.size() - kStart.size() - 3);
  std::string text;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\\' || i + 1 == json.size()) {
      text += json[i];
      continue;
    }
    const char escaped = json[++i];
    // \n becomes a line break, and another escaped character stands for itself, which covers \"
    // and \\.
    text += escaped == 'n' ? '\n' : escaped;
  }
  return text;
}

// The routes whose output shows the time and the language. The two values routes added below
// depend on neither.
const std::vector<std::string> kPictureRoutes = {"/chart.jpg", "/chart.png", "/chart.pdf"};
const std::vector<std::string> kAllRoutes = {"/chart.jpg", "/chart.png", "/chart.pdf",
                                             "/values.json", "/values.csv"};

// A server with the chart routes on one worker, so that each request is
// charted by the builder of the request before it.
class ChartRoutes : public ServeFixture {
 protected:
  // Runs before SetUp, so the routes are in place when the server starts.
  ChartRoutes() { serve::AddChartRoutes(routes_, metrics_); }

  void SetUp() override {
    serve::ServerConfig config = Config();
    config.workers = 1;
    config.responseTimeout = std::chrono::seconds(20);
    Start(config);
  }

  // Each call opens a connection of its own. The fields are pasted in as they are, so each must
  // end with its own \r\n before the blank line that closes the request.
  std::optional<HttpResponse> Get(const std::string& target, const std::string& fields = "",
                                  const std::string& method = "GET") {
    Connection client(port_);
    if (!client.Send(method + " " + target + " HTTP/1.1\r\nHost: test\r\n" + fields + "\r\n")) {
      return std::nullopt;
    }
    // An answer to HEAD announces a length but sends no body, so the client must be told not to
    // wait for one.
    return client.Receive(method == "HEAD");
  }
};

struct SameBytesCase {
  const char* label;
  Options options;
  std::vector<std::string> routes;
  std::string acceptLanguage;  // sent as the field, when lang is not given
  std::string renderLang;      // --lang for numchart-render
};

void PrintTo(const SameBytesCase& c, std::ostream* os) {
  *os << c.label;
}

// The fixture comes from ChartRoutes, so the parameter is added through the interface alone.
class SameBytes : public ChartRoutes, public ::testing::WithParamInterface<SameBytesCase> {};

TEST_P(SameBytes, AsNumchartRenderWritesThem) {
  const SameBytesCase& c = GetParam();
  Options rendered = c.options;
  // numchart-render is always told the language, while the request is sent with the case's own
  // lang, or none. This is how a language found through Accept-Language is checked.
  rendered.lang = c.renderLang;
  for (const std::string& route : c.routes) {
    SCOPED_TRACE(route);
    const Rendered expected = Render(route, rendered);
    ASSERT_EQ(expected.status, 0) << expected.err;
    // Two empty outputs would otherwise pass as the same bytes.
    ASSERT_FALSE(expected.bytes.empty());
    const std::string fields =
        c.acceptLanguage.empty() ? "" : "Accept-Language: " + c.acceptLanguage + "\r\n";
    const auto response = Get(Target(route, c.options), fields);
    ASSERT_TRUE(response);
    ASSERT_EQ(response->result_int(), 200u) << response->body();
    // Compared inside EXPECT_TRUE, so a failure prints the two sizes and not the contents of a
    // picture.
    EXPECT_TRUE(response->body() == expected.bytes)
        << response->body().size() << " bytes against " << expected.bytes.size();
  }
}

// The time is part of it, which makes the bytes of its charts repeatable. Tests change copies of
// it.
const Options kJanNovak{.birth = "15.8.1985",
                        .period = "3.2024",
                        .name = "Jan Novak",
                        .time = "14:05:09",
                        .page = std::nullopt,
                        .lang = std::nullopt};

Options With(Options options, const char* lang) {
  options.lang = lang;
  return options;
}

// In LanguageOfTheField German is passed over and en-GB counts as English. The byte strings are
// split because a hex escape takes in every hex digit after it, such as the e of "ern". LongName
// is 60 + 1 + 60 + 1 + 2 = 124 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, SameBytes,
    ::testing::Values(
        SameBytesCase{"SlovakMonth", With(kJanNovak, "sk"), kAllRoutes, "", "sk"},
        SameBytesCase{"EnglishMonth", With(kJanNovak, "en"), kAllRoutes, "", "en"},
        SameBytesCase{"LanguageOfTheField", kJanNovak, kPictureRoutes, "de, en-GB;q=0.7", "en"},
        SameBytesCase{"SlovakWithoutAField", kJanNovak, kPictureRoutes, "", "sk"},
        SameBytesCase{"YearOnLetter",
                      {.birth = "15.8.1985",
                       .period = "99.2024",
                       .name = "Jan Novak",
                       .time = "23:59:59",
                       .page = "letter",
                       .lang = "en"},
                      {"/chart.pdf"},
                      "",
                      "en"},
        SameBytesCase{"Year",
                      {.birth = "29.2.1996",
                       .period = "99.2023",
                       .name = "Eva",
                       .time = "00:00:00",
                       .page = std::nullopt,
                       .lang = "sk"},
                      {"/chart.pdf", "/values.json", "/values.csv"},
                      "",
                      "sk"},
        // Diacritics the chart font lacks, Hebrew between right-to-left
        // marks, and a name past the chart's 101 bytes.
        SameBytesCase{"Accents",
                      {.birth = "05.03.1970",
                       .period = "02.2024",
                       .name = "\xc5\xbd"
                               "ofia \xc4\x8c"
                               "ern\xc3\xa1 \xc3\x96"
                               "d\xc3\xb6n",
                       .time = "09:05:03",
                       .page = std::nullopt,
                       .lang = "en"},
                      kAllRoutes,
                      "",
                      "en"},
        SameBytesCase{"RightToLeftMarks",
                      {.birth = "1.1.2000",
                       .period = "12.1999",
                       .name = "\xe2\x80\x8f\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\xe2\x80\x8f Jan "
                               "\xe2\x80\xae"
                               "kavon\xe2\x80\xac",
                       .time = "12:00:01",
                       .page = std::nullopt,
                       .lang = "sk"},
                      kAllRoutes,
                      "",
                      "sk"},
        SameBytesCase{"LongName",
                      {.birth = "1.1.2000",
                       .period = "1.2000",
                       .name = std::string(60, 'a') + " " + std::string(60, 'b') + " \xc4\x8d",
                       .time = "01:02:03",
                       .page = std::nullopt,
                       .lang = "en"},
                      kPictureRoutes,
                      "",
                      "en"}),
    [](const auto& info) { return std::string(info.param.label); });

struct RefusedCase {
  const char* label;
  std::string route;
  Options options;
  // The message, when numchart-render has none of its own for it.
  std::string ownMessage = {};
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.label;
}

class Refusals : public ChartRoutes, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refusals, Answer400WithNumchartRendersMessageInBothLanguages) {
  const RefusedCase& c = GetParam();
  // Asked with lang and, without it, by Accept-Language.
  for (const char* lang : {"sk", "en"}) {
    SCOPED_TRACE(lang);
    const Options options = With(c.options, lang);
    // With a message of its own the case does not run numchart-render, and the same text is
    // expected in both languages.
    std::string expected = c.ownMessage;
    if (expected.empty()) {
      const Rendered rendered = Render(c.route, options);
      // Status 2 is a refusal. A crash or a success would leave nothing to compare the service
      // with.
      ASSERT_EQ(rendered.status, 2) << rendered.err;
      expected = MessageOf(rendered);
      ASSERT_FALSE(expected.empty());
    }
    Options unasked = options;
    unasked.lang.reset();
    // The same chart asked for twice: once with lang, once without it and with a field whose
    // French is passed over. Both must give the message numchart-render gives for --lang.
    for (const auto& [target, fields] :
         {std::pair{Target(c.route, options), std::string()},
          {Target(c.route, unasked), "Accept-Language: fr;q=0.9, " + std::string(lang) + "\r\n"}}) {
      SCOPED_TRACE(target + " " + fields);
      const auto response = Get(target, fields);
      ASSERT_TRUE(response);
      EXPECT_EQ(response->result_int(), 400u);
      EXPECT_EQ(Field(*response, "Content-Type"), "application/json");
      EXPECT_EQ(Field(*response, "Cache-Control"), "no-store");
      // The answer depends on Accept-Language only where that field chose the language, so Vary
      // appears just there.
      EXPECT_EQ(Field(*response, "Vary"), fields.empty() ? "(none)" : "Accept-Language");
      EXPECT_EQ(ErrorOf(response->body()), expected);
    }
  }
  // Holds after all four requests, also for dates that the calculation itself refuses.
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 0);
}

// lang is left empty because the test sets it through With, and the time is fixed unless a case is
// about the time.
Options Month(std::optional<std::string> birth, std::optional<std::string> period,
              std::optional<std::string> name, std::optional<std::string> time = "10:00:00",
              std::optional<std::string> page = std::nullopt) {
  return {.birth = std::move(birth),
          .period = std::move(period),
          .name = std::move(name),
          .time = std::move(time),
          .page = std::move(page),
          .lang = std::nullopt};
}

// The early rows fail while the options are read. BadMonth and BadMonthAndDay pass that stage and
// are refused by the calculation, which may answer with several lines at once.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        RefusedCase{"NoBirth", "/chart.jpg", Month(std::nullopt, "3.2024", "Jan")},
        RefusedCase{"NoPeriod", "/chart.pdf", Month("15.8.1985", std::nullopt, "Jan")},
        RefusedCase{"NoName", "/values.json", Month("15.8.1985", "3.2024", std::nullopt)},
        RefusedCase{"BirthOfTwoParts", "/chart.png", Month("15.8", "3.2024", "Jan")},
        RefusedCase{"BirthNotDigits", "/values.csv", Month("15.8.19a5", "3.2024", "Jan")},
        RefusedCase{"PeriodTooLong", "/chart.jpg", Month("15.8.1985", "3.20245", "Jan")},
        RefusedCase{"BadTime", "/chart.pdf", Month("15.8.1985", "3.2024", "Jan", "25:00:00")},
        RefusedCase{"EmptyName", "/chart.jpg", Month("15.8.1985", "3.2024", "")},
        RefusedCase{"BadMonth", "/chart.jpg", Month("15.13.1985", "3.2024", "Jan")},
        RefusedCase{"BadMonthAndDay", "/chart.pdf", Month("32.13.1985", "99.2024", "Jan")},
        RefusedCase{"BadPeriodMonth", "/values.json", Month("15.8.1985", "13.2024", "Jan")},
        RefusedCase{"AllZero", "/chart.png", Month("0.0.0", "0.0", "Jan")},
        RefusedCase{"PageA5", "/chart.pdf", Month("15.8.1985", "3.2024", "Jan", "10:00:00", "a5")},
        RefusedCase{"PageForAPicture", "/chart.png",
                    Month("15.8.1985", "3.2024", "Jan", "10:00:00", "letter")},
        RefusedCase{"PageForTheValues", "/values.json",
                    Month("15.8.1985", "3.2024", "Jan", "10:00:00", "a4")},
        RefusedCase{"YearAsAPicture", "/chart.jpg", Month("15.8.1985", "99.2024", "Jan"),
                    serve::kYearNotPictureProblem}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChartRoutes, ALangThatIsNeitherIsRefusedInTheFieldsLanguage) {
  Options options = With(kJanNovak, "de");
  // Here --lang is itself the faulty option, so the program's message has to match what the
  // service says in the field's language, English.
  const Rendered rendered = Render("/chart.jpg", options);
  ASSERT_EQ(rendered.status, 2);
  const auto response = Get(Target("/chart.jpg", options), "Accept-Language: en\r\n");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result_int(), 400u);
  EXPECT_EQ(ErrorOf(response->body()), MessageOf(rendered));
}

TEST_F(ChartRoutes, TheQuerysOwnFaultsAreRefusedBeforeTheChart) {
  // Written out by hand, since Target cannot give a parameter twice.
  const auto twice = Get("/chart.jpg?birth=1.1.2000&birth=2.2.2000&period=1.2000&name=x");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->result_int(), 400u);
  EXPECT_EQ(ErrorOf(twice->body()), "the query parameter birth is given twice");
  // The byte C3 opens a two-byte UTF-8 character, but 28 is a plain "(" and not a continuation
  // byte.
  const auto notUtf8 = Get("/values.json?birth=1.1.2000&period=1.2000&name=%C3%28");
  ASSERT_TRUE(notUtf8);
  EXPECT_EQ(notUtf8->result_int(), 400u);
  EXPECT_EQ(ErrorOf(notUtf8->body()), "the query parameter name is not UTF-8 text");
  // A broken escape is refused wherever it is; a tracker's parameters are
  // otherwise left alone.
  const auto broken = Get(Target("/chart.png", kJanNovak) + "&fbclid=%zz");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->result_int(), 400u);
  EXPECT_EQ(ErrorOf(broken->body()),
            "a query parameter has a \"%\" that is not followed by two hex digits");
  // Told in the language of a `lang` that can be read alone, else in
  // Accept-Language's, which a cache must then tell apart.
  EXPECT_EQ(Field(*broken, "Vary"), "Accept-Language");
  // The name is broken but lang can be read, so the language no longer depends on the field and
  // Vary is absent.
  const auto asked = Get("/chart.jpg?lang=en&name=%C3%28");
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->result_int(), 400u);
  EXPECT_EQ(Field(*asked, "Vary"), "(none)");
  // Given twice, lang does not settle the language, so the field decides and Vary is back.
  const auto langTwice = Get("/chart.jpg?lang=en&lang=sk");
  ASSERT_TRUE(langTwice);
  EXPECT_EQ(ErrorOf(langTwice->body()), "the query parameter lang is given twice");
  EXPECT_EQ(Field(*langTwice, "Vary"), "Accept-Language");
  // Target has already written a name, so the empty one at the end is a second one and is refused
  // even though it holds nothing.
  const auto tracked = Get(Target("/chart.png", kJanNovak) + "&utm_source=news&name=");
  ASSERT_TRUE(tracked);
  EXPECT_EQ(tracked->result_int(), 400u) << "name is given twice";
  const auto trackedWell = Get(Target("/chart.png", kJanNovak) + "&utm_source=news");
  const auto plain = Get(Target("/chart.png", kJanNovak));
  ASSERT_TRUE(trackedWell && plain);
  EXPECT_EQ(trackedWell->result_int(), 200u);
  // The foreign parameter must change nothing in the chart, down to the byte.
  EXPECT_TRUE(trackedWell->body() == plain->body());
}

TEST_F(ChartRoutes, EveryRouteAnswersHeadWithTheFieldsOfGetAndNoBody) {
  for (const std::string& route : kAllRoutes) {
    SCOPED_TRACE(route);
    const std::string target = Target(route, kJanNovak);
    const auto get = Get(target);
    const auto head = Get(target, "", "HEAD");
    ASSERT_TRUE(get && head);
    EXPECT_EQ(head->result_int(), 200u);
    EXPECT_EQ(head->body(), "");
    EXPECT_FALSE(get->body().empty());
    // A field missing from both answers reads "(none)" twice and so passes, as Link does for the
    // pictures.
    for (const char* name : {"Content-Type", "ETag", "Cache-Control", "Vary", "Link"}) {
      EXPECT_EQ(Field(*head, name), Field(*get, name)) << name;
    }
    // HEAD must announce the length of the body that GET sends, although it sends none itself.
    EXPECT_EQ(Field(*head, "Content-Length"), std::to_string(get->body().size()));
  }
}

TEST_F(ChartRoutes, EachRouteHasItsMediaType) {
  const std::map<std::string, std::string> types = {
      {"/chart.jpg", "image/jpeg"},
      {"/chart.png", "image/png"},
      {"/chart.pdf", "application/pdf"},
      {"/values.json", "application/json"},
      {"/values.csv", "text/csv; charset=utf-8; header=present"}};
  for (const auto& [route, type] : types) {
    const auto response = Get(Target(route, kJanNovak));
    ASSERT_TRUE(response);
    EXPECT_EQ(Field(*response, "Content-Type"), type) << route;
  }
  const auto values = Get(Target("/values.json", kJanNovak));
  ASSERT_TRUE(values);
  EXPECT_EQ(Field(*values, "Link"), "</values.schema.json>; rel=\"describedby\"");
  // What the link names is the schema of the README, as it is in docs/.
  const auto schema = Get("/values.schema.json");
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->result_int(), 200u);
  EXPECT_EQ(Field(*schema, "Content-Type"), "application/schema+json");
  // It holds nobody's data: any cache may keep it.
  EXPECT_EQ(Field(*schema, "Cache-Control"), "public, max-age=31536000");
  EXPECT_THAT(Field(*schema, "ETag"), StartsWith("\""));
  QFile file(QStringLiteral(NUMCHART_SCHEMA));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compared with the schema file whose path the build passes in, so the served copy cannot drift
  // from it unnoticed.
  EXPECT_TRUE(schema->body() == file.readAll().toStdString());
}

TEST_F(ChartRoutes, FixedBytesCarryAStrongETagThatIfNoneMatchAnswers304) {
  for (const std::string& route : kAllRoutes) {
    SCOPED_TRACE(route);
    const std::string target = Target(route, kJanNovak);
    const auto first = Get(target);
    ASSERT_TRUE(first);
    const std::string tag = Field(*first, "ETag");
    ASSERT_THAT(tag, StartsWith("\""));
    // The name and birth date are the asker's: their browser may keep
    // them, a cache shared by others may not.
    EXPECT_EQ(Field(*first, "Cache-Control"), "private, max-age=31536000");
    // The same bytes again give the same tag; another person another.
    const auto again = Get(target);
    ASSERT_TRUE(again);
    EXPECT_EQ(Field(*again, "ETag"), tag);
    EXPECT_TRUE(again->body() == first->body());
    Options other = kJanNovak;
    // Only the birth date differs, which is enough to need another tag.
    other.birth = "5.3.1970";
    const auto another = Get(Target(route, other));
    ASSERT_TRUE(another);
    EXPECT_NE(Field(*another, "ETag"), tag);

    // The tag as it was sent, marked weak, as the second in a list, and the star: each must be
    // answered with 304.
    for (const std::string& named : {tag, "W/" + tag, "\"x\", " + tag, std::string("*")}) {
      SCOPED_TRACE(named);
      // Not Get, which would drop the connection: a second request has to follow on this one.
      Connection client(port_);
      ASSERT_TRUE(client.Send("GET " + target +
                              " HTTP/1.1\r\nHost: test\r\nIf-None-Match: " + named + "\r\n\r\n"));
      const auto cached = client.Receive();
      ASSERT_TRUE(cached);
      EXPECT_EQ(cached->result_int(), 304u);
      EXPECT_EQ(cached->body(), "");
      EXPECT_EQ(Field(*cached, "ETag"), tag);
      EXPECT_EQ(Field(*cached, "Cache-Control"), "private, max-age=31536000");
      EXPECT_EQ(Field(*cached, "Content-Length"), "(none)");
      // The connection goes on after it.
      const auto next = client.Ask("/healthz");
      ASSERT_TRUE(next);
      EXPECT_EQ(next->body(), "ok\n");
    }
    // Neither tag belongs to this chart, so the whole body is sent again.
    const auto changed =
        Get(target, "If-None-Match: \"0123\", " + Field(*another, "ETag") + "\r\n");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->result_int(), 200u);
    EXPECT_TRUE(changed->body() == first->body());
  }
}

// A strong tag promises the same bytes: requests charted alike share it, and
// what is painted otherwise has another. (A period typed "03" paints as "3"
// does, under a tag of its own: a cache only keeps it twice.)
TEST_F(ChartRoutes, TheSameTagIsTheSameBytesAndAnotherTagOtherBytes) {
  struct Variant {
    const char* label;
    Options options;
    std::string fields;
  };
  Options lowerCase = kJanNovak;
  lowerCase.name = "jan novak";
  Options a4 = kJanNovak;
  a4.page = "A4";
  Options nextSecond = kJanNovak;
  nextSecond.time = "14:05:10";
  Options english = With(kJanNovak, "en");
  Options zeros = kJanNovak;
  zeros.period = "03.2024";
  const Variant variants[] = {
      {"as asked", kJanNovak, ""},
      {"the name as typed in lower case", lowerCase, ""},
      {"Slovak asked by the field", kJanNovak, "Accept-Language: sk\r\n"},
      {"the default paper named", a4, ""},
      {"a second later", nextSecond, ""},
      {"in English", english, ""},
      {"in English by the field", kJanNovak, "Accept-Language: en\r\n"},
      {"the period typed with a zero", zeros, ""},
  };
  for (const std::string& route : {std::string("/chart.png"), std::string("/chart.pdf")}) {
    std::map<std::string, std::string> bytesOfTag;
    for (const Variant& variant : variants) {
      // A page is refused for a picture, so the A4 variant is tried with the PDF alone.
      if (variant.options.page && route != "/chart.pdf") continue;
      SCOPED_TRACE(route + ", " + variant.label);
      const auto response = Get(Target(route, variant.options), variant.fields);
      ASSERT_TRUE(response);
      ASSERT_EQ(response->result_int(), 200u);
      const std::string tag = Field(*response, "ETag");
      // emplace() does not overwrite: for a tag seen before it returns the first entry and false,
      // and the bytes stored then are compared with the new ones.
      const auto [sameTag, newTag] = bytesOfTag.emplace(tag, response->body());
      EXPECT_TRUE(newTag || sameTag->second == response->body());
    }
    // As asked, lower case, Slovak by the field (and A4): one chart; a
    // second later, English (twice) and the zero: three more.
    EXPECT_EQ(bytesOfTag.size(), 4u) << route;
  }
}

TEST_F(ChartRoutes, WithoutATimeThePicturesAreNotToBeStored) {
  Options now = kJanNovak;
  now.time.reset();
  for (const std::string& route : kPictureRoutes) {
    SCOPED_TRACE(route);
    // The star would match any tag, yet the answer is 200 with a body, since without a time there
    // is no tag to match.
    const auto response = Get(Target(route, now), "If-None-Match: *\r\n");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result_int(), 200u);
    EXPECT_EQ(Field(*response, "Cache-Control"), "no-store");
    EXPECT_EQ(Field(*response, "ETag"), "(none)");
    EXPECT_FALSE(response->body().empty());
  }
  // The values show no time: their bytes are fixed all the same.
  const auto values = Get(Target("/values.csv", now));
  const auto valuesAtTime = Get(Target("/values.csv", kJanNovak));
  ASSERT_TRUE(values && valuesAtTime);
  EXPECT_EQ(values->body(), valuesAtTime->body());
  EXPECT_EQ(Field(*values, "ETag"), Field(*valuesAtTime, "ETag"));
  EXPECT_NE(Field(*values, "ETag"), "(none)");
}

TEST_F(ChartRoutes, ThePicturesVaryWithAcceptLanguageUnlessLangIsGiven) {
  const auto byField = Get(Target("/chart.png", kJanNovak), "Accept-Language: en\r\n");
  const auto byDefault = Get(Target("/chart.png", kJanNovak));
  // lang and the field disagree. The answer must equal the English one chosen by the field alone,
  // and carry no Vary.
  const auto asked = Get(Target("/chart.png", With(kJanNovak, "en")), "Accept-Language: sk\r\n");
  ASSERT_TRUE(byField && byDefault && asked);
  EXPECT_EQ(Field(*byField, "Vary"), "Accept-Language");
  EXPECT_EQ(Field(*asked, "Vary"), "(none)");
  EXPECT_TRUE(byField->body() == asked->body());
  EXPECT_FALSE(byField->body() == byDefault->body());
  // The same address gives two languages here, so the tags must differ or a cache could confirm
  // the wrong one.
  EXPECT_NE(Field(*byField, "ETag"), Field(*byDefault, "ETag"));
  // The values are the same in every language.
  const auto values = Get(Target("/values.json", kJanNovak), "Accept-Language: en\r\n");
  ASSERT_TRUE(values);
  EXPECT_EQ(Field(*values, "Vary"), "(none)");
}

TEST_F(ChartRoutes, MetricsCountTheChartsBuilt) {
  ASSERT_EQ(Metric("numchart_serve_charts_built_total"), 0);
  ASSERT_EQ(Get(Target("/chart.jpg", kJanNovak))->result_int(), 200u);
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 1);
  Options year = kJanNovak;
  year.period = "99.2024";
  ASSERT_EQ(Get(Target("/chart.pdf", year))->result_int(), 200u);
  // A year counts as its twelve months: 1 + 12 = 13.
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 13);
  ASSERT_EQ(Get(Target("/values.csv", year), "", "HEAD")->result_int(), 200u);
  // HEAD builds the charts as GET does, because it has to know the length and the tag: 13 + 12 =
  // 25.
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 25);
  // Answered 304 from the request alone.
  const auto first = Get(Target("/chart.png", kJanNovak));
  ASSERT_TRUE(first);
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 26);
  const auto cached =
      Get(Target("/chart.png", kJanNovak), "If-None-Match: " + Field(*first, "ETag") + "\r\n");
  ASSERT_TRUE(cached);
  ASSERT_EQ(cached->result_int(), 304u);
  // The tag matched before any chart was built, so the count stands still.
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 26);
  // Refused before and by the calculation: nothing painted.
  ASSERT_EQ(Get(Target("/chart.jpg", year))->result_int(), 400u);
  Options badMonth = kJanNovak;
  badMonth.birth = "15.13.1985";
  ASSERT_EQ(Get(Target("/chart.png", badMonth))->result_int(), 400u);
  EXPECT_EQ(Metric("numchart_serve_charts_built_total"), 26);
  const auto metrics = Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_THAT(metrics->body(),
              HasSubstr("numchart_serve_requests_total{route=\"/chart.jpg\",status=\"400\"} 1\n"));
  EXPECT_THAT(metrics->body(),
              HasSubstr("numchart_serve_requests_total{route=\"/chart.pdf\",status=\"200\"} 1\n"));
}

// Many workers at once, each with its own builders: every answer is the one
// a single worker gives for it alone.
TEST_F(ServeFixture, WorkersChartAtOnceEachAsAloneWouldChart) {
  // This test uses the plain ServeFixture, since ChartRoutes would already have started a server
  // with one worker. The routes must be added before Start.
  serve::AddChartRoutes(routes_, metrics_);
  serve::ServerConfig config = Config();
  config.workers = 6;
  config.queueCapacity = 256;
  config.responseTimeout = std::chrono::seconds(20);
  Start(config);
  std::vector<std::string> targets;
  const char* names[] = {"Jan Novak", "Eva",
                         "\xc5\xbd"
                         "ofia",
                         "X Y Z"};
  // The remainders mix names, months, languages and formats: i = 5 is Eva, 6.2024, Slovak, as a
  // PDF. They repeat after 12, so targets 12 to 23 equal 0 to 11 and each chart is also asked for
  // twice at the same time.
  for (int i = 0; i < 24; ++i) {
    Options options = kJanNovak;
    options.name = names[i % 4];
    options.period = std::to_string(i % 12 + 1) + ".2024";
    options.lang = i % 3 == 0 ? "en" : "sk";
    targets.push_back(Target(i % 2 == 0 ? "/chart.png" : "/chart.pdf", options));
  }
  std::vector<std::string> alone;
  // One request after the other, each answered before the next is sent. These bodies are the
  // measure for the rounds below.
  for (const std::string& target : targets) {
    Connection client(port_);
    const auto response = client.Ask(target);
    ASSERT_TRUE(response);
    ASSERT_EQ(response->result_int(), 200u);
    alone.push_back(response->body());
  }
  // Three rounds, so that workers also chart after having charted other requests.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::future<std::string>> together;
    for (const std::string& target : targets) {
      // launch::async gives each request a thread of its own. The target is captured by value, and
      // each thread opens its own connection.
      together.push_back(std::async(std::launch::async, [this, target] {
        Connection client(port_);
        const auto response = client.Ask(target);
        // A fatal check cannot be used in a lambda that returns a value, so a lost answer becomes
        // a text that equals no chart.
        return response ? response->body() : std::string("(no answer)");
      }));
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // get() waits for the thread and may be called once for each future. The order is that of
      // targets, so the index finds the matching body.
      EXPECT_TRUE(together[i].get() == alone[i]) << targets[i];
    }
  }
}

}  // namespace
}  // namespace numchart::testing
