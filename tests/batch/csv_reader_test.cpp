#include "batch/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "batch/messages.h"

namespace {

using numchart::CsvProblem;
using numchart::CsvReader;
using numchart::CsvRecord;
using numchart::ListEncoding;
using numchart::NotText;
using Fields = std::vector<std::string>;
using namespace std::string_literals;

// The text as UTF-16 with its byte order mark, as "Unicode text" saves it.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes;
  for (const char16_t unit : std::u16string(1, u'\uFEFF') + std::u16string(text)) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Every record of the text, or the first problem met.
struct ReadAll {
  std::vector<CsvRecord> records;
  std::vector<CsvProblem> problems;
  char separator = 0;
  ListEncoding encoding = ListEncoding::Undecided;
};

ReadAll Read(const std::string& text) {
  std::istringstream in(text);
  CsvReader reader(in);
  ReadAll all;
  while (true) {
    auto next = reader.Next();
    if (!next) {
      all.problems.push_back(next.Error());
      continue;
    }
    if (!next.Value()) break;
    all.records.push_back(*next.Value());
  }
  all.separator = reader.Separator();
  all.encoding = reader.Encoding();
  return all;
}

struct ReaderCase {
  const char* label;
  std::string text;
  char separator;
  std::vector<CsvRecord> records;
  ListEncoding encoding = ListEncoding::Undecided;  // ASCII only leaves it open
};

class CsvRecords : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CsvRecords, AreReadAsASpreadsheetWroteThem) {
  const ReadAll all = Read(GetParam().text);
  EXPECT_TRUE(all.problems.empty());
  EXPECT_EQ(all.separator, GetParam().separator);
  EXPECT_EQ(all.records, GetParam().records);
  EXPECT_EQ(all.encoding, GetParam().encoding);
}

// "Žofia Černá" and "Dátum" as UTF-8.
const std::string kZofia =
    "\xC5\xBD"
    "ofia \xC4\x8C"
    "ern\xC3\xA1";
