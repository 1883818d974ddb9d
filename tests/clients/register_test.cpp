// The register on both databases: the same code and schema on a SQLite file
// and on a private PostgreSQL server.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <thread>

#include "clients/client_register.h"
#include "clients/messages.h"
#include "tests/clients/register_backends.h"

namespace numchart::testing {
namespace {

template <typename Backend>
class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!backend.SetUp()) GTEST_FAIL() << "the " << Backend::kName << " register cannot be set up";
  }

  std::unique_ptr<ClientRegister> Open() {
    auto opened = backend.Open();
    EXPECT_TRUE(opened.Ok()) << (opened.Ok() ? "" : opened.Error().toStdString());
    return opened.Ok() ? std::move(opened).Value() : nullptr;
  }

  Backend backend;
};

class BackendNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return T::kName;
  }
};
using Backends = ::testing::Types<SqliteBackend, PostgresBackend>;
TYPED_TEST_SUITE(RegisterTest, Backends, BackendNames);

QStringList Names(const std::vector<Client>& clients) {
  QStringList names;
  for (const Client& c : clients)
    names << c.name + u' ' + BirthKey(c.birthDay, c.birthMonth, c.birthYear);
  return names;
}

TYPED_TEST(RegisterTest, RecordsAPersonAndUpdatesTheSameNameAndBirthDate) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  const Client first = Person("JAN NOVÁK", "15.8.1985", 0);
  ASSERT_TRUE(reg->Record(first).Ok());
  // Another client of the same name is another person.
  const Client namesake = Person("JAN NOVÁK", "2.1.1990", 1);
  ASSERT_TRUE(reg->Record(namesake).Ok());
  // The same person charted again, the day typed with a leading zero this
  // time, for another period.
  Client again = Person("JAN NOVÁK", "15.08.1985", 2);
  again.periodMonth = "99";
  again.periodYear = "2025";
  ASSERT_TRUE(reg->Record(again).Ok());

  auto all = reg->All();
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  ASSERT_EQ(all.Value().size(), 2u);
  EXPECT_EQ(all.Value()[0], again);  // the birth as typed last, the new period and time
  EXPECT_EQ(all.Value()[1], namesake);
  // Kept on disk or server, not only in this connection.
  reg.reset();
  auto reopened = this->Open();
  ASSERT_TRUE(reopened);
  auto read = reopened->All();
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Value(), all.Value());
}

