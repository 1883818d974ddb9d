// The query of a URL into the chart's parameters, the path's escapes and
// --listen's address, as tables of what a client or a user may send.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "serve/listen_address.h"
#include "serve/query.h"

namespace {

using numchart::serve::ChartQuery;
using numchart::serve::DecodePath;
using numchart::serve::IsStrictUtf8;
using numchart::serve::ListenAddress;
using numchart::serve::ParseListenAddress;
using numchart::serve::ParseQuery;

// Feeds literal queries, paths and listen addresses straight to the parsers and compares the
// results, with no server or socket involved. Queries come in two parameterised suites: those
// accepted are compared field by field with a whole ChartQuery, those refused by their exact
// message. ParseQuery and ParseListenAddress return a result whose Ok() is checked before its
// value or error is read, while DecodePath gives an optional and IsStrictUtf8 a bool. The
// remaining tables are plain loops over the edges of what is allowed.
struct QueryCase {
  const char* label;
  std::string query;
  ChartQuery expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QueryCase. The tests are named only by number, so this is where a failure shows its label.
void PrintTo(const QueryCase& c, std::ostream* out) {
  *out << c.label << ": " << c.query;
}

class QueryRead : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryRead, GivesTheFieldsAsSent) {
  const auto parsed = ParseQuery(GetParam().query);
  // An ASSERT, because Value() is read next.
  ASSERT_TRUE(parsed.Ok()) << parsed.Error().Told();
  // The whole struct is compared, so a field that should be absent but came out empty fails too.
  EXPECT_EQ(parsed.Value(), GetParam().expected);
}

// Takes the fields in the order of ChartQuery's members and leaves the last, the scale, absent. An
// argument of {} means the parameter was not sent, while "" means it was sent empty.
ChartQuery Fields(std::optional<std::string> birth, std::optional<std::string> period,
                  std::optional<std::string> name, std::optional<std::string> time = {},
                  std::optional<std::string> page = {}, std::optional<std::string> lang = {}) {
  return ChartQuery{birth, period, name, time, page, lang, {}};
}

// The order of the steps shows in the results. Pairs are split before escapes are decoded, so %26
// and %3D end up as "&" and "=" inside a value. A "+" becomes a space before %2B becomes a plus:
// "A%2BB+C%20D" gives "A+B C D", where the other order would give "A B C D".
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryRead,
    ::testing::Values(
        QueryCase{"a form's fields", "birth=15.8.1985&period=3.2024&name=Jan+Novak",
                  Fields("15.8.1985", "3.2024", "Jan Novak")},
        QueryCase{"all six, in another order",
                  "lang=en&page=letter&time=14%3A05%3A09&name=Eva&period=99.2024&birth=5.3.1970",
                  Fields("5.3.1970", "99.2024", "Eva", "14:05:09", "letter", "en")},
        QueryCase{"nothing", "", Fields({}, {}, {})},
        QueryCase{"the scale of a PNG", "name=Eva&scale=2",
                  ChartQuery{{}, {}, "Eva", {}, {}, {}, "2"}},
        QueryCase{"empty values are kept, as a form sends its empty fields",
                  "birth=&period=.2024&name=", Fields("", ".2024", "")},
        QueryCase{"a name without = is empty", "name", Fields({}, {}, "")},
        QueryCase{"only the first = splits", "name=a=b", Fields({}, {}, "a=b")},
        QueryCase{"empty pairs are passed over", "&&name=Eva&&", Fields({}, {}, "Eva")},
        QueryCase{"%2B is a plus, + a space, %20 a space", "name=A%2BB+C%20D",
                  Fields({}, {}, "A+B C D")},
        QueryCase{"escapes in either case, and of & and =", "name=%c3%a9%C3%A9%26%3D",
                  Fields({}, {}, "\xC3\xA9\xC3\xA9&=")},
        QueryCase{"UTF-8 sent unescaped",
                  "name=\xC5\xBD"
                  "ofia",
                  Fields({}, {}, "\xC5\xBDofia")},
        QueryCase{"a four-byte character", "name=%F0%9F%98%80", Fields({}, {}, "\xF0\x9F\x98\x80")},
        QueryCase{"an escaped name of ours", "n%61me=Eva", Fields({}, {}, "Eva")},
        QueryCase{"names are case-sensitive: Name is not ours", "Name=Eva", Fields({}, {}, {})},
        QueryCase{"other parameters are left alone, even twice or broken UTF-8",
                  "utm_source=x&utm_source=y&junk=%FF&name=Eva", Fields({}, {}, "Eva")},
        QueryCase{"control characters other than NUL are the route's to judge", "name=%01%7F%0A",
                  Fields({}, {}, "\x01\x7F\n")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The message is the full text expected, not a part of it.
struct RefusedQuery {
  const char* label;
  std::string query;
  std::string message;
};

void PrintTo(const RefusedQuery& c, std::ostream* out) {
  *out << c.label << ": " << c.query;
}

class QueryRefused : public ::testing::TestWithParam<RefusedQuery> {};

// Comparing the whole message proves that nothing of the value sent is repeated in it.
TEST_P(QueryRefused, SaysWhyWithoutTheValue) {
  const auto parsed = ParseQuery(GetParam().query);
  ASSERT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.Error().Told(), GetParam().message);
}

// It names no parameter, since the broken escape may be in the name itself, as in "x%G1=1".
constexpr char kBrokenEscape[] =
    "a query parameter has a \"%\" that is not followed by two hex digits";

// A broken escape is refused in any parameter, but a repeat or broken UTF-8 only in the chart's
// own; the accepted cases pass "junk=%FF". An empty first value still counts as given. The
// overlong %C0%AF would decode to 0x2F, a slash, %ED%A0%80 to the surrogate U+D800, and
// %F4%90%80%80 to 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryRefused,
    ::testing::Values(
        RefusedQuery{"a % at the end", "name=Eva%", kBrokenEscape},
        RefusedQuery{"a % with one digit", "name=Eva%4", kBrokenEscape},
        RefusedQuery{"a % with no hex digits", "name=%zz", kBrokenEscape},
        RefusedQuery{"a broken escape in a name not ours", "x%G1=1&name=Eva", kBrokenEscape},
        RefusedQuery{"a repeated parameter", "name=Eva&birth=1.1.1990&name=Jan",
                     "the query parameter name is given twice"},
        RefusedQuery{"repeated, the first empty", "period=&period=3.2024",
                     "the query parameter period is given twice"},
        RefusedQuery{"a lone continuation byte", "name=%80",
                     "the query parameter name is not UTF-8 text"},
        RefusedQuery{"a lead byte without its continuation", "name=%C3%28",
                     "the query parameter name is not UTF-8 text"},
        RefusedQuery{"cut short at the end", "name=%E2%82",
                     "the query parameter name is not UTF-8 text"},
        RefusedQuery{"an overlong slash", "birth=%C0%AF",
                     "the query parameter birth is not UTF-8 text"},
        RefusedQuery{"an overlong three-byte form", "time=%E0%80%AF",
                     "the query parameter time is not UTF-8 text"},
        RefusedQuery{"a surrogate", "name=%ED%A0%80", "the query parameter name is not UTF-8 text"},
        RefusedQuery{"past U+10FFFF", "lang=%F4%90%80%80",
                     "the query parameter lang is not UTF-8 text"},
        RefusedQuery{"a five-byte lead", "page=%F8%88%80%80%80",
                     "the query parameter page is not UTF-8 text"},
        RefusedQuery{"a raw byte that is not UTF-8", "name=\xFF",
                     "the query parameter name is not UTF-8 text"},
        RefusedQuery{"a NUL", "name=Eva%00.jpg", "the query parameter name holds a NUL character"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(StrictUtf8, TheEdgesOfEachRange) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The pairs sit on either side of a limit. C1 BF would be 0x7F, which fits in one byte, so C2 80
  // is the first valid two-byte form. E0 9F BF would be 0x7FF and F0 8F BF BF 0xFFFF, each short
  // enough for a shorter form. ED 9F BF and EE 80 80 are U+D7FF and U+E000, the neighbours of the
  // surrogates, and F4 8F BF BF is U+10FFFF.
  const Case cases[] = {
      {"\x7F", true},
      {"\xC2\x80", true},
      {"\xC1\xBF", false},
      {"\xDF\xBF", true},
      {"\xE0\xA0\x80", true},
      {"\xE0\x9F\xBF", false},
      {"\xED\x9F\xBF", true},
      {"\xED\xA0\x80", false},
      {"\xEE\x80\x80", true},
      {"\xEF\xBF\xBF", true},
      {"\xF0\x90\x80\x80", true},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xF4\x8F\xBF\xBF", true},
      {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false},
      {"\xE2\x82\xAC", true},
      {"\xE2\x82", false},
      {"\xE2\x28\xAC", false},
      {"\xF0\x9F\x98", false},
      {"\xF0\x9F\x98\x28", false},
  };
  for (const Case& c : cases) {
    // The text is printed through PrintToString because broken UTF-8 would not be readable as it
    // is.
    EXPECT_EQ(IsStrictUtf8(c.text), c.valid) << ::testing::PrintToString(std::string(c.text));
  }
}

TEST(PathEscapes, DecodedOrRefused) {
  EXPECT_EQ(DecodePath("/healthz"), "/healthz");
  // %68 is "h", so an escaped path compares equal to the plain one after decoding.
  EXPECT_EQ(DecodePath("/%68ealthz"), "/healthz");
  EXPECT_EQ(DecodePath("/a+b"), "/a+b");  // "+" is a space only in a query
  EXPECT_EQ(DecodePath("/%C5%BD"), "/\xC5\xBD");
  // An escape without two hex digits, bytes that are not UTF-8 and a NUL all give nullopt, with no
  // reason told.
  EXPECT_EQ(DecodePath("/%zz"), std::nullopt);
  EXPECT_EQ(DecodePath("/%4"), std::nullopt);
  EXPECT_EQ(DecodePath("/%FF"), std::nullopt);
  EXPECT_EQ(DecodePath("/%00"), std::nullopt);
}

TEST(ListenAddressOption, ReadOrRefused) {
  struct Case {
    const char* text;
    std::optional<ListenAddress> expected;
  };
  // Port 0 is accepted, which asks the system for a free port, and 65535 is the highest.
  // 99999999999 does not fit in 32 bits and must be refused, not wrapped into the range. Brackets
  // belong to IPv6 alone and are not part of the stored address. A host name such as localhost is
  // refused, as only numeric addresses are read.
  const Case cases[] = {
      {"127.0.0.1:8080", ListenAddress{"127.0.0.1", 8080}},
      {"0.0.0.0:80", ListenAddress{"0.0.0.0", 80}},
      {"127.0.0.1:0", ListenAddress{"127.0.0.1", 0}},
      {"[::1]:8081", ListenAddress{"::1", 8081}},
      {"[::]:65535", ListenAddress{"::", 65535}},
      {"::1:8080", std::nullopt},  // without brackets, where would the port begin?
      {"[127.0.0.1]:80", std::nullopt},
      {"127.0.0.1", std::nullopt},
      {"127.0.0.1:", std::nullopt},
      {"127.0.0.1:65536", std::nullopt},
      {"127.0.0.1:99999999999", std::nullopt},
      {"127.0.0.1:80x", std::nullopt},
      {"127.0.0.1:-1", std::nullopt},
      {"localhost:8080", std::nullopt},
      {":8080", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseListenAddress(c.text);
    // For a refusal only the fact is checked here, not the wording of the error.
    if (c.expected) {
      ASSERT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error();
      EXPECT_EQ(parsed.Value(), *c.expected) << c.text;
    } else {
      EXPECT_FALSE(parsed.Ok()) << c.text;
    }
  }
}

}  // namespace
