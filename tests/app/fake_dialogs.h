#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/dialogs.h"

namespace numchart::testing {

// Records every dialog the form opens, one line each ("Chyba|<text>" for a
// message box with that caption, "error|<text>" for the error report,
// "save|<filter>" for the save dialog, "save|<filter>|<folder>|<name>" when it opens in a folder
// with a name, "|asks" added when it asks before replacing), and answers the save dialog with
// saveAnswer (nothing: the user cancels). A question is recorded as
// "question|<caption>|<text>" and answered with questionAnswer (Ano: true). A progress dialog is
// recorded as "progress|<label>" and its steps as "step|<done>/<total>"; the user cancels it at the
// step cancelAtStep. With progressOnScreen, the progress dialog is that object's real one, and
// the user's answers to it are the test's.
class FakeDialogs final : public FormDialogs {
 public:
  void ShowMessage(const QString& text, const QString& caption) override {
    shown.append(caption + QLatin1Char('|') + text);
    if (progressOpen > 0) shownOverProgress.append(shown.last());
  }
  void ShowErrorReport(const QString& text) override {
    shown.append(QStringLiteral("error|") + text);
    if (progressOpen > 0) shownOverProgress.append(shown.last());
  }
  bool AskQuestion(const QString& text, const QString& caption) override {
    shown.append(QStringLiteral("question|") + caption + QLatin1Char('|') + text);
    if (progressOpen > 0) shownOverProgress.append(shown.last());
    return questionAnswer;
  }
  std::optional<QString> ExecuteSaveDialog(const QString& filter) override {
    shown.append(QStringLiteral("save|") + filter);
    return saveAnswer;
  }
  std::optional<QString> ExecuteSaveDialog(const QString& filter,
                                           const SaveDialogStart& start) override {
    shown.append(QStringLiteral("save|") + filter + QLatin1Char('|') + start.folder +
                 QLatin1Char('|') + start.name +
                 (start.askBeforeReplacing ? QStringLiteral("|asks") : QString()));
    return saveAnswer;
  }

  std::unique_ptr<JobProgress> StartProgress(const QString& label) override {
    shown.append(QStringLiteral("progress|") + label);
    if (progressOnScreen) return progressOnScreen->StartProgress(label);
    return std::make_unique<Progress>(*this);
  }

  QStringList shown;
  std::optional<QString> saveAnswer;
  bool questionAnswer = false;
  std::optional<int> cancelAtStep;
  std::unique_ptr<FormDialogs> progressOnScreen;
  int steps = 0;         // of every progress dialog so far
  int progressOpen = 0;  // progress dialogs not yet gone
  // The boxes shown while a progress dialog was still there, which would
  // come up on top of them and hide them.
  QStringList shownOverProgress;

 private:
  class Progress final : public JobProgress {
   public:
    explicit Progress(FakeDialogs& dialogs) : dialogs_(dialogs) { ++dialogs_.progressOpen; }
    ~Progress() override { --dialogs_.progressOpen; }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    bool Step(int done, int total) override {
      ++dialogs_.steps;
      dialogs_.shown.append(QStringLiteral("step|%1/%2").arg(done).arg(total));
      return dialogs_.steps != dialogs_.cancelAtStep;
    }

   private:
    FakeDialogs& dialogs_;
  };
};

}  // namespace numchart::testing
