// numchart-render's -o, run as a separate process with its arguments as raw
// bytes, as a shell passes them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "output/messages.h"

// Starts numchart-render with posix_spawn, gives it a target for -o and checks the exit status,
// the message and what is left on disk. Start builds arguments and environment and returns the
// process along with the read end of its output pipe. Finish then drains the pipe, reaps the
// process and reads its error file, and Render joins the two for a single run. Tests that act
// while a run is alive, by signals or by a second save to the same name, call Start themselves.
// Expected messages are put together from the program's own message constants.
extern char** environ;

namespace {

using numchart::kCannotCreateFileMessage;
using numchart::kCannotWriteMessage;
using numchart::kEmptyFileNameMessage;

// Standard output is kept as raw bytes because it can be a JPEG. The status stays -1 when a signal
// ended the run.
struct Outcome {
  int status = -1;
  QByteArray out;
  std::string err;
};

// The arguments of a chart for the name.
std::vector<QByteArray> Chart(const QByteArray& name) {
  // The time is fixed along with the rest, so two runs for the same name can be compared byte for
  // byte.
  return {"--birth", "15.8.1985", "--period", "3.2024", "--name", name, "--time", "14:05:09"};
}

class RenderSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Kept as the bytes the system uses, so that a file name which is not valid text can be
    // appended.
    folder_ = QFile::encodeName(dir_.path());
  }
  void TearDown() override {
    // Has to happen before dir_ is destroyed, because a mount point cannot be removed. MNT_DETACH
    // takes the mount off the tree even while something still uses it.
    if (mounted_) ::umount2(mounted_->constData(), MNT_DETACH);
  }

  // Starts numchart-render with the chart's arguments and "-o output";
  // standard output goes to a pipe whose read end is *out, standard error to
  // the file errFile.
  pid_t Start(const std::vector<QByteArray>& chart, const QByteArray& output,
              const QByteArray& errFile, int* out) {
    // In Slovak whoever runs the test (tests/chart/render_process.h).
    std::vector<QByteArray> arguments = {NUMCHART_RENDER, "--lang", "sk"};
    arguments.insert(arguments.end(), chart.begin(), chart.end());
    arguments.push_back("-o");
    arguments.push_back(output);
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so that vector must stay unchanged until
    // the process has been started.
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The messages in English, whatever the machine's language.
    std::vector<QByteArray> environment = {"LC_ALL=C.UTF-8", "XDG_RUNTIME_DIR=" + folder_};
    for (char** entry = environ; *entry; ++entry) {
      const QByteArray variable(*entry);
      // Leaves out the names set above, because with two entries of one name it is open which of
      // them counts. The prefix LANG covers LANGUAGE too.
      if (!variable.startsWith("LC_") && !variable.startsWith("LANG") &&
          !variable.startsWith("XDG_RUNTIME_DIR=")) {
        environment.push_back(variable);
      }
    }
    std::vector<char*> envp;
    for (QByteArray& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int pipe[2];
    // With O_CLOEXEC the child keeps only the copy made as descriptor 1. A write end leaking into
    // another run started meanwhile would keep Finish waiting for an end of output that does not
    // come.
    EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    // Opened in the child, so the parent has nothing to close. O_TRUNC drops the messages of an
    // earlier run that used the same file.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    // The path is used as it stands, without a search through PATH. Failure comes back as the
    // return value, which is why that is compared with 0.
    EXPECT_EQ(::posix_spawn(&pid, NUMCHART_RENDER, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    *out = pipe[0];
    // Only the child can write to the pipe by now, so reading ends when the child does. The caller
    // owns the descriptor and the process: it passes both to Finish, or closes and reaps them
    // itself.
    return pid;
  }

  // Reads to the end of the pipe before waiting. In the other order a chart larger than the pipe
  // would block the child in its write while the parent waited for it to exit.
  static Outcome Finish(pid_t pid, int out, const QByteArray& errFile) {
    Outcome run;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(out, buffer, sizeof buffer)) > 0) run.out.append(buffer, got);
    ::close(out);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile err(QFile::decodeName(errFile));
    if (err.open(QIODevice::ReadOnly)) run.err = err.readAll().toStdString();
    return run;
  }

  Outcome Render(const QByteArray& output) {
    const QByteArray errFile = folder_ + "/stderr";
    int out = -1;
    const pid_t pid = Start(Chart("Jan Novak"), output, errFile, &out);
    const Outcome run = Finish(pid, out, errFile);
    ::unlink(errFile.constData());
    return run;
  }

  // The message for a file: the name as given, then the system's reason.
  static std::string CannotWrite(const QByteArray& name, int error) {
    // Both texts go into one call of arg, so a %1 or %2 within a file name is not taken for a
    // place to fill.
    return "numchart-render: " +
           QString::fromLatin1(kCannotWriteMessage)
               .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(std::strerror(error)))
               .toStdString() +
           "\n";
  }

  // This message carries only the name, without the system's reason that CannotWrite adds.
  static std::string CannotCreate(const QByteArray& name) {
    return "numchart-render: " +
           QString::fromLatin1(kCannotCreateFileMessage)
               .arg(QString::fromLocal8Bit(name))
               .toStdString() +
           "\n";
  }

  // A folder holding a 64 KiB tmpfs, unmounted by TearDown; false when it
  // cannot be mounted (not root).
  bool MountSmallDisk(const QByteArray& folder) {
    // On failure errno stays as mkdir or mount set it, and the caller prints it as the reason for
    // skipping.
    if (::mkdir(folder.constData(), 0755) != 0) return false;
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
    // Set only once the mount has succeeded, so TearDown does not try to unmount a plain folder.
    mounted_ = folder;
    return true;
  }

  QTemporaryDir dir_;
  QByteArray folder_;
  std::optional<QByteArray> mounted_;
};

