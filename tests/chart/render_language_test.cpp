// numchart-render in each language: its messages follow --lang, or the
// environment's language as the window takes it, and so do the charts'
// labels; what it writes on standard output (--texts, --values) is the same
// in every language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/year_charts.h"
#include "output/year_files.h"
#include "tests/chart/render_process.h"
#include "tests/output/cups_fixture.h"
#include "tests/support/result_checks.h"
#include "worksheet/calculate.h"
#include "worksheet/messages.h"

namespace numchart {
namespace {

using testing::Finish;
using testing::Outcome;

// Runs numchart-render as a child process in a controlled environment and compares its exit
// status, output and saved files with what each language should give. The tests go through the
// fixture's Render, which clears the language variables, adds a case's own settings and leaves the
// waiting to Finish. Two parameterised suites feed it tables of environments and of refused
// options. The other tests compare whole outputs, or pictures with those painted in the test
// process or by another run. Birth data and time of day are fixed on both sides, so pictures can
// be compared pixel for pixel.
const QStringList kJanNovak = {"--birth", "15.8.1985", "--period", "3.2024",
                               "--name",  "Jan Novak", "--time",   "10:20:30"};
// Month 13 ends a run with status 2 and a single line of error, short enough to compare whole.
const QStringList kBadMonth = {"--birth", "15.13.1985", "--period", "3.2024", "--name", "Eva"};

// A language's own words for the bad month: what tells which language a run
// speaks.
constexpr char kSlovakBadMonth[] = "Chybne zadany mesiac!\n";
// No program name stands in front, unlike the batch messages further down, because the tests
// compare all of standard error with this text.
constexpr char kEnglishBadMonth[] = "Invalid month!\n";

// Each test has a temporary folder of its own, removed with the fixture, which serves the child
// both as working directory and as runtime directory.
class RenderLanguage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // A run in an environment that names no language but those of `language`
  // ("LANG=en_US.UTF-8" and the like); the time of day is then written as
  // the C locale writes it.
  Outcome Render(const QStringList& arguments, const QStringList& language = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A variable left over from the machine could outrank the one a case sets: with LC_ALL
    // inherited, LANG=en_US.UTF-8 would not change the messages.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    for (const QString& setting : language) {
      // Splits at the first equals sign: "LANG=en_US.UTF-8" gives LANG and en_US.UTF-8, and a
      // value with another equals sign in it stays whole.
      environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // The batch test passes klienti.csv and grafy/ as relative names, which are found only because
    // the run starts in this folder.
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral(NUMCHART_RENDER), arguments);
    // Twice Finish's default of a minute, since some runs draw the twelve charts of a year.
    return Finish(process, 120000);
  }

  [[nodiscard]] QString Path(const QString& name) const { return dir_.filePath(name); }

  // Jan Novak's fields as the calculate command passes them on, for `period`.
  static FieldTexts JanNovak(const char* periodMonth) {
    // Must describe the same person as kJanNovak, or the compared pictures would differ. The month
    // is "3" for March or "99" for the whole year, as in "99.2024".
    const auto prepared = PrepareCalculation({.BirthDay = "15",
                                              .BirthMonth = "8",
                                              .BirthYear = "1985",
                                              .PeriodMonth = periodMonth,
                                              .PeriodYear = "2024",
                                              .Name = "Jan Novak"});
    // An ASSERT cannot stand here: it returns without a value, and this function has to return
    // one.
    EXPECT_TRUE(prepared.Ok());
    return prepared.Value().fields;
  }

  QTemporaryDir dir_;
};

struct EnvironmentCase {
  // Becomes the last part of the test's name, so it must be unique in its suite and hold only
  // letters, digits and underscores.
  const char* label;
  QStringList environment;
  QStringList options;  // before the chart's
  const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and shows the label for a
// failing case; otherwise it would print the struct's raw bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* out) {
  *out << c.label;
}

