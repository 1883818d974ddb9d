#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

#include "output/outcome.h"

namespace numchart {

// A file name as the system takes it (bytes, which need not be UTF-8) and as
// messages show it. With a folder (an open descriptor of it), native is a
// name in that folder, and the file is written there without following a
// symbolic link of that name: the names come from data and the folder may be
// shared, so such a link is refused (kSymbolicLinkMessage), never written
// through, and a dangling one creates nothing where it points.
struct FilePath {
  QByteArray native;
  QString shown;
  int folder = -1;
};

// A name typed by the user or chosen in a dialog.
[[nodiscard]] FilePath UserFilePath(const QString& name);
// A name as the command line gives it, byte for byte.
[[nodiscard]] FilePath NativeFilePath(const char* name);

// Writes bytes to a file, a device or a pipe, or gives the error message.
//
// A regular file is replaced atomically (a temporary file in the same folder,
// written, synced and renamed over it) unless renaming would lose what the
// user had: other hard links, another owner or group, setuid/setgid/sticky
// bits, or a folder the user may not write in. Then the file is written in
// place, after its space has been reserved, under an exclusive lock. Either
// way a failed save leaves the old bytes and no temporary file. A device or a
// FIFO is written as a stream and stays what it is; a symbolic link stays a
// link to the file that is written (except a name in a folder, above).
//
// Messages (output/messages.h): kCannotCreateFileMessage when the file cannot
// be created or opened for writing, kCannotWriteMessage when writing fails.
[[nodiscard]] DoneOrMessage WriteFileSafely(const FilePath& target, QByteArrayView bytes);
[[nodiscard]] DoneOrMessage WriteFileSafely(const QString& fileName, QByteArrayView bytes);

// When a file written by WriteFileSafely reaches the disk: before it returns,
// or at the caller's SyncFileSystem, for many files at once. A file replaced
// atomically is whole or absent either way; Later only drops the syncs of
// each file and its folder, which cost a batch of thousands of files more
// than the pictures themselves. A file written in place or through a link is
// always synced at once.
enum class FileSync { Now, Later };

// Asked with `done` of `total` files of a set ready: false cancels the set
// (Progress of chart/year_charts.h). Also asked again, with the same count,
// while a file to be written in place waits for another program's lock.
using FileProgress = std::function<bool(int done, int total)>;

// With `progress`, the same steps; a set it cancels ends as a failed one does,
// with an empty message.
[[nodiscard]] DoneOrMessage WriteFileSafely(const FilePath& target, QByteArrayView bytes,
                                            FileSync sync, const FileProgress& progress = {});

// Writes each of `contents` to the target of the same index as one set, each
// file as WriteFileSafely would (a target with a folder is written by its
// name in that folder and a link there refuses the whole set with
// kSymbolicLinkMessage): every file is first written to a temporary file
// beside it (a file that must be written in place is locked and its
// space reserved, a device or FIFO opened), and no target changes before all
// of them are ready. Then the temporary files take their names, new names
// first. A failure leaves every old file as it was, no file of the set that
// was not there before and no temporary file; the message names the file
// that failed. Only an I/O error in the last renames, over files that
// existed, can leave the files renamed before it new.
// `progress` is asked after each file is ready, before any target changes.
[[nodiscard]] DoneOrMessage WriteFilesTogether(const std::vector<FilePath>& targets,
                                               const std::vector<QByteArrayView>& contents,
                                               FileSync sync = FileSync::Now,
                                               const FileProgress& progress = {});

// Brings everything written to the file system that holds `folder` to the
// disk (syncfs).
[[nodiscard]] DoneOrMessage SyncFileSystem(const FilePath& folder);

// Every temporary file is named ".~numchart-", eight letters or digits, ".",
// and the name it replaces; it is created 0600, takes the mode of the file
// (the old file's, or that of a new file) once it is whole, and is held under
// an exclusive flock until it is renamed or removed. This removes from the
// open folder every file of that pattern that no process holds locked: the
// leftovers of a run that was killed (SIGKILL, a power cut), never a file
// another run is still writing, nor any other file. A set's folders
// (opened by name) are cleared so before it is written.
void RemoveLeftoverTemporaries(int folder);

// Whether the open folder takes a new file: a temporary file created there
// and removed again (a read-only file system, permissions, a full folder),
// or the errno of why not.
[[nodiscard]] DoneOrErrno TryCreatingIn(int folder);

// For a process about to end by a signal: waits for a set being renamed
// into place to finish (the set takes its names as one step), removes every
// temporary file of this process, and keeps any further file from being
// created or renamed. Never returns the lock it takes: call it on the thread
// that ends the process, not from a signal handler. While it waits (a set
// that writes a pipe nobody reads), `giveUp` is asked every 100 ms; when it
// says so, nothing is removed and false is returned.
bool EndWritingAndRemoveTemporaries(const std::function<bool()>& giveUp = {});

// Writes bytes to an open descriptor (standard output, a pipe) to the end;
// name is what messages call it.
[[nodiscard]] DoneOrMessage WriteStream(int fd, QByteArrayView bytes, const QString& name);

}  // namespace numchart