// By bytes: QFile cannot open a name that is not UTF-8.
QByteArray ReadAll(const QByteArray& path) {
  QByteArray bytes;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened reads as empty, just like one without any bytes.
  if (fd < 0) return bytes;
  char buffer[8192];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  ::close(fd);
  return bytes;
}

QImage Decode(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  // setData works only on a closed buffer; the reader opens it afterwards.
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  // Bytes that cannot be decoded give a null image, whose size fails the callers' comparison with
  // 640 by 480.
  return reader.read();
}

TEST_F(RenderSave, PngOnAFullDiskKeepsTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const QByteArray disk = folder_ + "/disk";
  if (!MountSmallDisk(disk)) GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
  const QByteArray keep = disk + "/keep.png";
  {
    QFile precious(QFile::decodeName(keep));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    ASSERT_EQ(precious.write("precious\n"), 9);
  }
  // Every remaining byte taken.
  const int filler = ::open((disk + "/filler").constData(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(filler, 0);
  // Single bytes fill the disk to the very end; the loop stops when write reports that nothing
  // more fits.
  while (::write(filler, "f", 1) > 0) {
  }
  ::close(filler);

  const Outcome run = Render(keep);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, CannotWrite(keep, ENOSPC));
  EXPECT_EQ(ReadAll(keep), QByteArray("precious\n"));
  QDir folder(QFile::decodeName(disk));
  // Hidden and system entries are listed as well, so a temporary file left next to the target
  // would show up.
  EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name),
            (QStringList{QStringLiteral("filler"), QStringLiteral("keep.png")}));
}

// A chart being written into a named pipe whose reader does not read holds
// the end of the run back, as any file of a run finishes before it ends; a
// second signal ends it at once, by that signal.
TEST_F(RenderSave, ASecondSignalEndsARunHeldByAPipeNobodyReads) {
  const QByteArray fifo = folder_ + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  // The pipe needs a reader before the run starts, or the run would block on opening it instead of
  // on writing. O_NONBLOCK lets this open return although there is no writer yet.
  const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // Asked of the kernel, since the size of a pipe is not the same everywhere.
  const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const QByteArray errFile = folder_ + "/stderr";
  int out = -1;
  const pid_t pid = Start(Chart("Jan Novak"), fifo, errFile, &out);
  // A full pipe: the chart, larger than it, is being written.
  int queued = 0;
  // At most 600 waits of a tenth of a second, so a minute in all.
  for (int wait = 0; wait < 600; ++wait) {
    // FIONREAD counts the waiting bytes without taking them out. Once they reach the capacity, the
    // run's next write has to block.
    if (::ioctl(reader, FIONREAD, &queued) == 0 && queued >= capacity) break;
    ::usleep(100000);
  }
  ASSERT_GE(queued, capacity);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ::usleep(300000);
  int status = 0;
  // With WNOHANG a 0 means that the child is still running, here 0.3 seconds after the first
  // signal.
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the first signal cut the chart off";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  pid_t ended = 0;
  for (int wait = 0; wait < 600 && ended == 0; ++wait) {
    ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == 0) ::usleep(100000);
  }
  // A run that outlives the second signal is killed and reaped so that it does not stay behind. As
  // ended remains 0, the check below still fails.
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_EQ(ended, pid) << "a second signal did not end the run";
  // The run must die of the signal itself; an exit with some status of its own would not do.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  ::close(out);
  ::close(reader);
  ::unlink(errFile.constData());
}

