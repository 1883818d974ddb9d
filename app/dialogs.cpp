#include "app/dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/dialog_font.h"

namespace numchart {

// Each dialog makes sure of the dialogs' font: one may open before the window
// has painted for the first time (UseDialogFontAfterFirstPaint).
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

std::optional<QString> QtFormDialogs::ExecuteSaveDialog(const QString& filter) {
  UseDialogFont();
  const QString chosen = QFileDialog::getSaveFileName(parent_, QString(), QString(), filter,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace numchart
