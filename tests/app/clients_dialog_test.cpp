// The "Klienti" dialog from the window: opened with Ctrl+K or the entry
// form's menu, the people of the window's own register file listed, found,
// sorted, loaded into the form, removed, exported for the batch; its settings.
// The mouse goes through the window system, as a real click does, so that the
// right button brings its context menu event.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/client_table.h"
#include "app/clients_dialog.h"
#include "app/entry_menu.h"
#include "app/window_texts.h"
#include "clients/client_register.h"
#include "clients/clients.h"
#include "clients/clients_service.h"
#include "clients/messages.h"
#include "clients/settings_keys.h"
#include "tests/app/form_fixture.h"
#include "tests/support/render_batch.h"
#include "tests/support/silent_socket.h"
#include "tests/support/utf8_text.h"

// Failures show the text, not its UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace numchart {
namespace {

using testing::SilentSocket;

Client Person(const char* name, const QString& birth, const QString& period, int minute) {
  const QStringList b = birth.split(u'.');
  const QStringList p = period.split(u'.');
  return Client{
      .name = Utf8Text(name),
      .birthDay = b.value(0),
      .birthMonth = b.value(1),
      .birthYear = b.value(2),
      .periodMonth = p.value(0),
      .periodYear = p.value(1),
      .charted = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC).addSecs(minute * 60)};
}

// Four people, the last recorded the most recent; birth dates whose order as
// text is not their order as dates.
const std::vector<Client>& FourPeople() {
  static const std::vector<Client> people = {
      Person("PETER ŠŤASTNÝ", "9.1.2000", "12.2024", 0),
      Person("EVA NOVÁKOVÁ", "10.1.1990", "1.2025", 1),
      Person("ANNA KRÁĽOVÁ", "5.3.1970", "2.2025", 2),
      Person("JAN NOVÁK", "15.08.1985", "3.2025", 3),
  };
  return people;
}

QStringList Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << Utf8Text(name);
  return list;
}

class ClientsDialogTest : public FormTest {
 protected:
  void SetUp() override {
    // Each test starts with the dialog's own order, most recent first.
    QSettings settings;
    settings.remove(kSortColumnKey);
    settings.remove(kSortDescendingKey);
    FormTest::SetUp();
  }

  void Seed(const std::vector<Client>& people) const {
    auto opened = ClientRegister::OpenFile(RegisterPath());
    ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
    ASSERT_TRUE(opened.Value()->RecordAll(people).Ok());
  }

  // 600 people to export, enough that the export is still running when the
  // user answers, and an earlier list at csv that a stopped export keeps.
  void SeedAnExportOverAnEarlierFile(const QString& csv) const {
    std::vector<Client> people;
    for (int i = 0; i < 600; ++i)
      people.push_back(Person("OSOBA", QStringLiteral("1.1.%1").arg(1900 + i), "1.2025", i));
    Seed(people);
    QFile earlier(csv);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier list\n");
  }

  // The dialogs shown, without the steps of a progress dialog (as many as
  // its timer ticked).
  QStringList Shown() const {
    QStringList shown = dialogs_->shown;
    shown.removeIf([](const QString& line) { return line.startsWith("step|"); });
    return shown;
  }

  // The names in the form's register file, most recent first.
  QStringList InFile() const {
    auto opened = ClientRegister::OpenFile(RegisterPath(), ClientRegister::IfMissing::DoNotCreate);
    EXPECT_TRUE(opened.Ok()) << opened.Error().toStdString();
    QStringList names;
    if (!opened) return names;
    auto all = opened.Value()->All();
    EXPECT_TRUE(all.Ok());
    if (all) {
      for (const Client& c : all.Value()) names << c.name;
    }
    return names;
  }

  // Waits until the register has done everything asked of it so far.
  void Settle() {
    bool settled = false;
    QObject receiver;
    form_->Clients().Find("-", 1, &receiver, [&](const std::vector<Client>&) { settled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 60000));
  }

