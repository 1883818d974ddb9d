/*
 * Runs the dialog that lists the register's people and changes the register's settings. Search
 * text and header clicks go to the table model, which asks the service and reports back through
 * Listed or Failed; these two end the loading, set the status and replay the keys held meanwhile.
 * The buttons and keys act on the selected row, and their enabled state is worked out in one
 * place, UpdateButtons, from the selection, the fields, the service's settings and the flags
 * loading_ and listFailed_. Those flags must therefore be set before it is called. Export and copy
 * wait behind a progress dialog for the service's answer.
 */
#include "app/clients_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/client_table.h"
#include "app/dialog_font.h"
#include "app/register_wait.h"
#include "app/window_texts.h"
#include "app/year_saves.h"
#include "clients/clients_service.h"
#include "clients/messages.h"
#include "clients/settings_keys.h"
#include "translations/translated.h"

namespace numchart {

namespace {

// The keypad's Enter carries KeypadModifier, which is masked out; with Shift, Ctrl or Alt held the
// key does not count as Enter.
bool IsEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(Translated(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// Without set-aside files the notice is only shown; with them it becomes a question whether to
// delete them. A no leaves the files and says nothing more, and a deletion that fails is reported
// in place of the closing message.
void TellRegisterNotice(FormDialogs& dialogs, const QString& notice, const QStringList& setAside) {
  if (notice.isEmpty()) return;
  const QString caption = Translated(kClientsCaption);
  if (setAside.isEmpty()) {
    dialogs.ShowMessage(notice, caption);
    return;
  }
  QStringList shown;
  for (const QString& file : setAside) shown << QDir::toNativeSeparators(file);
  if (!dialogs.AskQuestion(notice + QStringLiteral("\n\n") +
                               Translated(kDeleteSetAsideQuestion).arg(shown.join(u'\n')),
                           caption))
    return;
  if (const auto deleted = DeleteSetAside(setAside); !deleted) {
    dialogs.ShowErrorReport(deleted.Error());
    return;
  }
  dialogs.ShowMessage(Translated(kSetAsideDeletedMessage).arg(shown.join(u'\n')), caption);
}

void KeepInUserSettings(const RegisterSettings& settings) {
  // Without arguments QSettings goes by the organization and application names set on
  // QCoreApplication, so those must be set before this runs.
  QSettings kept;
  WriteRegisterSettings(kept, settings);
}

ClientsDialog::ClientsDialog(Links links, QWidget* parent)
    : QDialog(parent), links_(std::move(links)), dialogs_(links_.dialogs.For(this)) {
  UseDialogFont();
  setObjectName(QStringLiteral("ClientsDialog"));
  setWindowTitle(Translated(kClientsTitle));
  setWindowModality(Qt::WindowModal);
  // The steps build on each other: the controls must exist before the settings fill them, and
  // UpdateButtons compares the filled fields with the service's settings. Reload comes last, as it
  // writes to the table and the status.
  CreateControls();
  ShowServerSettings(links_.service.Settings());
  UpdateButtons();
  Search->setFocus();
  Reload();
}

ClientsDialog::~ClientsDialog() = default;

void ClientsDialog::CreateControls() {
  auto* searchLabel = new QLabel(Translated(kClientSearchLabel), this);
  Search = new QLineEdit(this);
  Search->setObjectName(QStringLiteral("Search"));
  Search->setClearButtonEnabled(true);
  searchLabel->setBuddy(Search);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(Search, 1);

  model_ = new ClientTable(links_.service, this);
  Table = new QTableView(this);
  Table->setObjectName(QStringLiteral("Table"));
  Table->setModel(model_);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table for the next control instead of walking through its cells.
  Table->setTabKeyNavigation(false);
  Table->setWordWrap(false);
  Table->setAlternatingRowColors(true);
  Table->verticalHeader()->hide();
  // Fixed row heights and column widths: sizing them to their contents would
  // format every one of 100,000 rows.
  Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
  QHeaderView* header = Table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);
  const int charWidth = Table->fontMetrics().averageCharWidth();
  Table->setColumnWidth(ClientTable::kNameColumn, 30 * charWidth);
  Table->setColumnWidth(ClientTable::kBirthColumn, 17 * charWidth);
  Table->setColumnWidth(ClientTable::kPeriodColumn, 17 * charWidth);
  // The list comes most recently charted first unless the user sorted it
  // otherwise before; the header says so.
  const QSettings kept;
  // With nothing kept yet, the defaults are the model's own column and order.
  const int column = kept.value(kSortColumnKey, model_->SortColumn()).toInt();
  const Qt::SortOrder order =
      kept.value(kSortDescendingKey, model_->SortOrder() == Qt::DescendingOrder).toBool()
          ? Qt::DescendingOrder
          : Qt::AscendingOrder;
  // The model has not been reloaded yet, so this only notes the order and asks nothing. A kept
  // column outside the table is ignored there, which is why the header below is set from the model
  // and not from the value read.
  model_->sort(column, order);
  header->setSortIndicator(model_->SortColumn(), model_->SortOrder());
  // Switching sorting on makes the view sort at once by the header's indicator. The indicator was
  // set first, so the model gets the query it already has and ignores the call.
  Table->setSortingEnabled(true);
  // Connected only after the kept order is restored, so that restoring it does not write it back.
  connect(header, &QHeaderView::sortIndicatorChanged, this, [](int column, Qt::SortOrder order) {
    QSettings keep;
    keep.setValue(kSortColumnKey, column);
    keep.setValue(kSortDescendingKey, order == Qt::DescendingOrder);
  });

  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setWordWrap(true);
  Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  LoadButton = MakeButton(this, "LoadButton", kLoadClientText);
  RemoveButton = MakeButton(this, "RemoveButton", kRemoveClientText);
  ExportButton = MakeButton(this, "ExportButton", kExportCsvText);
  CloseButton = MakeButton(this, "CloseButton", kCloseText);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(LoadButton);
  buttons->addWidget(RemoveButton);
  buttons->addWidget(ExportButton);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);

  Recording = new QCheckBox(Translated(kRecordClientsText), this);
  Recording->setObjectName(QStringLiteral("Recording"));
  Shared = new QCheckBox(Translated(kSharedRegisterText), this);
  Shared->setObjectName(QStringLiteral("Shared"));
  Host = new QLineEdit(this);
  Host->setObjectName(QStringLiteral("Host"));
  Port = new QSpinBox(this);
  Port->setObjectName(QStringLiteral("Port"));
  // The range must be set before a port is filled in: a spin box starts with 0 to 99 and would cut
  // a larger value down to 99.
  Port->setRange(1, 65535);
  Database = new QLineEdit(this);
  Database->setObjectName(QStringLiteral("Database"));
  User = new QLineEdit(this);
  User->setObjectName(QStringLiteral("User"));
  ApplyServer = MakeButton(this, "ApplyServer", kApplyServerText);
  CopyLocal = MakeButton(this, "CopyLocal", kCopyLocalText);
  auto* passwordNote = new QLabel(Translated(kPasswordNote), this);
  passwordNote->setObjectName(QStringLiteral("PasswordNote"));
  passwordNote->setWordWrap(true);
  for (QWidget* field : std::initializer_list<QWidget*>{Host, Port, Database, User}) {
    field->setToolTip(Translated(kPasswordNote));
  }
  auto* server = new QFormLayout;
  server->addRow(Translated(kServerHostLabel), Host);
  server->addRow(Translated(kServerPortLabel), Port);
  server->addRow(Translated(kServerDatabaseLabel), Database);
  server->addRow(Translated(kServerUserLabel), User);
  auto* apply = new QHBoxLayout;
  apply->addWidget(passwordNote, 1);
  apply->addWidget(ApplyServer, 0, Qt::AlignBottom);
  auto* settingsBox = new QGroupBox(this);
  auto* settings = new QVBoxLayout(settingsBox);
  settings->addWidget(Recording);
  settings->addWidget(Shared);
  settings->addLayout(server);
  settings->addLayout(apply);
  settings->addWidget(CopyLocal, 0, Qt::AlignLeft);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addWidget(Table, 1);
  layout->addWidget(Status);
  layout->addLayout(buttons);
  layout->addWidget(settingsBox);
  // Needs the finished layout, whose smallest size it reads; the resize after it cannot go below
  // that minimum.
  KeepEveryControlWhole();
  resize(680, 620);

  // Enter and Delete mean the selected person wherever the user is typing.
  Search->installEventFilter(this);
  Table->installEventFilter(this);
  connect(Search, &QLineEdit::textChanged, model_, &ClientTable::SetSearch);
  connect(model_, &ClientTable::Listed, this, &ClientsDialog::Listed);
  connect(model_, &ClientTable::Failed, this, &ClientsDialog::Failed);
  // The person selected stays selected while the new rows still show them.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // The old rows are still in place at this moment. The person is copied, since the reset
    // replaces the row they stand on.
    const int selected = SelectedRow();
    keptSelection_ =
        selected >= 0 ? std::optional<Client>(model_->ClientAt(selected)) : std::nullopt;
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    // The person is looked up by name and birth date, as their row may have changed: someone on
    // row 7 may be on row 2 after a narrower search. If they are not among the rows read, the
    // first row is selected, and in an empty table none.
    const int row = keptSelection_ ? model_->RowOf(*keptSelection_) : -1;
    keptSelection_.reset();
    SelectRow(row >= 0 ? row : 0);
  });
  // The row clicked is selected first, because LoadSelected goes by the selection.
  connect(Table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    SelectRow(index.row());
    LoadSelected();
  });
  // Setting a model gives the table a new selection model, so this connection has to come after
  // setModel.
  connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ClientsDialog::UpdateButtons);
  // A model reset clears the selection without a selectionChanged signal, so the buttons are
  // brought up to date from the reset itself. This is connected after the handler that selects a
  // row, and so runs after it.
  connect(model_, &QAbstractItemModel::modelReset, this, &ClientsDialog::UpdateButtons);
  // The counts have fallen by the time this signal comes, so removing the last person also
  // switches the export off.
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &ClientsDialog::UpdateButtons);
  connect(LoadButton, &QPushButton::clicked, this, &ClientsDialog::LoadSelected);
  connect(RemoveButton, &QPushButton::clicked, this, &ClientsDialog::RemoveSelected);
  connect(ExportButton, &QPushButton::clicked, this, &ClientsDialog::ExportCsv);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Recording, &QCheckBox::toggled, this, &ClientsDialog::ApplyRecording);
  connect(Shared, &QCheckBox::toggled, this, &ClientsDialog::UpdateButtons);
  for (QLineEdit* field : {Host, Database, User}) {
    connect(field, &QLineEdit::textChanged, this, &ClientsDialog::UpdateButtons);
  }
  connect(Port, &QSpinBox::valueChanged, this, &ClientsDialog::UpdateButtons);
  connect(ApplyServer, &QPushButton::clicked, this, &ClientsDialog::ApplyServerSettings);
  connect(CopyLocal, &QPushButton::clicked, this, &ClientsDialog::CopyLocalToServer);
}

