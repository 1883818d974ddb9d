// The GoogleTest main of the register's tests: stops the private PostgreSQL
// server after the tests (the first test on it starts it). When it cannot
// start, the tests on it fail with the reason and the others still run.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QStringList>

#include "clients/client_register.h"
#include "tests/clients/postgres_fixture.h"
#include "tests/support/qt_tests.h"

namespace {

// A second program writing the register, for the tests of two at once and
// of a full disk: NUMCHART_REGISTER_WRITER is "file|name prefix|how many", and
// for the full disk "|most bytes a file may grow to" after it. It ends with 0
// when everyone was recorded, 3 (and on standard output how many were) when a
// record failed.
int Write(int argc, char** argv, const char* task) {
  QCoreApplication application(argc, argv);
  const QStringList parts = QString::fromUtf8(task).split(u'|');
  if (parts.size() < 3) return 2;
  if (parts.size() > 3) {
    // Writing past the limit fails with EFBIG instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{parts[3].toULongLong(), parts[3].toULongLong()};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  }
  auto opened = numchart::ClientRegister::OpenFile(parts[0]);
  if (!opened) {
    std::fprintf(stderr, "%s\n", qPrintable(opened.Error()));
    return 1;
  }
  for (int i = 0; i < parts[2].toInt(); ++i) {
    auto recorded = opened.Value()->Record({.name = QStringLiteral("%1 %2").arg(parts[1]).arg(i),
                                            .birthDay = "1",
                                            .birthMonth = "1",
                                            .birthYear = "1980",
                                            .periodMonth = "3",
                                            .periodYear = "2024",
                                            .charted = QDateTime::currentDateTimeUtc()});
    if (!recorded) {
      std::printf("%d\n%s\n", i, qPrintable(recorded.Error()));
      return 3;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* task = std::getenv("NUMCHART_REGISTER_WRITER")) return Write(argc, argv, task);
  const int result = numchart::testing::RunQtTests(argc, argv);
  numchart::testing::StopActivePostgres();
  return result;
}