const std::string kDatum = "D\xC3\xA1tum";

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvRecords,
    ::testing::Values(
        ReaderCase{"SlovakLocaleWithBomAndCrlf",
                   "\xEF\xBB\xBFmeno;datum narodenia\r\nJan Novak;15.8.1985\r\n",
                   ';',
                   {{Fields{"meno", "datum narodenia"}, 1}, {Fields{"Jan Novak", "15.8.1985"}, 2}},
                   ListEncoding::Utf8},
        ReaderCase{"CommasAndLf",
                   "name,birth\nEva,5.3.1970\n",
                   ',',
                   {{Fields{"name", "birth"}, 1}, {Fields{"Eva", "5.3.1970"}, 2}}},
        // A BOM is skipped only at the very start; in a later field it is text.
        ReaderCase{"BomOnlyAtTheStart",
                   "a;b\n\xEF\xBB\xBFx;y\n",
                   ';',
                   {{Fields{"a", "b"}, 1}, {Fields{"\xEF\xBB\xBFx", "y"}, 2}},
                   ListEncoding::Utf8},
        ReaderCase{
            "SemicolonsWinOverCommasInTheFirstRow",
            "meno;datum, narodenia\n\"Novak, Jan\";1.1.1990\n",
            ';',
            {{Fields{"meno", "datum, narodenia"}, 1}, {Fields{"Novak, Jan", "1.1.1990"}, 2}}},
        // A quoted separator in the first row does not choose the separator.
        ReaderCase{"QuotedSeparatorInTheFirstRow", "\"a;b\",c\n", ',', {{Fields{"a;b", "c"}, 1}}},
        ReaderCase{"QuotesSeparatorsAndLineBreaksInsideQuotes",
                   "a;b\n\"Jan \"\"Janko\"\" Novak\";\"1;2\r\n3\"\nnext;row\n",
                   ';',
                   {{Fields{"a", "b"}, 1},
                    {Fields{"Jan \"Janko\" Novak", "1;2\r\n3"}, 2},
                    {Fields{"next", "row"}, 3}}},
        ReaderCase{"EmptyFieldsAndAnEmptyLine",
                   "a;b;c\n;;\n\nx;\"\";z",
                   ';',
                   {{Fields{"a", "b", "c"}, 1},
                    {Fields{"", "", ""}, 2},
                    {Fields{""}, 3},
                    {Fields{"x", "", "z"}, 4}}},
        ReaderCase{
            "CarriageReturnsAlone",
            "a;b\rc;d\r\re;f",
            ';',
            {{Fields{"a", "b"}, 1}, {Fields{"c", "d"}, 2}, {Fields{""}, 3}, {Fields{"e", "f"}, 4}}},
        // Quotes inside an unquoted field, text after a closing quote: kept.
        ReaderCase{"StrayQuotesKept",
                   "a;b\nO\"Brien;\"x\"y\n",
                   ';',
                   {{Fields{"a", "b"}, 1}, {Fields{"O\"Brien", "xy"}, 2}}},
        ReaderCase{"NothingAtAll", "", ';', {}},
        // A tab is blank in a cell, but between cells of the first row it
        // separates them; semicolons still win over it.
        ReaderCase{"TabsWinOverCommas",
                   "meno\tdatum, narodenia\nJan\t1.1.1990\n",
                   '\t',
                   {{Fields{"meno", "datum, narodenia"}, 1}, {Fields{"Jan", "1.1.1990"}, 2}}},
        ReaderCase{"SemicolonsWinOverTabs",
                   "meno;datum narodenia\t\nJan\t;1.1.1990\n",
                   ';',
                   {{Fields{"meno", "datum narodenia\t"}, 1}, {Fields{"Jan\t", "1.1.1990"}, 2}}},
        ReaderCase{"Utf16LittleEndianWithTabs",
                   Utf16(u"meno\tD\u00E1tum\r\n\u017Dofia \u010Cern\u00E1\t\"3.3.\r\n1990\"\r\n"
                         u"\U0001D11E\t\uFEFF\r\n",
                         true),
                   '\t',
                   {{Fields{"meno", kDatum}, 1},
                    {Fields{kZofia, "3.3.\r\n1990"}, 2},
                    // A pair of halves and a later byte order mark are characters.
                    {Fields{"\xF0\x9D\x84\x9E", "\xEF\xBB\xBF"}, 3}},
                   ListEncoding::Utf16LittleEndian},
        ReaderCase{"Utf16BigEndianWithCommas",
                   Utf16(u"meno,D\u00E1tum\n\u017Dofia \u010Cern\u00E1,3.3.1990", false),
                   ',',
                   {{Fields{"meno", kDatum}, 1}, {Fields{kZofia, "3.3.1990"}, 2}},
                   ListEncoding::Utf16BigEndian},
        // As Slovak Excel saves "CSV (oddelene bodkociarkou)".
        ReaderCase{"Windows1250",
                   "meno;D\xE1tum narodenia\r\n\x8E"
                   "ofia \xC8"
                   "ern\xE1;3.3.1990\r\n"
                   "\x84\x8A\x9A\xBC\xBE\xF4\xFF\x93;x\r\n",
                   ';',
                   {{Fields{"meno", kDatum + " narodenia"}, 1},
                    {Fields{kZofia, "3.3.1990"}, 2},
                    {Fields{"\xE2\x80\x9E\xC5\xA0\xC5\xA1\xC4\xBD\xC4\xBE\xC3\xB4\xCB\x99"
                            "\xE2\x80\x9C",
                            "x"},
                     3}},
                   ListEncoding::Windows1250},
        // ASCII rows say nothing: the first character outside ASCII decides,
        // here in the last row, and with it the bytes it was read from.
        ReaderCase{"Windows1250DecidedLate",
                   "meno;datum\nJan;1\nEv\xE8\x80x;2\n",
                   ';',
                   {{Fields{"meno", "datum"}, 1},
                    {Fields{"Jan", "1"}, 2},
                    {Fields{"Ev\xC4\x8D\xE2\x82\xACx", "2"}, 3}},
                   ListEncoding::Windows1250},
        ReaderCase{
            "Utf8DecidedLate",
            "meno;datum\nJan;1\n" + kZofia + ";2\n",
            ';',
            {{Fields{"meno", "datum"}, 1}, {Fields{"Jan", "1"}, 2}, {Fields{kZofia, "2"}, 3}},
            ListEncoding::Utf8}),
    [](const auto& info) { return info.param.label; });

struct UnclosedCase {
  const char* label;
  std::string text;
  std::size_t row;
  std::size_t linesUnread;  // after the line the quote opened on
};

class UnclosedQuote : public ::testing::TestWithParam<UnclosedCase> {};