void ClientsDialog::Reload() {
  // Both flags are set before the model is emptied, because its reset calls UpdateButtons, which
  // reads them.
  loading_ = true;
  listFailed_ = false;
  // Nobody of the register used before is shown as if they were in this one.
  model_->Reload();
  SetStatus(Translated(kLoadingClientsText));
  Table->setCursor(Qt::BusyCursor);
  UpdateButtons();
}

void ClientsDialog::Listed(const QString& notice, const QStringList& setAside) {
  // True for the first list after Reload, false for a later search or sort. A search typed while
  // the register loads takes the place of the page Reload asked for, and its answer ends the
  // loading just the same.
  const bool opened = std::exchange(loading_, false);
  Table->unsetCursor();
  listFailed_ = false;
  UpdateButtons();
  // Said once: the register answers with it only the first time.
  TellRegisterNotice(*dialogs_, notice, setAside);
  // Counted after the notice has been dealt with, so that the status shows what the model holds by
  // then.
  ShowCount();
  if (const QString note = opened ? std::exchange(listNote_, {}) : QString(); !note.isEmpty())
    SetStatus(note + u' ' + Status->text());
  PressHeldKeys();
}

void ClientsDialog::Failed(const QString& reason) {
  loading_ = false;
  Table->unsetCursor();
  // Also set when only a next page failed and the rows read stay. It switches the export and the
  // copy off, and lets ApplyServer be pressed again with unchanged settings, until a list comes or
  // Reload starts over.
  listFailed_ = true;
  // The note tells of a success that belongs with the new list, so it must not turn up beside a
  // later one.
  listNote_.clear();
  UpdateButtons();
  SetStatus(reason);
  PressHeldKeys();
}

