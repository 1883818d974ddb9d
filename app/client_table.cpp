#include "app/client_table.h"

#include <algorithm>
#include <numeric>

#include "app/window_texts.h"

namespace numchart {

namespace {

// A date as a number that sorts as the date: a typed field that is no number
// counts as 0, so it sorts first.
int DateKey(const QString& year, const QString& month, const QString& day = {}) {
  return year.toInt() * 10000 + month.toInt() * 100 + day.toInt();
}

template <typename Key>
void SortBy(std::vector<int>& order, const std::vector<Key>& keys, Qt::SortOrder sortOrder) {
  // Stable, from the list's order: people alike in the column stay most
  // recently charted first either way.
  if (sortOrder == Qt::AscendingOrder) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
  }
}

}  // namespace

QString ShownName(const QString& name) {
  const auto turnsDirection = [](char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
  };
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

ClientTable::ClientTable(QObject* parent) : QAbstractTableModel(parent) {}

void ClientTable::SetList(ClientList list) {
  beginResetModel();
  list_ = std::move(list);
  nameRanks_.clear();
  const std::size_t count = list_.clients.size();
  removed_.assign(count, 0);
  total_ = static_cast<int>(count);
  matches_.assign(count, 0);
  if (!search_.isEmpty()) {
    for (const int i : list_.Matching(search_)) matches_[static_cast<std::size_t>(i)] = 1;
  }
  SortAll();
  Narrow();
  endResetModel();
}

void ClientTable::SetSearch(const QString& text) {
  if (text == search_) return;
  beginResetModel();
  search_ = text;
  std::fill(matches_.begin(), matches_.end(), 0);
  if (!search_.isEmpty()) {
    for (const int i : list_.Matching(search_)) matches_[static_cast<std::size_t>(i)] = 1;
  }
  Narrow();
  endResetModel();
}

void ClientTable::SortAll() {
  const std::vector<Client>& clients = list_.clients;
  order_.resize(clients.size());
  std::iota(order_.begin(), order_.end(), 0);
  switch (sortColumn_) {
    case kNameColumn: {
      SortBy(order_, NameRanks(), sortOrder_);
      return;
    }
    case kBirthColumn: {
      std::vector<int> keys(clients.size());
      for (std::size_t i = 0; i < clients.size(); ++i) {
        keys[i] = DateKey(clients[i].birthYear, clients[i].birthMonth, clients[i].birthDay);
      }
      SortBy(order_, keys, sortOrder_);
      return;
    }
    case kPeriodColumn: {
      // A whole year (month 99) after its December.
      std::vector<int> keys(clients.size());
      for (std::size_t i = 0; i < clients.size(); ++i) {
        keys[i] = DateKey(clients[i].periodYear, clients[i].periodMonth);
      }
      SortBy(order_, keys, sortOrder_);
      return;
    }
    default: {
      std::vector<qint64> keys(clients.size());
      for (std::size_t i = 0; i < clients.size(); ++i) {
        keys[i] = clients[i].charted.toMSecsSinceEpoch();
      }
      SortBy(order_, keys, sortOrder_);
      return;
    }
  }
}

const std::vector<int>& ClientTable::NameRanks() {
  if (nameRanks_.size() == list_.clients.size()) return nameRanks_;
  // By the name as searched, so that case and accents do not split people
  // apart ("cyril" beside "CYRIL", "ČERNÝ" among the c's). Comparing 100,000
  // names is the slow part of sorting by them: done once per list, each
  // later click sorts numbers.
  const std::vector<QString>& folded = list_.folded;
  const std::vector<Client>& clients = list_.clients;
  std::vector<int> byName(clients.size());
  std::iota(byName.begin(), byName.end(), 0);
  const auto compare = [&](int a, int b) {
    const int byFolded = folded[a].compare(folded[b]);
    return byFolded != 0 ? byFolded : clients[a].name.compare(clients[b].name);
  };
  std::sort(byName.begin(), byName.end(), [&](int a, int b) { return compare(a, b) < 0; });
  nameRanks_.assign(clients.size(), 0);
  int rank = 0;
  for (std::size_t i = 0; i < byName.size(); ++i) {
    // Namesakes share a rank, so that they stay most recent first either way.
    if (i > 0 && compare(byName[i - 1], byName[i]) != 0) ++rank;
    nameRanks_[static_cast<std::size_t>(byName[i])] = rank;
  }
  return nameRanks_;
}

void ClientTable::Narrow() {
  shown_.clear();
  const bool all = search_.isEmpty();
  for (const int i : order_) {
    const auto at = static_cast<std::size_t>(i);
    if (!removed_[at] && (all || matches_[at])) shown_.push_back(i);
  }
}

void ClientTable::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumnCount) return;
  if (column == sortColumn_ && order == sortOrder_) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The selected row, and any other index kept, follows its person.
  const QModelIndexList kept = persistentIndexList();
  std::vector<int> keptPeople;
  keptPeople.reserve(static_cast<std::size_t>(kept.size()));
  for (const QModelIndex& index : kept) keptPeople.push_back(shown_[index.row()]);
  sortColumn_ = column;
  sortOrder_ = order;
  SortAll();
  Narrow();
  if (!kept.isEmpty()) {
    std::vector<int> rowOf(list_.clients.size(), -1);
    for (std::size_t row = 0; row < shown_.size(); ++row) {
      rowOf[static_cast<std::size_t>(shown_[row])] = static_cast<int>(row);
    }
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
      moved.append(index(rowOf[static_cast<std::size_t>(keptPeople[i])], kept[i].column()));
    }
    changePersistentIndexList(kept, moved);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

const Client& ClientTable::ClientAt(int row) const {
  return list_.clients[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
}

int ClientTable::RowOf(const Client& client) const {
  const QString key = BirthKey(client.birthDay, client.birthMonth, client.birthYear);
  for (std::size_t row = 0; row < shown_.size(); ++row) {
    const Client& shown = list_.clients[static_cast<std::size_t>(shown_[row])];
    if (shown.name == client.name &&
        BirthKey(shown.birthDay, shown.birthMonth, shown.birthYear) == key) {
      return static_cast<int>(row);
    }
  }
  return -1;
}

std::vector<Client> ClientTable::AllInOrder() const {
  std::vector<Client> all;
  all.reserve(static_cast<std::size_t>(total_));
  for (const int i : order_) {
    const auto at = static_cast<std::size_t>(i);
    if (!removed_[at]) all.push_back(list_.clients[at]);
  }
  return all;
}

void ClientTable::RemoveRowOf(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  const auto at = shown_.begin() + row;
  removed_[static_cast<std::size_t>(*at)] = 1;
  shown_.erase(at);
  --total_;
  endRemoveRows();
}

int ClientTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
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
  return QString::fromLatin1(kHeadings[section]);
}

}  // namespace numchart
