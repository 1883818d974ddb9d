// The "Klienti" dialog's table over a real register file: what a row shows,
// the searches and sorts the register answers a page at a time, and people
// taken out.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <tuple>

#include "app/client_table.h"
#include "app/window_texts.h"
#include "clients/clients_service.h"

namespace numchart {
namespace {

// Five people whose names, birth dates and periods sort differently as text
// than as what they are; the list is most recently charted first.
Client Person(const char* name, const QString& birth, const QString& period, int minute) {
  // value() gives an empty string for a part that is not there, so an empty period leaves both
  // month and year empty. The parts stay text, and "01.02.1999" keeps its zeros.
  const QStringList b = birth.split(u'.');
  const QStringList p = period.split(u'.');
  // The time is set as local time and stored as UTC, so minute 1 reads "1.3.2024 10:01" in
  // whatever time zone the test runs.
  return Client{.name = QString::fromUtf8(name),
                .birthDay = b.value(0),
                .birthMonth = b.value(1),
                .birthYear = b.value(2),
                .periodMonth = p.value(0),
                .periodYear = p.value(1),
                .charted = QDateTime(QDate(2024, 3, 1), QTime(10, minute), Qt::LocalTime).toUTC()};
}

// Five people, recorded most recent last.
std::vector<Client> FivePeople() {
  return {Person("ANNA", "5.3.1970", "3.2024", 0), Person("Bohuš", "01.02.1999", "1.2024", 1),
          Person("ADAM", "1.12.1999", "99.2024", 2), Person("ČERNÝ", "10.1.1990", "12.2023", 3),
          Person("cyril", "9.1.2000", "3.2024", 4)};
}

QStringList Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QString::fromUtf8(name);
  return list;
}

// A register file with these people, the service the dialog asks it
// through, and the table.
class ClientTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  void Seed(const std::vector<Client>& people) const {
    auto opened = ClientRegister::OpenFile(Path());
    ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
    ASSERT_TRUE(opened.Value()->RecordAll(people).Ok());
  }

  [[nodiscard]] QString Path() const { return folder_.path() + "/klienti.sqlite"; }

  ClientTable& Table() {
    if (!table_) {
      service_ = std::make_unique<ClientsService>(RegisterSettings{}, Path());
      table_ = std::make_unique<ClientTable>(*service_);
    }
    return *table_;
  }

  // Until the rows of the latest search or sort have come.
  static void Settle(const ClientTable& table) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table.Waiting(); }, 60000));
  }

  static QStringList Rows(const ClientTable& table) {
    QStringList names;
    for (int row = 0; row < table.rowCount(); ++row) {
      names << table.data(table.index(row, ClientTable::kNameColumn), Qt::DisplayRole).toString();
    }
    return names;
  }

  QTemporaryDir folder_;
  std::unique_ptr<ClientsService> service_;
  std::unique_ptr<ClientTable> table_;
};