void ClientsDialog::PressHeldKeys() {
  // The list is emptied before the first key is sent: each key passes through eventFilter again
  // and could be held anew, which must not change the list being walked. The order typed is kept,
  // so Down and then Enter load the row below the one selected when the rows came.
  for (const HeldKey& held : std::exchange(held_, {})) {
    if (!held.target) continue;
    QKeyEvent again(QEvent::KeyPress, held.key, held.modifiers, held.text);
    QCoreApplication::sendEvent(held.target, &again);
  }
}

void ClientsDialog::SelectRow(int row) {
  // Callers rely on this for tables without a fitting row: 0 in an empty table and -1 after the
  // last person is removed both clear the selection.
  if (row < 0 || row >= model_->rowCount()) {
    Table->clearSelection();
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  // Sets the current cell along with the selection, so that the arrow keys go on from this row.
  Table->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Table->scrollTo(index);
}

int ClientsDialog::SelectedRow() const {
  const QModelIndexList rows = Table->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void ClientsDialog::ShowCount() {
  // Only an empty register gets this text; a search that finds no one among 250 people shows the
  // counts 0 and 250.
  if (model_->Total() == 0) {
    SetStatus(Translated(kEmptyRegisterText));
    return;
  }
  SetStatus(Translated(kClientCountText).arg(model_->Matching()).arg(model_->Total()));
}

void ClientsDialog::UpdateButtons() {
  const bool selected = SelectedRow() >= 0;
  LoadButton->setEnabled(selected);
  RemoveButton->setEnabled(selected);
  const bool shared = Shared->isChecked();
  for (QWidget* field : std::initializer_list<QWidget*>{Host, Port, Database, User}) {
    field->setEnabled(shared);
  }
  // Starts as a copy of the settings in use, so what is not edited here, such as recording,
  // compares equal. Changing the port from 5000 to 5001 enables ApplyServer, and typing 5000 again
  // disables it.
  RegisterSettings asked = links_.service.Settings();
  asked.shared = shared;
  asked.server = {.host = Host->text(),
                  .port = Port->value(),
                  .database = Database->text(),
                  .user = User->text()};
  ApplyServer->setEnabled(asked != links_.service.Settings() || (listFailed_ && !loading_));
  // A search on its way does not count as loading, so the export stays enabled while the user
  // types.
  const bool listed = !loading_ && !listFailed_;
  ExportButton->setEnabled(listed && model_->Total() > 0);
  // Goes by the settings in use, not by the check box: ticking Shared without applying it does not
  // enable the copy.
  CopyLocal->setEnabled(listed && links_.service.Settings().shared);
}

void ClientsDialog::ShowServerSettings(const RegisterSettings& settings) {
  // Only Recording is silenced: its toggled signal runs ApplyRecording, which would store the
  // settings just being shown. The other fields merely update the buttons.
  const QSignalBlocker recording(Recording);
  Recording->setChecked(settings.recording);
  Shared->setChecked(settings.shared);
  Host->setText(settings.server.host);
  Port->setValue(settings.server.port);
  Database->setText(settings.server.database);
  User->setText(settings.server.user);
}

void ClientsDialog::LoadSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // A copy, because the reference from ClientAt holds only as long as the rows stay as they are;
  // the dialog closes before the person is handed on.
  const Client client = model_->ClientAt(row);
  accept();
  links_.load(client);
}

void ClientsDialog::RemoveSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Copied before the question, since the rows may change while it is open and the row number may
  // then mean someone else.
  const Client client = model_->ClientAt(row);
  if (!dialogs_->AskQuestion(
          Translated(kRemoveClientQuestion).arg(ShownName(client.name), ShownBirthDate(client)),
          Translated(kRemoveClientCaption))) {
    return;
  }
  links_.service.Remove(client, this, [this, client](RegisterResult<Done> removed) {
    if (!removed) {
      dialogs_->ShowErrorReport(removed.Error());
      return;
    }
    // The answer comes later, when a search or a sort may have moved the person or left them out,
    // so the row is looked up again.
    const int at = model_->RowOf(client);
    if (at < 0) return;
    // Read before the row goes, as removing it changes the selection. Of five rows, removing row 4
    // then selects min(4, 3) = 3; removing the only row gives -1, which clears the selection.
    const bool wasSelected = at == SelectedRow();
    model_->RemoveRowOf(at);
    // The next person takes the removed one's place under the keys.
    if (wasSelected) SelectRow(std::min(at, model_->rowCount() - 1));
    ShowCount();
  });
}

