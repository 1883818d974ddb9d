#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/dialogs.h"

namespace numchart::testing {

// Records every dialog the form opens, one line each ("Chyba|<text>" for a
// message box with that caption, "error|<text>" for the error report,
// "save|<filter>" for the save dialog), and answers the save dialog with
// saveAnswer (nothing: the user cancels). A question is recorded as
// "question|<caption>|<text>" and answered with questionAnswer (Ano: true). A progress dialog is
// recorded as "progress|<label>" and its steps as "step|<done>/<total>"; the user cancels it at the
// step cancelAtStep.
class FakeDialogs final : public FormDialogs {
 public:
  void ShowMessage(const QString& text, const QString& caption) override {
    shown.append(caption + QLatin1Char('|') + text);
  }
  void ShowErrorReport(const QString& text) override {
    shown.append(QStringLiteral("error|") + text);
  }
  bool AskQuestion(const QString& text, const QString& caption) override {
    shown.append(QStringLiteral("question|") + caption + QLatin1Char('|') + text);
    return questionAnswer;
  }
  std::optional<QString> ExecuteSaveDialog(const QString& filter) override {
    shown.append(QStringLiteral("save|") + filter);
    return saveAnswer;
  }

  std::unique_ptr<JobProgress> StartProgress(const QString& label) override {
    shown.append(QStringLiteral("progress|") + label);
    return std::make_unique<Progress>(*this);
  }

  QStringList shown;
  std::optional<QString> saveAnswer;
  bool questionAnswer = false;
  std::optional<int> cancelAtStep;
  int steps = 0;  // of every progress dialog so far

 private:
  class Progress final : public JobProgress {
   public:
    explicit Progress(FakeDialogs& dialogs) : dialogs_(dialogs) {}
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