TEST_F(ClientTableTest, ShowsEachFieldAsTypedUnderItsHeading) {
  Seed(FivePeople());
  ClientTable& table = Table();
  table.Reload();
  Settle(table);
  ASSERT_EQ(table.columnCount(), 4);
  QStringList headings;
  for (int column = 0; column < table.columnCount(); ++column) {
    headings << table.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  EXPECT_EQ(headings, (QStringList{"Meno", "Datum narodenia", "Posledne obdobie", "Naposledy"}));

  // Opened most recently charted first; Bohuš's birth keeps its zeros.
  EXPECT_EQ(Rows(table), Names({"cyril", "ČERNÝ", "ADAM", "Bohuš", "ANNA"}));
  QStringList bohus;
  for (int column = 0; column < table.columnCount(); ++column) {
    bohus << table.data(table.index(3, column), Qt::DisplayRole).toString();
  }
  EXPECT_EQ(bohus,
            (QStringList{QString::fromUtf8("Bohuš"), "01.02.1999", "1.2024", "1.3.2024 10:01"}));
  EXPECT_EQ(table.data(table.index(2, ClientTable::kPeriodColumn), Qt::DisplayRole).toString(),
            "99.2024");
  EXPECT_EQ(table.ClientAt(3), FivePeople()[1]);
  EXPECT_EQ(table.Matching(), 5);
  EXPECT_EQ(table.Total(), 5);
  EXPECT_FALSE(table.canFetchMore({})) << "everyone is on the first page";
}

// A name turned around by a direction character does not pass for another
// one: the character shows, and a name with right-to-left text is isolated
// from what follows it.
TEST_F(ClientTableTest, NamesShowTheCharactersThatTurnTheirDirection) {
  struct Case {
    const char* label;
    QString name;
    QString shown;
  };
  const QString fsi(QChar(0x2068));
  const QString pdi(QChar(0x2069));
  const Case cases[] = {
      {"plain", "JAN NOVÁK", "JAN NOVÁK"},
      {"right-to-left override", QChar(0x202E) + QString("KAVON NAJ"),
       fsi + "<U+202E>KAVON NAJ" + pdi},
      {"isolate and mark", QString("JAN") + QChar(0x2067) + "X" + QChar(0x200F),
       fsi + "JAN<U+2067>X<U+200F>" + pdi},
      {"hebrew", QString::fromUtf8("דוד"), fsi + QString::fromUtf8("דוד") + pdi},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.label;

  Seed({Person("\u202EKAVON NAJ", "15.8.1985", "3.2025", 0)});
  ClientTable& table = Table();
  table.Reload();
  Settle(table);
  EXPECT_EQ(table.data(table.index(0, ClientTable::kNameColumn), Qt::DisplayRole).toString(),
            fsi + "<U+202E>KAVON NAJ" + pdi);
}

// Nothing is asked before the dialog's Reload (the kept sort is set first);
// keys typed and headings clicked faster than the register answers show
// only the last answer, and each answer replaces the rows at once.
TEST_F(ClientTableTest, OnlyTheLatestSearchAndSortAreShown) {
  Seed(FivePeople());
  ClientTable& table = Table();
  QSignalSpy listed(&table, &ClientTable::Listed);
  QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
  table.sort(ClientTable::kNameColumn, Qt::AscendingOrder);
  EXPECT_FALSE(table.Waiting());
  table.Reload();
  EXPECT_TRUE(table.Waiting());
  for (const char* typed : {"c", "", "a", "ad", "a"}) table.SetSearch(QString::fromUtf8(typed));
  table.sort(ClientTable::kBirthColumn, Qt::DescendingOrder);
  Settle(table);
  EXPECT_EQ(Rows(table), Names({"ADAM", "ANNA"}));
  EXPECT_EQ(table.Matching(), 2);
  EXPECT_EQ(table.Total(), 5);
  EXPECT_EQ(table.SortColumn(), ClientTable::kBirthColumn);
  EXPECT_EQ(table.SortOrder(), Qt::DescendingOrder);
  // Reload's own empty rows, then the one answer.
  EXPECT_EQ(listed.size(), 1);
  EXPECT_EQ(reset.size(), 2);
  // The searches and the sort typed over while the first was on its way
  // were never asked: only the latest, once the first had come.
  EXPECT_EQ(table.FirstPagesAsked(), 2);
  EXPECT_FALSE(table.Waiting());
  // The same order again asks for nothing.
  table.sort(ClientTable::kBirthColumn, Qt::DescendingOrder);
  table.SetSearch("a");
  EXPECT_FALSE(table.Waiting());

  // A list asked again keeps the search and the sort: sorted by the new names.
  Seed({Person("ZUZANA", "1.1.1980", "3.2024", 9)});
  table.sort(ClientTable::kNameColumn, Qt::DescendingOrder);
  table.Reload();
  EXPECT_EQ(table.rowCount(), 0) << "nobody of the list before is shown meanwhile";
  Settle(table);
  EXPECT_EQ(Rows(table), Names({"ZUZANA", "ANNA", "ADAM"}));
  EXPECT_EQ(table.Total(), 6);
}

// A register that cannot be read says why, and the table shows no one.
TEST_F(ClientTableTest, ARegisterThatCannotBeReadShowsNoOne) {
  ASSERT_TRUE(QDir().mkpath(Path()));  // a folder in the file's place
  ClientTable& table = Table();
  QSignalSpy failed(&table, &ClientTable::Failed);
  table.Reload();
  Settle(table);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed[0][0].toString().contains(QDir::toNativeSeparators(Path())))
      << failed[0][0].toString().toStdString();
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.Total(), 0);
  EXPECT_FALSE(table.canFetchMore({}));
}

