// Pressing Tlac while the print server takes the connection and never
// answers: the window goes on working and the user is told.
#include <gtest/gtest.h>

#include <QTest>

#include "output/messages.h"
#include "tests/app/form_fixture.h"
#include "tests/app/qt_printers.h"
#include "tests/output/cups_fixture.h"

namespace numchart {
namespace {

// Far beyond the print's own deadline: only a print that never gives up
// runs into it.
constexpr int kGenerousMs = 60000;

TEST_F(FormTest, TlacOnASilentServerLeavesTheWindowWorkingAndSaysSo) {
  testing::SilentServer* server = testing::ActiveSilentServer();
  ASSERT_NE(server, nullptr);
  FillJanNovak();
  ClickSpust();
  ASSERT_TRUE(InChartView());
  QTest::mouseClick(ui_->Tlac, Qt::LeftButton);
  EXPECT_TRUE(form_->Printing());
  EXPECT_EQ(form_->cursor().shape(), Qt::BusyCursor);

  // While the server is being asked the window repaints and takes clicks.
  EXPECT_EQ(dialogs_->shown, QStringList{}) << "nothing reported yet";
  form_->repaint();
  QTest::mouseClick(ui_->Novy, Qt::LeftButton);
  EXPECT_TRUE(InEntryView());
  EXPECT_EQ(dialogs_->shown, QStringList{}) << "nothing reported yet";

  ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs_->shown.isEmpty(); }, kGenerousMs));
  EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("error|") +
                                         QString::fromLatin1(kServerSilentMessage)
                                             .arg(QString::fromStdString(server->Address()))});
  EXPECT_FALSE(form_->Printing());
  EXPECT_NE(form_->cursor().shape(), Qt::BusyCursor);
  EXPECT_TRUE(InEntryView());
}

TEST_F(FormTest, ClosingTheWindowWhilePrintingEndsThePrint) {
  testing::SilentServer* server = testing::ActiveSilentServer();
  ASSERT_NE(server, nullptr);
  FillJanNovak();
  ClickSpust();
  QTest::mouseClick(ui_->Tlac, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([server] { return server->Accepted() >= 1; }, kGenerousMs));
  form_->close();
  form_.reset();
  dialogs_ = nullptr;
  // The print's thread is gone with the window and has hung up; events
  // still queued find no window to report to (a crash here is the fault).
  EXPECT_TRUE(QTest::qWaitFor([server] { return server->ClosedByClient() == server->Accepted(); },
                              kGenerousMs));
  QTest::qWait(100);
}

}  // namespace
}  // namespace numchart
