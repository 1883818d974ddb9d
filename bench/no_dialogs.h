#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/dialogs.h"

namespace numchart::bench {

// The form's dialogs in a benchmark, where nothing may ask or tell the user
// anything: a message means the figures measure something else, so it stops
// the run.
class NoDialogs final : public FormDialogs {
 public:
  void ShowMessage(const QString& text, const QString&) override { Fail(text); }
  void ShowErrorReport(const QString& text) override { Fail(text); }
  bool AskQuestion(const QString& text, const QString&) override {
    Fail(text);
    return false;
  }
  std::optional<QString> ExecuteSaveDialog(const QString&) override { return std::nullopt; }
  std::optional<QString> ExecuteSaveDialog(const QString&, const SaveDialogStart&) override {
    return std::nullopt;
  }
  std::unique_ptr<JobProgress> StartProgress(const QString&) override { return nullptr; }

 private:
  static void Fail(const QString& text) {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    std::abort();
  }
};

}  // namespace numchart::bench