  // The window closed while the register writes an export, with a person
  // charted before it and one behind it; another program holds the file
  // until the window waits, so that both are still to do when it closes.
  // stop: the user answers the window's wait with Zrusit.
  void CloseDuringAnExport(bool stop) {
    QTemporaryDir folder;
    const QString csv = folder.path() + "/klienti.csv";
    ASSERT_NO_FATAL_FAILURE(SeedAnExportOverAnEarlierFile(csv));
    {
      QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
      holder.setDatabaseName(RegisterPath());
      ASSERT_TRUE(holder.open());
      QSqlQuery lock(holder);
      ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
      Fill("1", "2", "1999", "4", "2025", "PRED EXPORTOM");
      ClickSpust();
      QObject receiver;
      form_->Clients().ExportCsv(csv, {}, &receiver, [](RegisterResult<Done>) {});
      QTest::mouseClick(ui_->Novy, Qt::LeftButton);
      Fill("2", "3", "1988", "4", "2025", "PO EXPORTE");
      ClickSpust();
      if (stop) dialogs_->cancelAtStep = dialogs_->steps + 1;
      QTimer::singleShot(300, &receiver, [&lock] { lock.exec("COMMIT"); });
      form_->close();
    }
    QSqlDatabase::removeDatabase("holder");
    EXPECT_EQ(
        Shown().filter("progress|"),
        QStringList{"progress|" + Utf8Text(kClosingExportText).arg(QDir::toNativeSeparators(csv))});
    // Both people are in the file as soon as the window has closed.
    EXPECT_EQ(InFile().mid(0, 2), QStringList({"PO EXPORTE", "PRED EXPORTOM"}));
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    if (stop) {
      EXPECT_EQ(bytes, "earlier list\n");
    } else {
      // The header, the 600 and the one charted before the export.
      EXPECT_EQ(bytes.count("\r\n"), 602);
    }
  }

  ClientsDialog* Dialog() const { return form_->ClientsWindow(); }

  // Ctrl+K in the entry form, until the list is in the table.
  void OpenWithCtrlK() {
    Press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog()->Loading(); }, 60000));
  }

  // The register answers each search and sort from its thread: the rows, the
  // selection and the count are read once its answer is in.
  void Answered() const {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog()->Model().Waiting(); }, 60000));
  }

  QStringList Rows() const {
    Answered();
    QStringList names;
    const ClientTable& model = Dialog()->Model();
    for (int row = 0; row < model.rowCount(); ++row) names << model.ClientAt(row).name;
    return names;
  }

  QString Selected() const {
    Answered();
    const QModelIndexList rows = Dialog()->Table->selectionModel()->selectedRows();
    return rows.size() == 1 ? Dialog()->Model().ClientAt(rows.front().row()).name : QString();
  }

  void ClickHeading(int column) const {
    QHeaderView* header = Dialog()->Table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  bool Closed() const {
    return QTest::qWaitFor([this] { return Dialog() == nullptr; });
  }

  // A check box is clicked on its box, at its left.
  static void ClickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  }

  static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
};

