#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "output/jpeg_writer.h"
#include "output/save_name.h"

namespace numchart {
namespace {

struct NameCase {
  const char* label;
  QString chosen;
  QString saved;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveFileNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveFileNameRule, LooksOnlyAtTheFourthCharacterFromTheEnd) {
  EXPECT_EQ(SaveFileName(GetParam().chosen), GetParam().saved);
}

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
                 QString::fromUtf8("mesiac_máj.jpg")}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// A picture that encodes to a stream of some kilobytes.
QImage TestPicture() {
  QImage picture(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, x ^ y));
  }
  return picture;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name);
}

QByteArray Jpeg(const QImage& picture) {
  const std::vector<unsigned char> bytes = EncodeJpeg(picture);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// While alive, the umask is the one given.
class ScopedUmask {
 public:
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
  UnprivilegedFileAccess() : previous_(::setfsuid(65534)) {}
  ~UnprivilegedFileAccess() { ::setfsuid(previous_); }

 private:
  int previous_;
};

// While alive, no file may grow beyond the given size: a write past it fails
// (EFBIG) as on a full disk, and the SIGXFSZ that comes with it is ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  [[nodiscard]] bool Active() const { return active_; }

 private:
  rlimit previous_{};
  bool active_ = false;
  void (*previousHandler_)(int) = nullptr;
};

class SaveChart : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  const QImage picture_ = TestPicture();
};

TEST_F(SaveChart, NewFileGetsTheUsualModeOfASavedFile) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
    const QString path = Path(QStringLiteral("new-%1.jpg").arg(mask, 0, 8));
    {
      const ScopedUmask umask(mask);
      ASSERT_EQ(SaveChartJpeg(picture_, path), std::nullopt);
    }
    EXPECT_EQ(ModeOf(path), 0666 & ~mask) << "umask " << std::oct << mask;
    EXPECT_EQ(ReadAll(path), Jpeg(picture_));
  }
}

TEST_F(SaveChart, ReplacesAnExistingFileAndKeepsItsMode) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("an older chart")));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);

  ASSERT_EQ(SaveChartJpeg(picture_, path), std::nullopt);
  EXPECT_EQ(ReadAll(path), Jpeg(picture_));
  EXPECT_EQ(ModeOf(path), mode_t{0604});
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("chart.jpg")});
}

TEST_F(SaveChart, ThroughASymbolicLinkWritesTheLinkedFile) {
  const QString target = Path(QStringLiteral("target.jpg"));
  const QString link = Path(QStringLiteral("link.jpg"));
  ASSERT_TRUE(WriteAll(target, QByteArrayLiteral("old")));
  ASSERT_TRUE(QFile::link(target, link));

  ASSERT_EQ(SaveChartJpeg(picture_, link), std::nullopt);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(target), Jpeg(picture_));
}

struct UncreatableCase {
  const char* label;
  QString relativePath;  // inside the test's folder
};

void PrintTo(const UncreatableCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveChartCannotCreate : public SaveChart,
                              public ::testing::WithParamInterface<UncreatableCase> {};

TEST_P(SaveChartCannotCreate, ReportsTheNameAndWritesNothing) {
  ASSERT_TRUE(WriteAll(Path(QStringLiteral("plain-file")), QByteArrayLiteral("x")));
  const QString path = Path(GetParam().relativePath);
  EXPECT_EQ(SaveChartJpeg(picture_, path), QStringLiteral("Cannot create file ") + path);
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

TEST_F(SaveChart, MessageCarriesARelativeNameAsGiven) {
  const QString name = QStringLiteral("numchart-no-such-folder-%1/chart.jpg").arg(::getpid());
  ASSERT_FALSE(QFileInfo::exists(QFileInfo(name).path()));
  EXPECT_EQ(SaveChartJpeg(picture_, name), QStringLiteral("Cannot create file ") + name);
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
  bool folderWasWritable = false;
  {
    const UnprivilegedFileAccess unprivileged;
    // The setup must really make the folder read-only for this thread.
    const int probe = ::open(QFile::encodeName(folder + QStringLiteral("/probe")).constData(),
                             O_CREAT | O_WRONLY, 0600);
    folderWasWritable = probe >= 0;
    if (probe >= 0) ::close(probe);
    error = SaveChartJpeg(picture_, path);
  }
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  ASSERT_FALSE(folderWasWritable);
  EXPECT_EQ(error, QStringLiteral("Cannot create file ") + path);
  EXPECT_EQ(ReadAll(path), QByteArrayLiteral("an older chart"));
  EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("chart.jpg")});
}

TEST_F(SaveChart, WriteFailingHalfwayLeavesTheOldFileAndNoTemporary) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  const QByteArray old(3000, 'o');
  ASSERT_TRUE(WriteAll(path, old));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  const QByteArray jpeg = Jpeg(picture_);
  // The stream must be cut well inside, not at its start.
  const rlim_t limit = 4096;
  ASSERT_GT(jpeg.size(), 4 * static_cast<qsizetype>(limit));

  std::optional<QString> replacing;
  std::optional<QString> creating;
  bool limited = false;
  {
    const FileSizeLimit full(limit);
    limited = full.Active();
    replacing = SaveChartJpeg(picture_, path);
    creating = SaveChartJpeg(picture_, Path(QStringLiteral("new.jpg")));
  }
  ASSERT_TRUE(limited);
  EXPECT_EQ(replacing, QStringLiteral("Stream write error"));
  EXPECT_EQ(creating, QStringLiteral("Stream write error"));
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(ModeOf(path), mode_t{0640});
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("chart.jpg")});

  // Once there is room again the same save succeeds.
  EXPECT_EQ(SaveChartJpeg(picture_, path), std::nullopt);
  EXPECT_EQ(ReadAll(path), jpeg);
}

TEST_F(SaveChart, PictureTheEncoderRefusesLeavesTheOldFile) {
  const QString path = Path(QStringLiteral("chart.jpg"));
  ASSERT_TRUE(WriteAll(path, QByteArrayLiteral("an older chart")));
  QImage tooWide(70000, 1, QImage::Format_RGB32);
  tooWide.fill(Qt::white);
  const std::optional<QString> error = SaveChartJpeg(tooWide, path);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->startsWith(QStringLiteral("JPEG error"))) << error->toStdString();
  EXPECT_EQ(ReadAll(path), QByteArrayLiteral("an older chart"));
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("chart.jpg")});
}

}  // namespace
}  // namespace numchart