// 100,000 people of whom about two thousand match: a first page and the counts,
// then page after page as the view scrolls, in the order a sort of them all
// gives; a person removed on the way leaves no one out.
TEST_F(ClientTableTest, AHundredThousandPeopleArriveAPageAtATimeInTheirOrder) {
  const char* const first[] = {"JÁN", "EVA", "ŽOFIA", "ĽUBOŠ", "anna", "Tomáš", "MÁRIA"};
  const char* const last[] = {"NOVÁK", "KOVÁČ", "novaková", "ŠIMKO", "Čierny", "HUDÁK"};
  std::vector<Client> people;
  constexpr int kPeople = 100000;
  people.reserve(kPeople);
  for (int i = 0; i < kPeople; ++i) {
    // Every name is there about 48 times: namesakes, which only their time
    // tells apart.
    // No two alike in name and birth date: the years repeat every 97.
    Client c =
        Person("", QStringLiteral("%1.%2.%3").arg(1 + i % 28).arg(1 + i % 12).arg(1900 + i % 97),
               "3.2024", 0);
    c.name = QStringLiteral("%1 %2 %3")
                 .arg(QString::fromUtf8(first[i % std::size(first)]),
                      QString::fromUtf8(last[(i / 7) % std::size(last)]))
                 .arg(i % 100);
    c.charted = c.charted.addSecs((static_cast<qint64>(i) * 7919) % kPeople);
    people.push_back(std::move(c));
  }
  Seed(people);

  // What the table must show: the people whose folded name holds
  // "novakova 1", by name, namesakes most recent first.
  std::vector<Client> expected;
  for (const Client& c : people) {
    if (FoldedName(c.name).contains(QStringLiteral("novakova 1"))) expected.push_back(c);
  }
  std::sort(expected.begin(), expected.end(), [](const Client& a, const Client& b) {
    const QString fa = FoldedName(a.name);
    const QString fb = FoldedName(b.name);
    return std::tuple(fa, a.name, b.charted) < std::tuple(fb, b.name, a.charted);
  });
  ASSERT_GT(expected.size(), 5u * ClientTable::kPageSize);

  ClientTable& table = Table();
  table.sort(ClientTable::kNameColumn, Qt::AscendingOrder);
  table.SetSearch(QStringLiteral("Nováková 1"));
  table.Reload();
  Settle(table);
  EXPECT_EQ(table.Matching(), static_cast<int>(expected.size()));
  EXPECT_EQ(table.Total(), kPeople);
  ASSERT_EQ(table.rowCount(), ClientTable::kPageSize);
  ASSERT_TRUE(table.canFetchMore({}));

  // The second person of the list removed from the register, as the dialog
  // does it, before the next page is read.
  bool removed = false;
  QObject receiver;
  service_->Remove(table.ClientAt(1), &receiver, [&](RegisterResult<Done> done) {
    EXPECT_TRUE(done.Ok());
    removed = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return removed; }, 60000));
  table.RemoveRowOf(1);
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(table.Matching(), static_cast<int>(expected.size()));
  EXPECT_EQ(table.Total(), kPeople - 1);

  while (table.canFetchMore({})) {
    const int before = table.rowCount();
    table.fetchMore({});
    EXPECT_FALSE(table.canFetchMore({})) << "one page asked at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.rowCount() > before; }, 60000));
    EXPECT_LE(table.rowCount() - before, ClientTable::kPageSize);
  }
  ASSERT_EQ(table.rowCount(), static_cast<int>(expected.size()));
  for (int row = 0; row < table.rowCount(); ++row) {
    ASSERT_EQ(table.ClientAt(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
  }
  EXPECT_EQ(table.RowOf(expected.back()), table.rowCount() - 1);
  EXPECT_EQ(table.RowOf(people[7]), -1) << people[7].name.toStdString() << " is not found";
}

}  // namespace
}  // namespace numchart