TEST_F(ClientsDialogTest, ListsThePeopleRecordedAndTypingNarrowsAtOnce) {
  Seed(FourPeople());
  // And one charted in this window.
  Fill("1", "2", "1999", "4", "2025", "Jan Novacek");
  ClickSpust();
  ASSERT_TRUE(InChartView());
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Settle();

  OpenWithCtrlK();
  EXPECT_EQ(Dialog()->windowTitle(), "Klienti");
  EXPECT_EQ(Dialog()->windowModality(), Qt::WindowModal);
  EXPECT_EQ(Focus(), Dialog()->Search);
  EXPECT_EQ(Rows(),
            Names({"JAN NOVACEK", "JAN NOVÁK", "ANNA KRÁĽOVÁ", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"}));
  EXPECT_EQ(Selected(), Utf8Text("JAN NOVACEK"));
  EXPECT_EQ(Dialog()->Status->text(), "Zobrazenych 5 z 5");
  const ClientTable& model = Dialog()->Model();
  EXPECT_EQ(model.data(model.index(1, ClientTable::kBirthColumn), Qt::DisplayRole).toString(),
            "15.08.1985");
  EXPECT_EQ(model.data(model.index(0, ClientTable::kPeriodColumn), Qt::DisplayRole).toString(),
            "4.2025");

  // Each key narrows: case and accents do not matter.
  Type("novak");
  EXPECT_EQ(Rows(), Names({"JAN NOVÁK", "EVA NOVÁKOVÁ"}));
  EXPECT_EQ(Selected(), Utf8Text("JAN NOVÁK"));
  EXPECT_EQ(Dialog()->Status->text(), "Zobrazenych 2 z 5");
  Type("o");
  EXPECT_EQ(Rows(), Names({"EVA NOVÁKOVÁ"}));
  Type("x");
  EXPECT_EQ(Rows(), QStringList{});
  EXPECT_EQ(Selected(), QString());
  EXPECT_FALSE(Dialog()->LoadButton->isEnabled());
  EXPECT_FALSE(Dialog()->RemoveButton->isEnabled());
  Type("\b\b\b\b\b\b\b");
  EXPECT_EQ(Rows().size(), 5);
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join('\n').toStdString();
}

TEST_F(ClientsDialogTest, HeadingsSortBirthDatesAndPeriodsAsDates) {
  Seed(FourPeople());
  OpenWithCtrlK();
  ClickHeading(ClientTable::kBirthColumn);
  EXPECT_EQ(Rows(), Names({"ANNA KRÁĽOVÁ", "JAN NOVÁK", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"}));
  ClickHeading(ClientTable::kBirthColumn);
  EXPECT_EQ(Rows(), Names({"PETER ŠŤASTNÝ", "EVA NOVÁKOVÁ", "JAN NOVÁK", "ANNA KRÁĽOVÁ"}));
  ClickHeading(ClientTable::kPeriodColumn);
  EXPECT_EQ(Rows(), Names({"PETER ŠŤASTNÝ", "EVA NOVÁKOVÁ", "ANNA KRÁĽOVÁ", "JAN NOVÁK"}));
  ClickHeading(ClientTable::kNameColumn);
  EXPECT_EQ(Rows(), Names({"ANNA KRÁĽOVÁ", "EVA NOVÁKOVÁ", "JAN NOVÁK", "PETER ŠŤASTNÝ"}));
  // The selected person stays selected, and the search keeps the order.
  EXPECT_EQ(Selected(), Utf8Text("JAN NOVÁK"));
  Type("nov");
  EXPECT_EQ(Rows(), Names({"EVA NOVÁKOVÁ", "JAN NOVÁK"}));
  EXPECT_EQ(Selected(), Utf8Text("JAN NOVÁK"));
}

TEST_F(ClientsDialogTest, EnterOrADoubleClickLoadsThePersonIntoTheForm) {
  struct Case {
    const char* label;
    const char* periodTyped;  // month.year in the form before, or ""
    std::function<void()> choose;
    QStringList fields;  // the six fields after
  };
  const Case cases[] = {
      {"Enter in the search field",
       "",
       [this] { Type("eva\r"); },
       {"10", "1", "1990", "1", "2025", Utf8Text("EVA NOVÁKOVÁ")}},
      {"the arrow from the search, then Enter",
       "6.2025",
       [this] {
         Type("nov");
         Press(Qt::Key_Down);
         EXPECT_EQ(Focus(), Dialog()->Search);
         Type("\r");
       },
       {"10", "1", "1990", "6", "2025", Utf8Text("EVA NOVÁKOVÁ")}},
      {"Enter in the table",
       "6.2025",
       [this] {
         QTest::mouseClick(Dialog()->Table->viewport(), Qt::LeftButton, Qt::NoModifier,
                           Dialog()->Table->visualRect(Dialog()->Model().index(3, 0)).center());
         ASSERT_EQ(Focus(), Dialog()->Table);
         Press(Qt::Key_Return);
       },
       {"9", "1", "2000", "6", "2025", Utf8Text("PETER ŠŤASTNÝ")}},
      {"a double click",
       "",
       [this] {
         QTest::mouseDClick(Dialog()->Table->viewport(), Qt::LeftButton, Qt::NoModifier,
                            Dialog()->Table->visualRect(Dialog()->Model().index(0, 2)).center());
       },
       {"15", "08", "1985", "3", "2025", Utf8Text("JAN NOVÁK")}},
  };
  Seed(FourPeople());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set as a calculation before left them, without leaving any field
    // (leaving an empty number field writes 0 into it).
    ui_->Input1->setFocus();
    const QStringList period = Utf8Text(c.periodTyped).split(u'.');
    for (QLineEdit* field : {ui_->Input1, ui_->Input2, ui_->Input3, ui_->I_Meno}) field->clear();
    ui_->I_Obdobie1->setText(period.value(0));
    ui_->I_Obdobie2->setText(period.value(1));
    OpenWithCtrlK();
    c.choose();
    ASSERT_TRUE(Closed());
    EXPECT_EQ(FieldTexts(), c.fields);
    // The period's month is ready to be typed over.
    EXPECT_EQ(Focus(), ui_->I_Obdobie1);
    EXPECT_EQ(ui_->I_Obdobie1->selectedText(), ui_->I_Obdobie1->text());
    EXPECT_TRUE(InEntryView());
  }
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join('\n').toStdString();
  // The month typed over, Enter to Prepocitaj: the same person is charted
  // and recorded again, not a new one.
  Type("4\r\r\r");
  EXPECT_EQ(Focus(), ui_->Spust);
  ClickSpust();
  ASSERT_TRUE(InChartView());
  EXPECT_EQ(Painted(kPeriodAt), "4.2025");
  Settle();
  EXPECT_EQ(InFile(), Names({"JAN NOVÁK", "ANNA KRÁĽOVÁ", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"}));
}

TEST_F(ClientsDialogTest, DeleteRemovesThePersonOnlyWhenTheQuestionIsAnsweredAno) {
  struct Case {
    const char* label;
    bool answer;
    bool inTable;      // else Delete is pressed in the search field, where the focus is
    QStringList rows;  // after
  };
  const Case cases[] = {
      {"Nie keeps them", false, true,
       Names({"JAN NOVÁK", "ANNA KRÁĽOVÁ", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"})},
      {"Ano removes them", true, false, Names({"JAN NOVÁK", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Seed(FourPeople());
    dialogs_->shown.clear();
    dialogs_->questionAnswer = c.answer;
    OpenWithCtrlK();
    // Delete in the search field deletes a letter while there is one after
    // the cursor, as ever.
    Type("x");
    Press(Qt::Key_Home);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Dialog()->Search->text(), "");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    Press(Qt::Key_Down);
    ASSERT_EQ(Selected(), Utf8Text("ANNA KRÁĽOVÁ"));
    if (c.inTable) Dialog()->Table->setFocus();
    ASSERT_EQ(Focus(), c.inTable ? static_cast<QWidget*>(Dialog()->Table) : Dialog()->Search);
    Press(Qt::Key_Delete);
    EXPECT_EQ(dialogs_->shown,
              QStringList{Utf8Text(
                  "question|Odstranit klienta|Odstranit klienta ANNA KRÁĽOVÁ (5.3.1970)?")});
    Settle();
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(InFile(), c.rows);
    // The next person takes the removed one's place.
    EXPECT_EQ(Selected(), c.answer ? Utf8Text("EVA NOVÁKOVÁ") : Utf8Text("ANNA KRÁĽOVÁ"));
    EXPECT_EQ(Dialog()->Status->text(), QStringLiteral("Zobrazenych %1 z %1").arg(c.rows.size()));
    Press(Qt::Key_Escape);
    ASSERT_TRUE(Closed());
  }
  // Opened again, the list is the file's.
  OpenWithCtrlK();
  EXPECT_EQ(Rows(), Names({"JAN NOVÁK", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"}));
}

TEST_F(ClientsDialogTest, ExportWritesTheListTheBatchCharts) {
  Seed(FourPeople());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The user types a name without the extension.
  dialogs_->saveAnswer = folder.path() + "/klienti";
  OpenWithCtrlK();
  QTest::mouseClick(Dialog()->ExportButton, Qt::LeftButton);
  const QString csv = folder.path() + "/klienti.csv";
  const QString exported = Utf8Text(kExportedText).arg(QDir::toNativeSeparators(csv));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog()->Status->text() == exported; }, 60000))
      << Dialog()->Status->text().toStdString();
  const QStringList shown = Shown();
  ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].startsWith("save|CSV (*.csv)|")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith("|klienti.csv|asks")) << shown[0].toStdString();
  EXPECT_EQ(shown[1],
            "progress|" + Utf8Text(kExportProgressText).arg(QDir::toNativeSeparators(csv)));

  const testing::BatchRun run = testing::RenderBatch(NUMCHART_RENDER, csv, folder.path());
  ASSERT_TRUE(run.finished) << run.output.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_EQ(run.files, (QStringList{"ANNA KRALOVA.jpg", "EVA NOVAKOVA.jpg", "JAN NOVAK.jpg",
                                    "PETER STASTNY.jpg"}));
}

// A file that exists is replaced only when the user says so: the save dialog
// asks about the name chosen, the dialog about the one it adds ".csv" to; a
// file replaced keeps its mode, a new one is its owner's only.
TEST_F(ClientsDialogTest, ExportAsksBeforeReplacingAFileAndKeepsItsMode) {
  struct Case {
    const char* label;
    const char* typed;          // the name given in the save dialog
    QFile::Permissions before;  // of klienti.csv there, none: no file
    bool answer;                // to the dialog's own question
    bool asked;                 // whether the dialog asked
    bool replaced;
    QFile::Permissions after;
  };
  const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
  const QFile::Permissions shared = owner | QFile::ReadGroup | QFile::ReadOther;
  const Case cases[] = {
      {"a new file", "klienti.csv", {}, false, false, true, owner},
      {"the name chosen exists: the save dialog asked", "klienti.csv", shared, false, false, true,
       shared},
      {"the name with .csv added exists, Nie", "klienti", shared, false, true, false, shared},
      {"the name with .csv added exists, Ano", "klienti", owner | QFile::ReadGroup, true, true,
       true, owner | QFile::ReadGroup},
  };
  Seed(FourPeople());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString csv = folder.path() + "/klienti.csv";
    const QByteArray old = "13 bytes old\n";
    if (c.before != QFile::Permissions()) {
      QFile file(csv);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(old);
      file.close();
      ASSERT_TRUE(file.setPermissions(c.before));
    }
    dialogs_->shown.clear();
    dialogs_->saveAnswer = folder.path() + '/' + c.typed;
    dialogs_->questionAnswer = c.answer;
    OpenWithCtrlK();
    QTest::mouseClick(Dialog()->ExportButton, Qt::LeftButton);
    ASSERT_FALSE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(dialogs_->shown[0].endsWith("|asks")) << dialogs_->shown[0].toStdString();
    const QString question = "question|Nahradit subor|Subor " + QDir::toNativeSeparators(csv) +
                             " uz existuje. Nahradit ho?";
    EXPECT_EQ(dialogs_->shown.contains(question), c.asked)
        << dialogs_->shown.join('\n').toStdString();
    const QString exported = Utf8Text(kExportedText).arg(QDir::toNativeSeparators(csv));
    if (c.replaced) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog()->Status->text() == exported; }, 60000))
          << Dialog()->Status->text().toStdString();
    }
    Settle();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll() == old, !c.replaced);
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), c.after);
    Press(Qt::Key_Escape);
    ASSERT_TRUE(Closed());
  }
}

// The order chosen is kept for the next opening, and the export writes
// everyone in that order.
TEST_F(ClientsDialogTest, SortIsKeptForTheNextOpeningAndTheExportFollowsIt) {
  Seed(FourPeople());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString csv = folder.path() + "/klienti.csv";
  dialogs_->saveAnswer = csv;
  OpenWithCtrlK();
  ClickHeading(ClientTable::kNameColumn);
  const QStringList sorted = Rows();
  ASSERT_EQ(sorted, Names({"ANNA KRÁĽOVÁ", "EVA NOVÁKOVÁ", "JAN NOVÁK", "PETER ŠŤASTNÝ"}));
  Press(Qt::Key_Escape);
  ASSERT_TRUE(Closed());

  OpenWithCtrlK();
  EXPECT_EQ(Rows(), sorted);
  EXPECT_EQ(Dialog()->Table->horizontalHeader()->sortIndicatorSection(), ClientTable::kNameColumn);
  // Narrowed on screen, the export still writes everyone.
  Type("nov");
  Answered();
  QTest::mouseClick(Dialog()->ExportButton, Qt::LeftButton);
  const QString exported = Utf8Text(kExportedText).arg(QDir::toNativeSeparators(csv));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog()->Status->text() == exported; }, 60000))
      << Dialog()->Status->text().toStdString();
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList names;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (!lines[i].isEmpty()) names << lines[i].section(u';', 0, 0);
  }
  EXPECT_EQ(names, sorted);
}

