// The "Klienti" dialog's table: what a row shows, sorting by each column,
// narrowing by the search text, and people taken out.
#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QStringList>

#include "app/client_table.h"
#include "app/window_texts.h"

namespace numchart {
namespace {

// Five people whose names, birth dates and periods sort differently as text
// than as what they are; the list is most recently charted first.
Client Person(const char* name, const QString& birth, const QString& period, int minute) {
  const QStringList b = birth.split(u'.');
  const QStringList p = period.split(u'.');
  return Client{.name = QString::fromUtf8(name),
                .birthDay = b.value(0),
                .birthMonth = b.value(1),
                .birthYear = b.value(2),
                .periodMonth = p.value(0),
                .periodYear = p.value(1),
                .charted = QDateTime(QDate(2024, 3, 1), QTime(10, minute), Qt::LocalTime).toUTC()};
}

ClientList FivePeople() {
  ClientList list;
  list.clients = {
      Person("cyril", "9.1.2000", "3.2024", 4), Person("ČERNÝ", "10.1.1990", "12.2023", 3),
      Person("ADAM", "1.12.1999", "99.2024", 2), Person("Bohuš", "01.02.1999", "1.2024", 1),
      Person("ANNA", "5.3.1970", "3.2024", 0)};
  for (const Client& c : list.clients) list.folded.push_back(FoldedName(c.name));
  return list;
}

QStringList Rows(const ClientTable& table) {
  QStringList names;
  for (int row = 0; row < table.rowCount(); ++row) {
    names << table.data(table.index(row, ClientTable::kNameColumn), Qt::DisplayRole).toString();
  }
  return names;
}

QStringList Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QString::fromUtf8(name);
  return list;
}

TEST(ClientTable, ShowsEachFieldAsTypedUnderItsHeading) {
  ClientTable table;
  table.SetList(FivePeople());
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
  EXPECT_EQ(table.ClientAt(3), FivePeople().clients[3]);
}

// A name turned around by a direction character does not pass for another
// one: the character shows, and a name with right-to-left text is isolated
// from what follows it.
TEST(ClientTable, NamesShowTheCharactersThatTurnTheirDirection) {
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

  ClientTable table;
  ClientList list;
  list.clients.push_back(Person("\u202EKAVON NAJ", "15.8.1985", "3.2025", 0));
  list.folded.push_back(FoldedName(list.clients[0].name));
  table.SetList(std::move(list));
  EXPECT_EQ(table.data(table.index(0, ClientTable::kNameColumn), Qt::DisplayRole).toString(),
            fsi + "<U+202E>KAVON NAJ" + pdi);
}

TEST(ClientTable, SortsEachColumnByWhatItHolds) {
  struct Case {
    const char* label;
    int column;
    Qt::SortOrder order;
    QStringList expected;
  };
  const Case cases[] = {
      {"names ignoring case and accents", ClientTable::kNameColumn, Qt::AscendingOrder,
       Names({"ADAM", "ANNA", "Bohuš", "ČERNÝ", "cyril"})},
      {"names backwards", ClientTable::kNameColumn, Qt::DescendingOrder,
       Names({"cyril", "ČERNÝ", "Bohuš", "ANNA", "ADAM"})},
      {"birth dates as dates, not text", ClientTable::kBirthColumn, Qt::AscendingOrder,
       Names({"ANNA", "ČERNÝ", "Bohuš", "ADAM", "cyril"})},
      {"youngest first", ClientTable::kBirthColumn, Qt::DescendingOrder,
       Names({"cyril", "ADAM", "Bohuš", "ČERNÝ", "ANNA"})},
      // The same period twice keeps the more recent first; a whole year
      // follows its December.
      {"periods as dates", ClientTable::kPeriodColumn, Qt::AscendingOrder,
       Names({"ČERNÝ", "Bohuš", "cyril", "ANNA", "ADAM"})},
      {"latest period first", ClientTable::kPeriodColumn, Qt::DescendingOrder,
       Names({"ADAM", "cyril", "ANNA", "Bohuš", "ČERNÝ"})},
      {"charted longest ago first", ClientTable::kChartedColumn, Qt::AscendingOrder,
       Names({"ANNA", "Bohuš", "ADAM", "ČERNÝ", "cyril"})},
      {"charted most recently first", ClientTable::kChartedColumn, Qt::DescendingOrder,
       Names({"cyril", "ČERNÝ", "ADAM", "Bohuš", "ANNA"})},
  };
  for (const Case& c : cases) {
    ClientTable table;
    table.SetList(FivePeople());
    // From another sort each time, so that no case passes by staying put.
    table.sort(
        c.column == ClientTable::kNameColumn ? ClientTable::kBirthColumn : ClientTable::kNameColumn,
        c.order);
    table.sort(c.column, c.order);
    EXPECT_EQ(Rows(table), c.expected) << c.label;
    EXPECT_EQ(table.SortColumn(), c.column) << c.label;
  }
}

TEST(ClientTable, SearchNarrowsTheRowsInTheirSortedOrder) {
  struct Case {
    const char* label;
    const char* search;
    int column;
    Qt::SortOrder order;
    QStringList expected;
  };
  const Case cases[] = {
      {"a letter, names sorted", "c", ClientTable::kNameColumn, Qt::AscendingOrder,
       Names({"ČERNÝ", "cyril"})},
      {"an accented capital finds the plain letters", "Č", ClientTable::kBirthColumn,
       Qt::DescendingOrder, Names({"cyril", "ČERNÝ"})},
      {"inside a name, blanks around", "  nN ", ClientTable::kChartedColumn, Qt::DescendingOrder,
       Names({"ANNA"})},
      {"a", "a", ClientTable::kBirthColumn, Qt::AscendingOrder, Names({"ANNA", "ADAM"})},
      {"no one", "xyz", ClientTable::kNameColumn, Qt::AscendingOrder, {}},
      {"empty: everyone", "", ClientTable::kPeriodColumn, Qt::AscendingOrder,
       Names({"ČERNÝ", "Bohuš", "cyril", "ANNA", "ADAM"})},
  };
  for (const Case& c : cases) {
    ClientTable table;
    table.SetList(FivePeople());
    table.sort(c.column, c.order);
    table.SetSearch(QString::fromUtf8(c.search));
    EXPECT_EQ(Rows(table), c.expected) << c.label;
    // Narrowed first, sorted after: the same rows.
    ClientTable other;
    other.SetList(FivePeople());
    other.SetSearch(QString::fromUtf8(c.search));
    other.sort(c.column, c.order);
    EXPECT_EQ(Rows(other), c.expected) << c.label << " (sorted after)";
    EXPECT_EQ(other.Total(), 5) << c.label;
  }
  // Clearing the search brings everyone back.
  ClientTable table;
  table.SetList(FivePeople());
  table.SetSearch("cy");
  ASSERT_EQ(Rows(table), Names({"cyril"}));
  table.SetSearch("");
  EXPECT_EQ(Rows(table), Names({"cyril", "ČERNÝ", "ADAM", "Bohuš", "ANNA"}));
}

TEST(ClientTable, APersonTakenOutStaysOutWhateverIsShown) {
  ClientTable table;
  table.SetList(FivePeople());
  table.sort(ClientTable::kNameColumn, Qt::AscendingOrder);
  // Found by name and birth date, leading zeros or not.
  const int row = table.RowOf(Person("Bohuš", "1.2.1999", "", 0));
  ASSERT_EQ(row, 2);
  EXPECT_EQ(table.RowOf(Person("Bohuš", "2.1.1999", "", 0)), -1);
  table.RemoveRowOf(row);
  EXPECT_EQ(Rows(table), Names({"ADAM", "ANNA", "ČERNÝ", "cyril"}));
  EXPECT_EQ(table.Total(), 4);
  table.SetSearch("b");
  EXPECT_EQ(Rows(table), QStringList{});
  table.SetSearch("");
  table.sort(ClientTable::kBirthColumn, Qt::AscendingOrder);
  EXPECT_EQ(Rows(table), Names({"ANNA", "ČERNÝ", "ADAM", "cyril"}));
  EXPECT_EQ(table.RowOf(Person("Bohuš", "01.02.1999", "", 0)), -1);
}

TEST(ClientTable, ASelectedRowFollowsItsPersonWhenSorted) {
  ClientTable table;
  table.SetList(FivePeople());
  const QPersistentModelIndex selected = table.index(3, ClientTable::kBirthColumn);  // Bohuš
  table.sort(ClientTable::kNameColumn, Qt::AscendingOrder);
  ASSERT_TRUE(selected.isValid());
  EXPECT_EQ(selected.row(), 2);
  EXPECT_EQ(selected.column(), ClientTable::kBirthColumn);
  EXPECT_EQ(selected.data().toString(), "01.02.1999");
}

TEST(ClientTable, ANewListKeepsTheSearchAndTheSort) {
  ClientTable table;
  table.SetList(FivePeople());
  table.sort(ClientTable::kNameColumn, Qt::DescendingOrder);
  table.SetSearch("a");
  ASSERT_EQ(Rows(table), Names({"ANNA", "ADAM"}));
  // As many people as before, one of them another: sorted by the new names.
  ClientList other = FivePeople();
  other.clients[2] = Person("ZUZANA", "1.1.1980", "3.2024", 2);
  other.folded[2] = FoldedName("ZUZANA");
  table.SetList(std::move(other));
  EXPECT_EQ(Rows(table), Names({"ZUZANA", "ANNA"}));
  EXPECT_EQ(table.Total(), 5);
}

}  // namespace
}  // namespace numchart