TYPED_TEST(RegisterTest, FindsAnywhereInTheNameIgnoringCaseAndAccents) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  const Client people[] = {
      Person("JAN NOVÁK", "15.8.1985", 0),        Person("PETER ŠŤASTNÝ", "1.1.1970", 1),
      Person("EVA NOVÁKOVÁ", "5.3.1970", 2),      Person("ANNA_100%", "9.9.1999", 3),
      Person("O'BRIEN; \"MIKE\"", "4.7.1976", 4), Person("ŁUKASZ ØSTERGÅRD", "2.2.1992", 5)};
  for (const Client& p : people) ASSERT_TRUE(reg->Record(p).Ok());

  struct Case {
    const char* label;
    QString text;
    int limit;
    QStringList expected;  // most recently charted first
  };
  const Case cases[] = {
      {"lower case without accents", "novak", 0, {"EVA NOVÁKOVÁ 5.3.1970", "JAN NOVÁK 15.8.1985"}},
      {"capitals with accents", "NOVÁK", 0, {"EVA NOVÁKOVÁ 5.3.1970", "JAN NOVÁK 15.8.1985"}},
      {"middle of a word", "ťas", 0, {"PETER ŠŤASTNÝ 1.1.1970"}},
      {"decomposed accents typed",
       QString::fromUtf8("sta\u0301stn"),
       0,
       {"PETER ŠŤASTNÝ 1.1.1970"}},
      {"blanks around", "  novakova ", 0, {"EVA NOVÁKOVÁ 5.3.1970"}},
      {"underscore is a character, not a wildcard", "a_", 0, {"ANNA_100% 9.9.1999"}},
      {"percent is a character", "0%", 0, {"ANNA_100% 9.9.1999"}},
      {"quote and semicolon", "'brien; \"", 0, {"O'BRIEN; \"MIKE\" 4.7.1976"}},
      {"SQL in the text finds nothing", "x' OR '1'='1", 0, {}},
      {"no match", "kovacova", 0, {}},
      {"letters without a decomposition", "lukasz oster", 0, {"ŁUKASZ ØSTERGÅRD 2.2.1992"}},
      {"the limit keeps the most recent",
       "n",
       2,
       {"O'BRIEN; \"MIKE\" 4.7.1976", "ANNA_100% 9.9.1999"}},
      {"empty text: everyone",
       "",
       0,
       {"ŁUKASZ ØSTERGÅRD 2.2.1992", "O'BRIEN; \"MIKE\" 4.7.1976", "ANNA_100% 9.9.1999",
        "EVA NOVÁKOVÁ 5.3.1970", "PETER ŠŤASTNÝ 1.1.1970", "JAN NOVÁK 15.8.1985"}},
  };
  // The dialog's list is narrowed the same way, and its count agrees.
  for (const Case& c : cases) {
    auto found = reg->Find(c.text, c.limit);
    ASSERT_TRUE(found.Ok()) << c.label << ": " << found.Error().toStdString();
    EXPECT_EQ(Names(found.Value()), c.expected) << c.label;
    if (c.limit != 0) continue;
    auto narrowed = reg->Page({.search = c.text}, 0, 0, ClientRegister::Count::kYes);
    ASSERT_TRUE(narrowed.Ok()) << c.label << ": " << narrowed.Error().toStdString();
    EXPECT_EQ(Names(narrowed.Value().clients), c.expected) << c.label << " (the dialog's list)";
    EXPECT_EQ(narrowed.Value().matching, static_cast<int>(c.expected.size())) << c.label;
    EXPECT_EQ(narrowed.Value().total, static_cast<int>(std::size(people))) << c.label;
  }
  auto all = reg->All();
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(all.Value().size(), std::size(people));
}

// The dialog's list holds every field as recorded, the same as a search gives
// back. The short fields differ in ways a reader that shares equal texts
// between people could mix up ("1", "01", "10", an empty field, a field
// longer than a year).
TYPED_TEST(RegisterTest, ListHoldsEveryFieldAsRecorded) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  std::vector<Client> people = {
      Person("JAN NOVÁK", "1.10.1985", 0), Person("JAN NOVÁK", "01.1.1985", 1),
      Person("ŽOFIA ĽUBOMÍRSKA", "10.01.1960", 2), Person("O'BRIEN; \"MIKE\"", "4.7.1976", 3),
      Person("ANNA", "9.9.19999", 4)};
  people[1].periodMonth = "01";
  people[2].periodMonth = "10";
  people[3].periodMonth = "";
  people[4].periodYear = "2024 ";
  people[4].charted = people[4].charted.addMSecs(123);
  for (const Client& p : people) ASSERT_TRUE(reg->Record(p).Ok());

  auto list = reg->Page({}, 0, 0);
  ASSERT_TRUE(list.Ok()) << list.Error().toStdString();
  const std::vector<Client> expected(people.rbegin(), people.rend());
  EXPECT_EQ(list.Value().clients, expected);
  auto all = reg->All();
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(list.Value().clients, all.Value());
}

// People whose names, birth dates and periods sort differently as text than
// as what they are, recorded most recent last: two namesakes ANNA, one of
// them born the same day as ČERNÝ.
std::vector<Client> SortedPeople() {
  const auto with = [](const char* name, const char* birth, const char* month, const char* year,
                       int minute) {
    Client c = Person(QString::fromUtf8(name), QString::fromLatin1(birth), minute);
    c.periodMonth = QString::fromLatin1(month);
    c.periodYear = QString::fromLatin1(year);
    return c;
  };
  return {with("ANNA", "10.1.1990", "1", "2023", 0),   with("ANNA", "5.3.1970", "3", "2024", 1),
          with("Bohuš", "01.02.1999", "1", "2024", 2), with("ADAM", "1.12.1999", "99", "2024", 3),
          with("ČERNÝ", "10.1.1990", "12", "2023", 4), with("cyril", "9.1.2000", "3", "2024", 5)};
}