// The quote takes the rest of the list: the problem says how much was lost.
TEST_P(UnclosedQuote, NamesItsRowAndTheLinesLostAfterIt) {
  const ReadAll all = Read(GetParam().text);
  EXPECT_EQ(all.problems, (std::vector<CsvProblem>{{.row = GetParam().row,
                                                    .message = numchart::kUnclosedQuoteMessage,
                                                    .readError = 0,
                                                    .linesUnread = GetParam().linesUnread,
                                                    .notText = {}}}));
  EXPECT_EQ(all.records.size(), GetParam().row - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, UnclosedQuote,
    ::testing::Values(UnclosedCase{"LineFeeds", "a;b\nx;y\n\"Jan;1.1.1990\nz;w\nu;v\n", 3, 2},
                      UnclosedCase{"CrLfCountsOnce", "a;b\r\n\"Jan;1\r\nz;w\r\n", 2, 1},
                      UnclosedCase{"CarriageReturnsAlone", "a\r\"x\ry\rz", 2, 2},
                      UnclosedCase{"EmptyLinesCount", "a\n\"x\n\n\nlast", 2, 3},
                      UnclosedCase{"OnTheLastLine", "a;b\nx;\"y\n", 2, 0},
                      // Lines of quoted fields closed before it are the row's own.
                      UnclosedCase{"AfterAClosedMultiLineField", "a;b\n\"1\n2\";\"3\n4\n5", 2, 2}),
    [](const auto& info) { return info.param.label; });

struct NotTextCase {
  const char* label;
  std::string text;
  std::size_t row;  // the row refused
  NotText notText;
  std::vector<CsvRecord> records;  // all the others
};

class NotTextRow : public ::testing::TestWithParam<NotTextCase> {};

// A row holding what is no text is refused with the first such byte and
// where it is; the rows after it are read.
TEST_P(NotTextRow, IsRefusedWithTheByteAndWhereItIs) {
  const ReadAll all = Read(GetParam().text);
  EXPECT_EQ(all.problems, (std::vector<CsvProblem>{{.row = GetParam().row,
                                                    .message = numchart::kNotTextMessage,
                                                    .readError = 0,
                                                    .linesUnread = 0,
                                                    .notText = GetParam().notText}}));
  EXPECT_EQ(all.records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, NotTextRow,
    ::testing::Values(
        NotTextCase{"NulBytes",
                    "a;b\nx\0y;\0\nz;w\n"s,
                    2,
                    {0x00, 5},
                    {{Fields{"a", "b"}, 1}, {Fields{"z", "w"}, 3}}},
        // Once the list is UTF-8, a byte that is not goes no further.
        NotTextCase{"NotUtf8InAUtf8List",
                    "a;b\n" + kZofia +
                        ";1\n\xC8"
                        "ern\xE1;2\nz;w\n",
                    3,
                    {0xC8, 21},
                    {{Fields{"a", "b"}, 1}, {Fields{kZofia, "1"}, 2}, {Fields{"z", "w"}, 4}}},
        // 0x98 is no character of Windows-1250.
        NotTextCase{"NoCharacterOfWindows1250",
                    "a;b\n\xC8;\x98\nz;w\n",
                    2,
                    {0x98, 6},
                    {{Fields{"a", "b"}, 1}, {Fields{"z", "w"}, 3}}},
        NotTextCase{"HalfAPairInUtf16",
                    Utf16(u"a\tb\nx\xD800y\nz\tw\n", true),
                    2,
                    {0x00, 12},
                    {{Fields{"a", "b"}, 1}, {Fields{"z", "w"}, 3}}},
        NotTextCase{"AnOddByteAtTheEndOfUtf16",
                    Utf16(u"a\tb\nx", false) + "\x01",
                    2,
                    {0x01, 12},
                    {{Fields{"a", "b"}, 1}}},
        // A binary file: a quote in it says nothing of where its fields end.
        NotTextCase{"AQuoteInABinaryFile", "PK\x03\x04\"\x14\0\x06"s, 1, {0x00, 6}, {}}),
    [](const auto& info) { return info.param.label; });

// A stream buffer that gives `text` and then fails as a disk does (EIO).
class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::system_error(EIO, std::generic_category()); }

 private:
  std::string text_;
};

