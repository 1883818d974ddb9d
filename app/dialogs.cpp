#include "app/dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace numchart {

void QtFormDialogs::ShowMessage(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent_);
  box.exec();
}

void QtFormDialogs::ShowErrorReport(const QString& text) {
  // The program never sets its title, so this is the executable's name.
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<QString> QtFormDialogs::ExecuteSaveDialog(const QString& filter) {
  const QString chosen = QFileDialog::getSaveFileName(parent_, QString(), QString(), filter,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace numchart