TEST_F(RenderSave, FullDeviceReportsItsErrorAndStaysADevice) {
  // As root a node of its own (a fault replaces only that), else the system's.
  QByteArray device = "/dev/full";
  if (::geteuid() == 0) {
    device = folder_ + "/fulldev";
    // Major 1, minor 7 is the number of /dev/full on Linux, so writing to this node fails with
    // ENOSPC as well.
    ASSERT_EQ(::mknod(device.constData(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  }
  const Outcome run = Render(device);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, CannotWrite(device, ENOSPC));
  struct stat st {};
  ASSERT_EQ(::stat(device.constData(), &st), 0);
  // Saving by putting a new file in the target's place would leave a regular file here. The type
  // and the number show that the node survived.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, ::makedev(1, 7));
}

TEST_F(RenderSave, NamesTheFileThatCannotBeCreated) {
  struct Case {
    const char* label;
    QByteArray output;
    std::string message;
  };
  const QByteArray missing = folder_ + "/missing/chart.png";
  // Three different reasons: no name at all, a folder that does not exist, and a name already
  // taken by a folder.
  const Case cases[] = {
      {"EmptyName", "", std::string("numchart-render: ") + kEmptyFileNameMessage + "\n"},
      {"MissingFolderPng", missing, CannotCreate(missing)},
      {"FolderAsTarget", folder_, CannotCreate(folder_)},
  };
  for (const Case& c : cases) {
    const Outcome run = Render(c.output);
    EXPECT_EQ(run.status, 1) << c.label;
    EXPECT_EQ(run.err, c.message) << c.label;
  }
}

TEST_F(RenderSave, FolderNameThatIsNotUtf8) {
  // The byte E9 is a letter in Latin-1 but not valid UTF-8 at the end of a name.
  const QByteArray folder = folder_ + "/lat\xe9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  for (const char* name : {"/c.jpg", "/c.png"}) {
    const QByteArray file = folder + name;
    const Outcome run = Render(file);
    EXPECT_EQ(run.status, 0) << run.err;
    const QImage chart = Decode(ReadAll(file), file.endsWith(".png") ? "PNG" : "JPEG");
    EXPECT_EQ(chart.size(), QSize(640, 480)) << name;
    ::unlink(file.constData());  // QTemporaryDir cannot remove such a name either
  }
  // Only an empty folder can be removed this way, so success also shows that the runs left nothing
  // else in it.
  EXPECT_EQ(::rmdir(folder.constData()), 0);
}

TEST_F(RenderSave, DashWritesTheJpegToStandardOutput) {
  const Outcome run = Render("-");
  EXPECT_EQ(run.status, 0) << run.err;
  // A JPEG begins with these three bytes, so nothing may be printed ahead of the picture.
  EXPECT_TRUE(run.out.startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(Decode(run.out, "JPEG").size(), QSize(640, 480));
  // The same bytes as a file of the same chart.
  const QByteArray file = folder_ + "/chart.jpg";
  ASSERT_EQ(Render(file).status, 0);
  EXPECT_EQ(run.out, ReadAll(file));
  // Looks in the test's own working directory, which the run shares because Start sets no other.
  EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
}

TEST_F(RenderSave, ConcurrentPngSavesLeaveOneWholePicture) {
  // Two different charts, saved at once to one name, again and again.
  const std::vector<QByteArray> charts[] = {Chart("Jan Novak"), Chart("Maria Terezia Habsburska")};
  QByteArray pictures[2];
  // Each chart is first saved alone, which gives the exact bytes to look for after the race.
  for (int i = 0; i < 2; ++i) {
    const QByteArray reference = folder_ + "/reference" + QByteArray::number(i) + ".png";
    int out = -1;
    const Outcome run =
        Finish(Start(charts[i], reference, folder_ + "/ref.err", &out), out, folder_ + "/ref.err");
    ASSERT_EQ(run.status, 0) << run.err;
    pictures[i] = ReadAll(reference);
  }
  // If the two pictures were the same, the rounds below would prove nothing.
  ASSERT_NE(pictures[0], pictures[1]);

  const QByteArray target = folder_ + "/chart.png";
  for (int round = 0; round < 5; ++round) {
    int outA = -1;
    int outB = -1;
    const QByteArray errA = folder_ + "/a.err";
    const QByteArray errB = folder_ + "/b.err";
    // Both runs are started before either is waited for, so that their saves can overlap.
    const pid_t a = Start(charts[0], target, errA, &outA);
    const pid_t b = Start(charts[1], target, errB, &outB);
    const Outcome runA = Finish(a, outA, errA);
    const Outcome runB = Finish(b, outB, errB);
    EXPECT_EQ(runA.status, 0) << runA.err;
    EXPECT_EQ(runB.status, 0) << runB.err;
    const QByteArray saved = ReadAll(target);
    // Either run may come last, but a mixture of the two or a picture cut short equals neither.
    EXPECT_TRUE(saved == pictures[0] || saved == pictures[1]) << "round " << round;
  }
}

}  // namespace
