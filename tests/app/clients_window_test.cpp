// The window and the register of clients: who is recorded after a
// calculation, what the name field offers and what choosing fills in, and
// that a register that fails or hangs never stops the chart.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/name_completer.h"
#include "clients/client_register.h"
#include "clients/clients_service.h"
#include "clients/messages.h"
#include "tests/app/form_fixture.h"
#include "tests/support/silent_socket.h"
#include "tests/support/utf8_text.h"

namespace numchart {
namespace {

using testing::SilentSocket;

// The message of a register that cannot be opened, up to the reason the
// database gives.
QString CannotOpenPrefix(const QString& shown) {
  return Utf8Text(kClientsCaption) + u'|' +
         Utf8Text(kCannotOpenRegisterMessage).section("%2", 0, 0).arg(shown);
}

Client Person(const QString& name, const QString& day, const QString& month, const QString& year,
              int minute) {
  return Client{
      .name = name,
      .birthDay = day,
      .birthMonth = month,
      .birthYear = year,
      .periodMonth = "3",
      .periodYear = "2024",
      .charted = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC).addSecs(minute * 60)};
}

class ClientsWindowTest : public FormTest {
 protected:
  // Waits until the register has done everything asked of it so far: its
  // calls run in order, so this one's answer comes after theirs.
  void Settle() {
    bool settled = false;
    QObject receiver;
    form_->Clients().Find("-", 1, &receiver, [&](const std::vector<Client>&) { settled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 60000));
  }

  // Everyone in the form's register file, most recent first.
  std::vector<Client> InFile() const {
    auto opened = ClientRegister::OpenFile(RegisterPath(), ClientRegister::IfMissing::DoNotCreate);
    EXPECT_TRUE(opened.Ok()) << opened.Error().toStdString();
    if (!opened) return {};
    auto all = opened.Value()->All();
    EXPECT_TRUE(all.Ok()) << all.Error().toStdString();
    return all ? all.Value() : std::vector<Client>{};
  }

  void Seed(const std::vector<Client>& people) const {
    auto opened = ClientRegister::OpenFile(RegisterPath());
    ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
    ASSERT_TRUE(opened.Value()->RecordAll(people).Ok());
  }

  QAbstractItemView* Popup() const {
    const auto* completer = form_->findChild<QCompleter*>();
    return completer ? completer->popup() : nullptr;
  }
  bool PopupShown() const { return Popup() && Popup()->isVisible(); }
  QStringList PopupRows() const {
    QStringList rows;
    if (!Popup()) return rows;
    for (int r = 0; r < Popup()->model()->rowCount(); ++r)
      rows << Popup()->model()->index(r, 0).data().toString();
    return rows;
  }
  // Types into the name field and waits for the popup of the register's answer.
  void TypeName(const QString& text) {
    Replace(ui_->I_Meno, text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PopupShown(); }, 60000))
        << "no popup for " << text.toStdString();
  }
  // A key as the keyboard gives it: to the popup while it is open.
  static void Key(Qt::Key key) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : Focus(), key);
  }
};

TEST_F(ClientsWindowTest, ShowingTheWindowLeavesTheRegisterAlone) {
  // Shown and painted, the template loaded: still no register file, which the
  // first use would make.
  QTest::qWait(0);
  EXPECT_FALSE(QFile::exists(RegisterPath()));
  QTest::mouseClick(ui_->I_Meno, Qt::LeftButton);
  Type("x");
  Settle();
  EXPECT_TRUE(QFile::exists(RegisterPath()));
}

TEST_F(ClientsWindowTest, CalculationRecordsThePersonAsChartedAndAgainUpdatesThem) {
  const QDateTime before = QDateTime::currentDateTimeUtc();
  Fill("15", "08", "1985", "3", "2024", "Jan Novák");
  ClickSpust();
  ASSERT_TRUE(InChartView());
  Settle();
  std::vector<Client> people = InFile();
  ASSERT_EQ(people.size(), 1u);
  const Client& jan = people[0];
  // The name as the chart shows it; the birth date and the period as typed
  // (leaving the field wrote the month plainly).
  EXPECT_EQ(jan.name, Painted(kNameAt));
  EXPECT_EQ(jan.name, "JAN NOVáK");
  EXPECT_EQ(
      QStringList({jan.birthDay, jan.birthMonth, jan.birthYear, jan.periodMonth, jan.periodYear}),
      QStringList({"15", "8", "1985", "3", "2024"}));
  EXPECT_GE(jan.charted, before.addMSecs(-before.time().msec()));
  EXPECT_LE(jan.charted, QDateTime::currentDateTimeUtc());

  // The same person for another month, and a namesake born another day.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Replace(ui_->I_Obdobie1, "4");
  ClickSpust();
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Replace(ui_->Input1, "16");
  ClickSpust();
  Settle();
  people = InFile();
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(BirthKey(people[0].birthDay, people[0].birthMonth, people[0].birthYear), "16.8.1985");
  EXPECT_EQ(BirthKey(people[1].birthDay, people[1].birthMonth, people[1].birthYear), "15.8.1985");
  EXPECT_EQ(people[1].periodMonth, "4");
  EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join("\n").toStdString();
}