// A damaged register is set aside when the dialog opens: the box says how
// many people the new one holds and where the damaged file is, and asks
// whether to delete it, since a person removed later stays in it.
TEST_F(ClientsDialogTest, ADamagedRegisterSetAsideIsDeletedOnlyAfterAno) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "Ano" : "Nie");
    const QString path = RegisterPath();
    for (const QString& old : QDir(QFileInfo(path).path()).entryList({"klienti.sqlite*"}))
      ASSERT_TRUE(QFile::remove(QFileInfo(path).path() + '/' + old));
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray("not a database, a damaged one\n").repeated(200));
    }
    // A new service: the form's has the file before open already.
    form_->UseClients(std::make_unique<ClientsService>(RegisterSettings{}, path));
    dialogs_->shown.clear();
    dialogs_->questionAnswer = answer;
    OpenWithCtrlK();
    const QStringList aside =
        QDir(QFileInfo(path).path()).entryList({"klienti.sqlite.poskodeny-*"}, QDir::Files);
    ASSERT_GE(dialogs_->shown.size(), 1);
    // The name it was set aside under, as the box gives it.
    const QString asidePath = QFileInfo(path).path() + '/' +
                              QRegularExpression("klienti\\.sqlite\\.poskodeny-[0-9-]+")
                                  .match(dialogs_->shown[0])
                                  .captured();
    const QString notice =
        Utf8Text(kCorruptRegisterMovedMessage)
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(asidePath))
            .arg(0);
    EXPECT_TRUE(dialogs_->shown[0].startsWith("question|Klienti|" + notice + "\n\n"))
        << dialogs_->shown[0].toStdString();
    EXPECT_TRUE(dialogs_->shown[0].contains(QDir::toNativeSeparators(asidePath) + '\n'))
        << dialogs_->shown[0].toStdString();
    if (answer) {
      EXPECT_EQ(aside, QStringList());
      ASSERT_EQ(dialogs_->shown.size(), 2);
      EXPECT_TRUE(dialogs_->shown[1].startsWith("Klienti|Odlozene subory sa odstranili:\n" +
                                                QDir::toNativeSeparators(asidePath)))
          << dialogs_->shown[1].toStdString();
    } else {
      EXPECT_TRUE(aside.contains(QFileInfo(asidePath).fileName())) << aside.join(' ').toStdString();
      EXPECT_EQ(dialogs_->shown.size(), 1);
    }
    Press(Qt::Key_Escape);
    ASSERT_TRUE(Closed());
  }
}

