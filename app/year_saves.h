#pragma once

#include <QString>
#include <QStringList>

namespace numchart {

// What the window's year saves settle before any chart is built: where their
// save dialog opens, the name it offers, and the question asked before the
// twelve pictures replace files that exist.

// The folder a year save dialog opens in: the one chosen last (`last`, the
// full path chosen then), or the user's documents when there is none yet or
// it has gone since.
[[nodiscard]] QString YearSaveFolder(const QString& last);

// The offered file name, "JAN NOVAK 2024.pdf" for the name, the period year
// and the extension (with its dot). A "/" or a control character of the name
// would make a path of it or an unreadable name, so each becomes "_"; a name
// too long for a file name is cut so that the numbered names of the year
// ("-01.jpg") still fit.
[[nodiscard]] QString YearFileName(const QString& name, const QString& year,
                                   const QString& extension);

// Of these paths, those that name something that exists (a link too, even
// one that points nowhere: it would be replaced).
[[nodiscard]] QStringList ExistingFiles(const QStringList& paths);

// The question before replacing `existing` of `total` files: how many, and
// the first one's name.
[[nodiscard]] QString ReplaceFilesQuestion(const QStringList& existing, int total);

}  // namespace numchart