void ClientsDialog::ExportCsv() {
  // A new file, not the chart's Uloz: the dialog asks before replacing one.
  const std::optional<QString> chosen =
      dialogs_->ExecuteSaveDialog(Translated(kCsvFilter), {.folder = YearSaveFolder(QString()),
                                                           .name = QStringLiteral("klienti.csv"),
                                                           .askBeforeReplacing = true});
  if (!chosen) return;
  QString path = *chosen;
  // Only a name without any suffix gets one: "klienti" becomes "klienti.csv", while "klienti.txt"
  // is left as typed.
  if (QFileInfo(path).suffix().isEmpty()) {
    path += QStringLiteral(".csv");
    // The dialog asked about the name typed, not about this one.
    const QFileInfo added(path);
    // exists() follows a link and is false when its target is missing, so isSymLink() is asked as
    // well to notice a link of that name.
    if ((added.exists() || added.isSymLink()) &&
        !dialogs_->AskQuestion(Translated(kReplaceFileQuestion).arg(QDir::toNativeSeparators(path)),
                               Translated(kReplaceFileCaption)))
      return;
  }
  const auto progress = std::make_shared<RegisterProgress>();
  // Answered to the service, which outlives this dialog's wait; shown once
  // the progress dialog has gone.
  const auto exported = std::make_shared<std::optional<RegisterResult<Done>>>();
  // The search and the order are passed on, not the rows held here, which may be only the first
  // pages of what the query finds.
  links_.service.ExportCsv(
      path, model_->Query(), &links_.service,
      [exported](RegisterResult<Done> answer) { *exported = std::move(answer); }, progress);
  WaitForRegister(*dialogs_, Translated(kExportProgressText).arg(QDir::toNativeSeparators(path)),
                  *progress, [exported] { return exported->has_value(); });
  // The outer value is read without a check, so the wait above must not return before the answer
  // has been stored.
  if (!**exported) {
    // Someone who cancelled knows why it stopped, so the reason goes to the status line; other
    // failures get a report of their own.
    if (progress->cancelled) {
      SetStatus((*exported)->Error());
    } else {
      dialogs_->ShowErrorReport((*exported)->Error());
    }
    return;
  }
  SetStatus(Translated(kExportedText).arg(QDir::toNativeSeparators(path)));
}

