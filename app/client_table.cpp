/*
 * Holds one query's people as table rows and fills them from the register's answers, which come
 * later through callbacks. Reload and a changed search or order raise asked_, and a request
 * carries the value it was sent with, so an answer whose value no longer matches does not reach
 * the rows. The first page replaces the rows inside a model reset and brings the counts; later
 * pages are appended until complete_ is set. Searches and sorts made before the first Reload are
 * only noted in query_. The free functions format a person's fields for display.
 */
#include "app/client_table.h"

#include <algorithm>
#include <utility>

#include "app/window_texts.h"
#include "clients/clients_service.h"
#include "core/text_direction.h"
#include "translations/translated.h"

namespace numchart {

namespace {

// Indexed by column, so the order must follow ClientTable::Column; SortColumn searches it the
// other way, from order to column.
constexpr ClientOrder kOrderOf[ClientTable::kColumnCount] = {
    ClientOrder::kName, ClientOrder::kBirth, ClientOrder::kPeriod, ClientOrder::kCharted};

}  // namespace

QString ShownName(const QString& name) {
  const auto turnsDirection = [](char16_t c) { return TurnsTextDirection(c); };
  const bool plain = std::none_of(name.begin(), name.end(), [&](QChar c) {
    return turnsDirection(c.unicode()) || c.direction() == QChar::DirR ||
           c.direction() == QChar::DirAL;
  });
  if (plain) return name;
  QString shown;
  shown.reserve(name.size() + 2);
  shown += QChar(0x2068);
  for (const QChar c : name) {
    if (turnsDirection(c.unicode())) {
      // At least four hexadecimal digits, filled with zeros on the left: a value of 0x61C would
      // give "<U+061C>".
      shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    } else {
      shown += c;
    }
  }
  shown += QChar(0x2069);
  return shown;
}

QString ShownBirthDate(const Client& client) {
  return client.birthDay + u'.' + client.birthMonth + u'.' + client.birthYear;
}

QString ShownPeriod(const Client& client) {
  return client.periodMonth + u'.' + client.periodYear;
}

QString ShownCharted(const Client& client) {
  return client.charted.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"));
}

ClientTable::ClientTable(ClientsService& service, QObject* parent)
    : QAbstractTableModel(parent), service_(service) {}

void ClientTable::Reload() {
  started_ = true;
  beginResetModel();
  rows_.clear();
  matching_ = 0;
  total_ = 0;
  // With complete_ set, a view that reacts to the reset cannot start a next page for the emptied
  // table.
  complete_ = true;
  endResetModel();
  AskFirstPage();
}

void ClientTable::SetSearch(const QString& text) {
  if (text == query_.search) return;
  query_.search = text;
  if (started_) AskFirstPage();
}

void ClientTable::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumnCount) return;
  const ClientQuery sorted{.search = query_.search,
                           .order = kOrderOf[column],
                           .descending = order == Qt::DescendingOrder};
  // The view may ask again for the order it already has; an equal query must not cost another
  // read.
  if (sorted == query_) return;
  query_ = sorted;
  if (started_) AskFirstPage();
}

int ClientTable::SortColumn() const {
  return static_cast<int>(std::find(std::begin(kOrderOf), std::end(kOrderOf), query_.order) -
                          std::begin(kOrderOf));
}

