/*
 * Shows message boxes, questions, save dialogs and job progress with Qt, behind the FormDialogs
 * interface. The Qt versions set the application's dialog font first, then block until the user
 * answers; progress is the exception, as it hands back an object that the running job drives
 * through Step. For gives another window its own dialogs: the Qt version makes a new set with that
 * window as parent, while the base version forwards the showing and asking to the original object.
 */
#include "app/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include "app/dialog_font.h"
#include "app/window_texts.h"
#include "translations/stage_text.h"
#include "translations/translated.h"
#include "worksheet/messages.h"

namespace numchart {

void ShowBuildMessages(FormDialogs& dialogs, const std::vector<StageMessage>& messages) {
  // On screen each box blocks until it is closed, so the user reads the messages one at a time; an
  // empty list shows nothing.
  for (const StageMessage& message : messages) {
    const QString text = StageMessageText(message);
    if (message.kind == MessageKind::ConversionError) {
      dialogs.ShowErrorReport(text);
    } else {
      dialogs.ShowMessage(text, Translated(kCheckCaption));
    }
  }
}

// Each dialog makes sure of the dialogs' font, also for a window made
// without the program's start (RunProgram).
void QtFormDialogs::ShowMessage(const QString& text, const QString& caption) {
  UseDialogFont();
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent_);
  box.exec();
}

void QtFormDialogs::ShowErrorReport(const QString& text) {
  UseDialogFont();
  // The program never sets its title, so this is the executable's name.
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent_);
  box.exec();
}

namespace {

// Another object's dialogs, answered by it: For of a fake.
class SameDialogs final : public FormDialogs {
 public:
  explicit SameDialogs(FormDialogs& dialogs) : dialogs_(dialogs) {}
  void ShowMessage(const QString& text, const QString& caption) override {
    dialogs_.ShowMessage(text, caption);
  }
  void ShowErrorReport(const QString& text) override { dialogs_.ShowErrorReport(text); }
  bool AskQuestion(const QString& text, const QString& caption) override {
    return dialogs_.AskQuestion(text, caption);
  }
  std::optional<QString> ExecuteSaveDialog(const QString& filter) override {
    return dialogs_.ExecuteSaveDialog(filter);
  }
  std::optional<QString> ExecuteSaveDialog(const QString& filter,
                                           const SaveDialogStart& start) override {
    return dialogs_.ExecuteSaveDialog(filter, start);
  }
  std::unique_ptr<JobProgress> StartProgress(const QString& label) override {
    return dialogs_.StartProgress(label);
  }

 private:
  // Not owned. For passes itself in here, so calling For on this object wraps it once more.
  FormDialogs& dialogs_;
};

}  // namespace

std::unique_ptr<FormDialogs> FormDialogs::For(QWidget* /*window*/) {
  return std::make_unique<SameDialogs>(*this);
}

std::unique_ptr<FormDialogs> QtFormDialogs::For(QWidget* window) {
  return std::make_unique<QtFormDialogs>(window);
}

bool QtFormDialogs::AskQuestion(const QString& text, const QString& caption) {
  UseDialogFont();
  // NoButton keeps Qt's standard buttons out, leaving the two translated ones added below.
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent_);
  QPushButton* yes = box.addButton(Translated(kYesText), QMessageBox::YesRole);
  QPushButton* no = box.addButton(Translated(kNoText), QMessageBox::NoRole);
  // A stray Enter keeps what the question is about.
  box.setDefaultButton(no);
  // Closing the box from its frame counts as Escape too, so the answer is then false.
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

std::optional<QString> QtFormDialogs::ExecuteSaveDialog(const QString& filter) {
  UseDialogFont();
  const QString chosen = QFileDialog::getSaveFileName(parent_, QString(), QString(), filter,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
  // Qt returns an empty string on cancel; callers get nullopt and never an empty path.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

std::optional<QString> QtFormDialogs::ExecuteSaveDialog(const QString& filter,
                                                        const SaveDialogStart& start) {
  UseDialogFont();
  // Empty options leave Qt's own question about replacing a file switched on.
  const QFileDialog::Options options =
      start.askBeforeReplacing ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  // A full path sets both folder and name: "/home/x" and "a.pdf" open as "/home/x/a.pdf".
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, QString(), QDir(start.folder).filePath(start.name), filter, nullptr, options);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

namespace {

class ProgressDialog final : public JobProgress {
 public:
  ProgressDialog(const QString& label, QWidget* parent)
      : dialog_(label, Translated(kCancelText), 0, 1, parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(kShowAfterMs);
    // Otherwise Qt would reset and hide the dialog as soon as the value reached the maximum, while
    // the job may still be finishing.
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
  }

  bool Step(int done, int total) override {
    // The range starts as 0 to 1, so it must grow first: in Step(3, 12) the value 3 would lie
    // outside it.
    dialog_.setMaximum(total);
    // Also handles the events of a shown dialog, so that Zrusit is heard.
    dialog_.setValue(done);
    // Nothing here resets the dialog, so after a cancel later steps return false as well.
    return !dialog_.wasCanceled();
  }

  bool Shown() const override { return dialog_.isVisible(); }

 private:
  // A job quicker than this never shows its dialog.
  static constexpr int kShowAfterMs = 400;
  QProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<JobProgress> QtFormDialogs::StartProgress(const QString& label) {
  UseDialogFont();
  return std::make_unique<ProgressDialog>(label, parent_);
}

}  // namespace numchart