QStringList Utf8(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QString::fromUtf8(name);
  return list;
}

// The dialog's list is sorted and narrowed by the register: by each column
// either way, people alike in it most recently charted first both ways, and
// read page by page the same as at once.
TYPED_TEST(RegisterTest, PagesSortEachColumnByWhatItHoldsAndNarrowByTheSearch) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  ASSERT_TRUE(reg->RecordAll(SortedPeople()).Ok());
  struct Case {
    const char* label;
    const char* search;
    ClientOrder order;
    bool descending;
    QStringList expected;
  };
  const Case cases[] = {
      {"names ignoring case and accents", "", ClientOrder::kName, false,
       Utf8({"ADAM 1.12.1999", "ANNA 5.3.1970", "ANNA 10.1.1990", "Bohuš 1.2.1999",
             "ČERNÝ 10.1.1990", "cyril 9.1.2000"})},
      {"names backwards, namesakes still the most recent first", "", ClientOrder::kName, true,
       Utf8({"cyril 9.1.2000", "ČERNÝ 10.1.1990", "Bohuš 1.2.1999", "ANNA 5.3.1970",
             "ANNA 10.1.1990", "ADAM 1.12.1999"})},
      {"birth dates as dates, not text", "", ClientOrder::kBirth, false,
       Utf8({"ANNA 5.3.1970", "ČERNÝ 10.1.1990", "ANNA 10.1.1990", "Bohuš 1.2.1999",
             "ADAM 1.12.1999", "cyril 9.1.2000"})},
      {"youngest first", "", ClientOrder::kBirth, true,
       Utf8({"cyril 9.1.2000", "ADAM 1.12.1999", "Bohuš 1.2.1999", "ČERNÝ 10.1.1990",
             "ANNA 10.1.1990", "ANNA 5.3.1970"})},
      // A whole year (month 99) follows its December.
      {"periods as dates", "", ClientOrder::kPeriod, false,
       Utf8({"ANNA 10.1.1990", "ČERNÝ 10.1.1990", "Bohuš 1.2.1999", "cyril 9.1.2000",
             "ANNA 5.3.1970", "ADAM 1.12.1999"})},
      {"latest period first", "", ClientOrder::kPeriod, true,
       Utf8({"ADAM 1.12.1999", "cyril 9.1.2000", "ANNA 5.3.1970", "Bohuš 1.2.1999",
             "ČERNÝ 10.1.1990", "ANNA 10.1.1990"})},
      {"charted longest ago first", "", ClientOrder::kCharted, false,
       Utf8({"ANNA 10.1.1990", "ANNA 5.3.1970", "Bohuš 1.2.1999", "ADAM 1.12.1999",
             "ČERNÝ 10.1.1990", "cyril 9.1.2000"})},
      {"charted most recently first", "", ClientOrder::kCharted, true,
       Utf8({"cyril 9.1.2000", "ČERNÝ 10.1.1990", "ADAM 1.12.1999", "Bohuš 1.2.1999",
             "ANNA 5.3.1970", "ANNA 10.1.1990"})},
      {"a letter, names sorted", "c", ClientOrder::kName, false,
       Utf8({"ČERNÝ 10.1.1990", "cyril 9.1.2000"})},
      {"an accented capital finds the plain letters", "Č", ClientOrder::kBirth, true,
       Utf8({"cyril 9.1.2000", "ČERNÝ 10.1.1990"})},
      {"inside a name, blanks around", "  nN ", ClientOrder::kCharted, true,
       Utf8({"ANNA 5.3.1970", "ANNA 10.1.1990"})},
      {"no one", "xyz", ClientOrder::kName, false, {}},
  };
  for (const Case& c : cases) {
    const ClientQuery query{
        .search = QString::fromUtf8(c.search), .order = c.order, .descending = c.descending};
    auto whole = reg->Page(query, 0, 0, ClientRegister::Count::kYes);
    ASSERT_TRUE(whole.Ok()) << c.label << ": " << whole.Error().toStdString();
    EXPECT_EQ(Names(whole.Value().clients), c.expected) << c.label;
    EXPECT_EQ(whole.Value().matching, static_cast<int>(c.expected.size())) << c.label;
    EXPECT_EQ(whole.Value().total, 6) << c.label;
    // Two at a time: nobody twice, nobody left out, and not counted unless
    // asked.
    std::vector<Client> paged;
    for (int offset = 0; offset < 8; offset += 2) {
      auto page = reg->Page(query, offset, 2);
      ASSERT_TRUE(page.Ok()) << c.label << ": " << page.Error().toStdString();
      EXPECT_LE(page.Value().clients.size(), 2u) << c.label;
      EXPECT_EQ(page.Value().matching, -1) << c.label;
      paged.insert(paged.end(), page.Value().clients.begin(), page.Value().clients.end());
    }
    EXPECT_EQ(Names(paged), c.expected) << c.label << " (page by page)";
    auto rest = reg->Page(query, 3, 0);
    ASSERT_TRUE(rest.Ok()) << c.label << ": " << rest.Error().toStdString();
    EXPECT_EQ(Names(rest.Value().clients), c.expected.mid(3)) << c.label << " (from the fourth)";
  }
}

