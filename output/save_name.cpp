#include "output/save_name.h"

namespace numchart {

QString SaveFileName(const QString& chosen) {
  if (chosen.size() >= 4 && chosen.at(chosen.size() - 4) == QLatin1Char('.')) return chosen;
  return chosen + QStringLiteral(".jpg");
}

}  // namespace numchart
