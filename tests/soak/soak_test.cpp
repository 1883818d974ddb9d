// Many chart builds and saves in one process: nothing the program owns may
// leak (the sanitizer build checks that at exit) and resident memory must not
// keep growing once the first charts are built.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "chart/chart_builder.h"
#include "output/jpeg_writer.h"
#include "tests/support/result_checks.h"

namespace numchart {
namespace {

// Resident set size in KiB, from /proc/self/statm.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

TEST(Soak, ThousandBuildsAndHundredSavesKeepMemoryFlat) {
  ChartBuilder builder([] { return QTime(10, 20, 30); }, QLocale::c());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  long residentAt100 = 0;
  for (int i = 1; i <= 1000; ++i) {
    const int month = 1 + i % 12;
    const FieldTexts fields{std::to_string(1 + i % 31),     std::to_string(1 + i % 12),
                            std::to_string(1900 + i % 150), std::to_string(month),
                            std::to_string(1950 + i % 100), "JAN NOVAK"};
    ASSERT_TRUE(builder.Build(fields).Ok()) << i;
    if (i % 10 == 0) {
      const QString file = dir.filePath(QStringLiteral("chart%1.jpg").arg(i % 7));
      ASSERT_FALSE(ErrorOf(SaveChartJpeg(builder.Chart(), file)).has_value()) << i;
    }
    if (i == 100) residentAt100 = ResidentKiB();
  }
  const long residentAt1000 = ResidentKiB();
  RecordProperty("resident_kib_at_100", std::to_string(residentAt100));
  RecordProperty("resident_kib_at_1000", std::to_string(residentAt1000));
  std::printf("resident memory: %ld KiB after 100 builds, %ld KiB after 1000\n", residentAt100,
              residentAt1000);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's quarantine holds freed blocks on purpose; growth says
  // nothing there, its leak check at exit does.
  GTEST_SKIP() << "resident memory is not meaningful under AddressSanitizer";
#else
  // So does valgrind's queue of freed blocks; its leak summary is what counts.
  const char* preload = std::getenv("LD_PRELOAD");
  if (preload != nullptr && std::strstr(preload, "valgrind") != nullptr) {
    GTEST_SKIP() << "resident memory is not meaningful under valgrind";
  }
  // Each chart is 1.2 MB; growth by more than one chart's worth is a leak.
  EXPECT_LT(residentAt1000 - residentAt100, 1024) << "KiB grown from build 100 to 1000";
#endif
}

}  // namespace
}  // namespace numchart
