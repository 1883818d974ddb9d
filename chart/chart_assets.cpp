#include "chart/chart_assets.h"

#include <QFontDatabase>
#include <QLatin1String>
#include <QStringList>
#include <string_view>

#include "chart/template_file.h"

namespace numchart {

namespace {
QString EmbeddedFamily() {
  // Registering is done once per process; the family name comes from the file.
  static const QString family = [] {
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/numchart/LiberationMono-Bold.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("Liberation Mono") : families.first();
  }();
  return family;
}
}  // namespace

QFont ChartFont() {
  QFont font(EmbeddedFamily());
  font.setPixelSize(12);
  font.setBold(true);
  // No merging: a character the font lacks must not be drawn from whatever
  // other font this machine happens to have. Only the time of day asks for
  // other fonts (TextOutWithFallback), for scripts this font has no glyphs of.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QImage LoadChartTemplate(Language language) {
  const std::string_view file = TemplateFileName(language);
  QImage picture(QStringLiteral(":/numchart/") +
                 QLatin1String(file.data(), static_cast<qsizetype>(file.size())));
  return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace numchart
