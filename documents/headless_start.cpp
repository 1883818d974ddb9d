#include "documents/headless_start.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "documents/exit_status.h"

namespace numchart {
namespace {

QtMessageHandler qtHandler = nullptr;
const char* programName = "numchart";

// After a fatal message (no platform plugin, no memory for it) Qt would
// abort: the message is shown as Qt shows it, and the program ends with the
// ordinary status instead of a crash. No catalogue may be loaded yet, so the
// line is English, as the message above it.
void EndFatalMessagesCleanly(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
  if (qtHandler) qtHandler(type, context, message);
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: stopped by the Qt error above\n", programName);
    std::_Exit(kFailed);
  }
}

}  // namespace

HeadlessStart::HeadlessStart(const char* program) {
  programName = program;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir_.emplace(QDir::tempPath() + QLatin1Char('/') + QString::fromLatin1(program) +
                        QStringLiteral("-XXXXXX"));
    if (runtimeDir_->isValid()) {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir_->path()));
    }
  }
  // The chart font needs a GUI application, but no window is ever shown: the
  // offscreen platform needs no display, whatever platform the session names.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(EndFatalMessagesCleanly);
}

QByteArray HeadlessStart::PrivateRuntimeFolder() const {
  if (!runtimeDir_ || !runtimeDir_->isValid()) return {};
  return QFile::encodeName(runtimeDir_->path());
}

}  // namespace numchart