TYPED_TEST(RegisterTest, RemovesOnlyThePersonWithThatNameAndBirthDate) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  ASSERT_TRUE(reg->Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  ASSERT_TRUE(reg->Record(Person("JAN NOVÁK", "2.1.1990", 1)).Ok());
  ASSERT_TRUE(reg->Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 2)).Ok());
  // The birth as the list shows it may differ in leading zeros.
  ASSERT_TRUE(reg->Remove(Person("JAN NOVÁK", "15.08.1985", 9)).Ok());
  ASSERT_TRUE(reg->Remove(Person("NOBODY", "1.1.2000", 9)).Ok());
  auto all = reg->All();
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(Names(all.Value()), (QStringList{"EVA NOVÁKOVÁ 5.3.1970", "JAN NOVÁK 2.1.1990"}));
}

// The first schema, as the first version of the register wrote it.
const char* const kSchemaVersion1[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (1)",
    "CREATE TABLE people (name TEXT NOT NULL, birth_day TEXT NOT NULL, birth_month TEXT NOT NULL, "
    "birth_year TEXT NOT NULL, birth_key TEXT NOT NULL, period_month TEXT NOT NULL, "
    "period_year TEXT NOT NULL, charted_at BIGINT NOT NULL, PRIMARY KEY (name, birth_key))",
    "CREATE INDEX people_recent ON people (charted_at)",
    "INSERT INTO people VALUES ('JAN NOVÁK', '15', '8', '1985', '15.8.1985', '3', '2024', "
    "1709287200000)",
    "INSERT INTO people VALUES ('ŽOFIA ĽUBOMÍRSKA', '1', '2', '1960', '1.2.1960', '12', '2023', "
    "1700000000000)",
};

TYPED_TEST(RegisterTest, UpgradesTheFirstSchemaKeepingItsPeople) {
  {
    const auto raw = this->backend.Raw();
    ASSERT_TRUE(raw->Ok());
    for (const char* sql : kSchemaVersion1) ASSERT_EQ(raw->Exec(sql), QString()) << sql;
  }
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  auto version = reg->SchemaVersion();
  ASSERT_TRUE(version.Ok());
  EXPECT_EQ(version.Value(), kSchemaVersion);
  // The folded names were computed for the rows already there.
  for (const auto& [text, expected] : std::vector<std::pair<QString, QStringList>>{
           {"novak", {"JAN NOVÁK 15.8.1985"}}, {"lubomir", {"ŽOFIA ĽUBOMÍRSKA 1.2.1960"}}}) {
    auto found = reg->Find(text, 10);
    ASSERT_TRUE(found.Ok()) << found.Error().toStdString();
    EXPECT_EQ(Names(found.Value()), expected) << text.toStdString();
  }
  auto jan = reg->Find("novak", 1);
  ASSERT_TRUE(jan.Ok());
  ASSERT_EQ(jan.Value().size(), 1u);
  EXPECT_EQ(jan.Value()[0].charted.toMSecsSinceEpoch(), 1709287200000);
  // And the upgraded register records as a new one does.
  ASSERT_TRUE(reg->Record(Person("JAN NOVÁK", "15.8.1985", 60)).Ok());
  auto all = reg->All();
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(Names(all.Value()), (QStringList{"JAN NOVÁK 15.8.1985", "ŽOFIA ĽUBOMÍRSKA 1.2.1960"}));
}

