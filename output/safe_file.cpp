#include "output/safe_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "output/messages.h"
#include "translations/translated.h"

namespace numchart {

namespace {

DoneOrMessage CannotCreate(const QString& shown) {
  return DoneOrMessage::Fail(Translated(kCannotCreateFileMessage).arg(shown));
}

DoneOrMessage CannotWrite(const QString& shown, int error) {
  return DoneOrMessage::Fail(Translated(kCannotWriteMessage).arg(shown, qt_error_string(error)));
}

// Closes the descriptor when the scope ends, unless closed before.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }
  // Hands the descriptor on; the scope no longer closes it.
  [[nodiscard]] int Release() { return std::exchange(fd_, -1); }
  // The error of close itself (a delayed write error on some file systems).
  [[nodiscard]] DoneOrErrno Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) return DoneOrErrno::Fail(errno);
    return Done{};
  }

 private:
  int fd_;
};

// While alive, a write to a pipe whose reader has gone fails with EPIPE
// instead of ending the whole program by SIGPIPE.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;
  ~SigpipeBlocked() {
    if (!wasPending_) {
      // Take back the signal our own failed write raised.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      const timespec now{};
      while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t previous_{};
  bool wasPending_ = false;
};

// Writes all bytes.
DoneOrErrno WriteAll(int fd, QByteArrayView bytes) {
  const SigpipeBlocked blocked;
  const char* data = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {  // a descriptor left non-blocking by whoever opened it
        pollfd wait{fd, POLLOUT, 0};
        ::poll(&wait, 1, -1);
        continue;
      }
      return DoneOrErrno::Fail(errno);
    }
    if (written == 0) return DoneOrErrno::Fail(EIO);
    data += written;
    left -= written;
  }
  return Done{};
}

DoneOrErrno PwriteAll(int fd, QByteArrayView bytes) {
  const char* data = bytes.data();
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::pwrite(fd, data + done, static_cast<std::size_t>(bytes.size() - done), done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return DoneOrErrno::Fail(errno);
    }
    if (written == 0) return DoneOrErrno::Fail(EIO);
    done += written;
  }
  return Done{};
}

// The ids a file created now would get (setfsuid(-1) changes nothing and
// returns the current one).
uid_t FileSystemUid() {
  return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

struct Split {
  QByteArray folder;
  QByteArray base;
};

Split SplitPath(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return {QByteArrayLiteral("."), path};
  return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// Follows symbolic links to the name of the file itself, so that the link
// stays a link to the file that is written. A dangling link gives the name
// the new file is created under.
std::optional<QByteArray> ResolveLinks(QByteArray path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) return std::nullopt;
    QByteArray next(target, length);
    if (!next.startsWith('/')) next = SplitPath(path).folder + '/' + next;
    path = next;
  }
  return std::nullopt;
}

// Every step below writes a name in an open folder and never follows it
// when it is a symbolic link (O_NOFOLLOW, AT_SYMLINK_NOFOLLOW, and a rename
// replaces a link itself).
struct Place {
  int folder;
  const QByteArray& name;
};

// Renaming a new file over the old one would give it a new owner, drop its
// other names or special bits, or cannot be done in a folder the user may
// not write in.
bool MustWriteInPlace(const Place& place, const struct stat& old) {
  if (old.st_nlink > 1) return true;
  if (old.st_uid != FileSystemUid()) return true;
  if ((old.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) != 0) return true;
  return ::faccessat(place.folder, ".", W_OK | X_OK, AT_EACCESS) != 0;
}

