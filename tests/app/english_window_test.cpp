// The window in English: every text of its controls (what a screen reader
// says for them too), its menus, the Klienti dialog and every box a session
// opens is English, none is a Slovak text of
// the catalogue, and none is left as the Slovak window shows it unless the
// catalogue keeps it so.
//
// The menus open with clicks through Qt's platform layer: every file of this
// program defines it (tests/app/language_test.cpp).
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/client_table.h"
#include "app/clients_dialog.h"
#include "app/window_texts.h"
#include "clients/clients_service.h"
#include "tests/app/form_fixture.h"

namespace numchart {
namespace {

// One text the user reads and where: a control's or menu's ("Form1/Group/
// Label1:text"), or the n-th box or dialog of the session ("box 3").
struct Shown {
  QString where;
  QString text;
  bool control = false;  // of a control or a menu, not a box
};
using Session = std::vector<Shown>;

// The catalogue's texts, each with its English translation.
std::vector<std::pair<QString, QString>> ReadCatalogue() {
  std::vector<std::pair<QString, QString>> texts;
  QFile file(QStringLiteral(NUMCHART_CATALOGUE));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << NUMCHART_CATALOGUE;
  QXmlStreamReader xml(&file);
  QString source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("source")) source = xml.readElementText();
    if (xml.name() == QLatin1String("translation"))
      texts.emplace_back(source, xml.readElementText());
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

class EnglishWindowTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    for (const auto& [source, english] : ReadCatalogue()) {
      if (source == english) {
        keptAsWritten_ << source;
        continue;
      }
      // The Slovak words of the text, around what fills it in.
      for (QString piece : source.split(QRegularExpression(QStringLiteral("%\\d")))) {
        piece = piece.trimmed();
        if (piece.size() >= 3 && piece.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) {
          slovakWords_.emplace_back(QStringLiteral("(?<![\\w])") +
                                    QRegularExpression::escape(piece) +
                                    QStringLiteral("(?![\\w])"));
        }
      }
    }
    ASSERT_GT(slovakWords_.size(), 50);
  }

  // Every text of `widget` and what it holds, the menus' entries with them.
  static void Collect(const QWidget& widget, const QString& where, Session& session) {
    const auto add = [&](const QString& what, const QString& text) {
      if (!text.isEmpty()) session.push_back({where + u':' + what, text, true});
    };
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) add("text", label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
      add("text", button->text());
      // A button's tooltip names its key, in Qt's words for it.
      if (!button->shortcut().isEmpty() &&
          button->toolTip() == button->shortcut().toString(QKeySequence::NativeText)) {
        add("key", button->toolTip());
      } else {
        add("toolTip", button->toolTip());
      }
    } else {
      add("toolTip", widget.toolTip());
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) add("title", box->title());
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
      add("placeholder", field->placeholderText());
    }
    if (widget.isWindow()) add("windowTitle", widget.windowTitle());
    // What a screen reader says for it.
    add("accessibleName", widget.accessibleName());
    add("accessibleDescription", widget.accessibleDescription());
    if (const auto* header = qobject_cast<const QHeaderView*>(&widget);
        header && header->orientation() == Qt::Horizontal && header->model()) {
      for (int section = 0; section < header->count(); ++section) {
        add(QStringLiteral("heading%1").arg(section),
            header->model()->headerData(section, Qt::Horizontal).toString());
      }
    }
    if (const auto* menu = qobject_cast<const QMenu*>(&widget)) {
      add("title", menu->title());
      for (const QAction* action : menu->actions()) add(action->objectName(), action->text());
    }
    int index = 0;
    for (const QObject* child : widget.children()) {
      const auto* inner = qobject_cast<const QWidget*>(child);
      if (!inner) continue;
      const QString name = inner->objectName().isEmpty()
                               ? QString::fromLatin1(inner->metaObject()->className()) + u'#' +
                                     QString::number(index)
                               : inner->objectName();
      ++index;
      Collect(*inner, where + u'/' + name, session);
    }
  }

  // Waits until the register has done everything asked of it so far.
  void Settle() {
    bool settled = false;
    QObject receiver;
    form_->Clients().Find("-", 1, &receiver, [&](const std::vector<Client>&) { settled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 60000));
  }

  ClientsDialog* OpenClients() {
    form_->ShowClients();
    ClientsDialog* dialog = form_->ClientsWindow();
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !dialog->Loading() && !dialog->Model().Waiting(); }, 60000));
    return dialog;
  }

  void CloseClients() {
    form_->ClientsWindow()->reject();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->ClientsWindow() == nullptr; }));
  }

  static void Paste(QLineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(field, Qt::LeftButton);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
  }

  void Choose(const char* entry) {
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(entry));
    ASSERT_NE(action, nullptr);
    action->trigger();
  }

  // One session with the window, from the entry form through a chart, its
  // year, the Klienti dialog and a register that cannot be opened, back to
  // the entry form: every text shown on the way.
  Session Run() {
    Session session;
    folders_.push_back(std::make_unique<QTemporaryDir>());
    QTemporaryDir& files = *folders_.back();
    EXPECT_TRUE(files.isValid());
    form_->UseClients(std::make_unique<ClientsService>(
        RegisterSettings{}, files.filePath(QStringLiteral("klienti.sqlite"))));
    dialogs_->shown.clear();

    Collect(*form_, QStringLiteral("Form1"), session);
    if (ClientsDialog* empty = OpenClients()) {
      Collect(*empty, QStringLiteral("Klienti, none"), session);
      CloseClients();
    }

    // The entry form's boxes.
    Replace(ui_->I_Meno, QString());
    ClickSpust();
    Paste(ui_->Input1, QStringLiteral("1a"));
    QTest::mouseClick(ui_->Input2, Qt::LeftButton);
    Fill("32", "13", "1985", "13", "2024", "Eva");
    ClickSpust();

    // A whole year's chart, saved as the window saves it.
    FillJanNovak(QStringLiteral("99"));
    ClickSpust();
    EXPECT_TRUE(InChartView());
    // The chart as a screen reader reads it.
    Collect(*ui_->Image, QStringLiteral("Chart"), session);
    QTest::mouseClick(ui_->Uloz, Qt::LeftButton);
    QFile(files.filePath(QStringLiteral("rok-03.jpg"))).open(QIODevice::WriteOnly);
    dialogs_->saveAnswer = files.filePath(QStringLiteral("rok"));
    dialogs_->questionAnswer = false;
    Choose("UlozitRokJpeg");
    dialogs_->questionAnswer = true;
    Choose("UlozitRokJpeg");
    dialogs_->saveAnswer = files.filePath(QStringLiteral("rok.pdf"));
    Choose("UlozitRokPdf");
    dialogs_->saveAnswer.reset();
    QTest::mouseClick(ui_->Novy, Qt::LeftButton);

    // The person charted, in the Klienti dialog: removing is asked, the list
    // exported.
    Settle();
    if (ClientsDialog* dialog = OpenClients()) {
      Collect(*dialog, QStringLiteral("Klienti"), session);
      dialog->Table->selectRow(0);
      dialogs_->questionAnswer = false;
      QTest::mouseClick(dialog->RemoveButton, Qt::LeftButton);
      const QString before = dialog->Status->text();
      dialogs_->saveAnswer = files.filePath(QStringLiteral("zoznam.csv"));
      QTest::mouseClick(dialog->ExportButton, Qt::LeftButton);
      EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->Status->text() != before; }, 60000));
      session.push_back({QStringLiteral("Klienti, exported"), dialog->Status->text(), true});
      dialogs_->saveAnswer.reset();
      CloseClients();
    }

    // A register that cannot be opened: a folder in the file's place.
    const QString folder = files.filePath(QStringLiteral("folder.sqlite"));
    EXPECT_TRUE(QDir().mkpath(folder));
    form_->UseClients(std::make_unique<ClientsService>(RegisterSettings{}, folder));
    const qsizetype boxes = dialogs_->shown.size();
    ClickSpust();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs_->shown.size() > boxes; }, 60000));
    QTest::mouseClick(ui_->Novy, Qt::LeftButton);

    for (qsizetype i = 0; i < dialogs_->shown.size(); ++i) {
      session.push_back({QStringLiteral("box %1").arg(i), dialogs_->shown[i], false});
    }
    return session;
  }

  // The Slovak words of the catalogue found in `text`, one after another.
  [[nodiscard]] std::string SlovakIn(const QString& text) const {
    QStringList found;
    for (const QRegularExpression& word : slovakWords_) {
      if (const QRegularExpressionMatch match = word.match(text); match.hasMatch()) {
        found << match.captured();
      }
    }
    return found.join(QStringLiteral(", ")).toStdString();
  }

  QStringList keptAsWritten_;  // the catalogue's texts English writes alike
  std::vector<QRegularExpression> slovakWords_;
  std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};

