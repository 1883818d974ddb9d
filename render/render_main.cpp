// numchart-render: runs the chart builder without a window, for checking a
// chart from the command line.
//
//   numchart-render --birth D.M.Y --period M.Y --name TEXT [--time HH:MM:SS]
//                   [--texts] [-o FILE]
//
// The birth date and the period are the texts of the entry fields joined by
// dots, as a user types them: digits only, leading zeros kept, a part may be
// empty (a field left empty). Exit status: 0 when the chart was built (and
// written), 2 for bad usage or input the program refuses, 1 when the file
// cannot be written.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTime>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_builder.h"
#include "output/chart_file.h"
#include "worksheet/convert.h"

namespace {

constexpr char kUsage[] =
    "usage: numchart-render --birth D.M.Y --period M.Y --name TEXT [--time HH:MM:SS] [--texts] "
    "[-o FILE]\n";
constexpr int kBadInput = 2;

struct Options {
  std::optional<std::string> birth;
  std::optional<std::string> period;
  std::optional<std::string> name;
  std::optional<std::string> time;
  std::optional<std::string> output;
  bool texts = false;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "numchart-render: %s\n%s", problem.c_str(), kUsage);
  return kBadInput;
}

// Splits a dotted argument into field texts: exactly one text per field, each
// digits only and no longer than the field holds.
std::optional<std::vector<std::string>> SplitFields(std::string_view text,
                                                    const std::vector<std::size_t>& maxLengths) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    parts.emplace_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != maxLengths.size()) return std::nullopt;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].size() > maxLengths[i]) return std::nullopt;
    for (const char c : parts[i]) {
      if (c < '0' || c > '9') return std::nullopt;
    }
  }
  return parts;
}

// Returns the exit status when parsing ends the program.
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--texts") {
      options.texts = true;
      continue;
    }
    std::optional<std::string>* target = nullptr;
    if (arg == "--birth") target = &options.birth;
    if (arg == "--period") target = &options.period;
    if (arg == "--name") target = &options.name;
    if (arg == "--time") target = &options.time;
    if (arg == "-o") target = &options.output;
    if (!target) return Usage("unknown argument " + std::string(arg));
    if (*target) return Usage(std::string(arg) + " given twice");
    if (i + 1 >= argc) return Usage(std::string(arg) + " needs a value");
    *target = argv[++i];
  }
  if (!options.birth) return Usage("--birth is missing");
  if (!options.period) return Usage("--period is missing");
  if (!options.name) return Usage("--name is missing");
  return std::nullopt;
}

// Writes the chart to the file named by -o: PNG when the name ends in ".png",
// JPEG otherwise; "-" is standard output (JPEG), for pipes. The exit status.
int WriteChart(const QImage& chart, const char* outputArg) {
  std::optional<QString> error;
  if (std::string_view(outputArg) == "-") {
    QString encodeError;
    const QByteArray bytes =
        numchart::EncodeChart(chart, numchart::ChartFormat::Jpeg, &encodeError);
    std::fflush(stdout);  // the display list of --texts comes first
    error = bytes.isEmpty()
                ? std::optional(encodeError)
                : numchart::WriteStream(fileno(stdout), bytes, QStringLiteral("standard output"));
  } else {
    error = numchart::SaveChart(chart, numchart::NativeFilePath(outputArg),
                                numchart::FormatForName(outputArg));
  }
  if (!error) return 0;
  const QByteArray message = error->toLocal8Bit();
  std::fprintf(stderr, "%s\n", message.constData());
  return 1;
}

void WriteStdout(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = ParseArguments(argc, argv, options)) return *status;

  const auto birth = SplitFields(*options.birth, {2, 2, 4});
  if (!birth) return Usage("--birth must be D.M.Y: up to 2, 2 and 4 digits");
  const auto period = SplitFields(*options.period, {2, 4});
  if (!period) return Usage("--period must be M.Y: up to 2 and 4 digits");
  QTime time = QTime::currentTime();
  if (options.time) {
    time = QTime::fromString(QString::fromStdString(*options.time), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) return Usage("--time must be HH:MM:SS");
  }

  // The chart font needs a GUI application, but no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  // As the calculate command: the name in capitals (a to z only), refused when
  // empty; a period month of 99 is month 1 of the year.
  numchart::FieldTexts fields{(*birth)[0],  (*birth)[1],  (*birth)[2],
                              (*period)[0], (*period)[1], numchart::UpperCaseAscii(*options.name)};
  if (fields.I_Meno.empty()) {
    std::fputs("Vyplnte Meno a priezvisko\n", stderr);
    return kBadInput;
  }
  if (fields.I_Obdobie1 == "99") fields.I_Obdobie1 = "01";

  numchart::ChartBuilder builder([time] { return time; });
  const numchart::BuildResult result = builder.Build(fields);
  if (!result.painted) {
    for (const numchart::StageMessage& message : result.messages) {
      std::fprintf(stderr, "%s\n", message.text.c_str());
    }
    return kBadInput;
  }

  if (options.texts) WriteStdout(numchart::DisplayListText(builder.DisplayList()));
  if (options.output) return WriteChart(builder.Chart(), options.output->c_str());
  return 0;
}
