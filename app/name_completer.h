#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QCompleter;
class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QStandardItemModel;
class QWidget;

namespace numchart {

class ClientsService;
struct Client;

// The name field's popup of people in the register. Every text the user types
// into the name field (never the form's own setText) asks the register for the
// people whose name holds it; the popup shows the answer to the last text
// asked, under the field, while the field has the focus and the entry form is
// shown. Choosing a row puts that person's name and birth date into the
// fields. Enter with no row chosen, and Tab, do what they do in the field.
class NameCompleter final : public QObject {
  Q_OBJECT

 public:
  // The fields the popup fills, and the entry form's group it belongs to.
  struct Fields {
    QLineEdit* name = nullptr;
    QLineEdit* birthDay = nullptr;
    QLineEdit* birthMonth = nullptr;
    QLineEdit* birthYear = nullptr;
    QWidget* group = nullptr;
  };

  // `clients` gives the window's register, which it makes on first use; the
  // fields and the register outlive the popup. `window` owns it.
  NameCompleter(Fields fields, std::function<ClientsService&()> clients, QObject* window);
  ~NameCompleter() override;

  // Null until the register first offers somebody.
  [[nodiscard]] QCompleter* Completer() const { return completer_; }
  // How many texts the register has been asked for so far: one at a time,
  // the texts typed over while it answers are never asked.
  [[nodiscard]] int FindsSent() const { return findsSent_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks the register for the people whose name holds the text; their answer
  // fills the popup unless a later key has asked again.
  void OfferClients(const QString& text);
  // Asks the register for the people of toFind_.
  void SendFind();
  void ShowOffered(const std::vector<Client>& found);
  // Puts the person of the popup's row into the name and birth fields.
  void ChooseClient(const QModelIndex& index);
  // Enter and Tab pressed in the popup; false for the keys the completer
  // handles itself.
  [[nodiscard]] bool PopupKey(QKeyEvent& key);

  Fields fields_;
  std::function<ClientsService&()> clients_;
  QCompleter* completer_ = nullptr;        // owned by this
  QStandardItemModel* offered_ = nullptr;  // the popup's rows, owned by this
  int findsAsked_ = 0;                     // the popup shows only the last one's answer
  QString toFind_;                         // the latest text typed, to be asked
  bool finding_ = false;                   // a text's answer is on its way
  int findsSent_ = 0;
};

}  // namespace numchart