TEST_F(EnglishWindowTest, EveryTextShownIsEnglish) {
  const Session slovak = Run();
  ASSERT_EQ(form_->WindowLanguage(), Language::kSlovak);
  form_->UseLanguage(Language::kEnglish);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  const Session english = Run();

  // The same places are shown in both, and each kind of box came up.
  ASSERT_EQ(english.size(), slovak.size());
  const auto label = std::find_if(english.begin(), english.end(), [](const Shown& shown) {
    return shown.where == QStringLiteral("Form1/Group/Label1:text");
  });
  ASSERT_NE(label, english.end());
  EXPECT_EQ(label->text, "Date of birth:");
  EXPECT_EQ(slovak[static_cast<std::size_t>(label - english.begin())].text,
            QString::fromLatin1(kBirthDateLabel));
  // The chart as read: the labels told in English, the values as painted.
  const auto read = std::find_if(english.begin(), english.end(), [](const Shown& shown) {
    return shown.where == QStringLiteral("Chart:accessibleDescription");
  });
  ASSERT_NE(read, english.end());
  EXPECT_TRUE(read->text.contains(QStringLiteral("\nLife path: 1(10)\n")))
      << read->text.toStdString();
  EXPECT_TRUE(read->text.contains(QStringLiteral("\nDay 1: daily cycle ")))
      << read->text.toStdString();
  QStringList boxes;
  for (const Shown& shown : english) {
    if (!shown.control) boxes << shown.text.section(u'|', 0, 0);
  }
  for (const char* kind : {"Error", "error", "save", "question", "progress", "Clients"}) {
    EXPECT_TRUE(boxes.contains(QString::fromLatin1(kind))) << kind;
  }

  // Written the same in every language.
  const QStringList everyLanguage{QString::fromLatin1(kLanguageMenuText),
                                  QString::fromLatin1(kSlovakName),
                                  QString::fromLatin1(kEnglishName), QString(50, u'x')};
  for (std::size_t i = 0; i < english.size(); ++i) {
    const Shown& shown = english[i];
    SCOPED_TRACE(shown.where.toStdString() + ": " + shown.text.toStdString());
    ASSERT_EQ(shown.where, slovak[i].where);
    EXPECT_EQ(SlovakIn(shown.text), "");
    // A control's text the English window shows as the Slovak one does is
    // one the catalogue keeps as written, or none it has: never marked for
    // translation.
    if (shown.control && shown.text == slovak[i].text && !shown.where.endsWith(":key")) {
      EXPECT_TRUE(keptAsWritten_.contains(shown.text) || everyLanguage.contains(shown.text));
    }
  }
}

}  // namespace
}  // namespace numchart
