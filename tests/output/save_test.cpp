/*
 * Tests saving a chart picture to disk: the wording of the messages, the rule that completes a
 * file name, and what a save leaves behind when it succeeds or fails. Tests build a starting state
 * in a temporary folder, run SaveChartJpeg or WriteFileSafely, and compare the error, the file's
 * bytes and the folder listing with what was there before. ErrorOf turns a result into an optional
 * message, so nullopt stands for success. The expected bytes come from encoding the same picture
 * again, and the expected errors from the shared message constants. Scoped objects change the
 * umask, the file-access user, the file size limit or the mounts, and the setup has to end before
 * the temporary folder is removed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "output/jpeg_writer.h"
#include "output/messages.h"
#include "output/safe_file.h"
#include "output/save_name.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

// One row of the name table: the name the user chose and the name the chart is saved under. The
// label becomes the last part of the test's name, so it must be unique in the table and made of
// letters and digits.
struct NameCase {
  const char* label;
  QString chosen;
  QString saved;
};

// GoogleTest finds this overload through the argument's namespace and prints the label in a
// failure instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveFileNameRule : public ::testing::TestWithParam<NameCase> {};

// The failures as the user reads them; the constants are what the other
// tests compare with.
TEST(OutputMessages, ReadAsTheUserReadsThem) {
  const QString file = QStringLiteral("chart.jpg");
  const QString printer = QStringLiteral("Office");
  // Each pair holds a message built from its constant and the full sentence written out by hand.
  // Other tests compare with the constants alone and would pass after any rewording, so a changed
  // text or a lost placeholder shows up here.
  const std::pair<QString, const char*> cases[] = {
      {QString::fromLatin1(kCannotCreateFileMessage).arg(file), "Cannot create file chart.jpg"},
      {QString::fromLatin1(kEmptyFileNameMessage), "Cannot create file: the name is empty"},
      {QString::fromLatin1(kCannotWriteMessage)
           .arg(file, QStringLiteral("No space left on device")),
       "Cannot write chart.jpg: No space left on device"},
      {QString::fromLatin1(kNoReaderMessage).arg(file),
       "Cannot write chart.jpg: no program is reading from it"},
      {QString::fromLatin1(kSocketMessage).arg(file), "Cannot write chart.jpg: it is a socket"},
      {QString::fromLatin1(kSymbolicLinkMessage).arg(file),
       "Cannot write chart.jpg: it is a symbolic link"},
      {QString::fromLatin1(kEmptyPictureMessage), "Cannot encode an empty picture as JPEG"},
      {QString::fromLatin1(kJpegErrorMessage).arg(QStringLiteral("x")), "JPEG error: x"},
      {QString::fromLatin1(kPdfErrorMessage), "Cannot make the PDF document"},
      {QString::fromLatin1(kPngErrorMessage).arg(QStringLiteral("x")), "PNG error: x"},
      {QString::fromLatin1(kNoDefaultPrinterMessage),
       "There is no default printer currently selected"},
      {QString::fromLatin1(kServerSilentMessage).arg(QStringLiteral("localhost:631")),
       "The print server localhost:631 does not answer"},
      {QString::fromLatin1(kNotAcceptingJobsMessage)
           .arg(printer, QString::fromLatin1(kNoReasonGiven)),
       "Printer Office does not accept jobs: no reason given"},
      {QString::fromLatin1(kCannotStartPrintingMessage).arg(printer),
       "Cannot start printing on Office"},
      {QString::fromLatin1(kPrintingFailedMessage).arg(printer), "Printing on Office failed"},
      {QString::fromLatin1(kPrintingFailedReasonMessage).arg(printer, QStringLiteral("x")),
       "Printing on Office failed: x"},
  };
  for (const auto& [made, read] : cases) EXPECT_EQ(made, QString::fromLatin1(read));
}

// A dot as the fourth character from the end means the name already has an extension and is kept;
// otherwise ".jpg" is added. In "chart.jpeg" the fourth character from the end is "j", so the
// result is "chart.jpeg.jpg", while "chart.bmp" has the dot there and stays. A name of three
// characters, such as "a.b", has no fourth one and gets the extension.
TEST_P(SaveFileNameRule, LooksOnlyAtTheFourthCharacterFromTheEnd) {
  EXPECT_EQ(SaveFileName(GetParam().chosen), GetParam().saved);
}

// The emoji rows tell characters from UTF-16 units. In "a.😀x" the dot is the fourth unit from the
// end but the third character, so ".jpg" is added. In "graf.😀ab" it is the fifth unit but the
// fourth character, so the name is kept. Counting units would get both wrong.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveFileNameRule,
    ::testing::Values(
        NameCase{"NoExtension", "chart", "chart.jpg"}, NameCase{"Jpg", "chart.jpg", "chart.jpg"},
        NameCase{"UpperCaseJpg", "chart.JPG", "chart.JPG"},
        NameCase{"AnyThreeLetterExtension", "chart.bmp", "chart.bmp"},
        NameCase{"FourLetterExtension", "chart.jpeg", "chart.jpeg.jpg"},
        NameCase{"OneLetterExtension", "chart.j", "chart.j.jpg"},
        NameCase{"TrailingDot", "chart.", "chart..jpg"},
        NameCase{"ExactlyDotAndThree", ".jpg", ".jpg"},
        NameCase{"ThreeCharacters", "a.b", "a.b.jpg"}, NameCase{"Empty", "", ".jpg"},
        NameCase{"FullPath", "/home/jan/charts/august", "/home/jan/charts/august.jpg"},
        NameCase{"DotInAFolderOnly", "/home/jan/old.bak/chart", "/home/jan/old.bak/chart.jpg"},
        NameCase{"DotFolderNameEndingThePath", "/home/jan/.abc", "/home/jan/.abc"},
        NameCase{"NonAsciiExtension", QString::fromUtf8("graf.čšž"), QString::fromUtf8("graf.čšž")},
        NameCase{"NonAsciiName", QString::fromUtf8("mesiac_máj"),
                 QString::fromUtf8("mesiac_máj.jpg")},
        // An emoji is one character though two UTF-16 units.
        NameCase{"EmojiBeforeTheEnd", QString::fromUtf8("/tmp/a.😀x"),
                 QString::fromUtf8("/tmp/a.😀x.jpg")},
        NameCase{"EmojiInAThreeCharacterExtension", QString::fromUtf8("graf.😀ab"),
                 QString::fromUtf8("graf.😀ab")}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// A picture that encodes to a stream of some kilobytes.
QImage TestPicture() {
  // The size of the encoded stream matters to other tests: it must exceed 16384 bytes for the save
  // that is cut halfway, and fit the 1 MiB pipe of the FIFO test. Check both when changing the
  // size or the pattern.
  QImage picture(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    // The colour varies from pixel to pixel so that the picture does not compress to almost
    // nothing. x ^ y can exceed 255; qRgb keeps its low eight bits.
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, x ^ y));
  }
  return picture;
}

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with bytes that are not empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates a file that exists and keeps its inode, so its mode and other hard
// links stay as they were.
bool WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Follows symbolic links. The mask keeps the setuid, setgid and sticky bits along with the
// permissions, and 0 stands for a file that could not be examined.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// The Hidden and System filters bring in dot files, sockets, FIFOs and dangling links, so a
// leftover temporary file is seen even under a hidden name. Sorting by name lets two listings be
// compared directly.
QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name);
}

// The bytes a save of this picture must produce. Comparing with them relies on the encoder giving
// the same stream for the same picture each time. The picture must be one the encoder accepts,
// because the result is taken without a check.
QByteArray Jpeg(const QImage& picture) {
  const std::vector<unsigned char> bytes = EncodeJpeg(picture).Value();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// While alive, the umask is the one given.
class ScopedUmask {
 public:
  // umask returns the mask it replaces, which is what the destructor puts back. The mask belongs
  // to the whole process, so files made by other threads meanwhile are affected too.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

// While alive, this thread's file accesses are checked as user "nobody", so
// permissions hold even when the tests run as root (a filesystem uid other
// than 0 drops the capability to override them). Without root it changes
// nothing and the process's own uid is checked.
class UnprivilegedFileAccess {
 public:
  // setfsuid returns the previous id whether or not the change was allowed, so a refusal goes
  // unnoticed here. A test that depends on the change has to probe for its effect.
  UnprivilegedFileAccess() : previous_(::setfsuid(65534)) {}
  ~UnprivilegedFileAccess() { ::setfsuid(previous_); }

 private:
  int previous_;
};

using numchart::testing::FileSizeLimit;

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder
// of its own, which is deleted with the object.
class SaveChart : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  const QImage picture_ = TestPicture();
};

TEST_F(SaveChart, NewFileGetsTheUsualModeOfASavedFile) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
    // The mask is part of the name, in octal, giving new-22.jpg and new-27.jpg. With one shared
    // name the second save would replace the first file and keep its mode instead of choosing one.
    const QString path = Path(QStringLiteral("new-%1.jpg").arg(mask, 0, 8));
    {
      const ScopedUmask umask(mask);
      ASSERT_EQ(ErrorOf(SaveChartJpeg(picture_, path)), std::nullopt);
    }
    // For mask 022 this expects 0644 and for 027 it expects 0640. A file left with the private
    // 0600 mode typical of temporary files would fail.
    EXPECT_EQ(ModeOf(path), 0666 & ~mask) << "umask " << std::oct << mask;
    EXPECT_EQ(ReadAll(path), Jpeg(picture_));
  }
}

TEST_F(SaveChart, ReplacesAnExistingFileAndKeepsItsMode) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("an older chart")));
  // 0604 is an unusual mode that a new file would not get under the common umasks, so finding it
  // afterwards shows that it was carried over from the old file.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);

  ASSERT_EQ(ErrorOf(SaveChartJpeg(picture_, path)), std::nullopt);
  EXPECT_EQ(ReadAll(path), Jpeg(picture_));
  EXPECT_EQ(ModeOf(path), mode_t{0604});
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("chart.jpg")});
}

TEST_F(SaveChart, ThroughASymbolicLinkWritesTheLinkedFile) {
  const QString target = Path(QStringLiteral("target.jpg"));
  const QString link = Path(QStringLiteral("link.jpg"));
  ASSERT_TRUE(WriteAll(target, QByteArrayLiteral("old")));
  ASSERT_TRUE(QFile::link(target, link));

  ASSERT_EQ(ErrorOf(SaveChartJpeg(picture_, link)), std::nullopt);
  // Both halves matter: replacing the link itself with a regular file would also make the save
  // succeed, but would leave the target with its old bytes.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(target), Jpeg(picture_));
}

// A name in an open folder (a batch's file) is never followed: a link there
// is refused and left as it is, whatever it points at, and nothing is made
// where a dangling one points; a plain name is written as ever.
TEST_F(SaveChart, ANameInAnOpenFolderIsNeverFollowed) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("out")));
  const QString victim = Path(QStringLiteral("victim.txt"));
  ASSERT_TRUE(WriteAll(victim, QByteArrayLiteral("keep me")));
  ASSERT_TRUE(
      QFile::link(QStringLiteral("../victim.txt"), Path(QStringLiteral("out/to-file.jpg"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("../made.txt"), Path(QStringLiteral("out/dangling.jpg"))));
  ASSERT_TRUE(QFile::link(QStringLiteral(".."), Path(QStringLiteral("out/to-folder.jpg"))));
  // The descriptor stands for the folder in the calls below, and the names passed with it are
  // relative to it. It must stay open until the last of them.
  const int folder =
      ::open(QFile::encodeName(Path(QStringLiteral("out"))).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const QByteArray bytes = Jpeg(picture_);

  for (const char* name : {"to-file.jpg", "dangling.jpg", "to-folder.jpg"}) {
    const QString shown = QStringLiteral("out/") + QLatin1String(name);
    // The name used to reach the file and the name shown to the user are given separately; the
    // error must carry the shown one, with its "out/" prefix.
    const FilePath target{QByteArray(name), shown, folder};
    EXPECT_EQ(ErrorOf(WriteFileSafely(target, bytes, FileSync::Later)),
              QString::fromLatin1(kSymbolicLinkMessage).arg(shown));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("out/") + QLatin1String(name))).isSymLink()) << name;
  }
  EXPECT_EQ(ReadAll(victim), QByteArrayLiteral("keep me"));
  // The dangling link points at made.txt, so opening through it with creation allowed would have
  // made that file outside the folder.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("made.txt"))));

  ASSERT_TRUE(WriteAll(Path(QStringLiteral("out/old.jpg")), QByteArrayLiteral("old")));
  for (const char* name : {"new.jpg", "old.jpg"}) {
    EXPECT_EQ(ErrorOf(WriteFileSafely({QByteArray(name), QLatin1String(name), folder}, bytes,
                                      FileSync::Later)),
              std::nullopt);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("out/") + QLatin1String(name))), bytes) << name;
  }
  ::close(folder);
  // The five are the three links, which the refusals left alone, plus new.jpg and old.jpg.
  EXPECT_EQ(Entries(Path(QStringLiteral("out"))).size(), 5);  // no temporary file left
}

struct UncreatableCase {
  const char* label;
  QString relativePath;  // inside the test's folder
};

void PrintTo(const UncreatableCase& c, std::ostream* os) {
  *os << c.label;
}

// SaveChart already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class SaveChartCannotCreate : public SaveChart,
                              public ::testing::WithParamInterface<UncreatableCase> {};

TEST_P(SaveChartCannotCreate, ReportsTheNameAndWritesNothing) {
  // This file does two jobs: it is the "folder" of the FolderIsAFile case, and as the sole entry
  // it makes anything else the save creates stand out.
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("plain-file")), QByteArrayLiteral("x")));
  const QString path = Path(GetParam().relativePath);
  EXPECT_EQ(ErrorOf(SaveChartJpeg(picture_, path)),
            QString::fromLatin1(kCannotCreateFileMessage).arg(path));
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("plain-file")});
  EXPECT_EQ(ReadAll(Path(QStringLiteral("plain-file"))), QByteArrayLiteral("x"));
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveChartCannotCreate,
                         ::testing::Values(UncreatableCase{"MissingFolder",
                                                           "no-such-folder/chart.jpg"},
                                           UncreatableCase{"FolderIsAFile", "plain-file/chart.jpg"},
                                           UncreatableCase{"NameIsAFolder", "."}),
                         [](const ::testing::TestParamInfo<UncreatableCase>& info) {
                           return std::string(info.param.label);
                         });

// The process id makes it unlikely that the folder exists in the current directory, and the
// assertion makes sure. The message must show the relative name, not an absolute path worked out
// from it.
TEST_F(SaveChart, MessageCarriesARelativeNameAsGiven) {
  const QString name = QStringLiteral("numchart-no-such-folder-%1/chart.jpg").arg(::getpid());
  ASSERT_FALSE(QFileInfo::exists(QFileInfo(name).path()));
  EXPECT_EQ(ErrorOf(SaveChartJpeg(picture_, name)),
            QString::fromLatin1(kCannotCreateFileMessage).arg(name));
}

TEST_F(SaveChart, ReadOnlyFolderKeepsItsFile) {
  // The folder must be searchable by the unprivileged user.
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  const QString folder = Path(QStringLiteral("read-only"));
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString path = folder + QStringLiteral("/chart.jpg");
  ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("an older chart")));
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

  std::optional<QString> error;
  // The outcome is noted inside the block and checked after it, once the user and the folder's
  // mode are restored. An assertion that returned earlier would leave a folder that may not be
  // removable.
  bool folderWasWritable = false;
  {
    const UnprivilegedFileAccess unprivileged;
    // The setup must really make the folder read-only for this thread.
    const int probe = ::open(QFile::encodeName(folder + QStringLiteral("/probe")).constData(),
                             O_CREAT | O_WRONLY, 0600);
    // If the probe could be created, the folder was not read-only for this thread and the save's
    // result would prove nothing, so the test fails on its setup.
    folderWasWritable = probe >= 0;
    if (probe >= 0) ::close(probe);
    error = ErrorOf(SaveChartJpeg(picture_, path));
  }
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  ASSERT_FALSE(folderWasWritable);
  EXPECT_EQ(error, QString::fromLatin1(kCannotCreateFileMessage).arg(path));
  EXPECT_EQ(ReadAll(path), QByteArrayLiteral("an older chart"));
  EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("chart.jpg")});
}

TEST_F(SaveChart, WriteFailingHalfwayLeavesTheOldFileAndNoTemporary) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  // 3000 bytes stay below the 4096-byte limit used later, so the old file itself is within what
  // the limit allows.
  const QByteArray old(3000, 'o');
  ASSERT_TRUE(WriteAll(path, old));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  const QByteArray jpeg = Jpeg(picture_);
  // The stream must be cut well inside, not at its start.
  const rlim_t limit = 4096;
  // More than four times the limit, that is over 16384 bytes, guarantees that the stream is cut
  // with most of it still unwritten.
  ASSERT_GT(jpeg.size(), 4 * static_cast<qsizetype>(limit));

  std::optional<QString> replacing;
  std::optional<QString> creating;
  bool limited = false;
  {
    const FileSizeLimit full(limit);
    limited = full.Active();
    // The same limit is met twice: once with an old file that must survive, once with a new name
    // that must not appear at all.
    replacing = ErrorOf(SaveChartJpeg(picture_, path));
    creating = ErrorOf(SaveChartJpeg(picture_, Path(QStringLiteral("new.jpg"))));
  }
  ASSERT_TRUE(limited);
  EXPECT_EQ(replacing, QString::fromLatin1(kCannotWriteMessage).arg(path, qt_error_string(EFBIG)));
  EXPECT_EQ(creating, QString::fromLatin1(kCannotWriteMessage)
                          .arg(Path(QStringLiteral("new.jpg")), qt_error_string(EFBIG)));
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(ModeOf(path), mode_t{0640});
  // The single entry shows two things: new.jpg was not left half written, and neither save left a
  // temporary file.
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("chart.jpg")});

  // Once there is room again the same save succeeds.
  EXPECT_EQ(ErrorOf(SaveChartJpeg(picture_, path)), std::nullopt);
  // The limit ended with its block, so this also shows that the failed attempts left nothing that
  // gets in the way of a later save.
  EXPECT_EQ(ReadAll(path), jpeg);
}

TEST_F(SaveChart, PictureTheEncoderRefusesLeavesTheOldFile) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("an older chart")));
  // JPEG stores width and height in 16 bits, at most 65535, so a picture 70000 pixels wide cannot
  // be encoded.
  QImage tooWide(70000, 1, QImage::Format_RGB32);
  tooWide.fill(Qt::white);
  const std::optional<QString> error = ErrorOf(SaveChartJpeg(tooWide, path));
  ASSERT_TRUE(error.has_value());
  // section cuts the constant at its first "%", leaving "JPEG error: ". The rest of the text is
  // the encoder's own and is not fixed by the test.
  EXPECT_TRUE(
      error->startsWith(QString::fromLatin1(kJpegErrorMessage).section(QLatin1Char('%'), 0, 0)))
      << error->toStdString();
  EXPECT_EQ(ReadAll(path), QByteArrayLiteral("an older chart"));
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("chart.jpg")});
}

// lstat looks at the name itself and does not follow a link. GoogleTest's ASSERT macros need a
// function returning void, so a failure is recorded with EXPECT and a zeroed struct is returned.
struct stat StatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st;
}

bool IsRoot() {
  return ::geteuid() == 0;
}

QString CannotWrite(const QString& path, int error) {
  return QString::fromLatin1(kCannotWriteMessage).arg(path, qt_error_string(error));
}

// A 64 KiB tmpfs mounted on a new folder, unmounted when the object goes.
// Mounting needs root.
class SmallDisk {
 public:
  // The mount is tried only after the folder was made, and mounted_ is true only when both worked.
  // A folder that already exists counts as a failure, so nothing is mounted over existing files.
  explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder)) {
    mounted_ = ::mkdir(folder_.constData(), 0755) == 0 &&
               ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0;
  }
  // MNT_DETACH takes the mount out of the tree at once even if something still has a file open on
  // it, so the folder below can then be removed.
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  [[nodiscard]] bool Mounted() const { return mounted_; }
  // Fills every free byte with the file "filler".
  void Fill() const {
    // Whole blocks go first, at most 16 of 4096 bytes on a 64 KiB disk, then single bytes take up
    // what is too small for a block. A failed assertion here returns from Fill but does not stop
    // the calling test.
    const int fd = ::open((folder_ + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), static_cast<std::size_t>(block.size())) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    // Saved before close, which may change errno. ENOSPC confirms that the writes stopped because
    // the disk was full and not for another reason.
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC);
  }

 private:
  QByteArray folder_;
  bool mounted_ = false;
};

// What a save over an existing file must keep of it, from the table below.
struct KeepCase {
  const char* label;
  // The three flags are given by position in the table: needs root, runs as nobody, written in
  // place. Their order here must match the rows.
  bool needsRoot;
  bool asNobody;  // the save runs with the file accesses of user "nobody"
  bool inPlace;   // the file itself is written (same inode), not replaced by a new one
  // Makes the file with its old bytes under folder and returns its path.
  QString (*prepare)(const QString& folder, const QByteArray& old);
};

void PrintTo(const KeepCase& c, std::ostream* os) {
  *os << c.label;
}

QString PlainFile(const QString& folder, const QByteArray& old) {
  const QString path = folder + QStringLiteral("/chart.jpg");
  EXPECT_TRUE(WriteAll(path, old));
  return path;
}

// An id of -1 leaves that owner unchanged, which the group case uses to change the group alone.
int Chown(const QString& path, uid_t user, gid_t group) {
  return ::chown(QFile::encodeName(path).constData(), user, group);
}

int Chmod(const QString& path, mode_t mode) {
  return ::chmod(QFile::encodeName(path).constData(), mode);
}

class SaveOverAFile : public ::testing::TestWithParam<KeepCase> {};

TEST_P(SaveOverAFile, KeepsWhatTheUserHad) {
  const KeepCase& c = GetParam();
  if (c.needsRoot && !IsRoot()) GTEST_SKIP() << "needs root to give files to another user";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray old(3000, 'o');
  const QString path = c.prepare(dir.path(), old);
  // Taken from the returned path, not from the temporary folder, because one case puts its file in
  // a subfolder.
  const QString folder = QFileInfo(path).path();
  // The state is recorded after prepare, so links, owners and mode bits set there are part of what
  // the save must keep.
  const struct stat before = StatOf(path);
  const QStringList entries = Entries(folder);
  const QImage picture = TestPicture();

  std::optional<QString> error;
  if (c.asNobody) {
    // The other user applies to the save alone; the checks below run with the test's own rights
    // again.
    const UnprivilegedFileAccess nobody;
    error = ErrorOf(SaveChartJpeg(picture, path));
  } else {
    error = ErrorOf(SaveChartJpeg(picture, path));
  }
  Chmod(folder, 0755);  // so that the temporary folder can be removed

  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(ReadAll(path), Jpeg(picture));
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  // For the hard-linked file the count is 2 before and must still be 2. Renaming a new file over
  // the name would leave it with 1 and cut it off from other.jpg.
  EXPECT_EQ(after.st_nlink, before.st_nlink);
  // Compares two truth values: the inode must stay the same in the in-place cases and must differ
  // in the others.
  EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
  EXPECT_EQ(Entries(folder), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveOverAFile,
    ::testing::Values(
        KeepCase{"PlainFileIsReplacedByANewOne", false, false, false, PlainFile},
        KeepCase{"HardLinkedFileKeepsItsOtherName", false, false, true,
                 [](const QString& folder, const QByteArray& old) {
                   const QString path = PlainFile(folder, old);
                   EXPECT_EQ(
                       ::link(QFile::encodeName(path).constData(),
                              QFile::encodeName(folder + QStringLiteral("/other.jpg")).constData()),
                       0);
                   return path;
                 }},
        KeepCase{"FileOfAnotherUserStaysTheirs", true, false, true,
                 [](const QString& folder, const QByteArray& old) {
                   const QString path = PlainFile(folder, old);
                   EXPECT_EQ(Chown(path, 65534, 65534), 0);
                   return path;
                 }},
        KeepCase{"FileOfAnotherGroupKeepsTheGroup", true, false, false,
                 [](const QString& folder, const QByteArray& old) {
                   const QString path = PlainFile(folder, old);
                   // The user stays and the group becomes 65534. This file is expected to be
                   // replaced by a new one, so the new file has to be given the old group.
                   EXPECT_EQ(Chown(path, static_cast<uid_t>(-1), 65534), 0);
                   return path;
                 }},
        KeepCase{"SetgidBitStays", false, false, true,
                 [](const QString& folder, const QByteArray& old) {
                   const QString path = PlainFile(folder, old);
                   EXPECT_EQ(Chmod(path, 02640), 0);
                   return path;
                 }},
        KeepCase{"StickyBitStays", false, false, true,
                 [](const QString& folder, const QByteArray& old) {
                   const QString path = PlainFile(folder, old);
                   EXPECT_EQ(Chmod(path, 01644), 0);
                   return path;
                 }},
        KeepCase{"WritableFileInAReadOnlyFolder", true, true, true,
                 [](const QString& folder, const QByteArray& old) {
                   // "nobody" must be able to reach the folder, own the file
                   // and not write in the folder.
                   EXPECT_EQ(Chmod(folder, 0755), 0);
                   const QString locked = folder + QStringLiteral("/locked");
                   EXPECT_TRUE(QDir().mkdir(locked));
                   const QString path = PlainFile(locked, old);
                   EXPECT_EQ(Chown(path, 65534, 65534), 0);
                   // 0555 on the folder keeps nobody from creating a temporary file there or
                   // renaming one over the chart, while the file itself belongs to nobody. Writing
                   // in place is the way left.
                   EXPECT_EQ(Chmod(locked, 0555), 0);
                   return path;
                 }}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.label); });

enum class Fault { FileSizeLimit, FullDisk };
enum class Target { NewFile, PlainFile, HardLinkedFile };

const char* Name(Fault fault) {
  return fault == Fault::FullDisk ? "FullDisk" : "FileSizeLimit";
}

const char* Name(Target target) {
  switch (target) {
    case Target::NewFile:
      return "NewFile";
    case Target::PlainFile:
      return "PlainFile";
    case Target::HardLinkedFile:
      return "HardLinkedFile";
  }
  // Reached only by a value outside the enumeration. With no default label in the switch,
  // compilers can warn when a new target lacks its case; "?" would not be valid in a test name.
  return "?";
}

void PrintTo(Fault fault, std::ostream* os) {
  *os << Name(fault);
}

void PrintTo(Target target, std::ostream* os) {
  *os << Name(target);
}

// Each fault is combined with each target, two by three, giving six tests.
class SaveFault : public ::testing::TestWithParam<std::tuple<Fault, Target>> {};

TEST_P(SaveFault, ReportsTheReasonAndKeepsTheOldBytes) {
  const auto [fault, target] = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString folder = dir.path();
  // Declared after the temporary folder and therefore destroyed before it, so the disk is
  // unmounted before the folder that holds it is deleted.
  std::optional<SmallDisk> disk;
  if (fault == Fault::FullDisk) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to mount a small file system";
    folder = dir.filePath(QStringLiteral("disk"));
    disk.emplace(folder);
    if (!disk->Mounted()) GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
  }
  const QString path = folder + QStringLiteral("/chart.jpg");
  const QString other = folder + QStringLiteral("/other.jpg");
  const QByteArray old(3000, 'o');
  if (target != Target::NewFile) {
    ASSERT_TRUE(WriteAll(path, old));
  }
  if (target == Target::HardLinkedFile) {
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
  }
  // Comes after the old file and its link are made, since they need room on the disk, and before
  // the listing, so that "filler" is counted in it.
  if (disk) disk->Fill();
  const QStringList entries = Entries(folder);
  const QImage picture = TestPicture();

  std::optional<QString> error;
  if (fault == Fault::FileSizeLimit) {
    const FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Active());
    error = ErrorOf(SaveChartJpeg(picture, path));
  } else {
    error = ErrorOf(SaveChartJpeg(picture, path));
  }

  EXPECT_EQ(error, CannotWrite(path, fault == Fault::FullDisk ? ENOSPC : EFBIG));
  EXPECT_EQ(Entries(folder), entries);  // no temporary file left behind
  if (target == Target::NewFile) {
    EXPECT_FALSE(QFileInfo::exists(path));
  } else {
    // For the hard-linked target this is the harder demand: such a file is written in place, yet
    // after a write that fails its old bytes must be there.
    EXPECT_EQ(ReadAll(path), old);
  }
  if (target == Target::HardLinkedFile) {
    // The two names must still lead to one inode; equal contents in two separate files would not
    // be enough.
    EXPECT_EQ(StatOf(other).st_ino, StatOf(path).st_ino);
    EXPECT_EQ(ReadAll(other), old);
  }
}

INSTANTIATE_TEST_SUITE_P(FaultsAndTargets, SaveFault,
                         ::testing::Combine(::testing::Values(Fault::FileSizeLimit,
                                                              Fault::FullDisk),
                                            ::testing::Values(Target::NewFile, Target::PlainFile,
                                                              Target::HardLinkedFile)),
                         [](const ::testing::TestParamInfo<std::tuple<Fault, Target>>& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  Name(std::get<1>(info.param));
                         });

// Targets that are not regular files: written as streams, never replaced.
enum class Node { FullDevice, NullDevice, FifoWithReader, FifoWithoutReader, Socket };

struct NodeCase {
  const char* label;
  Node node;
};

void PrintTo(const NodeCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveToANode : public ::testing::TestWithParam<NodeCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // A device node in the test's folder as root (where a fault could replace
  // it harmlessly); the system's own, which only root could replace, otherwise.
  QString Device(const char* name, unsigned minor) const {
    if (!IsRoot()) return QStringLiteral("/dev/") + QLatin1String(name);
    const QString path = dir_.filePath(QLatin1String(name));
    EXPECT_EQ(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, ::makedev(1, minor)), 0);
    return path;
  }

  QTemporaryDir dir_;
};

TEST_P(SaveToANode, WritesItAsAStreamAndKeepsIt) {
  const QImage picture = TestPicture();
  const QByteArray jpeg = Jpeg(picture);
  QString path = dir_.filePath(QStringLiteral("node"));
  const QByteArray native = QFile::encodeName(path);
  // Stays empty, meaning success, for the null device and the FIFO with a reader; the other nodes
  // set the message they must produce.
  std::optional<QString> expected;
  int reader = -1;
  int socket = -1;
  switch (GetParam().node) {
    case Node::FullDevice:
      path = Device("full", 7);
      expected = CannotWrite(path, ENOSPC);
      break;
    case Node::NullDevice:
      path = Device("null", 3);
      break;
    case Node::FifoWithReader:
      ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
      // Opening without blocking returns at once although there is no writer yet. A blocking open
      // would hang, since the save that writes to the FIFO comes later in this same thread.
      reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
      // Room for the whole picture, so the save completes without a reading thread.
      ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 1 << 20), jpeg.size());
      break;
    case Node::FifoWithoutReader:
      ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
      // An ordinary blocking open for writing would wait until a reader came. The save has to
      // report the missing reader instead of hanging.
      expected = QString::fromLatin1(kNoReaderMessage).arg(path);
      break;
    case Node::Socket: {
      socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // The socket's path has to fit the fixed array in the address. The strict comparison leaves
      // room for the closing zero, which the zeroed struct already supplies.
      ASSERT_LT(static_cast<std::size_t>(native.size()), sizeof address.sun_path);
      std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
      ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      expected = QString::fromLatin1(kSocketMessage).arg(path);
      break;
    }
  }
  const struct stat before = StatOf(path);
  const QStringList entries = Entries(dir_.path());

  EXPECT_EQ(ErrorOf(SaveChartJpeg(picture, path)), expected);

  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // An unchanged inode, with the same type and device number, shows that the node was not swapped
  // for a regular file holding the picture.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(Entries(dir_.path()), entries);
  // The pipe still holds the bytes after the save has closed its end. Reading stops at 0 when it
  // is drained and no writer is left.
  if (reader >= 0) {
    QByteArray received;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, got);
    ::close(reader);
    EXPECT_EQ(received, jpeg);
  }
  if (socket >= 0) ::close(socket);
}

INSTANTIATE_TEST_SUITE_P(Nodes, SaveToANode,
                         ::testing::Values(NodeCase{"FullDevice", Node::FullDevice},
                                           NodeCase{"NullDevice", Node::NullDevice},
                                           NodeCase{"FifoWithReader", Node::FifoWithReader},
                                           NodeCase{"FifoWithoutReader", Node::FifoWithoutReader},
                                           NodeCase{"Socket", Node::Socket}),
                         [](const ::testing::TestParamInfo<NodeCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(SaveChart, ConcurrentSavesLeaveOneWholePicture) {
  QImage inverted = picture_;
  inverted.invertPixels();
  const QByteArray first = Jpeg(picture_);
  const QByteArray second = Jpeg(inverted);
  // Different lengths make a mixture easier to see: a shorter stream written over a longer one
  // without truncation would leave the old tail behind it.
  ASSERT_NE(first.size(), second.size());
  const QString path = Path(QStringLiteral("chart.jpg"));
  const QString other = Path(QStringLiteral("other.jpg"));
  // The first round has a file with a single name, the second one with two names, so both the
  // replacing save and the in-place save run against themselves.
  for (const bool hardLinked : {false, true}) {
    ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("old")));
    if (hardLinked) {
      ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                0);
    }
    const QStringList entries = Entries(dir_.path());
    // Each thread makes up to ten saves and stops at its first error. The threads share the path
    // and read it only, and each has its own error slot, read after both are joined.
    const auto saveRepeatedly = [&path](const QImage& picture, std::optional<QString>* error) {
      for (int i = 0; i < 10 && !*error; ++i) *error = ErrorOf(SaveChartJpeg(picture, path));
    };
    std::optional<QString> firstError;
    std::optional<QString> secondError;
    std::thread one(saveRepeatedly, std::cref(picture_), &firstError);
    std::thread two(saveRepeatedly, std::cref(inverted), &secondError);
    one.join();
    two.join();

    EXPECT_EQ(firstError, std::nullopt);
    EXPECT_EQ(secondError, std::nullopt);
    const QByteArray saved = ReadAll(path);
    EXPECT_TRUE(saved == first || saved == second) << "hard linked: " << hardLinked;
    EXPECT_EQ(Entries(dir_.path()), entries);
    if (hardLinked) {
      EXPECT_EQ(ReadAll(other), saved);
    }
  }
}

// A file written in place waits for another program's lock on it, asking
// its progress (still 0 of 1 ready) while it waits: a false answer gives up
// with nothing written (an empty message, as for a cancelled set); once the
// lock is let go the file is written and its step told.
TEST_F(SaveChart, LockedFileWaitsAndItsProgressCanGiveUp) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  const QString other = Path(QStringLiteral("other.jpg"));
  ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("old")));
  // The second name makes this a file that is written in place, which is the way of saving that
  // has to respect the lock.
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
  // flock works on a descriptor opened for reading. The lock belongs to this open file, so a
  // separate open of the same file conflicts with it even within one process.
  const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  std::vector<std::pair<int, int>> told;
  const DoneOrMessage gaveUp = WriteFileSafely(UserFilePath(path), QByteArrayLiteral("new"),
                                               FileSync::Now, [&told](int done, int total) {
                                                 told.emplace_back(done, total);
                                                 // The size is tested after the call is recorded: the
                                                 // first two calls see 1 and 2 and go on waiting, the
                                                 // third sees 3 and gives up. That is why exactly
                                                 // three pairs are expected.
                                                 return told.size() < 3;
                                               });
  ASSERT_FALSE(gaveUp.Ok());
  EXPECT_EQ(gaveUp.Error(), QString());
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}, {0, 1}}));
  EXPECT_EQ(ReadAll(path), QByteArrayLiteral("old"));
  EXPECT_EQ(Entries(dir_.path()),
            (QStringList{QStringLiteral("chart.jpg"), QStringLiteral("other.jpg")}));

  ::close(held);
  told.clear();
  EXPECT_EQ(ErrorOf(WriteFileSafely(UserFilePath(path), QByteArrayLiteral("new"), FileSync::Now,
                                    [&told](int done, int total) {
                                      told.emplace_back(done, total);
                                      return true;
                                    })),
            std::nullopt);
  // With the lock released there is no waiting, so no 0 of 1 is told, just the finished step.
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 1}}));
  // Read through the other name, which shows that the shared file was written and not replaced
  // under one of its names.
  EXPECT_EQ(ReadAll(other), QByteArrayLiteral("new"));
}

TEST_F(SaveChart, EmptyNameIsRefusedWithAReason) {
  EXPECT_EQ(ErrorOf(WriteFileSafely(QString(), QByteArrayLiteral("x"))),
            QString::fromLatin1(kEmptyFileNameMessage));
  // A refusal must come before any file is made, so the folder stays empty.
  EXPECT_EQ(Entries(dir_.path()), QStringList());
}

}  // namespace
}  // namespace numchart
