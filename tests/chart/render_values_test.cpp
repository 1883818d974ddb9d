// numchart-render --values run as a separate process, as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "documents/values_output.h"
#include "tests/chart/render_process.h"
#include "worksheet/messages.h"

namespace {

using numchart::testing::Finish;
using numchart::testing::Outcome;

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the program through a shell, so that `redirect` can point standard
// output elsewhere.
Outcome Render(const QStringList& arguments, const QString& redirect = QString()) {
  QProcess process;
  // The program's path becomes $0 and its arguments "$@", so a name with a space, such as Jan
  // Novak, arrives as one argument. Only redirect is read by the shell as script, which is what
  // makes ">/dev/full" work. Through exec the program takes the shell's place, and the status
  // Finish sees is its own.
  process.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" ") + redirect,
                            QStringLiteral(NUMCHART_RENDER)} +
                    numchart::testing::InSlovak(arguments));
  return Finish(process);
}

// Complete and valid as it stands, so a case that adds an option to it is refused because of that
// option.
const QStringList kJanNovak = {"--birth", "15.8.1985", "--period", "3.2024", "--name", "Jan Novak"};

TEST(RenderValues, PrintsJsonOrCsvAndNothingElse) {
  const Outcome json = Render(kJanNovak + QStringList{"--values", "json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, "");
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out));
  ASSERT_TRUE(doc.isObject()) << json.out;
  // Agrees with adding up the digits of 15.8.1985: they give 37, then 3 + 7 = 10 and 1 + 0 = 1.
  EXPECT_EQ(doc.object()["lifePath"].toObject()["text"].toString().toStdString(), "1(10)");

  const Outcome csv = Render(kJanNovak + QStringList{"--values", "csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // Rows end in CRLF. The two commas in a row leave cycle_source empty for 1 March.
  EXPECT_THAT(csv.out, StartsWith("date,daily_cycle,cycle_source,day_aspect\r\n"
                                  "2024-03-01,6,,14\r\n"));

  const Outcome year =
      Render({"--birth", "15.8.1985", "--period", "99.2024", "--name", "Jan", "--values", "json"});
  EXPECT_EQ(year.status, 0) << year.err;
  // Month 99 gives an array with one entry for each month, where a single month gives an object.
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(year.out)).array().size(), 12);
}

struct RefusedCase {
  const char* label;
  // The word FILE stands for a path in the test's temporary folder, which does not exist yet when
  // the table is built.
  QStringList arguments;
  std::string message;
};

class RenderValuesRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RenderValuesRefuses, WithExitStatus2AndNoOutput) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("chart.jpg"));
  QStringList arguments = GetParam().arguments;
  // Works on a copy, since the parameter is const, and replaces FILE wherever it occurs within an
  // argument.
  arguments.replaceInStrings(QStringLiteral("FILE"), file);
  const Outcome run = Render(arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_EQ(run.out, "");
  // Matters for WithOutputFile: the refusal has to come before the file is created.
  EXPECT_FALSE(QFile::exists(file));
}

// Format names are case-sensitive, so JSON is refused where json is taken. Next to --values, each
// of -o, --texts and --page is refused. Only the Xml case also fixes the program's name in front
// of the message and the newline after it.
INSTANTIATE_TEST_SUITE_P(
    Options, RenderValuesRefuses,
    ::testing::Values(
        RefusedCase{"Xml", kJanNovak + QStringList{"--values", "xml"},
                    std::string("numchart-render: ") + numchart::kValuesFormatMessage + "\n"},
        RefusedCase{"Empty", kJanNovak + QStringList{"--values", ""},
                    numchart::kValuesFormatMessage},
        RefusedCase{"CapitalJson", kJanNovak + QStringList{"--values", "JSON"},
                    numchart::kValuesFormatMessage},
        RefusedCase{"WithOutputFile", kJanNovak + QStringList{"--values", "json", "-o", "FILE"},
                    numchart::kValuesAloneMessage},
        RefusedCase{"WithTexts", kJanNovak + QStringList{"--values", "csv", "--texts"},
                    numchart::kValuesAloneMessage},
        RefusedCase{"WithPage", kJanNovak + QStringList{"--values", "json", "--page", "a4"},
                    numchart::kValuesAloneMessage},
        RefusedCase{"Twice", kJanNovak + QStringList{"--values", "csv", "--values", "json"},
                    "--values given twice"},
        RefusedCase{
            "BadBirthMonth",
            {"--birth", "15.13.1985", "--period", "99.2024", "--name", "Eva", "--values", "json"},
            numchart::kBadMonthMessage}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RenderValues, FullStandardOutputFailsWithStatus1) {
  // Opening /dev/full succeeds and writing to it fails, so the run has to notice the error while
  // it writes its output and turn it into the exit status.
  const Outcome run = Render(kJanNovak + QStringList{"--values", "json"}, ">/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot write to standard output"));
}

TEST(RenderValues, HelpNamesTheFormats) {
  const Outcome run = Render({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, HasSubstr("--values <json|csv>"));
  EXPECT_THAT(run.out, HasSubstr("ISO 8601"));
  EXPECT_THAT(run.out, HasSubstr("RFC 4180"));
}

}  // namespace
