#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "clients/client_register.h"

namespace numchart {

// The register's people as the "Klienti" dialog's table shows them: one row
// each, narrowed by the search text and sorted by any column. It holds the
// list read once when the dialog opens and never asks the database. Only the
// rows the view paints are ever formatted, so 100,000 people cost a sort key
// each, not four texts each.
class ClientTable final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { kNameColumn, kBirthColumn, kPeriodColumn, kChartedColumn, kColumnCount };

  explicit ClientTable(QObject* parent = nullptr);

  // Shows this list (most recently charted first), narrowed by the search
  // text and sorted as before.
  void SetList(ClientList list);
  // Narrows the rows to the people whose name holds text anywhere, ignoring
  // case and accents; empty shows everyone.
  void SetSearch(const QString& text);
  [[nodiscard]] const QString& Search() const { return search_; }

  // The person on a row shown (0 <= row < rowCount()).
  [[nodiscard]] const Client& ClientAt(int row) const;
  // The row showing the person with this name and birth date, or -1.
  [[nodiscard]] int RowOf(const Client& client) const;
  // Takes the person on the row out of the table, for good: they were
  // removed from the register.
  void RemoveRowOf(int row);
  // Everyone in the list, whether the search shows them or not (the removed
  // not), in the order the table is sorted: what "Exportovat CSV..." writes.
  [[nodiscard]] std::vector<Client> AllInOrder() const;
  // People in the list, whether shown or not (the removed not counted).
  [[nodiscard]] int Total() const { return total_; }

  [[nodiscard]] int SortColumn() const { return sortColumn_; }
  [[nodiscard]] Qt::SortOrder SortOrder() const { return sortOrder_; }

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  // Orders every person of the list by the sort column.
  void SortAll();
  // Each person's place among the list's names, made on the first sort by
  // name.
  [[nodiscard]] const std::vector<int>& NameRanks();
  // The rows: the people in order_ that the search keeps and are not removed.
  void Narrow();

  ClientList list_;
  std::vector<char> removed_;   // per person of list_
  std::vector<char> matches_;   // per person of list_: the search keeps them
  std::vector<int> order_;      // every person of list_, sorted
  std::vector<int> shown_;      // the rows: positions in list_
  std::vector<int> nameRanks_;  // per person of list_, or empty
  QString search_;
  int total_ = 0;
  int sortColumn_ = kChartedColumn;
  Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

// The name as the window shows it: the characters that turn the direction
// of text (U+202E and the like) made visible as "<U+202E>", so that "KAVON
// NAJ" led by U+202E does not pass for "JAN NOVAK", and a name with any
// right-to-left letter or such character isolated (U+2068 ... U+2069) so
// that it leaves what follows it in place. Other names are as they are.
[[nodiscard]] QString ShownName(const QString& name);
// "15.8.1985" as typed, "3.2024": the date fields joined with dots.
[[nodiscard]] QString ShownBirthDate(const Client& client);
[[nodiscard]] QString ShownPeriod(const Client& client);
// When the person was charted, in local time: "14.3.2025 9:05".
[[nodiscard]] QString ShownCharted(const Client& client);

}  // namespace numchart
