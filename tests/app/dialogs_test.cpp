/*
 * Runs the program's real dialogs one at a time over a bare QWidget parent and checks what the
 * user would see and what the caller gets back. A blocking dialog does not return until it is
 * answered, so each test hands AnswerWhenOpen a handler first and only then makes the call. The
 * handler copies what it needs into the test's locals and closes the dialog, and the expectations
 * run on those copies afterwards. The progress dialog does not block, so its test finds it among
 * the parent's children and drives it directly.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/dialogs.h"
#include "app/window_texts.h"
#include "tests/app/answer_when_open.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

using testing::AnswerWhenOpen;

// What a message box showed, copied out while it was open. The defaults of zero buttons and not
// okOnly fail the checks if no box was ever answered; the default icon could not tell, as NoIcon
// is also a valid result.
struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  int buttons = 0;
  bool okOnly = false;
};

// Arranges for the next message box to be recorded and closed with Ok. It is called before the box
// opens, and `seen` is held by reference, so it has to outlive the box. The click comes last
// because it ends the box.
void AnswerMessageBox(SeenBox& seen) {
  AnswerWhenOpen<QMessageBox>([&seen](QMessageBox& box) {
    seen.icon = box.icon();
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.buttons = static_cast<int>(box.buttons().size());
    seen.okOnly = box.standardButtons() == QMessageBox::Ok;
    box.button(QMessageBox::Ok)->click();
  });
}

TEST(QtFormDialogsTest, MessageBoxHasTheCaptionOneOkAndNoIcon) {
  QWidget parent;
  QtFormDialogs dialogs(&parent);
  SeenBox seen;
  AnswerMessageBox(seen);
  dialogs.ShowMessage(QString::fromLatin1(kBadDayMessage), QString::fromLatin1(kCheckCaption));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.title, QString::fromLatin1(kCheckCaption));
  EXPECT_EQ(seen.text, QString::fromLatin1(kBadDayMessage));
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.okOnly);
}

// A dialog's own question belongs to that dialog, not to the main window:
// answered, it leaves that dialog active.
TEST(QtFormDialogsTest, ForAnotherWindowAsksModalToThatWindow) {
  QWidget form;
  QWidget other;
  QtFormDialogs dialogs(&form);
  const std::unique_ptr<FormDialogs> forOther = dialogs.For(&other);
  QWidget* parent = nullptr;
  AnswerWhenOpen<QMessageBox>([&parent](QMessageBox& box) {
    parent = box.parentWidget();
    // Either answer will do here: the test looks at the parent only and drops the result.
    box.buttons().front()->click();
  });
  (void)forOther->AskQuestion("?", "Odstranit klienta");
  EXPECT_EQ(parent, &other);
}

TEST(QtFormDialogsTest, ErrorReportHasTheCriticalIconAndTheProgramsName) {
  QWidget parent;
  QtFormDialogs dialogs(&parent);
  SeenBox seen;
  AnswerMessageBox(seen);
  dialogs.ShowErrorReport(QString::fromStdString(NotAnIntegerMessage("")));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  // The program sets no title of its own: the caption is the executable's name.
  EXPECT_EQ(seen.title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  EXPECT_EQ(seen.text, QString::fromStdString(NotAnIntegerMessage("")));
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.okOnly);
}

// The question's Ano and Nie, and the keys: Escape and a stray Enter answer
// Nie, so nothing is removed by a slip.
TEST(QtFormDialogsTest, QuestionIsAnsweredAnoOnlyByItsButton) {
  struct Case {
    const char* label;
    std::function<void(QMessageBox&)> answer;
    bool expected;
  };
  // Makes an answer that presses the button with exactly this text. When no button matches,
  // nothing is pressed and the box stays open.
  const auto click = [](const char* text) {
    return [text](QMessageBox& box) {
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == QString::fromLatin1(text)) button->click();
      }
    };
  };
  const Case cases[] = {
      {"Ano", click(kYesText), true},
      {"Nie", click(kNoText), false},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
  };
  for (const Case& c : cases) {
    QWidget parent;
    QtFormDialogs dialogs(&parent);
    SeenBox seen;
    // AnswerMessageBox would press Ok, so the box is recorded here and the case gives its own
    // answer. okOnly is left unset, and the two buttons are counted instead.
    AnswerWhenOpen<QMessageBox>([&seen, &c](QMessageBox& box) {
      seen.icon = box.icon();
      seen.title = box.windowTitle();
      seen.text = box.text();
      seen.buttons = static_cast<int>(box.buttons().size());
      c.answer(box);
    });
    const bool answered =
        dialogs.AskQuestion(QStringLiteral("Odstranit klienta JAN NOVAK (15.8.1985)?"),
                            QString::fromLatin1(kRemoveClientCaption));
    EXPECT_EQ(answered, c.expected) << c.label;
    EXPECT_EQ(seen.icon, QMessageBox::Question) << c.label;
    // The caption is compared with the written-out words, not with the constant passed in, so a
    // change to the constant's text shows up here.
    EXPECT_EQ(seen.title, QStringLiteral("Odstranit klienta")) << c.label;
    EXPECT_EQ(seen.text, QStringLiteral("Odstranit klienta JAN NOVAK (15.8.1985)?")) << c.label;
    EXPECT_EQ(seen.buttons, 2) << c.label;
  }
}

TEST(QtFormDialogsTest, SaveDialogOffersJpegOnlyAsksNothingAndReturnsTheFullPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The file has to exist already: choosing it is what would bring up a replace question.
  const QString existing = dir.filePath(QStringLiteral("chart.jpg"));
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  QWidget parent;
  QtFormDialogs dialogs(&parent);
  QStringList filters;
  bool saving = false;
  // Starts at the opposite of the expected value, so a handler that never ran fails the check.
  bool asksBeforeReplacing = true;
  AnswerWhenOpen<QFileDialog>([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    asksBeforeReplacing = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(existing);
    // QFileDialog declares accept() protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  const std::optional<QString> chosen =
      dialogs.ExecuteSaveDialog(QStringLiteral("JPEG Image File (*.jpg)"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("JPEG Image File (*.jpg)")});
  EXPECT_TRUE(saving);
  EXPECT_FALSE(asksBeforeReplacing);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(QFileInfo(*chosen).absoluteFilePath(), QFileInfo(existing).absoluteFilePath());
  // The comparison above makes both paths absolute first, so a relative answer could pass it; this
  // checks the answer as returned.
  EXPECT_TRUE(QFileInfo(*chosen).isAbsolute());
}

// A year's save dialog opens in the folder given with the name ready, and
// asks itself before replacing when told to.
TEST(QtFormDialogsTest, SaveDialogAtAFolderOffersTheNameAndAsksWhenTold) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const bool asks : {true, false}) {
    SCOPED_TRACE(asks ? "asks" : "does not ask");
    QWidget parent;
    QtFormDialogs dialogs(&parent);
    QString folder;
    QStringList selected;
    // Starts at the wrong value for this round: false when asks is true, true when it is false.
    // Only the handler can make it right.
    bool asksBeforeReplacing = !asks;
    AnswerWhenOpen<QFileDialog>([&](QFileDialog& dialog) {
      folder = dialog.directory().absolutePath();
      // Read before anything is selected, so this is the name the dialog itself offers.
      selected = dialog.selectedFiles();
      asksBeforeReplacing = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
      // Accepted untouched, so the chosen path comes from the offered folder and name alone. The
      // folder is empty, so no replace question comes up even in the round that asks.
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    const std::optional<QString> chosen = dialogs.ExecuteSaveDialog(
        QStringLiteral("PDF (*.pdf)"), {.folder = dir.path(),
                                        .name = QStringLiteral("JAN NOVAK 2024.pdf"),
                                        .askBeforeReplacing = asks});
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    const QString offered = QDir(dir.path()).absoluteFilePath(QStringLiteral("JAN NOVAK 2024.pdf"));
    EXPECT_EQ(selected, QStringList{offered});
    EXPECT_EQ(asksBeforeReplacing, asks);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).absoluteFilePath(), offered);
  }
}

TEST(QtFormDialogsTest, SaveDialogCancelledGivesNothing) {
  QWidget parent;
  QtFormDialogs dialogs(&parent);
  // Rejecting has to give no value at all, which callers can tell apart from a path.
  AnswerWhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(dialogs.ExecuteSaveDialog(QStringLiteral("JPEG Image File (*.jpg)")).has_value());
}

// The progress dialog says what the job does, offers Zrusit, and a press of
// it stops the job at its next step; the dialog goes with the job.
TEST(QtFormDialogsTest, ProgressDialogIsCancelledByZrusit) {
  QWidget parent;
  QtFormDialogs dialogs(&parent);
  std::unique_ptr<JobProgress> progress =
      dialogs.StartProgress(QString::fromLatin1(kSavingYearText));
  // StartProgress returns with the dialog already made as a child of the parent, which is how the
  // test reaches it.
  auto* dialog = parent.findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Ukladam cely rok..."));
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  auto* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("Zrusit"));

  // Step takes the step reached and the total, and returns whether to go on: Step(1, 24) leaves
  // the bar at 1 of 24 and gives true.
  EXPECT_TRUE(progress->Step(1, 24));
  EXPECT_EQ(dialog->maximum(), 24);
  EXPECT_EQ(dialog->value(), 1);
  cancel->click();
  // The click itself does not interrupt the job; the job learns of it from the false that its next
  // Step returns.
  EXPECT_FALSE(progress->Step(2, 24));
  progress.reset();
  // No event loop runs after the reset, so the dialog has to be destroyed together with the
  // progress object and not deleted later.
  EXPECT_EQ(parent.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
}  // namespace numchart