// A stream target: a character or block device or a FIFO. Opened without
// creating or truncating anything, and without waiting for a FIFO's reader.
Result<int, QString> OpenStreamTarget(const Place& place, const struct stat& st,
                                      const QString& shown) {
  using Opened = Result<int, QString>;
  Descriptor fd(::openat(place.folder, place.name.constData(),
                         O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (!fd.Valid()) {
    if (errno == ENXIO && S_ISFIFO(st.st_mode))
      return Opened::Fail(Translated(kNoReaderMessage).arg(shown));
    return Opened::Fail(CannotCreate(shown).Error());
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd.Release();
}

// Writes the stream target opened by OpenStreamTarget and closes it.
DoneOrMessage FinishStream(int descriptor, QByteArrayView bytes, const QString& shown) {
  Descriptor fd(descriptor);
  if (const DoneOrErrno written = WriteAll(fd.Get(), bytes); !written)
    return CannotWrite(shown, written.Error());
  if (const DoneOrErrno closed = fd.Close(); !closed) return CannotWrite(shown, closed.Error());
  return Done{};
}

enum class Replaced { Done, Failed, KeepInPlace };

// Every temporary file starts so: ".~numchart-", eight letters or digits,
// ".", then the name it replaces. A file of that pattern that no process
// holds locked is a leftover of a run that was killed.
constexpr char kTemporaryPrefix[] = ".~numchart-";
constexpr qsizetype kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr qsizetype kTemporaryRandomLength = 8;

bool IsTemporaryName(const char* name) {
  const QByteArrayView view(name);
  if (!view.startsWith(kTemporaryPrefix)) return false;
  if (view.size() < kTemporaryPrefixLength + kTemporaryRandomLength + 1) return false;
  for (qsizetype i = 0; i < kTemporaryRandomLength; ++i) {
    const char c = view[kTemporaryPrefixLength + i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return view[kTemporaryPrefixLength + kTemporaryRandomLength] == '.';
}

// The temporary files of this process not yet renamed or removed, each held
// under an exclusive flock (which tells a live run's file from a leftover),
// so that a run ended by a signal can remove them all. Creating one,
// renaming a set into place and removing one take the mutex: once the
// ending takes it for good, no file is half-created and no set half-renamed.
class PendingTemporaries {
 public:
  static PendingTemporaries& Instance() {
    static PendingTemporaries* const pending = new PendingTemporaries;  // never destroyed
    return *pending;
  }
  std::timed_mutex& Mutex() { return mutex_; }

  // With the mutex held: a new entry's id.
  std::uint64_t Add(int folder, QByteArray name, int lockFd) {
    const std::uint64_t id = ++lastId_;
    entries_.emplace(id, Entry{folder, std::move(name), lockFd});
    return id;
  }
  // With the mutex held: the file was renamed or removed.
  void Forget(std::uint64_t id) {
    const auto entry = entries_.find(id);
    if (entry == entries_.end()) return;
    ::close(entry->second.lockFd);
    entries_.erase(entry);
  }
  // With the mutex held, for good.
  void RemoveAll() {
    for (const auto& [id, entry] : entries_) ::unlinkat(entry.folder, entry.name.constData(), 0);
    entries_.clear();
  }

 private:
  struct Entry {
    int folder;
    QByteArray name;
    int lockFd;
  };
  std::timed_mutex mutex_;
  std::uint64_t lastId_ = 0;
  std::map<std::uint64_t, Entry> entries_;
};

// The mode a new file gets: 0666 less the umask, read each time (a program
// may change its umask) without changing it, as umask() would for every
// thread for a moment.
mode_t NewFileMode() {
  Descriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
  char text[4096];
  const ssize_t length = status.Valid() ? ::read(status.Get(), text, sizeof text - 1) : -1;
  if (length > 0) {
    const QByteArray read(text, length);
    const qsizetype at = read.indexOf("\nUmask:");
    if (at >= 0) {
      const qsizetype end = read.indexOf('\n', at + 1);
      bool octal = false;
      const uint mask = read.mid(at + 7, end < 0 ? -1 : end - at - 7).trimmed().toUInt(&octal, 8);
      if (octal) return static_cast<mode_t>(0666 & ~mask);
    }
  }
  return static_cast<mode_t>(0644);
}

// A temporary file next to the target, created 0600 (others never read a
// chart that is not yet in place) and locked; the id of its entry.
struct CreatedTemporary {
  int fd;
  QByteArray name;
  std::uint64_t pending;
};

std::optional<CreatedTemporary> CreateTemporary(const Place& place) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  PendingTemporaries& pending = PendingTemporaries::Instance();
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray name = kTemporaryPrefix;
    for (int i = 0; i < kTemporaryRandomLength; ++i)
      name += kLetters[QRandomGenerator::global()->bounded(36)];
    name += '.' + place.name.left(200);
    const std::lock_guard lock(pending.Mutex());
    Descriptor fd(::openat(place.folder, name.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // Another run's RemoveLeftoverTemporaries may have opened it before the
    // lock was taken: it holds the lock while it unlinks, so a file it holds
    // or has unlinked is given up for another name (never waited for). A
    // file system without flock goes on unlocked: no cleaner can take the
    // lock there either, so it removes nothing.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::unlinkat(place.folder, name.constData(), 0);
      continue;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
      ::unlinkat(place.folder, name.constData(), 0);
      return std::nullopt;
    }
    if (st.st_nlink == 0) continue;
    const int lockFd = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0);
    if (lockFd < 0) {
      ::unlinkat(place.folder, name.constData(), 0);
      return std::nullopt;
    }
    const std::uint64_t id = pending.Add(place.folder, name, lockFd);
    return CreatedTemporary{fd.Release(), name, id};
  }
  return std::nullopt;
}

// Removes a temporary file that will not be renamed.
void RemoveTemporary(int folder, const QByteArray& name, std::uint64_t id) {
  PendingTemporaries& pending = PendingTemporaries::Instance();
  const std::lock_guard lock(pending.Mutex());
  ::unlinkat(folder, name.constData(), 0);
  pending.Forget(id);
}

// A temporary file next to the target that holds the bytes, ready to be
// renamed over it. old is the file being replaced, or null for a new file.
struct Temporary {
  Replaced outcome;
  DoneOrMessage written;
  QByteArray name;            // in the target's folder, when outcome is Replaced::Done
  std::uint64_t pending = 0;  // its PendingTemporaries entry
};

Temporary WriteTemporary(const Place& place, const struct stat* old, QByteArrayView bytes,
                         const QString& shown, FileSync sync) {
  const auto temporary = CreateTemporary(place);
  if (!temporary) return {Replaced::Failed, CannotCreate(shown), {}};
  Descriptor fd(temporary->fd);
  const QByteArray& name = temporary->name;
  const auto fail = [&](int error) {
    RemoveTemporary(place.folder, name, temporary->pending);
    return Temporary{Replaced::Failed, CannotWrite(shown, error), {}};
  };

  mode_t mode = NewFileMode();
  if (old) {
    struct stat now {};
    if (::fstat(fd.Get(), &now) != 0) return fail(errno);
    if (now.st_gid != old->st_gid && ::fchown(fd.Get(), static_cast<uid_t>(-1), old->st_gid) != 0) {
      // The file's group is one the user is not in: only writing in place keeps it.
      RemoveTemporary(place.folder, name, temporary->pending);
      return {Replaced::KeepInPlace, Done{}, {}};
    }
    mode = old->st_mode & 0777;
  }
  if (const DoneOrErrno written = WriteAll(fd.Get(), bytes); !written) return fail(written.Error());
  if (sync == FileSync::Now && ::fsync(fd.Get()) != 0) return fail(errno);
  // The file's own mode only once it is whole, just before it takes its name.
  if (::fchmod(fd.Get(), mode) != 0) return fail(errno);
  if (const DoneOrErrno closed = fd.Close(); !closed) return fail(closed.Error());
  return {Replaced::Done, Done{}, name, temporary->pending};
}

// The rename itself reaches the disk with the folder; the file is already
// complete, so a failure here changes nothing for the user.
void SyncFolder(int folder) {
  Descriptor opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.Valid()) ::fsync(opened.Get());
}

// Reserves the space for `size` bytes of the file, or gives the errno of
// why they would not fit.
DoneOrErrno Reserve(int fd, off_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    return DoneOrErrno::Fail(EFBIG);
  }
  if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    return DoneOrErrno::Fail(errno);
  }
  return Done{};
}

