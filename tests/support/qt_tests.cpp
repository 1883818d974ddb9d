#include "tests/support/qt_tests.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace numchart::testing {

int RunQtTests(int argc, char** argv, const std::function<void()>& started, TestScreen screen) {
  // Qt warns on every start without a runtime folder (as root, in CI); the
  // tests and the programs they start get a private one of their own.
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  }
  // The one place the tests choose their platform; ctest's discovery runs the
  // programs too, without a display.
  QTemporaryDir platform;
  if (!platform.isValid()) return 2;
  QFile configuration(platform.filePath(QStringLiteral("offscreen.json")));
  if (!configuration.open(QIODevice::WriteOnly)) return 2;
  configuration.write(
      QJsonDocument(QJsonObject{{"screens", QJsonArray{QJsonObject{{"name", "test"},
                                                                   {"x", 0},
                                                                   {"y", 0},
                                                                   {"width", screen.width},
                                                                   {"height", screen.height}}}}})
          .toJson());
  configuration.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  // No test reads or writes the user's own settings or data: the data
  // locations move under ~/.qttest, the settings into a folder of the run's.
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir settings;
  if (!settings.isValid()) return 2;
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, settings.path());
  if (started) started();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace numchart::testing
