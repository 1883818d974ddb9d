#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "worksheet/stages.h"

class QWidget;

namespace numchart {

// The progress of a long job, shown while it lasts.
class JobProgress {
 public:
  virtual ~JobProgress() = default;
  // `done` of `total` steps are done; false when the user cancelled.
  [[nodiscard]] virtual bool Step(int done, int total) = 0;
  // Whether it is on screen, where the user can cancel it: until then a job
  // run off the window's thread holds the window's input back.
  [[nodiscard]] virtual bool Shown() const { return false; }
};

// Where a save dialog opens and what it does with a file that exists.
struct SaveDialogStart {
  QString folder;  // an existing folder
  QString name;    // ready in the file name field
  // The dialog itself asks before the chosen file is replaced.
  bool askBeforeReplacing = false;
};

// Every dialog the main form opens. The form owns one; tests give it a fake
// that records what was shown and answers for the user.
class FormDialogs {
 public:
  virtual ~FormDialogs() = default;
  // A modal box with the text, the caption, one OK button and no icon.
  virtual void ShowMessage(const QString& text, const QString& caption) = 0;
  // The application's error report: modal, the critical icon, the
  // application title as caption.
  virtual void ShowErrorReport(const QString& text) = 0;
  // A question with the caption, the buttons Ano and Nie (Nie the default,
  // as Escape) and the question icon; true for Ano.
  [[nodiscard]] virtual bool AskQuestion(const QString& text, const QString& caption) = 0;
  // The save-picture dialog with one file-type filter; the full path the user
  // chose, or nothing when cancelled. Replacing a file is not questioned.
  [[nodiscard]] virtual std::optional<QString> ExecuteSaveDialog(const QString& filter) = 0;
  // The same, opened in a folder with a name ready.
  [[nodiscard]] virtual std::optional<QString> ExecuteSaveDialog(const QString& filter,
                                                                 const SaveDialogStart& start) = 0;
  // A modal progress dialog with the label and a cancel button; it appears
  // only when the job lasts longer than a moment, and goes with the object.
  [[nodiscard]] virtual std::unique_ptr<JobProgress> StartProgress(const QString& label) = 0;
  // The same dialogs, modal to window instead: a dialog's own questions
  // belong to it, so that answering them leaves that dialog active. This
  // object must outlive the one given. A fake answers them as its own.
  [[nodiscard]] virtual std::unique_ptr<FormDialogs> For(QWidget* window);
};

// The messages of a run that stopped, in order: conversion errors as error
// reports, the checks in the "Chyba" box.
void ShowBuildMessages(FormDialogs& dialogs, const std::vector<StageMessage>& messages);

// The dialogs on screen, modal to the parent window.
class QtFormDialogs final : public FormDialogs {
 public:
  explicit QtFormDialogs(QWidget* parent) : parent_(parent) {}
  void ShowMessage(const QString& text, const QString& caption) override;
  void ShowErrorReport(const QString& text) override;
  [[nodiscard]] bool AskQuestion(const QString& text, const QString& caption) override;
  [[nodiscard]] std::optional<QString> ExecuteSaveDialog(const QString& filter) override;
  [[nodiscard]] std::optional<QString> ExecuteSaveDialog(const QString& filter,
                                                         const SaveDialogStart& start) override;
  [[nodiscard]] std::unique_ptr<JobProgress> StartProgress(const QString& label) override;
  [[nodiscard]] std::unique_ptr<FormDialogs> For(QWidget* window) override;

 private:
  QWidget* parent_;
};

}  // namespace numchart
