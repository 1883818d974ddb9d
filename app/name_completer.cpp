#include "app/name_completer.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <utility>

#include "app/client_table.h"
#include "clients/client_register.h"
#include "clients/clients_service.h"

namespace numchart {

namespace {

// How many people the popup offers at most.
constexpr int kOfferedClients = 20;

// The popup's rows: the person's name and birth date shown, and what choosing
// the row puts into the fields.
enum OfferedRole {
  kNameRole = Qt::UserRole + 1,
  kBirthDayRole,
  kBirthMonthRole,
  kBirthYearRole,
};

}  // namespace

NameCompleter::NameCompleter(Fields fields, std::function<ClientsService&()> clients,
                             QObject* window)
    : QObject(window), fields_(fields), clients_(std::move(clients)) {
  // Only the user's typing asks the register; the form's own setText does not.
  connect(fields_.name, &QLineEdit::textEdited, this, &NameCompleter::OfferClients);
}

NameCompleter::~NameCompleter() = default;

bool NameCompleter::eventFilter(QObject* watched, QEvent* event) {
  if (completer_ && watched == completer_->popup() && event->type() == QEvent::KeyPress) {
    return PopupKey(*static_cast<QKeyEvent*>(event));
  }
  return QObject::eventFilter(watched, event);
}

void NameCompleter::OfferClients(const QString& text) {
  ++findsAsked_;
  toFind_ = text.trimmed().isEmpty() ? QString() : text;
  if (toFind_.isEmpty()) {
    ShowOffered({});
    return;
  }
  // A text typed while the register answers the one before is asked when
  // that answer comes; those typed over meanwhile never are (a text that
  // few names hold reads the whole register).
  if (!finding_) SendFind();
}

void NameCompleter::SendFind() {
  finding_ = true;
  ++findsSent_;
  const int asked = findsAsked_;
  clients_().Find(toFind_, kOfferedClients, this, [this, asked](const std::vector<Client>& found) {
    finding_ = false;
    // An answer to an older text is of no use any more: the latest is asked.
    if (asked == findsAsked_) {
      ShowOffered(found);
    } else if (!toFind_.isEmpty()) {
      SendFind();
    }
  });
}

void NameCompleter::ShowOffered(const std::vector<Client>& found) {
  if (!completer_) {
    if (found.empty()) return;
    offered_ = new QStandardItemModel(this);
    completer_ = new QCompleter(offered_, this);
    completer_->setWidget(fields_.name);
    // The register has matched the text already (anywhere in the name,
    // without accents), most recent first: the popup shows its answer as it is.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &NameCompleter::ChooseClient);
    // After the completer's own filter, so that this one sees the keys first.
    completer_->popup()->installEventFilter(this);
  }
  offered_->clear();
  for (const Client& client : found) {
    // Two people of the same name are told apart by their birth dates.
    auto* item = new QStandardItem(ShownName(client.name) + QStringLiteral("  ") +
                                   BirthKey(client.birthDay, client.birthMonth, client.birthYear));
    item->setData(client.name, kNameRole);
    item->setData(client.birthDay, kBirthDayRole);
    item->setData(client.birthMonth, kBirthMonthRole);
    item->setData(client.birthYear, kBirthYearRole);
    item->setEditable(false);
    offered_->appendRow(item);
  }
  QAbstractItemView* popup = completer_->popup();
  if (found.empty() || !fields_.name->hasFocus() || !fields_.group->isVisible()) {
    popup->hide();
    return;
  }
  // Wide enough for the longest row: the field alone is narrower than most.
  QRect under = fields_.name->rect();
  under.setWidth(std::max(under.width(), popup->sizeHintForColumn(0) +
                                             popup->verticalScrollBar()->sizeHint().width() +
                                             2 * popup->frameWidth()));
  completer_->complete(under);
  // No row is chosen until the user moves to one: Enter then goes on as in
  // the field.
  popup->setCurrentIndex(QModelIndex());
}

void NameCompleter::ChooseClient(const QModelIndex& index) {
  fields_.name->setText(index.data(kNameRole).toString());
  fields_.birthDay->setText(index.data(kBirthDayRole).toString());
  fields_.birthMonth->setText(index.data(kBirthMonthRole).toString());
  fields_.birthYear->setText(index.data(kBirthYearRole).toString());
}

bool NameCompleter::PopupKey(QKeyEvent& key) {
  QAbstractItemView* popup = completer_->popup();
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const QModelIndex row = popup->currentIndex();
      popup->hide();
      if (row.isValid() && popup->selectionModel()->isSelected(row)) {
        ChooseClient(row);
      } else {
        // Nothing chosen: the keystroke is the name field's, which moves on.
        QCoreApplication::sendEvent(fields_.name, &key);
      }
      return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Moves the focus as in the field; the completer would take the row.
      popup->hide();
      QCoreApplication::sendEvent(fields_.name, &key);
      return true;
    default:
      return false;
  }
}

}  // namespace numchart
