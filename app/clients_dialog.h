#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/dialogs.h"
#include "clients/clients.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace numchart {

class ClientTable;
class ClientsService;

// "Klienti": the register's people, found by typing, loaded into the form,
// removed, exported for the batch; and the register's settings. Everything
// the register does runs on the service's thread: the dialog shows at once,
// says it is loading, and fills the table when the first page comes back;
// each search or sort is answered the same way (ClientTable). A key that acts
// on the selected person (Enter, Delete, the arrows from the search) pressed
// while the rows of a search are on their way waits for them.
class ClientsDialog final : public QDialog {
  Q_OBJECT

 public:
  struct Links {
    ClientsService& service;
    // Questions, the save dialog and error reports, as the form shows them.
    FormDialogs& dialogs;
    // Puts the person into the form.
    std::function<void(const Client&)> load;
    // Keeps the settings for the next start (the caller's QSettings).
    std::function<void(const RegisterSettings&)> keepSettings;
  };

  ClientsDialog(Links links, QWidget* parent);
  ~ClientsDialog() override;

  // The controls, named for the tests as the objects are.
  QLineEdit* Search = nullptr;
  QTableView* Table = nullptr;
  QLabel* Status = nullptr;
  QPushButton* LoadButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* ExportButton = nullptr;
  QPushButton* CloseButton = nullptr;
  QCheckBox* Recording = nullptr;
  QCheckBox* Shared = nullptr;
  QLineEdit* Host = nullptr;
  QSpinBox* Port = nullptr;
  QLineEdit* Database = nullptr;
  QLineEdit* User = nullptr;
  QPushButton* ApplyServer = nullptr;
  QPushButton* CopyLocal = nullptr;

  [[nodiscard]] const ClientTable& Model() const { return *model_; }
  // Whether the register's list has been asked for (on opening, after a
  // change of settings) and its first page has not come back yet.
  [[nodiscard]] bool Loading() const { return loading_; }

  // Loads the selected person into the form and closes.
  void LoadSelected();
  // Removes the selected person after the question.
  void RemoveSelected();
  // Writes everyone listed, in the order shown.
  void ExportCsv();
  void CopyLocalToServer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  void KeepEveryControlWhole();
  void SetStatus(const QString& text);
  // Asks the register for the list again.
  void Reload();
  void Listed(const QString& notice, const QStringList& setAside);
  void Failed(const QString& reason);
  // Whether the key, pressed in watched, acts on the selected person.
  [[nodiscard]] bool ActsOnSelection(const QObject* watched, const QKeyEvent& key) const;
  // Presses the keys held while the rows were on their way, in order.
  void PressHeldKeys();
  // Selects the row, or none when there are no rows.
  void SelectRow(int row);
  [[nodiscard]] int SelectedRow() const;
  void ShowCount();
  void UpdateButtons();
  void ShowServerSettings(const RegisterSettings& settings);
  void ChangeSettings(const RegisterSettings& settings);
  void ApplyRecording(bool on);
  void ApplyServerSettings();

  Links links_;
  // The form's dialogs, modal to this one.
  std::unique_ptr<FormDialogs> dialogs_;
  ClientTable* model_ = nullptr;  // owned by the dialog
  bool loading_ = false;
  // The last list could not be read: "Pouzit" may try the same settings
  // again (a server that was down).
  bool listFailed_ = false;
  // Said before the count when the list asked for comes back (the server's
  // connection works, the local people were copied).
  QString listNote_;
  // The person selected when the rows are replaced: selected again if the
  // new rows show them.
  std::optional<Client> keptSelection_;
  struct HeldKey {
    QPointer<QObject> target;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  std::vector<HeldKey> held_;
};

// Shows what the register had to say once (nothing when notice is empty), in
// a "Klienti" box; when it names damaged files set aside, asks whether to
// delete them (a person removed later stays in them), deletes them after Ano
// and says so, or why not.
void TellRegisterNotice(FormDialogs& dialogs, const QString& notice, const QStringList& setAside);

// Writes the register's settings to the program's QSettings, where the window
// reads them when it starts.
void KeepInUserSettings(const RegisterSettings& settings);

}  // namespace numchart