// The second schema, its folded names as that version folded them: Ł and Ø,
// which have no decomposition, were kept.
const char* const kSchemaVersion2[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (2)",
    "CREATE TABLE people (name TEXT NOT NULL, birth_day TEXT NOT NULL, birth_month TEXT NOT NULL, "
    "birth_year TEXT NOT NULL, birth_key TEXT NOT NULL, period_month TEXT NOT NULL, "
    "period_year TEXT NOT NULL, charted_at BIGINT NOT NULL, folded TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (name, birth_key))",
    "CREATE INDEX people_recent_folded ON people (charted_at, folded, name, birth_day, "
    "birth_month, birth_year, period_month, period_year)",
    "INSERT INTO people VALUES ('ŁUKASZ ØSTERGÅRD', '2', '2', '1992', '2.2.1992', '5', '2024', "
    "1709287200000, 'łukasz østergard')",
};

TYPED_TEST(RegisterTest, UpgradesTheSecondSchemaFoldingEveryLatinLetter) {
  {
    const auto raw = this->backend.Raw();
    ASSERT_TRUE(raw->Ok());
    for (const char* sql : kSchemaVersion2) ASSERT_EQ(raw->Exec(sql), QString()) << sql;
  }
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  auto found = reg->Find("lukasz ostergard", 10);
  ASSERT_TRUE(found.Ok()) << found.Error().toStdString();
  EXPECT_EQ(Names(found.Value()), QStringList{"ŁUKASZ ØSTERGÅRD 2.2.1992"});
}

// The third schema: no birth dates or periods kept as numbers to sort by.
const char* const kSchemaVersion3[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (3)",
    "CREATE TABLE people (name TEXT NOT NULL, birth_day TEXT NOT NULL, birth_month TEXT NOT NULL, "
    "birth_year TEXT NOT NULL, birth_key TEXT NOT NULL, period_month TEXT NOT NULL, "
    "period_year TEXT NOT NULL, charted_at BIGINT NOT NULL, folded TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (name, birth_key))",
    "CREATE INDEX people_recent_folded ON people (charted_at, folded, name, birth_day, "
    "birth_month, birth_year, period_month, period_year)",
    "INSERT INTO people VALUES ('EVA', '10', '01', '1990', '10.1.1990', '99', '2024', "
    "1709287200000, 'eva')",
    "INSERT INTO people VALUES ('JAN', '9', '1', '2000', '9.1.2000', '12', '2024', "
    "1709287300000, 'jan')",
    "INSERT INTO people VALUES ('ANNA', '5', '3', '1970', '5.3.1970', '3', '2025', "
    "1709287400000, 'anna')",
};

TYPED_TEST(RegisterTest, UpgradesTheThirdSchemaSortingWhoIsThereByDate) {
  {
    const auto raw = this->backend.Raw();
    ASSERT_TRUE(raw->Ok());
    for (const char* sql : kSchemaVersion3) ASSERT_EQ(raw->Exec(sql), QString()) << sql;
  }
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  for (const auto& [order, expected] : std::vector<std::pair<ClientOrder, QStringList>>{
           {ClientOrder::kBirth, {"ANNA 5.3.1970", "EVA 10.1.1990", "JAN 9.1.2000"}},
           {ClientOrder::kPeriod, {"JAN 9.1.2000", "EVA 10.1.1990", "ANNA 5.3.1970"}},
           {ClientOrder::kName, {"ANNA 5.3.1970", "EVA 10.1.1990", "JAN 9.1.2000"}}}) {
    auto page = reg->Page({.search = {}, .order = order, .descending = false}, 0, 10);
    ASSERT_TRUE(page.Ok()) << page.Error().toStdString();
    EXPECT_EQ(Names(page.Value().clients), expected) << static_cast<int>(order);
  }
}