// An empty list says how people get into it; there is nothing to export.
TEST_F(ClientsDialogTest, AnEmptyListSaysHowPeopleGetIntoIt) {
  OpenWithCtrlK();
  EXPECT_EQ(Rows(), QStringList());
  EXPECT_EQ(Dialog()->Status->text(), Utf8Text(kEmptyRegisterText));
  EXPECT_FALSE(Dialog()->ExportButton->isEnabled());
  EXPECT_FALSE(Dialog()->CopyLocal->isEnabled()) << "the register is not a server's";
}

TEST_F(ClientsDialogTest, ExportThatCannotWriteSaysWhy) {
  Seed(FourPeople());
  dialogs_->saveAnswer = RegisterPath() + ".missing/klienti.csv";
  OpenWithCtrlK();
  QTest::mouseClick(Dialog()->ExportButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Shown().size() == 3; }, 60000));
  const QString prefix = Utf8Text(kCannotExportMessage)
                             .section("%2", 0, 0)
                             .arg(QDir::toNativeSeparators(*dialogs_->saveAnswer));
  EXPECT_TRUE(Shown()[2].startsWith("error|" + prefix)) << Shown()[2].toStdString();
  // Shown once the progress dialog has gone, not under it.
  EXPECT_EQ(dialogs_->shownOverProgress, QStringList());
}

