#include "output/qt_cups_engine.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace numchart {

namespace {

// The Qt versions on which both points of qt_cups_engine.h were checked: in
// that Qt's qcupsprintengine.cpp, and by tests/output/print_test.cpp.
constexpr const char* kCheckedQtVersions[] = {"6.4.2"};

// PPK_CupsOptions in Qt's private qcups_p.h: name, value, name, value...
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

bool CupsEngineCheckedOn(QStringView version) {
  return std::any_of(std::begin(kCheckedQtVersions), std::end(kCheckedQtVersions),
                     [version](const char* checked) { return version == QLatin1String(checked); });
}

bool CupsEngineChecked() {
  static const bool checked = CupsEngineCheckedOn(QString::fromLatin1(qVersion()));
  return checked;
}

void AddCupsJobOption(QPrinter& printer, const QString& name, const QString& value) {
  QPrintEngine* engine = printer.printEngine();
  if (engine == nullptr) return;
  QStringList options = engine->property(kCupsOptions).toStringList();
  options << name << value;
  engine->setProperty(kCupsOptions, options);
}

}  // namespace numchart
