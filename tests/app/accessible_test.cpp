// The window as a screen reader meets it, through Qt's accessibility
// interfaces: the fields found by their names, the buttons by their
// captions and pressed by their actions, the chart read as its values, and
// the Klienti list and the name field's popup read as they are shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "app/chart_menu.h"
#include "app/client_table.h"
#include "app/clients_dialog.h"
#include "app/window_texts.h"
#include "chart/values.h"
#include "chart/values_text.h"
#include "clients/client_register.h"
#include "tests/app/form_fixture.h"
#include "worksheet/compose.h"
#include "worksheet/stages.h"

// Failures show the text, not its UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace numchart {
namespace {

QAccessibleInterface* AccessibleOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// Every interface below `root`, depth first, as a screen reader walks them.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    if (!child) continue;
    visit(child);
    Walk(child, visit);
  }
}

// The interfaces of a role with this name below `root`.
std::vector<QAccessibleInterface*> Named(QAccessibleInterface* root, QAccessible::Role role,
                                         const QString& name) {
  std::vector<QAccessibleInterface*> found;
  Walk(root, [&](QAccessibleInterface* i) {
    if (i->role() == role && i->text(QAccessible::Name) == name) found.push_back(i);
  });
  return found;
}

QString ObjectName(QAccessibleInterface* i) {
  return i && i->object() ? i->object()->objectName() : QStringLiteral("<no object>");
}

// The chart's values as the chart layer works them out from the worksheet of
// the same fields, a line each.
QStringList ExpectedLines(const FieldTexts& fields, MonthValues* computed = nullptr) {
  Worksheet worksheet;
  CalcState state;
  ComposeWorksheet(worksheet, fields);
  EXPECT_TRUE(BirthDateStage(worksheet, fields.PeriodMonth, state).Ok());
  PinnacleStage(worksheet, state);
  worksheet.Rewind();
  const MonthValues values = ComputeMonthValues(worksheet, state, 0);
  if (computed) *computed = values;
  QStringList lines;
  for (const ValueLine& line : ValueLines(values)) {
    lines << LineText(line, [](const char* text) { return QString::fromLatin1(text); });
  }
  return lines;
}

FieldTexts JanNovak(const char* periodMonth) {
  return {.BirthDay = "15",
          .BirthMonth = "8",
          .BirthYear = "1985",
          .PeriodMonth = periodMonth,
          .PeriodYear = "2024",
          .Name = "JAN NOVAK"};
}

class AccessibleTest : public FormTest {
 protected:
  QAccessibleInterface* Window() const { return AccessibleOf(form_.get()); }

  // The one interface of the role and name; a second of the same name would
  // leave a screen reader's user guessing.
  QAccessibleInterface* Find(QAccessible::Role role, const QString& name) const {
    const std::vector<QAccessibleInterface*> found = Named(Window(), role, name);
    EXPECT_EQ(found.size(), 1u) << name.toStdString();
    return found.size() == 1 ? found.front() : nullptr;
  }

  QAccessibleInterface* Chart() const { return Find(QAccessible::Graphic, kChartName); }
  QStringList ChartLines() const {
    QAccessibleInterface* chart = Chart();
    if (!chart) return {QStringLiteral("<no chart>")};
    const QString text = chart->text(QAccessible::Description);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }

  // Gives the field the focus through its accessible action and types there.
  void TypeInto(const char* name, const QString& text) {
    QAccessibleInterface* field = Find(QAccessible::EditableText, QString::fromLatin1(name));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->actionInterface(), nullptr);
    field->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_EQ(QAccessible::queryAccessibleInterface(Focus()), field);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
  }

  void PressButton(const char* caption) {
    QAccessibleInterface* button = Find(QAccessible::Button, QString::fromLatin1(caption));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The action clicks as a press shown for a moment, then the release.
    auto* pressed = qobject_cast<QAbstractButton*>(button->object());
    ASSERT_NE(pressed, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([pressed] { return !pressed->isDown(); }));
  }

  void CalculateJanNovak(const QString& periodMonth) {
    TypeInto(kBirthDayName, QStringLiteral("15"));
    TypeInto(kBirthMonthName, QStringLiteral("8"));
    TypeInto(kBirthYearName, QStringLiteral("1985"));
    TypeInto(kPeriodMonthName, periodMonth);
    TypeInto(kPeriodYearName, QStringLiteral("2024"));
    TypeInto(kFullNameName, QStringLiteral("Jan Novak"));
    PressButton("Prepocitaj");
    ASSERT_TRUE(InChartView());
  }
};

struct FieldCase {
  const char* name;
  const char* objectName;
  const char* label;  // the label that stands for it, if one does
};