// "Exportovat CSV..." shows its progress; Zrusit stops it and says so in the
// dialog, and the file that was there stays as it was. (The export waits
// behind a person recorded while another program holds the file, so that
// it is still running when the user answers.)
TEST_F(ClientsDialogTest, ExportShowsItsProgressAndZrusitLeavesTheFileAsItWas) {
  QTemporaryDir folder;
  const QString csv = folder.path() + "/klienti.csv";
  ASSERT_NO_FATAL_FAILURE(SeedAnExportOverAnEarlierFile(csv));
  dialogs_->saveAnswer = csv;
  OpenWithCtrlK();
  {
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
    holder.setDatabaseName(RegisterPath());
    ASSERT_TRUE(holder.open());
    QSqlQuery lock(holder);
    ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
    form_->Clients().Record(Person("PRED EXPORTOM", "1.2.1999", "4.2025", 900), form_.get(),
                            [](RegisterResult<Recorded>) {});
    dialogs_->cancelAtStep = dialogs_->steps + 1;
    QTimer::singleShot(300, Dialog(), [&lock] { lock.exec("COMMIT"); });
    QTest::mouseClick(Dialog()->ExportButton, Qt::LeftButton);
  }
  QSqlDatabase::removeDatabase("holder");
  const QStringList shown = Shown();
  ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].startsWith("save|CSV (*.csv)|")) << shown[0].toStdString();
  EXPECT_EQ(shown[1],
            "progress|" + Utf8Text(kExportProgressText).arg(QDir::toNativeSeparators(csv)));
  EXPECT_EQ(Dialog()->Status->text(),
            Utf8Text(kExportStoppedMessage).arg(QDir::toNativeSeparators(csv)));
  QFile exported(csv);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_EQ(exported.readAll(), "earlier list\n");
}