// Asked while a file waits for another program's lock: false gives up.
using GoOnWaiting = std::function<bool()>;

// Takes the exclusive lock of the file; with `goOn`, waiting for it is given
// up when that says so (false then, errno 0), asked every 50 ms.
bool Lock(int fd, const GoOnWaiting& goOn) {
  const int how = goOn ? LOCK_EX | LOCK_NB : LOCK_EX;
  while (::flock(fd, how) != 0) {
    if (errno == EWOULDBLOCK && goOn) {
      if (!goOn()) {
        errno = 0;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Opens a file to be overwritten in place, locked, with the space for `size`
// bytes reserved, so that a full disk or quota fails before any old byte is
// touched; the lock keeps two saves from interleaving. Given up waiting for
// the lock: an empty message.
Result<int, QString> OpenInPlace(const Place& place, off_t size, const QString& shown,
                                 const GoOnWaiting& goOn) {
  using Opened = Result<int, QString>;
  Descriptor fd(
      ::openat(place.folder, place.name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.Valid()) return Opened::Fail(CannotCreate(shown).Error());
  if (!Lock(fd.Get(), goOn)) {
    if (errno == 0) return Opened::Fail(QString());
    return Opened::Fail(CannotWrite(shown, errno).Error());
  }
  if (const DoneOrErrno reserved = Reserve(fd.Get(), size); !reserved)
    return Opened::Fail(CannotWrite(shown, reserved.Error()).Error());
  return fd.Release();
}

// Overwrites the file opened by OpenInPlace and closes it.
DoneOrMessage FinishInPlace(int descriptor, const struct stat& old, QByteArrayView bytes,
                            const QString& shown) {
  Descriptor fd(descriptor);
  if (const DoneOrErrno written = PwriteAll(fd.Get(), bytes); !written)
    return CannotWrite(shown, written.Error());
  if (::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0) {
    return CannotWrite(shown, errno);
  }
  if (::fsync(fd.Get()) != 0) return CannotWrite(shown, errno);

  // A write by someone without CAP_FSETID clears setuid and setgid; the
  // owner may set them again.
  struct stat now {};
  if (::fstat(fd.Get(), &now) == 0 && (now.st_mode & 07777) != (old.st_mode & 07777) &&
      now.st_uid == FileSystemUid()) {
    (void)::fchmod(fd.Get(), old.st_mode & 07777);
  }
  if (const DoneOrErrno closed = fd.Close(); !closed) return CannotWrite(shown, closed.Error());
  return Done{};
}

// One file of a set on its way: where it goes and how, and what the set
// holds of it until it is committed.
struct SetMember {
  enum class Way { Rename, InPlace, Stream, SameAsEarlier };
  const FilePath* target = nullptr;
  int folder = -1;  // the open folder the name is in
  QByteArray name;  // in that folder, links resolved unless the target named its folder
  QByteArrayView bytes;
  FileSync sync = FileSync::Now;
  Way way = Way::Rename;
  bool existed = false;
  struct stat old {};
  QByteArray temporary;       // Way::Rename: written in the folder, not yet renamed
  std::uint64_t pending = 0;  // its PendingTemporaries entry
  int fd = -1;                // Way::InPlace (locked, space reserved) and Way::Stream: open
};

// The members of a set and the folders it opened; whatever was not committed
// is undone when it ends: temporary files removed, descriptors closed.
class FileSet {
 public:
  explicit FileSet(std::size_t size) : members_(size) {}
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;
  ~FileSet() {
    for (SetMember& member : members_) {
      if (!member.temporary.isEmpty())
        RemoveTemporary(member.folder, member.temporary, member.pending);
      if (member.fd >= 0) ::close(member.fd);
    }
    for (const auto& [path, fd] : folders_) ::close(fd);
  }
  std::vector<SetMember>& Members() { return members_; }

  // The folder of this path, opened once for the whole set (O_PATH: a folder
  // the user may search but not list still takes files); -1 when it cannot be.
  int Folder(const QByteArray& path) {
    for (const auto& [opened, fd] : folders_) {
      if (opened == path) return fd;
    }
    const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fd;
    folders_.emplace_back(path, fd);
    RemoveLeftoverTemporaries(fd);
    return fd;
  }

 private:
  std::vector<SetMember> members_;
  std::vector<std::pair<QByteArray, int>> folders_;
};

// Readies one member without changing anything the user sees: the bytes in
// a temporary file, or an in-place file locked with its space reserved, or a
// stream target opened. A name the user gave is followed to the file it
// names; a name in a folder the caller opened is taken as it is there.
DoneOrMessage Prepare(SetMember& member, FileSet& set, const GoOnWaiting& goOn) {
  const FilePath& target = *member.target;
  const QString& shown = target.shown;
  if (target.native.isEmpty()) return DoneOrMessage::Fail(Translated(kEmptyFileNameMessage));
  if (target.folder >= 0) {
    member.folder = target.folder;
    member.name = target.native;
  } else {
    const std::optional<QByteArray> path = ResolveLinks(target.native);
    if (!path || path->endsWith('/')) return CannotCreate(shown);
    // A file reached through a link may lie on another file system than the
    // one the caller syncs.
    if (*path != target.native) member.sync = FileSync::Now;
    const Split split = SplitPath(*path);
    member.folder = set.Folder(split.folder);
    if (member.folder < 0) return CannotCreate(shown);
    member.name = split.base;
  }
  if (member.name.isEmpty() || member.name.contains('/')) return CannotCreate(shown);
  const Place place{member.folder, member.name};

  struct stat& st = member.old;
  if (::fstatat(place.folder, place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return CannotCreate(shown);
    const Temporary written = WriteTemporary(place, nullptr, member.bytes, shown, member.sync);
    if (written.outcome != Replaced::Done) return written.written;
    member.temporary = written.name;
    member.pending = written.pending;
    return Done{};
  }
  member.existed = true;
  if (S_ISLNK(st.st_mode)) return DoneOrMessage::Fail(Translated(kSymbolicLinkMessage).arg(shown));
  if (S_ISDIR(st.st_mode)) return CannotCreate(shown);
  if (S_ISSOCK(st.st_mode)) return DoneOrMessage::Fail(Translated(kSocketMessage).arg(shown));
  if (!S_ISREG(st.st_mode)) {
    const auto opened = OpenStreamTarget(place, st, shown);
    if (!opened) return DoneOrMessage::Fail(opened.Error());
    member.way = SetMember::Way::Stream;
    member.fd = opened.Value();
    return Done{};
  }
  // Write permission on the file itself; the folder's matters only for the
  // way of replacing it.
  if (::faccessat(place.folder, place.name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) !=
      0)
    return CannotCreate(shown);
  if (!MustWriteInPlace(place, st)) {
    const Temporary written = WriteTemporary(place, &st, member.bytes, shown, member.sync);
    if (written.outcome == Replaced::Failed) return written.written;
    if (written.outcome == Replaced::Done) {
      member.temporary = written.name;
      member.pending = written.pending;
      return Done{};
    }
  }
  member.way = SetMember::Way::InPlace;
  // Two names of one file (hard links) are written once, with the later
  // bytes, as one after the other would leave it; a second lock on the file
  // would wait for the first for ever.
  for (SetMember& earlier : set.Members()) {
    if (&earlier == &member) break;
    if (earlier.way == SetMember::Way::InPlace && earlier.old.st_dev == st.st_dev &&
        earlier.old.st_ino == st.st_ino) {
      if (const DoneOrErrno reserved = Reserve(earlier.fd, static_cast<off_t>(member.bytes.size()));
          !reserved)
        return CannotWrite(shown, reserved.Error());
      earlier.bytes = member.bytes;
      member.way = SetMember::Way::SameAsEarlier;
      return Done{};
    }
  }
  const auto opened = OpenInPlace(place, static_cast<off_t>(member.bytes.size()), shown, goOn);
  if (!opened) return DoneOrMessage::Fail(opened.Error());
  member.fd = opened.Value();
  return Done{};
}

// Gives the prepared members of a set their names as one step: a run
// ending by a signal waits for it (PendingTemporaries).
DoneOrMessage Commit(std::vector<SetMember>& members) {
  using Way = SetMember::Way;
  PendingTemporaries& pending = PendingTemporaries::Instance();
  // Held to the last rename: an in-place file or a stream of the set is
  // written under it too, so that the set is whole when the run ends.
  const std::lock_guard lock(pending.Mutex());
  const auto renameInto = [&pending](SetMember& member) -> DoneOrMessage {
    if (::renameat(member.folder, member.temporary.constData(), member.folder,
                   member.name.constData()) != 0)
      return CannotWrite(member.target->shown, errno);
    member.temporary.clear();
    pending.Forget(std::exchange(member.pending, 0));
    return Done{};
  };
  // New names first: a rename that adds a name to a folder can still fail
  // (a full folder), and removing the files this set created undoes it.
  std::vector<const SetMember*> created;
  const auto undoCreated = [&created] {
    for (const SetMember* member : created) ::unlinkat(member->folder, member->name.constData(), 0);
  };
  for (SetMember& member : members) {
    if (member.way != Way::Rename || member.existed) continue;
    if (DoneOrMessage renamed = renameInto(member); !renamed) {
      undoCreated();
      return renamed;
    }
    created.push_back(&member);
  }
  // Their space is reserved or they are streams: only a device's own error
  // is left to fail them.
  for (SetMember& member : members) {
    if (member.way != Way::InPlace && member.way != Way::Stream) continue;
    const int fd = std::exchange(member.fd, -1);
    const DoneOrMessage written =
        member.way == Way::InPlace
            ? FinishInPlace(fd, member.old, member.bytes, member.target->shown)
            : FinishStream(fd, member.bytes, member.target->shown);
    if (!written) {
      undoCreated();
      return written;
    }
  }
  // Renaming over a file of the same folder needs no new space; a failure
  // here (an I/O error) leaves the months renamed so far new.
  for (SetMember& member : members) {
    if (member.way != Way::Rename || !member.existed) continue;
    if (DoneOrMessage renamed = renameInto(member); !renamed) return renamed;
  }
  return Done{};
}

}  // namespace

FilePath UserFilePath(const QString& name) {
  return {QFile::encodeName(name), name};
}

FilePath NativeFilePath(const char* name) {
  const QByteArray native(name);
  return {native, QFile::decodeName(native)};
}

DoneOrMessage WriteFileSafely(const FilePath& target, QByteArrayView bytes) {
  return WriteFileSafely(target, bytes, FileSync::Now);
}

// One file is a set of one: the same steps, the same messages.
DoneOrMessage WriteFileSafely(const FilePath& target, QByteArrayView bytes, FileSync sync,
                              const FileProgress& progress) {
  return WriteFilesTogether({target}, {bytes}, sync, progress);
}

DoneOrMessage WriteFilesTogether(const std::vector<FilePath>& targets,
                                 const std::vector<QByteArrayView>& contents, FileSync sync,
                                 const FileProgress& progress) {
  FileSet set(std::min(targets.size(), contents.size()));
  std::vector<SetMember>& members = set.Members();
  const int total = static_cast<int>(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    members[i].target = &targets[i];
    members[i].bytes = contents[i];
    members[i].sync = sync;
    const int done = static_cast<int>(i);
    const GoOnWaiting goOn =
        progress ? GoOnWaiting([&progress, done, total] { return progress(done, total); })
                 : GoOnWaiting();
    if (DoneOrMessage ready = Prepare(members[i], set, goOn); !ready) return ready;
    // Cancelled: the set's end removes what was written aside.
    if (progress && !progress(done + 1, total)) return DoneOrMessage::Fail(QString());
  }

  using Way = SetMember::Way;
  if (DoneOrMessage committed = Commit(members); !committed) return committed;
  std::vector<int> synced;
  for (const SetMember& member : members) {
    if (member.way != Way::Rename || member.sync != FileSync::Now) continue;
    if (std::find(synced.begin(), synced.end(), member.folder) != synced.end()) continue;
    SyncFolder(member.folder);
    synced.push_back(member.folder);
  }
  return Done{};
}

DoneOrMessage WriteFileSafely(const QString& fileName, QByteArrayView bytes) {
  return WriteFileSafely(UserFilePath(fileName), bytes);
}

DoneOrMessage SyncFileSystem(const FilePath& folder) {
  Descriptor fd(::open(folder.native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid() || ::syncfs(fd.Get()) != 0) return CannotWrite(folder.shown, errno);
  return Done{};
}

DoneOrMessage WriteStream(int fd, QByteArrayView bytes, const QString& name) {
  if (const DoneOrErrno written = WriteAll(fd, bytes); !written)
    return CannotWrite(name, written.Error());
  return Done{};
}

void RemoveLeftoverTemporaries(int folder) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;  // a folder the user may not list
  DIR* const entries = ::fdopendir(listed);
  if (!entries) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    Descriptor fd(
        ::openat(listed, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Locked: a file another run (or this one) is still writing.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat named {};
    if (::fstatat(listed, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == st.st_dev && named.st_ino == st.st_ino) {
      ::unlinkat(listed, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

DoneOrErrno TryCreatingIn(int folder) {
  const QByteArray probe = QByteArrayLiteral("probe");
  const auto temporary = CreateTemporary({folder, probe});
  if (!temporary) return DoneOrErrno::Fail(errno != 0 ? errno : EEXIST);
  ::close(temporary->fd);
  RemoveTemporary(folder, temporary->name, temporary->pending);
  return Done{};
}

bool EndWritingAndRemoveTemporaries(const std::function<bool()>& giveUp) {
  PendingTemporaries& pending = PendingTemporaries::Instance();
  // Never released: the process ends holding it.
  while (!pending.Mutex().try_lock_for(std::chrono::milliseconds(100))) {
    if (giveUp && giveUp()) return false;
  }
  pending.RemoveAll();
  return true;
}

}  // namespace numchart