class AccessibleFields : public AccessibleTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AccessibleFields, EachFieldIsFoundByItsName) {
  QAccessibleInterface* field = Find(QAccessible::EditableText, GetParam().name);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(ObjectName(field), GetParam().objectName);
  EXPECT_NE(field->editableTextInterface(), nullptr);
  QStringList labels;
  for (const auto& [label, relation] : field->relations(QAccessible::Label)) {
    labels << ObjectName(label);
  }
  EXPECT_EQ(labels, GetParam().label ? QStringList{GetParam().label} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(EntryForm, AccessibleFields,
                         ::testing::Values(FieldCase{kBirthDayName, "Input1", "Label1"},
                                           FieldCase{kBirthMonthName, "Input2", nullptr},
                                           FieldCase{kBirthYearName, "Input3", nullptr},
                                           FieldCase{kPeriodMonthName, "I_Obdobie1", "Label4"},
                                           FieldCase{kPeriodYearName, "I_Obdobie2", nullptr},
                                           FieldCase{kFullNameName, "I_Meno", "Label2"}),
                         [](const auto& info) { return std::string(info.param.objectName); });

struct ButtonCase {
  const char* caption;
  const char* objectName;
};

class AccessibleButtons : public AccessibleTest,
                          public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(AccessibleButtons, EachButtonIsFoundByItsCaptionAndPressedByItsAction) {
  // In a whole year every button of the chart view is shown.
  if (QString::fromLatin1(GetParam().objectName) != QLatin1String("Spust")) {
    CalculateJanNovak(QStringLiteral("99"));
    ASSERT_TRUE(WholeYearMode());
  }
  QAccessibleInterface* button = Find(QAccessible::Button, GetParam().caption);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ObjectName(button), GetParam().objectName);
  ASSERT_NE(button->actionInterface(), nullptr);
  EXPECT_TRUE(
      button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

INSTANTIATE_TEST_SUITE_P(Window, AccessibleButtons,
                         ::testing::Values(ButtonCase{"Prepocitaj", "Spust"},
                                           ButtonCase{"Tlac", "Tlac"},
                                           ButtonCase{"Predch.", "Prev"},
                                           ButtonCase{"Novy vypocet", "Novy"},
                                           ButtonCase{"Dalsi", "Next"}, ButtonCase{"Uloz", "Uloz"}),
                         [](const auto& info) { return std::string(info.param.objectName); });

TEST_F(AccessibleTest, TheChartReadsAsItsValuesAfterACalculation) {
  EXPECT_EQ(ChartLines(), QStringList());
  CalculateJanNovak(QStringLiteral("3"));
  MonthValues values;
  const QStringList expected = ExpectedLines(JanNovak("3"), &values);
  EXPECT_EQ(ChartLines(), expected);

  // The lines a reader hears first, and one a day with its numbers.
  const QStringList lines = ChartLines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Meno: JAN NOVAK"));
  EXPECT_EQ(lines[1], QStringLiteral("Datum narodenia: 15.8.1985"));
  EXPECT_EQ(lines[2], QStringLiteral("Obdobie: 3.2024"));
  ASSERT_EQ(values.month.days.size(), 31u);
  for (const DayValues& day : values.month.days) {
    const QString start = QStringLiteral("Den %1: denny cyklus %2").arg(day.day).arg(day.cycle);
    const QString end = QStringLiteral(", aspekt dna %1").arg(day.aspect);
    EXPECT_EQ(lines.filter(start).size(), 1) << start.toStdString();
    EXPECT_TRUE(lines.filter(start).value(0).endsWith(end)) << start.toStdString();
  }
  EXPECT_EQ(Chart()->object(), ui_->Image);
}

TEST_F(AccessibleTest, TheChartFollowsEveryMonthOfAYearAndIsEmptyInTheEntryForm) {
  CalculateJanNovak(QStringLiteral("99"));
  ASSERT_TRUE(WholeYearMode());
  EXPECT_EQ(ChartLines(), ExpectedLines(JanNovak("1")));
  PressButton("Dalsi");
  EXPECT_EQ(ChartLines(), ExpectedLines(JanNovak("2")));
  PressButton("Dalsi");
  PressButton("Predch.");
  EXPECT_EQ(ChartLines(), ExpectedLines(JanNovak("2")));
  // February and March differ in their days, so a stale text shows.
  ASSERT_NE(ExpectedLines(JanNovak("2")), ExpectedLines(JanNovak("3")));

  PressButton("Novy vypocet");
  ASSERT_TRUE(InEntryView());
  EXPECT_EQ(ChartLines(), QStringList());
}

TEST_F(AccessibleTest, CopyValuesPutsTheChartsLinesOnTheClipboard) {
  // In the entry form the keys copy nothing of the chart.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Replace(ui_->I_Meno, QStringLiteral("Eva"));
  Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

  CalculateJanNovak(QStringLiteral("3"));
  const QStringList expected = ExpectedLines(JanNovak("3"));
  Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n')), expected);
  // A value's line is its label and the value; a day's, its own form.
  ASSERT_EQ(expected.size(), 18 + 31);
  EXPECT_EQ(expected[3], QStringLiteral("Zivotna cesta: 1(10)"));
  EXPECT_TRUE(expected[18].startsWith(QStringLiteral("Den 1: denny cyklus ")))
      << expected[18].toStdString();

  // The menu's entry does the same.
  QApplication::clipboard()->clear();
  QAction* entry = form_->findChild<QAction*>(QStringLiteral("KopirovatHodnoty"));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(form_->GetChartMenu()->Menu()->actions().contains(entry));
  entry->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n')), expected);
  for (const QString& line : expected) {
    EXPECT_TRUE(line.contains(QStringLiteral(": "))) << line.toStdString();
  }
}

class AccessibleClients : public AccessibleTest {
 protected:
  void Seed(const std::vector<Client>& people) const {
    auto opened = ClientRegister::OpenFile(RegisterPath());
    ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
    ASSERT_TRUE(opened.Value()->RecordAll(people).Ok());
  }

  static Client Person(const QString& name, const char* day, int minute) {
    return Client{.name = name,
                  .birthDay = QString::fromLatin1(day),
                  .birthMonth = QStringLiteral("8"),
                  .birthYear = QStringLiteral("1985"),
                  .periodMonth = QStringLiteral("3"),
                  .periodYear = QStringLiteral("2024"),
                  .charted = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC).addSecs(minute)};
  }

  // What a reader hears for each cell of a table or list, and for each
  // column's heading, beside what the view shows there.
  static void ExpectReadAsShown(QAbstractItemView* view, int columns) {
    QAccessibleInterface* table = AccessibleOf(view);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    const QAbstractItemModel* model = view->model();
    ASSERT_GT(model->rowCount(), 0);
    ASSERT_EQ(table->tableInterface()->rowCount(), model->rowCount());
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int column = 0; column < columns; ++column) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
        ASSERT_NE(cell, nullptr);
        const QString shown = model->index(row, column).data(Qt::DisplayRole).toString();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(cell->text(QAccessible::Name), shown) << row << "," << column;
      }
    }
  }

  // The register's people with a name that a reader must hear as the list
  // shows it, its direction mark made visible.
  void SeedNames() {
    Seed({Person(QStringLiteral("JAN NOVAK"), "15", 0),
          Person(QStringLiteral("JAN NOVAKOVA"), "16", 1),
          Person(QChar(0x202E) + QStringLiteral("KAVON NAJ"), "17", 2)});
  }
};