void ClientsDialog::CopyLocalToServer() {
  // Stays off during the copy. After a failure UpdateButtons decides again; after a success Reload
  // keeps it off until the new list has come.
  CopyLocal->setEnabled(false);
  const auto progress = std::make_shared<RegisterProgress>();
  const auto copied = std::make_shared<std::optional<RegisterResult<int>>>();
  links_.service.CopyLocalToServer(
      &links_.service, [copied](RegisterResult<int> answer) { *copied = std::move(answer); },
      progress);
  WaitForRegister(*dialogs_,
                  Translated(kCopyProgressText).arg(ServerShown(links_.service.Settings().server)),
                  *progress, [copied] { return copied->has_value(); });
  if (!**copied) {
    if (progress->cancelled) {
      SetStatus((*copied)->Error());
    } else {
      dialogs_->ShowErrorReport((*copied)->Error());
    }
    UpdateButtons();
    return;
  }
  Reload();
  // Kept for Listed, which puts it before the count; written to the status now, it would be
  // replaced when the list comes.
  listNote_ = Translated(kCopiedLocalText).arg((*copied)->Value());
}

void ClientsDialog::ChangeSettings(const RegisterSettings& settings) {
  // Kept first and then given to the service. UpdateButtons compares the fields with the service's
  // settings, so it has to come last.
  links_.keepSettings(settings);
  links_.service.ChangeSettings(settings);
  UpdateButtons();
}

void ClientsDialog::ApplyRecording(bool on) {
  // Built from the settings in use and not from the fields, so that server details typed but not
  // yet applied do not slip in with the check box.
  RegisterSettings settings = links_.service.Settings();
  settings.recording = on;
  ChangeSettings(settings);
}

