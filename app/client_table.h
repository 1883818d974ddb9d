#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

#include "clients/client_register.h"

namespace numchart {

class ClientsService;

// The register's people as the "Klienti" dialog's table shows them: one row
// each, narrowed by the search text and sorted by any column, both by the
// register (ClientRegister::Page). The rows come from the register's thread a
// page at a time: the first page of a search or a sort with the counts, and
// the next ones as the view scrolls down to them (canFetchMore, fetchMore).
// While a search or a sort is asked for, the rows before it stay; only the
// answer to the latest one is shown. One first page is on its way at a time:
// searches typed over while it is are never asked (each could read a
// million people), only the latest one once it has come. Only the rows the
// view paints are ever formatted.
class ClientTable final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { kNameColumn, kBirthColumn, kPeriodColumn, kChartedColumn, kColumnCount };
  // People read at a time: a dialog's screenful many times over, and little
  // for the register to look up.
  static constexpr int kPageSize = 200;

  // Asks nothing before Reload.
  explicit ClientTable(ClientsService& service, QObject* parent = nullptr);

  // Shows no one and asks for the first page again: another register, or
  // people copied into this one.
  void Reload();
  // Narrows the rows to the people whose name holds text anywhere, ignoring
  // case and accents; empty shows everyone.
  void SetSearch(const QString& text);
  [[nodiscard]] const QString& Search() const { return query_.search; }
  // The search and the order, as the register is asked.
  [[nodiscard]] const ClientQuery& Query() const { return query_; }
  // Whether the rows of the latest search or sort are still on their way.
  [[nodiscard]] bool Waiting() const { return waiting_; }
  // How many first pages the register has been asked for so far.
  [[nodiscard]] int FirstPagesAsked() const { return sent_; }

  // The person on a row read (0 <= row < rowCount()).
  [[nodiscard]] const Client& ClientAt(int row) const;
  // The row read that shows the person with this name and birth date, or -1.
  [[nodiscard]] int RowOf(const Client& client) const;
  // Takes the person on the row out of the table, for good: they were
  // removed from the register.
  void RemoveRowOf(int row);
  // People the search finds, read or not yet.
  [[nodiscard]] int Matching() const { return matching_; }
  // People in the register.
  [[nodiscard]] int Total() const { return total_; }

  [[nodiscard]] int SortColumn() const;
  [[nodiscard]] Qt::SortOrder SortOrder() const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  void sort(int column, Qt::SortOrder order) override;
  [[nodiscard]] bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  // The first page of the latest search or sort replaced the rows; notice is
  // what the register has to say once (a damaged file replaced), or empty,
  // and setAside the damaged files it names (ClientPage::setAside).
  void Listed(const QString& notice, const QStringList& setAside);
  // The register could not be read; a first page that fails shows no one.
  void Failed(const QString& reason);

 private:
  // Asks for the first page of query_, dropping any answer still to come.
  void AskFirstPage();
  // Sends the ask for the first page of query_ to the register.
  void SendFirstPage();
  void FirstPageCame(int asked, RegisterResult<ClientPage> page);
  void NextPageCame(int asked, RegisterResult<ClientPage> page);

  ClientsService& service_;
  ClientQuery query_;
  std::vector<Client> rows_;  // the query's first rows, as read so far
  int matching_ = 0;
  int total_ = 0;
  bool started_ = false;   // Reload was called: searches and sorts are asked for
  int asked_ = 0;          // counts the first pages asked for
  bool waiting_ = false;   // for the first page of asked_
  bool inFlight_ = false;  // a first page, of asked_ or an earlier one, is on its way
  int sent_ = 0;           // first pages sent to the register
  QString heldNotice_;     // came with an answer typed over
  QStringList heldSetAside_;
  bool fetching_ = false;  // a next page of asked_ is on its way
  bool complete_ = true;   // every row of the query has been read, or cannot be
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