TEST_F(AccessibleClients, TheKlientiListsHeadingsAndCellsAreReadAsShown) {
  SeedNames();
  form_->ShowClients();
  ClientsDialog* dialog = form_->ClientsWindow();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !dialog->Loading() && !dialog->Model().Waiting(); }, 60000));
  ASSERT_EQ(dialog->Model().rowCount(), 3);
  ExpectReadAsShown(dialog->Table, ClientTable::kColumnCount);

  // The headings as the table's children, where a reader finds them (the
  // cells' own columnHeaderCells() makes new interfaces nobody frees).
  QStringList headings;
  for (int i = 0; i < AccessibleOf(dialog->Table)->childCount(); ++i) {
    QAccessibleInterface* child = AccessibleOf(dialog->Table)->child(i);
    if (child && child->role() == QAccessible::ColumnHeader) {
      headings << child->text(QAccessible::Name);
    }
  }
  EXPECT_EQ(headings, (QStringList{QString::fromLatin1(kClientNameHeading),
                                   QString::fromLatin1(kBirthDateHeading),
                                   QString::fromLatin1(kLastPeriodHeading),
                                   QString::fromLatin1(kLastChartedHeading)}));
  // The name with a direction mark is read with the mark shown, never as
  // the name it would pass for.
  QStringList names;
  for (int row = 0; row < 3; ++row) {
    names << AccessibleOf(dialog->Table)->tableInterface()->cellAt(row, 0)->text(QAccessible::Name);
  }
  EXPECT_EQ(names.filter(QStringLiteral("<U+202E>KAVON NAJ")).size(), 1)
      << names.join(QLatin1Char('|')).toStdString();
  dialog->close();
}

TEST_F(AccessibleClients, TheNamePopupsRowsAreReadAsShown) {
  SeedNames();
  Replace(ui_->I_Meno, QStringLiteral("a"));
  QAbstractItemView* popup = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto* completer = form_->findChild<QCompleter*>();
        popup = completer ? completer->popup() : nullptr;
        return popup && popup->isVisible();
      },
      60000));
  ASSERT_EQ(popup->model()->rowCount(), 3);
  ExpectReadAsShown(popup, 1);
  QStringList rows;
  for (int row = 0; row < 3; ++row) {
    rows << AccessibleOf(popup)->tableInterface()->cellAt(row, 0)->text(QAccessible::Name);
  }
  EXPECT_EQ(rows.filter(QStringLiteral("<U+202E>KAVON NAJ")).size(), 1)
      << rows.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace numchart
