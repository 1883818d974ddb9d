#include "output/save_name.h"

#include <QList>

namespace numchart {

QString SaveFileName(const QString& chosen) {
  // Characters, not UTF-16 units: one outside the Basic Multilingual Plane
  // (an emoji) counts once.
  const QList<uint> characters = chosen.toUcs4();
  if (characters.size() >= 4 && characters.at(characters.size() - 4) == '.') return chosen;
  return chosen + QStringLiteral(".jpg");
}

QString PdfFileName(const QString& chosen) {
  if (chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return chosen;
  return chosen + QStringLiteral(".pdf");
}

}  // namespace numchart