void ClientsDialog::ApplyServerSettings() {
  // The mirror of ApplyRecording: recording stays as it is in use, and only the server's part is
  // taken from the fields.
  RegisterSettings settings = links_.service.Settings();
  settings.shared = Shared->isChecked();
  settings.server = {.host = Host->text(),
                     .port = Port->value(),
                     .database = Database->text(),
                     .user = User->text()};
  ChangeSettings(settings);
  // Another register: its own people.
  Reload();
  if (settings.shared)
    listNote_ = Translated(kServerConnectedText).arg(ServerShown(settings.server));
}

// Tells which keys depend on the rows shown and so have to wait for a search on its way. The arrow
// and page keys count only from the search field, where eventFilter passes them on to the table.
bool ClientsDialog::ActsOnSelection(const QObject* watched, const QKeyEvent& key) const {
  if (IsEnter(key) ||
      (watched == Search && (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down ||
                             key.key() == Qt::Key_PageUp || key.key() == Qt::Key_PageDown)))
    return true;
  // In the search field Delete removes a character while there is one after
  // the cursor (or a selection), as in any field; at the end of the text it
  // removes the person, as in the table.
  return key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier &&
         (watched == Table || (watched == Search && !Search->hasSelectedText() &&
                               Search->cursorPosition() == Search->text().size()));
}

bool ClientsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // "eva" and Enter typed at once mean the Eva the search is finding, not
  // whoever was selected before its rows came.
  if (model_->Waiting() && !loading_ && ActsOnSelection(watched, *key)) {
    // The event ends with this call, so its parts are copied for PressHeldKeys to build a new one.
    // While the register loads nothing is held: the table is empty then, and Enter finds nobody to
    // load.
    held_.push_back({watched, key->key(), key->modifiers(), key->text()});
    return true;
  }
  if (IsEnter(*key)) {
    LoadSelected();
    return true;
  }
  // Where ActsOnSelection says no, Delete goes on to the field and edits the text.
  if (key->key() == Qt::Key_Delete && ActsOnSelection(watched, *key)) {
    RemoveSelected();
    return true;
  }
  // Typing in the table goes on in the search field: the table has no
  // search of its own.
  if (watched == Table &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
      (key->key() == Qt::Key_Backspace ||
       (!key->text().isEmpty() && key->text().front().isPrint()))) {
    // Shift is let through for capital letters, while keys with Ctrl, Alt or Meta stay with the
    // table. Backspace is named in the condition because its text is not printable. The focus
    // moves first, so that the keys after this one go to the field directly.
    Search->setFocus(Qt::OtherFocusReason);
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(Search, &typed);
    return true;
  }
  // The arrows move through the table while the typing goes on in the search.
  if (watched == Search) {
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        // Without a selection there is nothing to move from, so the first key press selects the
        // first row.
        if (SelectedRow() < 0) {
          SelectRow(0);
          return true;
        }
        QKeyEvent moved(key->type(), key->key(), key->modifiers(), key->text());
        // This passes through the filter once more, now for the table, where no branch takes these
        // keys, so the table moves its own selection. The focus stays in the search field.
        QCoreApplication::sendEvent(Table, &moved);
        return true;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ClientsDialog::keyPressEvent(QKeyEvent* event) {
  // Enter belongs to the search and the table (and a focused button): from
  // the settings' fields it must not press a button of its own accord.
  if (IsEnter(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ClientsDialog::KeepEveryControlWhole() {
  // At its smallest every control shows whole: the note and the status wrap,
  // so the height is what the layout needs at the smallest width.
  QLayout* whole = layout();
  const int smallestWidth = whole->minimumSize().width();
  // The larger of the two heights wins: if the layout's minimum is 600 but the wrapped texts need
  // 640 at that width, the dialog cannot be made lower than 640.
  setMinimumSize(
      smallestWidth,
      std::max(whole->minimumSize().height(),
               whole->hasHeightForWidth() ? whole->totalHeightForWidth(smallestWidth) : 0));
}

void ClientsDialog::SetStatus(const QString& text) {
  Status->setText(text);
  // A longer status may take another line at the smallest width.
  KeepEveryControlWhole();
}

}  // namespace numchart