// A search's count, whether its people are counted as its page is read (a
// few) or by counting them all (many more than a page), and sorted by each
// column, since each walks its own index.
TYPED_TEST(RegisterTest, CountsThePeopleASearchFindsHoweverManyThereAre) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  std::vector<Client> people;
  for (int i = 0; i < 6000; ++i)
    people.push_back(Person(QStringLiteral("KLIENT %1").arg(i), "1.1.1980", i % 500));
  ASSERT_TRUE(reg->RecordAll(people).Ok());
  for (const ClientOrder order :
       {ClientOrder::kName, ClientOrder::kBirth, ClientOrder::kPeriod, ClientOrder::kCharted}) {
    for (const auto& [search, found] : std::vector<std::pair<QString, int>>{
             {"klient", 6000}, {"klient 1", 1111}, {"99", 114}, {"5999", 1}, {"x", 0}}) {
      auto page = reg->Page({.search = search, .order = order, .descending = false}, 0, 10,
                            ClientRegister::Count::kYes);
      ASSERT_TRUE(page.Ok()) << page.Error().toStdString();
      EXPECT_EQ(page.Value().matching, found) << search.toStdString();
      EXPECT_EQ(page.Value().total, 6000);
      EXPECT_EQ(static_cast<int>(page.Value().clients.size()), std::min(found, 10));
    }
  }
}

// A name pasted with a line break or a tab, or holding a terminal's escape,
// is recorded, found and removed as the name typed without them; the export
// never carries a control character.
TYPED_TEST(RegisterTest, ANamePastedWithBreaksOrControlsIsThePersonTypedWithout) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  for (const char* pasted : {"JAN NOVAK", "JAN NOVAK\n", "\tJAN NOVAK\r\n"}) {
    ASSERT_TRUE(reg->Record(Person(pasted, "15.8.1985", 0)).Ok()) << pasted;
  }
  ASSERT_TRUE(reg->Record(Person("EVA\tNAGY\x1b[2J\x1b]0;x\x07", "5.3.1970", 1)).Ok());
  auto all = reg->All();
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  EXPECT_EQ(Names(all.Value()), (QStringList{"EVA NAGY[2J]0;x 5.3.1970", "JAN NOVAK 15.8.1985"}));
  // Searched for as pasted too.
  auto found = reg->Find("jan\r\nnov", 10);
  ASSERT_TRUE(found.Ok());
  EXPECT_EQ(Names(found.Value()), QStringList{"JAN NOVAK 15.8.1985"});
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.csv";
  ASSERT_TRUE(reg->ExportCsv(path).Ok());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray csv = file.readAll();
  EXPECT_FALSE(csv.contains('\x1b')) << csv.toStdString();
  EXPECT_FALSE(csv.contains('\t')) << csv.toStdString();
  ASSERT_TRUE(reg->Remove(Person("JAN NOVAK\n", "15.08.1985", 9)).Ok());
  all = reg->All();
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(Names(all.Value()), QStringList{"EVA NAGY[2J]0;x 5.3.1970"});
}

