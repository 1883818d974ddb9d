#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/dialogs.h"

namespace numchart::testing {

// Records every dialog the form opens, one line each ("Chyba|<text>" for a
// message box with that caption, "error|<text>" for the error report,
// "save|<filter>" for the save dialog), and answers the save dialog with
// saveAnswer (nothing: the user cancels).
class FakeDialogs final : public FormDialogs {
 public:
  void ShowMessage(const QString& text, const QString& caption) override {
    shown.append(caption + QLatin1Char('|') + text);
  }
  void ShowErrorReport(const QString& text) override {
    shown.append(QStringLiteral("error|") + text);
  }
  std::optional<QString> ExecuteSaveDialog(const QString& filter) override {
    shown.append(QStringLiteral("save|") + filter);
    return saveAnswer;
  }

  QStringList shown;
  std::optional<QString> saveAnswer;
};

}  // namespace numchart::testing
