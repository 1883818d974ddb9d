// What the program loads before its window can show: the print system's
// libraries (libcups and the TLS, Kerberos and Avahi libraries it brings)
// wait for the first print, libjpeg for the first picture saved and SQLite
// for the register, and what the first paint needs from Qt's plugins
// is loaded on a thread of its own while the window is made, as the memory
// of its first picture is touched.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/resource.h>

#include <algorithm>

#include <QProcess>
#include <QStringList>
#include <QTest>

#include "app/main_form.h"
#include "app/program.h"

namespace numchart {
namespace {

// The shared objects the dynamic loader maps when `program` starts, by name.
QStringList LoadedAtStart(const QString& program) {
  QProcess ldd;
  ldd.start(QStringLiteral("ldd"), {program});
  if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0) return {};
  QStringList names;
  for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n')) {
    const QString name = line.trimmed().section(u' ', 0, 0);
    if (!name.isEmpty()) names << name.section(u'/', -1);
  }
  return names;
}

// The print system, the JPEG encoder and SQLite are opened when first used.
TEST(Startup, TheWindowDoesNotWaitForLibrariesOnlyLaterWorkNeeds) {
  const QStringList loaded = LoadedAtStart(QStringLiteral(NUMCHART_PROGRAM));
  // The window's own libraries are there, so the list is the real one.
  ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6")))
      << loaded.join(u' ').toStdString();
  for (const QString& name : loaded) {
    for (const char* later : {"libcups", "libjpeg", "libsqlite3"}) {
      EXPECT_FALSE(name.startsWith(QLatin1String(later))) << name.toStdString();
    }
  }
}

// The shared objects this process has loaded now, by path.
QStringList LoadedNow() {
  QStringList paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
        return 0;
      },
      &paths);
  return paths;
}

// Painting the window's group box frame looks for a reader of its picture,
// which loads every image format plugin; the warm-up has loaded them already.
TEST(Startup, TheFirstPaintLoadsNothingTheWarmUpLoaded) {
  StartUpWarmUp warmUp;
  warmUp.ApplicationReady();
  warmUp.Wait();
  const QStringList before = LoadedNow();
  EXPECT_TRUE(std::any_of(before.cbegin(), before.cend(), [](const QString& path) {
    return path.contains(u"/imageformats/");
  })) << before.join(u' ').toStdString();
  TForm1 window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.grab();
  QStringList added;
  for (const QString& path : LoadedNow())
    if (!before.contains(path)) added << path;
  EXPECT_TRUE(added.isEmpty()) << added.join(u' ').toStdString();
}

// Page faults this thread has taken so far.
long FaultsOfThisThread() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

class FirstPaint : public QObject {
 public:
  bool seen = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) seen = true;
    return false;
  }
};

// Offscreen the window's picture is an image on the heap: it gets the memory
// the warm-up has touched, so the first paint does not fault it in page by
// page (each fault costs microseconds; on a virtual machine, about ten).
TEST(Startup, TheFirstPaintDrawsIntoMemoryTheWarmUpTouched) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside, not in the heap";
#endif
  StartUpWarmUp warmUp(WindowPictureBytes());
  warmUp.ApplicationReady();
  warmUp.Wait();
  TForm1 window;
  FirstPaint paint;
  window.installEventFilter(&paint);
  warmUp.PictureAboutToBeDrawn();
  const long before = FaultsOfThisThread();
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&paint] { return paint.seen; }));
  const long faults = FaultsOfThisThread() - before;
  // Drawn into fresh memory, the picture alone faults once for each of its pages.
  const long picturePages = long{window.width()} * window.height() * 4 / 4096;
  EXPECT_LT(faults, picturePages / 2) << picturePages << " pages in the picture";
}

// Fontconfig's configuration is there once the warm-up says so, and a program
// that ends before its application existed does not wait for it forever.
TEST(Startup, TheWarmUpLoadsFontconfigAndEndsWhenDroppedEarly) {
  for (int i = 0; i < 3; ++i) {
    StartUpWarmUp dropped;
  }
  StartUpWarmUp warmUp;
  warmUp.WaitForFonts();
  FcConfig* config = FcConfigReference(nullptr);
  ASSERT_NE(config, nullptr);
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  EXPECT_TRUE(fonts != nullptr && fonts->nfont > 0);
  FcConfigDestroy(config);
}

}  // namespace
}  // namespace numchart