// The fourth schema, with people recorded before names were cleaned: one
// person three times over, charted at different times.
const char* const kSchemaVersion4[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (4)",
    "CREATE TABLE people (name TEXT NOT NULL, birth_day TEXT NOT NULL, birth_month TEXT NOT NULL, "
    "birth_year TEXT NOT NULL, birth_key TEXT NOT NULL, period_month TEXT NOT NULL, "
    "period_year TEXT NOT NULL, charted_at BIGINT NOT NULL, folded TEXT NOT NULL DEFAULT '', "
    "birth_order INTEGER NOT NULL DEFAULT 0, period_order INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (name, birth_key))",
    "CREATE INDEX people_recent_folded ON people (charted_at, folded, name, birth_day, "
    "birth_month, birth_year, period_month, period_year)",
    "CREATE INDEX people_by_name ON people (folded, name)",
    "CREATE INDEX people_by_birth ON people (birth_order, charted_at)",
    "CREATE INDEX people_by_period ON people (period_order, charted_at)",
    "INSERT INTO people VALUES ('JAN NOVAK', '15', '8', '1985', '15.8.1985', '1', '2024', "
    "1709287200000, 'jan novak', 19850815, 20240100)",
    "INSERT INTO people VALUES ('JAN NOVAK\n', '15', '08', '1985', '15.8.1985', '2', '2024', "
    "1709287400000, 'jan novak\n', 19850815, 20240200)",
    "INSERT INTO people VALUES ('\tJAN NOVAK\r\n', '15', '8', '1985', '15.8.1985', '3', '2024', "
    "1709287300000, '\tjan novak\r\n', 19850815, 20240300)",
    "INSERT INTO people VALUES ('JAN NOVAK\n', '2', '1', '1990', '2.1.1990', '4', '2024', "
    "1709287100000, 'jan novak\n', 19900102, 20240400)",
    "INSERT INTO people VALUES ('EVA\tNAGY', '5', '3', '1970', '5.3.1970', '5', '2024', "
    "1709287000000, 'eva\tnagy', 19700305, 20240500)",
};

TYPED_TEST(RegisterTest, UpgradesTheFourthSchemaMakingEachPastedNameThePersonTypedWithout) {
  {
    const auto raw = this->backend.Raw();
    ASSERT_TRUE(raw->Ok());
    for (const char* sql : kSchemaVersion4) ASSERT_EQ(raw->Exec(sql), QString()) << sql;
  }
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  auto all = reg->All();
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  // The person charted last keeps the birth as typed then and the period.
  EXPECT_EQ(Names(all.Value()),
            (QStringList{"JAN NOVAK 15.8.1985", "JAN NOVAK 2.1.1990", "EVA NAGY 5.3.1970"}));
  ASSERT_EQ(all.Value().size(), 3u);
  EXPECT_EQ(all.Value()[0].birthMonth, "08");
  EXPECT_EQ(all.Value()[0].periodMonth, "2");
  auto found = reg->Find("eva nagy", 10);
  ASSERT_TRUE(found.Ok());
  EXPECT_EQ(Names(found.Value()), QStringList{"EVA NAGY 5.3.1970"});
  // Charted again as typed by hand: still one person.
  ASSERT_TRUE(reg->Record(Person("JAN NOVAK", "15.8.1985", 600)).Ok());
  all = reg->All();
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(all.Value().size(), 3u);
}

TYPED_TEST(RegisterTest, RefusesASchemaFromANewerProgramAndLeavesItAlone) {
  {
    auto reg = this->Open();
    ASSERT_TRUE(reg);
    ASSERT_TRUE(reg->Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  }
  const auto raw = this->backend.Raw();
  ASSERT_EQ(raw->Exec("UPDATE schema_version SET version = 9"), QString());
  auto opened = this->backend.Open();
  ASSERT_FALSE(opened.Ok());
  EXPECT_TRUE(opened.Error().contains(QString::fromUtf8(kNewerRegisterMessage).section(u' ', 0, 1)))
      << opened.Error().toStdString();
  EXPECT_TRUE(opened.Error().contains("9")) << opened.Error().toStdString();
  EXPECT_EQ(raw->Value("SELECT version FROM schema_version").toInt(), 9);
  EXPECT_EQ(raw->Value("SELECT COUNT(*) FROM people").toInt(), 1);
}

// Two windows of the program write at once, each through its own connection:
// neither's people are lost.
TYPED_TEST(RegisterTest, TwoConnectionsWritingAtOnceKeepEveryPerson) {
  { ASSERT_TRUE(this->Open()); }  // the schema exists before the race
  constexpr int kEach = 150;
  QString errors[2];
  const auto write = [&](int writer) {
    auto opened = this->backend.Open();
    if (!opened) {
      errors[writer] = opened.Error();
      return;
    }
    for (int i = 0; i < kEach; ++i) {
      auto recorded = opened.Value()->Record(
          Person(QStringLiteral("WRITER%1 CLIENT %2").arg(writer).arg(i), "1.1.1980", i));
      if (!recorded) {
        errors[writer] = recorded.Error();
        return;
      }
    }
  };
  std::thread a(write, 0);
  std::thread b(write, 1);
  a.join();
  b.join();
  EXPECT_EQ(errors[0], QString());
  EXPECT_EQ(errors[1], QString());
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  for (const char* writer : {"writer0", "writer1"}) {
    auto found = reg->Find(writer, 0);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found.Value().size(), static_cast<std::size_t>(kEach)) << writer;
  }
}