// TEST_P needs GetParam, so the parameter is joined to the fixture here and the TEST_F tests of
// RenderLanguage stay free of it.
class RenderLanguageOf : public RenderLanguage,
                         public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(RenderLanguageOf, TellsItsMessagesInIt) {
  // The error message is the probe. With LANG=sk_SK.UTF-8 and "--lang en" the run must answer
  // "Invalid month!", so the language has to be settled before the birth date is refused.
  const Outcome run = Render(GetParam().options + kBadMonth, GetParam().environment);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, GetParam().expected);
  EXPECT_EQ(run.out, "");
}

// The rows climb the order of precedence: LC_MESSAGES overrules LANG, LC_ALL overrules
// LC_MESSAGES, LANGUAGE overrules LC_ALL, and --lang overrules the environment. Slovak is the
// answer when no language is named or the named one has no catalogue, as with de_DE and C. In a
// LANGUAGE list the first entry with a catalogue counts: de:en_GB:sk passes over de and speaks
// English.
INSTANTIATE_TEST_SUITE_P(
    Environments, RenderLanguageOf,
    ::testing::Values(
        EnvironmentCase{"NoLanguageNamed", {}, {}, kSlovakBadMonth},
        EnvironmentCase{"LangEnglish", {"LANG=en_US.UTF-8"}, {}, kEnglishBadMonth},
        EnvironmentCase{"LangSlovak", {"LANG=sk_SK.UTF-8"}, {}, kSlovakBadMonth},
        EnvironmentCase{"LangWithoutCatalogue", {"LANG=de_DE.UTF-8"}, {}, kSlovakBadMonth},
        EnvironmentCase{"LangC", {"LANG=C.UTF-8"}, {}, kSlovakBadMonth},
        EnvironmentCase{"LcMessagesOverLang",
                        {"LANG=sk_SK.UTF-8", "LC_MESSAGES=en_GB.UTF-8"},
                        {},
                        kEnglishBadMonth},
        EnvironmentCase{"LcAllOverLcMessages",
                        {"LC_ALL=sk_SK.UTF-8", "LC_MESSAGES=en_US.UTF-8"},
                        {},
                        kSlovakBadMonth},
        EnvironmentCase{
            "LanguageOverLcAll", {"LANGUAGE=en", "LC_ALL=sk_SK.UTF-8"}, {}, kEnglishBadMonth},
        EnvironmentCase{"FirstOfLanguageWithACatalogue",
                        {"LANGUAGE=de:en_GB:sk", "LANG=sk_SK.UTF-8"},
                        {},
                        kEnglishBadMonth},
        EnvironmentCase{
            "SlovakFirstInLanguage", {"LANGUAGE=sk:en", "LANG=en_US.UTF-8"}, {}, kSlovakBadMonth},
        EnvironmentCase{
            "OptionOverTheEnvironment", {"LANGUAGE=en"}, {"--lang", "sk"}, kSlovakBadMonth},
        EnvironmentCase{"OptionEnglish", {"LANG=sk_SK.UTF-8"}, {"--lang", "en"}, kEnglishBadMonth},
        EnvironmentCase{"OptionAsOneArgument", {}, {"--lang=en"}, kEnglishBadMonth}),
    [](const auto& info) { return std::string(info.param.label); });

// The options go before a complete and valid set of arguments, so nothing but --lang can be the
// reason for the refusal.
struct RefusedLanguage {
  const char* label;
  QStringList options;
  const char* problem;  // the first line on standard error
};

void PrintTo(const RefusedLanguage& c, std::ostream* out) {
  *out << c.label;
}

class RenderLanguageRefused : public RenderLanguage,
                              public ::testing::WithParamInterface<RefusedLanguage> {};

