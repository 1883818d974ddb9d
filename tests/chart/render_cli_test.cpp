// numchart-render run as a separate process, as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class RenderCli : public ::testing::Test {
 protected:
  Outcome Render(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(NUMCHART_RENDER), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    Outcome run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir_;
};

TEST_F(RenderCli, PrintsTheDisplayListOfAValidRun) {
  const Outcome run = Render({"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan Novak",
                              "--time", "14:05:09", "--texts"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("text 31 7 #000000 JAN NOVAK\n"
                                  "text 185 23 #000000 15.8.1985\n"
                                  "text 200 40 #000000 3.2024\n"
                                  "text 400 23 #ff0000 14:05:09\n"
                                  "text 238 77 #000000 1(10)\n"));
  EXPECT_THAT(run.out, HasSubstr("\nrect 623 230 623 340 #ffffff #ffffff\n"
                                 "rect 316 235 318 335 #000000 #000000\n"));
}

TEST_F(RenderCli, FieldTextsAsTyped) {
  // Leading zeros, whole-year mode (99 is month 1), an empty period year.
  const Outcome run = Render({"--birth", "05.03.1970", "--period", "99.", "--name", "eva", "--time",
                              "09:05:03", "--texts"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("text 31 7 #000000 EVA #\n"
                                  "text 185 23 #000000 5.3.1970\n"
                                  "text 200 40 #000000 1.0\n"
                                  "text 400 23 #ff0000 09:05:03\n"));
}

TEST_F(RenderCli, WritesPngOrJpeg) {
  const QStringList valid = {"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan Novak"};
  ASSERT_EQ(Render(valid + QStringList{"-o", Path("chart.png")}).status, 0);
  const QImage png(Path("chart.png"), "PNG");
  EXPECT_EQ(png.size(), QSize(640, 480));

  ASSERT_EQ(Render(valid + QStringList{"-o", Path("chart.jpg")}).status, 0);
  QFile jpeg(Path("chart.jpg"));
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(jpeg.read(3) == QByteArray("\xFF\xD8\xFF", 3));
  EXPECT_EQ(QImage(Path("chart.jpg"), "JPEG").size(), QSize(640, 480));
}

struct RefusedCase {
  const char* label;
  QStringList arguments;
  std::string messages;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.arguments.join(QLatin1Char(' ')).toStdString();
}

class RenderRefuses : public RenderCli, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RenderRefuses, PrintsTheMessagesAndWritesNothing) {
  const Outcome run =
      Render(GetParam().arguments + QStringList{"--texts", "-o", Path("chart.png")});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr(GetParam().messages));
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(QFile::exists(Path("chart.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RenderRefuses,
    ::testing::Values(
        RefusedCase{"BadMonth",
                    {"--birth", "15.13.1985", "--period", "3.2024", "--name", "Jan Novak"},
                    "Chybne zadany mesiac!\n"},
        RefusedCase{"AllZero",
                    {"--birth", "0.0.0", "--period", "0.0", "--name", "Jan Novak"},
                    "Chybne zadany mesiac!\nChybne zadany den!\nChybne zadany mesiac obdobia!\n"},
        RefusedCase{"EmptyPeriodMonth",
                    {"--birth", "15.8.1985", "--period", ".2024", "--name", "Jan Novak"},
                    "'' is not a valid integer value.\n"},
        RefusedCase{"EmptyName",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", ""},
                    "Vyplnte Meno a priezvisko\n"},
        // Bad usage: the usage line follows the complaint.
        RefusedCase{"MissingName",
                    {"--birth", "15.8.1985", "--period", "3.2024"},
                    "usage: numchart-render"},
        RefusedCase{"DayTooLong",
                    {"--birth", "015.8.1985", "--period", "3.2024", "--name", "X"},
                    "usage: numchart-render"},
        RefusedCase{"TwoBirthParts",
                    {"--birth", "15.8", "--period", "3.2024", "--name", "X"},
                    "usage: numchart-render"},
        RefusedCase{"NotDigits",
                    {"--birth", "15.8.1985", "--period", "-3.2024", "--name", "X"},
                    "usage: numchart-render"},
        RefusedCase{
            "BadTime",
            {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--time", "25:00:00"},
            "usage: numchart-render"},
        RefusedCase{"UnknownOption",
                    {"--birth", "15.8.1985", "--period", "3.2024", "--name", "X", "--colour"},
                    "usage: numchart-render"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