TYPED_TEST(RegisterTest, ExportsEveryPersonAsTheBatchList) {
  auto reg = this->Open();
  ASSERT_TRUE(reg);
  ASSERT_TRUE(reg->Record(Person("JAN NOVÁK", "15.08.1985", 0)).Ok());
  ASSERT_TRUE(reg->Record(Person("NOVÁKOVÁ; \"EVA\"", "5.3.1970", 1)).Ok());
  ASSERT_TRUE(reg->Record(Person("O'BRIEN, MIKE", "4.7.1976", 2)).Ok());
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.csv";
  ASSERT_TRUE(reg->ExportCsv(path).Ok());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_EQ(lines.size(), 5);  // header, three people, the empty rest after the last break
  // With a byte order mark, so that a spreadsheet reads the accents.
  EXPECT_EQ(lines[0], "\xEF\xBB\xBFmeno;datum narodenia;posledne obdobie;naposledy\r");
  EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner)
      << "for its owner only";
  // The birth as typed; a name holding a separator or quotes quoted.
  EXPECT_TRUE(lines[1].startsWith("\"O'BRIEN, MIKE\";4.7.1976;3.2024;")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("\"NOVÁKOVÁ; \"\"EVA\"\"\";5.3.1970;3.2024;"))
      << lines[2].toStdString();
  EXPECT_TRUE(lines[3].startsWith("JAN NOVÁK;15.08.1985;3.2024;")) << lines[3].toStdString();
  EXPECT_EQ(lines[4], "");
}

// A name a spreadsheet would run as a formula is written as text, led by an
// apostrophe (which the batch takes off again); the rest as it is.
TEST(RegisterCsvCells, ThatASpreadsheetWouldRunAreLedByAnApostrophe) {
  struct Case {
    const char* label;
    QString name;
    QByteArray cell;
  };
  const Case cases[] = {
      {"hyperlink", "=HYPERLINK(\"http://x\",\"y\")",
       "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"plus", "+1+1", "'+1+1"},
      {"minus", "-2+3", "'-2+3"},
      {"at", "@SUM(1)", "'@SUM(1)"},
      {"tab", "\tJAN", "'\tJAN"},
      {"carriage return", "\rJAN", "\"'\rJAN\""},
      {"apostrophe before a formula", "'=1", "''=1"},
      {"apostrophe alone", "'JAN", "'JAN"},
      {"within the name", "JAN=NOVAK-1", "JAN=NOVAK-1"},
      {"hyphenated", "ANNA-MARIA", "ANNA-MARIA"},
  };
  for (const Case& c : cases) {
    Client client = Person(c.name, "15.8.1985", 0);
    const QList<QByteArray> lines = RegisterCsv({client}).split('\n');
    ASSERT_GE(lines.size(), 2) << c.label;
    EXPECT_TRUE(lines[1].startsWith(c.cell + ";15.8.1985;"))
        << c.label << ": " << lines[1].toStdString();
  }
}

}  // namespace
}  // namespace numchart::testing