// A person charted while another program holds the register is kept; the
// window closed before the file is free says so and waits, and the person
// is in the file once it has closed.
TEST_F(ClientsDialogTest, ClosingWaitsForThePeopleKeptForABusyFile) {
  Seed(FourPeople());
  {
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
    holder.setDatabaseName(RegisterPath());
    ASSERT_TRUE(holder.open());
    QSqlQuery lock(holder);
    ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
    Fill("1", "2", "1999", "4", "2025", "CAKAJUCI");
    ClickSpust();
    const QString busy = "Klienti|" + Utf8Text(kRegisterBusyMessage).arg(RegisterPath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs_->shown.contains(busy); }, 60000))
        << dialogs_->shown.join('\n').toStdString();
    Settle();
    QTimer::singleShot(300, form_.get(), [&lock] { lock.exec("COMMIT"); });
    form_->close();
  }
  QSqlDatabase::removeDatabase("holder");
  EXPECT_EQ(Shown().filter("progress|"),
            QStringList{"progress|" + Utf8Text(kClosingWaitingText).arg(RegisterPath()).arg(1)});
  EXPECT_EQ(InFile().value(0), "CAKAJUCI");
}

TEST_F(ClientsDialogTest, ClosingWaitsForAnExportAndThePersonChartedBehindIt) {
  CloseDuringAnExport(false);
}

TEST_F(ClientsDialogTest, ClosingDuringAnExportCanStopItAndStillRecordsThePerson) {
  CloseDuringAnExport(true);
}

TEST_F(ClientsDialogTest, RecordingOffIsKeptAndNothingMoreIsWritten) {
  Seed(FourPeople());
  OpenWithCtrlK();
  ASSERT_TRUE(Dialog()->Recording->isChecked());
  ClickBox(Dialog()->Recording);
  EXPECT_FALSE(Dialog()->Recording->isChecked());
  EXPECT_FALSE(ReadRegisterSettings(QSettings()).recording);
  EXPECT_FALSE(form_->Clients().Settings().recording);
  Press(Qt::Key_Escape);
  ASSERT_TRUE(Closed());

  Fill("1", "2", "1999", "4", "2025", "NOVY KLIENT");
  ClickSpust();
  ASSERT_TRUE(InChartView());
  Settle();
  EXPECT_EQ(InFile(), Names({"JAN NOVÁK", "ANNA KRÁĽOVÁ", "EVA NOVÁKOVÁ", "PETER ŠŤASTNÝ"}));

  // On again: the next calculation is recorded.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  OpenWithCtrlK();
  EXPECT_FALSE(Dialog()->Recording->isChecked());
  ClickBox(Dialog()->Recording);
  EXPECT_TRUE(ReadRegisterSettings(QSettings()).recording);
  Press(Qt::Key_Escape);
  ASSERT_TRUE(Closed());
  ClickSpust();
  Settle();
  EXPECT_EQ(InFile().value(0), "NOVY KLIENT");
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join('\n').toStdString();
}

