#include "app/program.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QSettings>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/dialog_font.h"
#include "app/main_form.h"
#include "app/window_language.h"
#include "clients/clients.h"
#include "translations/catalogues.h"
#include "translations/translated.h"

namespace numchart {

QIcon ProgramIcon() {
  QIcon embedded;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    embedded.addFile(QStringLiteral(":/numchart/icons/%1.png").arg(size), QSize(size, size));
  }
  return QIcon::fromTheme(QStringLiteral("numchart"), embedded);
}

namespace {

constexpr char kHelpDescription[] = NUMCHART_TRANSLATABLE(
    "numchart",
    "Kresli numerologicky graf jedneho mesiaca v okne. Bez volieb otvori okno; okrem tychto\n"
    "volieb berie len Qt-ove vlastne (napriklad -platform, -style). Graf bez okna kresli\n"
    "numchart-render.");
constexpr char kHelpUsage[] =
    NUMCHART_TRANSLATABLE("numchart", "Pouzitie: numchart [--help | --version | Qt-ove volby]");
constexpr char kHelpOptionText[] = NUMCHART_TRANSLATABLE("numchart", "Vypise tuto pomoc a skonci.");
constexpr char kVersionOptionText[] =
    NUMCHART_TRANSLATABLE("numchart", "Vypise verziu programu a skonci.");

// --help and --version, told on the terminal before any window or display
// is opened, in the window's language: the exit status when one was asked,
// nothing when the window is to open. Any other argument is left to
// QApplication, which takes Qt's own options ("-platform offscreen") and
// ignores the rest, as before.
std::optional<int> AnswerOnTerminal(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const Language language = StartLanguage(QSettings(), DesktopLanguage());
  QCommandLineParser parser;
  // "-reverse", one of Qt's options, is not -r -e -v...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(TranslatedInto(language, kHelpDescription));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                TranslatedInto(language, kHelpOptionText));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   TranslatedInto(language, kVersionOptionText));
  parser.addOption(help);
  parser.addOption(version);
  // Unknown options are Qt's or ignored, as QApplication has always done.
  (void)parser.parse(arguments);
  QByteArray told;
  if (parser.isSet(help)) {
    // Qt's own usage line names the program by the path it was started by.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')), TranslatedInto(language, kHelpUsage));
    told = text.toLocal8Bit();
  } else if (parser.isSet(version)) {
    told = "numchart " NUMCHART_VERSION "\n";
  } else {
    return std::nullopt;
  }
  const bool written = std::fwrite(told.constData(), 1, static_cast<std::size_t>(told.size()),
                                   stdout) == static_cast<std::size_t>(told.size()) &&
                       std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown) {
  // QSettings() and the register's data folder are found under these. Only
  // the application's name is set, not its display name: the error report's
  // caption stays "numchart", and window titles get no name appended.
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
  if (const std::optional<int> answered = AnswerOnTerminal(argc, argv)) return *answered;
  // Fontconfig reads its configuration and the font caches while the
  // application connects to the display: the window shows 4.7% sooner on X
  // (Xvfb, 80 alternating starts: 61 ms against 64 ms). It is done before
  // the first font is asked for, which would load it a second time.
  std::thread fontconfig([] { FcInit(); });
  QApplication application(argc, argv);
  fontconfig.join();
  // Every window of the program, its dialogs too, shows the program's icon.
  QApplication::setWindowIcon(ProgramIcon());
  // Message boxes, file dialogs and menus; the window keeps its chart font.
  UseDialogFont();
  // The language chosen in the entry menu before, or the desktop's.
  TForm1 Form1(nullptr, SystemClock, nullptr, StartLanguage(QSettings(), DesktopLanguage()));
  Form1.show();
  if (shown) shown(Form1);
  return application.exec();
}

}  // namespace numchart