TEST_P(RenderLanguageRefused, IsBadUsage) {
  // With --texts an accepted run would fill standard output, which gives the check for empty
  // output its meaning.
  const Outcome run = Render(GetParam().options + kJanNovak + QStringList{"--texts"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // Keeps the first line with its newline. When there is no newline, npos + 1 wraps to 0 and the
  // text is empty, so the comparison fails rather than throws.
  const std::string first = run.err.substr(0, run.err.find('\n') + 1);
  EXPECT_EQ(first, GetParam().problem);
  EXPECT_NE(run.err.find("\nUsage: numchart-render "), std::string::npos) << run.err;
}

// Only the bare codes are taken: en_US is refused here although LANG may hold it, and an empty
// value is answered like an unknown one. A second --lang is refused even though both values are
// good.
INSTANTIATE_TEST_SUITE_P(
    Options, RenderLanguageRefused,
    ::testing::Values(
        RefusedLanguage{"Unknown", {"--lang", "de"}, "numchart-render: --lang must be sk or en\n"},
        RefusedLanguage{
            "CountryGiven", {"--lang", "en_US"}, "numchart-render: --lang must be sk or en\n"},
        RefusedLanguage{"Empty", {"--lang", ""}, "numchart-render: --lang must be sk or en\n"},
        RefusedLanguage{"GivenTwice",
                        {"--lang", "en", "--lang", "sk"},
                        "numchart-render: --lang given twice\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The chart's words are its template's labels: what is painted, and so every
// line of the display list, does not depend on the language; nor do the
// values, which are an interface.
TEST_F(RenderLanguage, StandardOutputIsTheSameInEveryLanguage) {
  const QStringList year = {"--birth", "15.8.1985", "--period", "99.2024",
                            "--name",  "Jan Novak", "--time",   "10:20:30"};
  for (const QStringList& asked :
       {kJanNovak + QStringList{"--texts"}, year + QStringList{"--texts"},
        kJanNovak + QStringList{"--values", "json"}, year + QStringList{"--values", "json"},
        year + QStringList{"--values", "csv"}}) {
    SCOPED_TRACE(asked.join(u' ').toStdString());
    const Outcome slovak = Render(QStringList{"--lang", "sk"} + asked);
    const Outcome english = Render(QStringList{"--lang", "en"} + asked);
    ASSERT_EQ(slovak.status, 0) << slovak.err;
    ASSERT_EQ(english.status, 0) << english.err;
    // Two empty outputs would be equal too, so a least size is asked for before the comparison.
    EXPECT_GT(slovak.out.size(), 1000u);
    EXPECT_EQ(english.out, slovak.out);
    EXPECT_EQ(english.err, "");
  }
}

TEST_F(RenderLanguage, ChartIsPaintedOnTheTemplateOfItsLanguage) {
  for (const auto& [code, language] :
       {std::pair{"sk", Language::kSlovak}, std::pair{"en", Language::kEnglish}}) {
    SCOPED_TRACE(code);
    const QString file = Path(QString::fromLatin1(code) + QStringLiteral(".png"));
    const Outcome run = Render(QStringList{"--lang", QString::fromLatin1(code)} + kJanNovak +
                               QStringList{"-o", file});
    ASSERT_EQ(run.status, 0) << run.err;
    // The clock stands at the time given in kJanNovak and the locale is the one the run falls back
    // to, so the time painted on the chart is the same on both sides.
    ChartBuilder builder([] { return QTime(10, 20, 30); }, QLocale::c(), language);
    ASSERT_TRUE(builder.Build(JanNovak("3")).Ok());
    // QImage's comparison takes the pixel format into account, and a PNG may be read back in
    // another one, hence the conversion to RGB32.
    EXPECT_EQ(QImage(file, "PNG").convertToFormat(QImage::Format_RGB32), builder.Chart());
  }
  // The loop would also pass if the run and the builder both ignored the language, so the two
  // files it left must differ.
  EXPECT_NE(QImage(Path(QStringLiteral("en.png"))), QImage(Path(QStringLiteral("sk.png"))));
}

TEST_F(RenderLanguage, YearsPdfPagesAreInItsLanguage) {
  const QString pdf = Path(QStringLiteral("year.pdf"));
  const Outcome run = Render({"--lang", "en", "--birth", "15.8.1985", "--period", "99.2024",
                              "--name", "Jan Novak", "--time", "10:20:30", "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  const YearCharts year = BuildYearCharts(
      JanNovak("99"),
      {.time = QTime(10, 20, 30), .locale = QLocale::c(), .language = Language::kEnglish});
  ASSERT_TRUE(year.Ok());
  std::vector<QImage> charts;
  for (const MonthChart& month : year.Value()) charts.push_back(month.chart);
  const QString expected = Path(QStringLiteral("expected.pdf"));
  // The run was given no --page, so this has to be the paper it uses by default, or the pages
  // would not match.
  ASSERT_EQ(ErrorOf(SaveChartsPdf(charts, UserFilePath(expected), PaperSize::A4)), std::nullopt);
  // The first and the last page show a shift or a missing page at either end. Pages are compared
  // as pictures because the bytes of two PDF files can differ, for instance in their creation
  // time.
  for (const int page : {1, 12}) {
    SCOPED_TRACE(page);
    const QImage rendered = testing::RenderPdfPage(pdf.toStdString(), page, 72);
    // Two null images compare equal, so a failed rendering must be caught before the comparison.
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(rendered, testing::RenderPdfPage(expected.toStdString(), page, 72));
  }
}

TEST_F(RenderLanguage, BatchTellsItsRowsAndPaintsItsChartsInItsLanguage) {
  QFile list(Path(QStringLiteral("klienti.csv")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // Row 1 is the heading and row 2 is good. Row 3 has month 13, row 4 holds only a separator and
  // is passed over silently, and row 5 has a name but no date: two skipped, one charted.
  list.write("meno;datum narodenia\nJan Novak;15.8.1985\nEva;15.13.1985\n;\nIvan;\n");
  // Writes out what is still buffered, so that the run finds the whole list.
  list.close();
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("grafy")));
  const Outcome run = Render({"--lang", "en", "--batch", "klienti.csv", "--period", "3.2024",
                              "--time", "10:20:30", "--format", "png", "-o", "grafy/"});
  // Status 3 means that some rows were skipped while others were charted, as against 2 for a
  // refused command.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "numchart-render: klienti.csv, row 3: Invalid month!\n"
            "numchart-render: klienti.csv, row 5: the birth date is missing\n"
            "numchart-render: 2 rows skipped, 1 charted\n");
  // As one chart of the same language.
  const Outcome one = Render(QStringList{"--lang", "en"} + kJanNovak +
                             QStringList{"-o", Path(QStringLiteral("one.png"))});
  ASSERT_EQ(one.status, 0) << one.err;
  // The file is named after the client in capitals: Jan Novak becomes JAN NOVAK.png.
  const QImage charted(Path(QStringLiteral("grafy/JAN NOVAK.png")), "PNG");
  ASSERT_FALSE(charted.isNull());
  EXPECT_EQ(charted, QImage(Path(QStringLiteral("one.png")), "PNG"));
}

TEST_F(RenderLanguage, HelpOffersTheLanguageWithAnExampleInEveryLanguage) {
  const Outcome slovak = Render({"--lang", "sk", "--help"});
  const Outcome english = Render({"--help"}, {"LANG=en_US.UTF-8"});
  ASSERT_EQ(slovak.status, 0);
  ASSERT_EQ(english.status, 0);
  EXPECT_EQ(english.out, slovak.out);
  const std::string::size_type entry = slovak.out.find("\n  --lang <sk|en>");
  ASSERT_NE(entry, std::string::npos) << slovak.out;
  // The search starts one character further on, since the entry itself begins with the same text.
  // If no option follows, the cut runs to the end of the help.
  const std::string::size_type next = slovak.out.find("\n  -", entry + 1);
  // As the help wraps it.
  const QString text = QString::fromStdString(slovak.out.substr(entry, next - entry)).simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Example: --lang en"))) << text.toStdString();
}

}  // namespace
}  // namespace numchart