TEST(CsvProblems, AReadErrorIsToldOnceAndEndsTheList) {
  // Cut inside the first record, while the separator is still being sought,
  // and inside later ones.
  for (const std::string& text : {std::string("meno;da"), std::string("a;b\nx;y\nJan;1.1.19"),
                                  std::string("a;b\n\"x\ny"), std::string("a;b\nx;y\n")}) {
    FailingInput failing(text);
    std::istream in(&failing);
    CsvReader reader(in);
    std::vector<CsvRecord> records;
    std::vector<CsvProblem> problems;
    for (int call = 0; call < 10; ++call) {
      auto next = reader.Next();
      if (!next) {
        problems.push_back(next.Error());
      } else if (next.Value()) {
        records.push_back(*next.Value());
      }
    }
    // Whole records before the failure are read; the one cut short is not.
    const std::size_t whole = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t wholeRecords = text.find('"') == std::string::npos ? whole : 1;
    EXPECT_EQ(records.size(), wholeRecords) << text;
    ASSERT_EQ(problems.size(), 1U) << text;
    EXPECT_EQ(problems[0].readError, EIO) << text;
    EXPECT_EQ(problems[0].row, wholeRecords + 1) << text;
  }
}

TEST(CsvProblems, AnOverlongRowIsSkippedAndTheNextOneRead) {
  const std::string huge(CsvReader::kMaxRecordBytes + 1, 'x');
  const ReadAll all = Read("a;b\n" + huge + ";\"" + huge + "\n\"\nnext;row\n");
  EXPECT_EQ(all.problems, (std::vector<CsvProblem>{{.row = 2,
                                                    .message = numchart::kRowTooLongMessage,
                                                    .readError = 0,
                                                    .linesUnread = 0,
                                                    .notText = {}}}));
  EXPECT_EQ(all.records,
            (std::vector<CsvRecord>{{Fields{"a", "b"}, 1}, {Fields{"next", "row"}, 3}}));
}

// The limit itself is still allowed, and the line break after the row does not count towards it;
// one byte more is the overlong row of the test above.
TEST(CsvProblems, ARowOfExactlyTheLimitIsRead) {
  const std::string full(CsvReader::kMaxRecordBytes, 'x');
  const ReadAll all = Read("a\n" + full + "\n");
  EXPECT_TRUE(all.problems.empty());
  ASSERT_EQ(all.records.size(), 2U);
  EXPECT_EQ(all.records[1].fields, Fields{full});
}

// A long list, made row by row as the reader asks for it; counts what the
// reader took.
class LongList : public std::streambuf {
 public:
  static constexpr std::size_t kRows = 200000;
  std::size_t Taken() const { return taken_; }

 protected:
  // The stream calls this once the current row is used up. Number 0 is the header and 1 to kRows
  // are the people, after which the end is reported.
  int_type underflow() override {
    if (rowNumber_ > kRows) return traits_type::eof();
    row_ = rowNumber_ == 0 ? std::string("meno;datum narodenia\r\n")
                           : "Osoba " + std::to_string(rowNumber_) + ";1.1.1990\r\n";
    ++rowNumber_;
    taken_ += row_.size();
    // The pointers are set after row_ has its new text, because the assignment may move or replace
    // the characters they point to.
    setg(row_.data(), row_.data(), row_.data() + row_.size());
    return traits_type::to_int_type(row_[0]);
  }

 private:
  std::string row_;
  std::size_t rowNumber_ = 0;
  std::size_t taken_ = 0;
};

TEST(CsvStream, ReadsRowByRowWithoutReadingAhead) {
  LongList list;
  std::istream in(&list);
  CsvReader reader(in);
  // The header with its line break is 22 bytes and "Osoba 1000;1.1.1990" with its own is 21, so 30
  // bytes a row leaves room for the row being read and the next, yet is far below the size of the
  // whole list.
  for (std::size_t row = 1; row <= 1000; ++row) {
    auto next = reader.Next();
    ASSERT_TRUE(next && next.Value());
    EXPECT_EQ(next.Value()->row, row);
    // What the reader took is this row and at most the start of the next.
    EXPECT_LE(list.Taken(), row * 30 + 30);
  }
  // Record 1001, because the header was the first: it holds person 1000, so no row was lost or
  // read twice on the way.
  auto last = reader.Next();
  ASSERT_TRUE(last && last.Value());
  EXPECT_EQ(last.Value()->fields, (Fields{"Osoba 1000", "1.1.1990"}));
}

}  // namespace
