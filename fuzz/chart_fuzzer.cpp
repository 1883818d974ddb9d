// Feeds six arbitrary field texts (separated by line feeds: birth day, month,
// year, period month, period year, name) through the whole chain: the
// worksheet, both stages and the painting onto a real chart picture.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/chart_assets.h"
#include "chart/chart_builder.h"
#include "chart/image_canvas.h"
#include "worksheet/compose.h"
#include "worksheet/stages.h"

namespace {

numchart::FieldTexts Split(const std::uint8_t* data, std::size_t size) {
  numchart::FieldTexts fields;
  std::string* const parts[] = {&fields.BirthDay,    &fields.BirthMonth, &fields.BirthYear,
                                &fields.PeriodMonth, &fields.PeriodYear, &fields.Name};
  std::size_t field = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' && field < 5) {
      ++field;
      continue;
    }
    parts[field]->push_back(static_cast<char>(data[i]));
  }
  return fields;
}

QTime FixedClock() {
  return QTime(12, 34, 56);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept for the whole process: Qt does not survive being torn down from the
  // exit handlers that run static destructors.
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static numchart::ChartBuilder& builder = *new numchart::ChartBuilder(FixedClock, QLocale::c());
  static numchart::ChartBuilder& plainName = *new numchart::ChartBuilder(FixedClock, QLocale::c());
  static const QFont& font = *new QFont(numchart::ChartFont());

  const numchart::FieldTexts fields = Split(data, size);
  const numchart::BuildResult result = builder.Build(fields);
  // A run that stops always says why.
  if (!result.Ok() && result.Error().empty()) std::abort();

  // The name changes the header's first text and nothing else.
  numchart::FieldTexts plain = fields;
  plain.Name = "A";
  const numchart::BuildResult plainResult = plainName.Build(plain);
  if (plainResult.Ok() != result.Ok()) std::abort();
  if (!result.Ok() && plainResult.Error() != result.Error()) std::abort();
  if (result.Ok()) {
    const auto& a = builder.DisplayList();
    const auto& b = plainName.DisplayList();
    if (a.size() != b.size() || a.empty()) std::abort();
    for (std::size_t i = 1; i < a.size(); ++i) {
      if (!(a[i] == b[i])) std::abort();
    }
    if (builder.Chart().size() != QSize(640, 480)) std::abort();
  }

  // Paint whatever was parsed, also from values that failed the checks.
  numchart::Worksheet worksheet;
  numchart::CalcState state;
  numchart::ComposeWorksheet(worksheet, fields);
  const numchart::StageResult birthDate =
      numchart::BirthDateStage(worksheet, fields.PeriodMonth, state);
  if (numchart::StoppedBeforeLine(birthDate)) return 0;
  numchart::PinnacleStage(worksheet, state);
  worksheet.Rewind();
  QImage picture = builder.Template().copy();
  numchart::ImageCanvas canvas(picture, font);
  (void)numchart::PaintChart(worksheet, state, canvas, QStringLiteral("12:34:56"), numchart::kBlack,
                             0);
  return 0;
}