Qt::SortOrder ClientTable::SortOrder() const {
  return query_.descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void ClientTable::AskFirstPage() {
  // Say asked_ stands at 4 and "eva" is typed quickly. "e" is sent as 5; "ev" and "eva" raise
  // asked_ to 6 and 7 without sending. When answer 5 comes, FirstPageCame sees that it is not 7
  // and sends once more, now for "eva".
  ++asked_;
  waiting_ = true;
  // A next page still on its way will be dropped by its old number, so it no longer counts.
  fetching_ = false;
  // The latest query is asked when the one on its way comes back.
  if (!inFlight_) SendFirstPage();
}

void ClientTable::SendFirstPage() {
  inFlight_ = true;
  ++sent_;
  const int asked = asked_;
  service_.Page(
      query_, 0, kPageSize, ClientRegister::Count::kYes, this,
      [this, asked](RegisterResult<ClientPage> page) { FirstPageCame(asked, std::move(page)); });
}

void ClientTable::FirstPageCame(int asked, RegisterResult<ClientPage> page) {
  inFlight_ = false;
  // The answer to a search typed over, or a sort clicked over: the latest
  // is asked now.
  if (asked != asked_) {
    // What the register says once is said with the latest answer.
    if (page && !page.Value().notice.isEmpty()) {
      heldNotice_ = page.Value().notice;
      heldSetAside_ = page.Value().setAside;
    }
    SendFirstPage();
    return;
  }
  waiting_ = false;
  beginResetModel();
  if (page) {
    rows_ = std::move(page.Value().clients);
    matching_ = page.Value().matching;
    total_ = page.Value().total;
  } else {
    rows_.clear();
    matching_ = 0;
    total_ = 0;
  }
  // Set before endResetModel, as a view may ask canFetchMore once the reset ends. With 450 people
  // matching, 200 rows leave it false; after a failed page it is true, so scrolling fetches
  // nothing.
  complete_ = !page || static_cast<int>(rows_.size()) >= matching_;
  endResetModel();
  if (page) {
    // A notice held from an earlier answer is used only when this one brings none; std::exchange
    // empties it so that it is not said twice.
    const bool held = page.Value().notice.isEmpty();
    const QString notice = held ? std::exchange(heldNotice_, {}) : page.Value().notice;
    const QStringList setAside = held ? std::exchange(heldSetAside_, {}) : page.Value().setAside;
    emit Listed(notice, setAside);
  } else {
    emit Failed(page.Error());
  }
}

bool ClientTable::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !complete_ && !waiting_ && !fetching_;
}

void ClientTable::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  fetching_ = true;
  const int asked = asked_;
  // From the rows read: a person removed meanwhile is gone from both.
  service_.Page(
      query_, static_cast<int>(rows_.size()), kPageSize, ClientRegister::Count::kNo, this,
      [this, asked](RegisterResult<ClientPage> page) { NextPageCame(asked, std::move(page)); });
}

void ClientTable::NextPageCame(int asked, RegisterResult<ClientPage> page) {
  // fetching_ is left alone here: AskFirstPage has cleared it already, and by now it may stand for
  // a newer next page.
  if (asked != asked_) return;
  fetching_ = false;
  if (!page) {
    // The rows read stay; scrolling on does not ask again and again.
    complete_ = true;
    emit Failed(page.Error());
    return;
  }
  std::vector<Client>& more = page.Value().clients;
  if (more.empty()) {
    complete_ = true;
    return;
  }
  const int first = static_cast<int>(rows_.size());
  // The model wants the first and the last new row: 200 rows read and 200 more give 200 and 399.
  beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
  endInsertRows();
  // Moving the people out leaves the length of more as it was, so it can still be compared. A
  // short page ends the reading even where matching_ promised more rows.
  complete_ =
      static_cast<int>(rows_.size()) >= matching_ || static_cast<int>(more.size()) < kPageSize;
}

const Client& ClientTable::ClientAt(int row) const {
  return rows_[static_cast<std::size_t>(row)];
}

int ClientTable::RowOf(const Client& client) const {
  const QString key = BirthKey(client.birthDay, client.birthMonth, client.birthYear);
  const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Client& shown) {
    return shown.name == client.name &&
           BirthKey(shown.birthDay, shown.birthMonth, shown.birthYear) == key;
  });
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void ClientTable::RemoveRowOf(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  // Both counts fall with the row, so as many rows stay unread as before: 200 of 450 becomes 199
  // of 449, and the next page is asked from 199.
  --matching_;
  --total_;
  endRemoveRows();
}

int ClientTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ClientTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ClientTable::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const Client& client = ClientAt(index.row());
  switch (index.column()) {
    case kNameColumn:
      return ShownName(client.name);
    case kBirthColumn:
      return ShownBirthDate(client);
    case kPeriodColumn:
      return ShownPeriod(client);
    case kChartedColumn:
      return ShownCharted(client);
    default:
      return {};
  }
}

QVariant ClientTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  static constexpr const char* kHeadings[kColumnCount] = {kClientNameHeading, kBirthDateHeading,
                                                          kLastPeriodHeading, kLastChartedHeading};
  if (section < 0 || section >= kColumnCount) return {};
  return Translated(kHeadings[section]);
}

}  // namespace numchart