TEST_F(ClientsWindowTest, WholeYearKeepsTheMonthLastShownAndARefusedRunRecordsNobody) {
  FillJanNovak("99");
  ClickSpust();
  ASSERT_TRUE(WholeYearMode());
  Settle();
  ASSERT_EQ(InFile().size(), 1u);
  EXPECT_EQ(InFile()[0].periodMonth, "01");
  QTest::mouseClick(ui_->Next, Qt::LeftButton);
  QTest::mouseClick(ui_->Next, Qt::LeftButton);
  QTest::mouseClick(ui_->Prev, Qt::LeftButton);
  Settle();
  ASSERT_EQ(InFile().size(), 1u);
  EXPECT_EQ(InFile()[0].periodMonth, "2");

  // A calculation the checks refuse charts nobody, so records nobody.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Replace(ui_->Input2, "13");
  Replace(ui_->I_Meno, "Eva");
  ClickSpust();
  ASSERT_EQ(dialogs_->shown, QStringList{kBadMonth});
  Settle();
  ASSERT_EQ(InFile().size(), 1u);
  EXPECT_EQ(InFile()[0].name, "JAN NOVAK");
}

TEST_F(ClientsWindowTest, RecordingOffWritesNothingNotEvenTheFile) {
  RegisterSettings off;
  off.recording = false;
  form_->UseClients(std::make_unique<ClientsService>(off, RegisterPath()));
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  Settle();
  EXPECT_FALSE(QFile::exists(RegisterPath()));
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(ClientsWindowTest, TypingOffersTheMatchingPeopleAndChoosingFillsTheBirthDate) {
  Seed({Person("JAN NOVÁK", "15", "08", "1985", 1), Person("EVA KRÁSNA", "7", "7", "1977", 2),
        Person("JAN NOVÁK", "2", "1", "1990", 3), Person("PETER NOVAKOVIC", "5", "5", "1955", 0)});
  Fill("", "", "", "5", "2025", "");
  TypeName("novak");
  // Anywhere in the name, without case or accents, most recent first; the
  // birth date tells the namesakes apart.
  EXPECT_EQ(PopupRows(), QStringList({"JAN NOVÁK  2.1.1990", "JAN NOVÁK  15.8.1985",
                                      "PETER NOVAKOVIC  5.5.1955"}));
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_FALSE(PopupShown());
  // The birth date as it was typed; the period stays as the user typed it.
  EXPECT_EQ(FieldTexts(), QStringList({"15", "08", "1985", "5", "2025", "JAN NOVÁK"}));
  EXPECT_EQ(Focus(), ui_->I_Meno);
  EXPECT_TRUE(InEntryView());

  // With the mouse.
  TypeName("ová");
  ASSERT_EQ(PopupRows().size(), 3);
  const QRect first = Popup()->visualRect(Popup()->model()->index(0, 0));
  QTest::mouseClick(Popup()->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(FieldTexts(), QStringList({"2", "1", "1990", "5", "2025", "JAN NOVÁK"}));
  EXPECT_TRUE(InEntryView());
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(ClientsWindowTest, PopupKeysNeitherChooseNorCalculateUnlessAsked) {
  Seed({Person("JAN NOVÁK", "15", "8", "1985", 1)});
  Fill("3", "4", "1999", "5", "2025", "");
  // Enter with no row chosen is the name field's own: it moves on to Spust.
  TypeName("Jan");
  Key(Qt::Key_Return);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(Focus(), ui_->Spust);
  EXPECT_EQ(FieldTexts(), QStringList({"3", "4", "1999", "5", "2025", "Jan"}));
  EXPECT_TRUE(InEntryView());

  // Escape closes the popup only; Enter then moves on as always.
  TypeName("Jan N");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(Focus(), ui_->I_Meno);
  EXPECT_EQ(FieldTexts(), QStringList({"3", "4", "1999", "5", "2025", "Jan N"}));
  Key(Qt::Key_Return);
  EXPECT_EQ(Focus(), ui_->Spust);
  EXPECT_TRUE(InEntryView());

  // Tab moves on without taking a row.
  TypeName("Jan");
  Key(Qt::Key_Tab);
  EXPECT_FALSE(PopupShown());
  EXPECT_NE(Focus(), ui_->I_Meno);
  EXPECT_EQ(FieldTexts(), QStringList({"3", "4", "1999", "5", "2025", "Jan"}));
  EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(ClientsWindowTest, AnAnswerForAnOlderTextIsDropped) {
  Seed({Person("JAN NOVÁK", "15", "8", "1985", 1)});
  QTest::mouseClick(ui_->I_Meno, Qt::LeftButton);
  // Typed and rubbed out before the register answers "n", "no" and "nov".
  Type("nov\b\b\b");
  Settle();
  QTest::qWait(0);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(ui_->I_Meno->text(), "");
  // Typed at once, only the first text and the last are asked: the ones
  // typed over while the register answered the first never are.
  const auto* completer = form_->findChild<NameCompleter*>();
  ASSERT_NE(completer, nullptr);
  const int sent = completer->FindsSent();
  Type("novak");
  ASSERT_TRUE(QTest::qWaitFor([&] { return PopupShown(); }, 60000));
  EXPECT_EQ(completer->FindsSent() - sent, 2);
  EXPECT_EQ(PopupRows(), QStringList{Utf8Text("JAN NOVÁK  15.8.1985")});
}

TEST_F(ClientsWindowTest, RegisterThatCannotBeOpenedIsReportedOnceAndChartingGoesOn) {
  // A folder where the file should be.
  ASSERT_TRUE(QDir().mkpath(RegisterPath()));
  FillJanNovak();
  ClickSpust();
  EXPECT_TRUE(InChartView());
  Settle();
  ASSERT_EQ(dialogs_->shown.size(), 1);
  EXPECT_TRUE(dialogs_->shown[0].startsWith(CannotOpenPrefix(RegisterPath())))
      << dialogs_->shown[0].toStdString();
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Replace(ui_->I_Obdobie1, "4");
  ClickSpust();
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(Painted(kPeriodAt), "4.2024");
  Settle();
  EXPECT_EQ(dialogs_->shown.size(), 1);
}

// The notice comes with a person recorded, not as a failure: said once, and
// the person is in the new file.
TEST_F(ClientsWindowTest, DamagedRegisterSetAsideIsSaidOnceAndThePersonRecorded) {
  const QByteArray damaged(8192, 'x');
  {
    QFile file(RegisterPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(damaged), damaged.size());
  }
  FillJanNovak();
  ClickSpust();
  EXPECT_TRUE(InChartView());
  Settle();
  const QFileInfo registerFile(RegisterPath());
  const QStringList aside = registerFile.dir().entryList({"klienti.sqlite.poskodeny-*"});
  ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
  const QString asidePath = registerFile.dir().filePath(aside[0]);
  // With the question whether to delete the file set aside (Nie here).
  EXPECT_EQ(
      dialogs_->shown,
      QStringList{"question|" + Utf8Text(kClientsCaption) + u'|' +
                  Utf8Text(kCorruptRegisterMovedMessage).arg(RegisterPath(), asidePath).arg(0) +
                  "\n\n" + Utf8Text(kDeleteSetAsideQuestion).arg(asidePath)});
  EXPECT_TRUE(QFileInfo::exists(asidePath));
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  Replace(ui_->I_Obdobie1, "4");
  ClickSpust();
  Settle();
  EXPECT_EQ(dialogs_->shown.size(), 1) << dialogs_->shown.join("\n").toStdString();
  const std::vector<Client> people = InFile();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].periodMonth, "4");
}

TEST_F(ClientsWindowTest, SharedRegisterThatNeverAnswersDoesNotHoldTheChart) {
  QTemporaryDir sockets;
  ASSERT_TRUE(sockets.isValid());
  const SilentSocket server(sockets.path() + "/.s.PGSQL.5432");
  ASSERT_TRUE(server.Listening());
  RegisterSettings shared;
  shared.shared = true;
  shared.server = {.host = sockets.path(), .port = 5432, .database = "klienti", .user = "numchart"};
  form_->UseClients(std::make_unique<ClientsService>(shared, RegisterPath()));

  FillJanNovak();
  ClickSpust();
  // The chart is there while the register still waits for its server.
  EXPECT_TRUE(InChartView());
  EXPECT_EQ(Painted(kNameAt), "JAN NOVAK");
  EXPECT_TRUE(dialogs_->shown.isEmpty());
  // The window goes on taking clicks meanwhile.
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  EXPECT_TRUE(InEntryView());
  // Until the connection times out, and that is said once.
  Settle();
  ASSERT_EQ(dialogs_->shown.size(), 1);
  EXPECT_TRUE(dialogs_->shown[0].startsWith(
      CannotOpenPrefix(QStringLiteral("numchart@%1:5432/klienti").arg(sockets.path()))))
      << dialogs_->shown[0].toStdString();
}

}  // namespace
}  // namespace numchart
