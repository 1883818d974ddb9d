/*
 * Works out the folder, file name and question for saving a year; the functions share no state,
 * and only the folder and existence checks look at the disk.
 */
#include "app/year_saves.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/window_texts.h"
#include "translations/translated.h"

namespace numchart {

namespace {

// A file name holds at most 255 bytes; the year, its numbering and the
// extension take a few dozen.
constexpr qsizetype kLongestNameBytes = 200;

}  // namespace

QString YearSaveFolder(const QString& last) {
  if (!last.isEmpty()) {
    const QString folder = QFileInfo(last).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  // The home folder is the last resort and is returned unchecked.
  return QDir::homePath();
}

QString YearFileName(const QString& name, const QString& year, const QString& extension) {
  QString safe = name.trimmed();
  for (QChar& c : safe) {
    if (c == u'/' || c.category() == QChar::Other_Control) c = u'_';
  }
  // The limit counts UTF-8 bytes but chop() counts UTF-16 units, so the size is measured again
  // after each cut: 150 "á" are 300 bytes and end as 100.
  while (safe.toUtf8().size() > kLongestNameBytes) {
    // Never half of a surrogate pair.
    safe.chop(safe.size() > 1 && safe.back().isLowSurrogate() ? 2 : 1);
  }
  const QString stem = safe.isEmpty() ? year : safe + u' ' + year;
  return stem + extension;
}

QStringList ExistingFiles(const QStringList& paths) {
  QStringList existing;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // exists() follows a link, so only isSymLink() finds one whose target is gone.
    if (info.exists() || info.isSymLink()) existing.append(path);
  }
  return existing;
}

QString ReplaceFilesQuestion(const QStringList& existing, int total) {
  // The file name goes in last, so that a "%1" in it is not taken for a place marker.
  return Translated(kReplaceFilesQuestion)
      .arg(existing.size())
      .arg(total)
      .arg(existing.isEmpty() ? QString() : QFileInfo(existing.front()).fileName());
}

}  // namespace numchart