// The server's settings are applied with Pouzit and kept (no password among
// them); the list of a server that hangs shows it is loading, the search
// takes keys meanwhile, and the failure comes into the dialog.
TEST_F(ClientsDialogTest, ServerSettingsAreKeptAndASilentServerOnlyDelaysTheList) {
  Seed(FourPeople());
  QTemporaryDir sockets;
  ASSERT_TRUE(sockets.isValid());
  const SilentSocket server(sockets.path() + "/.s.PGSQL.6543");
  ASSERT_TRUE(server.Listening());
  OpenWithCtrlK();
  EXPECT_FALSE(Dialog()->Host->isEnabled());
  EXPECT_FALSE(Dialog()->ApplyServer->isEnabled());
  ClickBox(Dialog()->Shared);
  ASSERT_TRUE(Dialog()->Host->isEnabled());
  Replace(Dialog()->Host, sockets.path());
  Dialog()->Port->setValue(6543);
  Replace(Dialog()->Database, "klienti");
  Replace(Dialog()->User, "numchart");
  ASSERT_TRUE(Dialog()->ApplyServer->isEnabled());
  QTest::mouseClick(Dialog()->ApplyServer, Qt::LeftButton);

  const RegisterSettings expected{
      .recording = true,
      .shared = true,
      .server = {.host = sockets.path(), .port = 6543, .database = "klienti", .user = "numchart"}};
  EXPECT_EQ(ReadRegisterSettings(QSettings()), expected);
  EXPECT_EQ(form_->Clients().Settings(), expected);
  for (const QString& key : QSettings().allKeys()) {
    EXPECT_FALSE(key.contains("heslo") || key.contains("password")) << key.toStdString();
  }
  EXPECT_FALSE(Dialog()->ApplyServer->isEnabled());

  EXPECT_TRUE(Dialog()->Loading());
  EXPECT_EQ(Dialog()->Status->text(), Utf8Text(kLoadingClientsText));
  EXPECT_EQ(Dialog()->Model().rowCount(), 0);
  // The window takes keys while the server is waited for.
  Dialog()->Search->setFocus();
  Type("nov");
  EXPECT_EQ(Dialog()->Search->text(), "nov");
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog()->Loading(); }, 60000));
  const QString shown = QStringLiteral("numchart@%1:6543/klienti").arg(sockets.path());
  EXPECT_TRUE(Dialog()->Status->text().startsWith(
      Utf8Text(kCannotOpenRegisterMessage).section("%2", 0, 0).arg(shown)))
      << Dialog()->Status->text().toStdString();
  EXPECT_EQ(Dialog()->Model().rowCount(), 0);
  // The same server may be tried again once it answers.
  ASSERT_TRUE(Dialog()->ApplyServer->isEnabled());
  QTest::mouseClick(Dialog()->ApplyServer, Qt::LeftButton);
  EXPECT_TRUE(Dialog()->Loading());
  EXPECT_FALSE(Dialog()->ApplyServer->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog()->Loading(); }, 60000));

  // Back to the file: its people again, narrowed as typed.
  ClickBox(Dialog()->Shared);
  QTest::mouseClick(Dialog()->ApplyServer, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog()->Loading(); }, 60000));
  EXPECT_EQ(Rows(), Names({"JAN NOVÁK", "EVA NOVÁKOVÁ"}));
  EXPECT_FALSE(ReadRegisterSettings(QSettings()).shared);
}

TEST_F(ClientsDialogTest, EntryFormMenuOffersKlientiFieldsKeepTheirOwn) {
  Seed(FourPeople());
  QTest::mouseClick(ui_->Group, Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
  ASSERT_EQ(OpenMenu(), form_->GetEntryMenu()->Menu());
  QStringList entries;
  for (const QAction* action : OpenMenu()->actions()) {
    entries << action->text() + u'\t' + action->shortcut().toString(QKeySequence::PortableText);
  }
  EXPECT_EQ(entries, (QStringList{"Klienti...\tCtrl+K", "\t", "Jazyk / Language\t"}));
  QTest::keyClick(OpenMenu(), Qt::Key_Down);
  QTest::keyClick(OpenMenu(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Dialog() && !Dialog()->Loading(); }, 60000));
  EXPECT_EQ(Rows().size(), 4);
  Press(Qt::Key_Escape);
  ASSERT_TRUE(Closed());

  // A field's right button gives the field's own copy-and-paste menu. (A
  // name no one has, so that the name field offers no one.)
  Replace(ui_->I_Meno, "Zora");
  QTest::mouseClick(ui_->I_Meno, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
  EXPECT_NE(OpenMenu(), form_->GetEntryMenu()->Menu());
  OpenMenu()->close();
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() == nullptr; }));

  // Ctrl+K in a field opens the dialog and leaves the field's text alone.
  ui_->I_Meno->setFocus();
  ui_->I_Meno->setCursorPosition(0);
  Press(Qt::Key_K, Qt::ControlModifier);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(ui_->I_Meno->text(), "Zora");
  ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog()));
  Press(Qt::Key_Escape);
  ASSERT_TRUE(Closed());

  // Over the chart Ctrl+K is the chart menu's own "Klienti...".
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  Press(Qt::Key_K, Qt::ControlModifier);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->CloseButton->click();
  ASSERT_TRUE(Closed());
  EXPECT_TRUE(InChartView());

  // Back in the entry form, the Menu key on Prepocitaj.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  ASSERT_TRUE(InEntryView());
  ui_->Spust->setFocus();
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, ui_->Spust->rect().center(),
                            ui_->Spust->mapToGlobal(ui_->Spust->rect().center()));
  QApplication::sendEvent(ui_->Spust, &menuKey);
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }));
  EXPECT_EQ(OpenMenu(), form_->GetEntryMenu()->Menu());
  QTest::keyClick(OpenMenu(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() == nullptr; }));

  EXPECT_EQ(Focus(), ui_->Spust);
}

}  // namespace
}  // namespace numchart
