#include "app/main_form.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "app/chart_menu.h"
#include "app/clients_dialog.h"
#include "app/entry_menu.h"
#include "app/image_control.h"
#include "app/name_completer.h"
#include "app/program.h"
#include "app/register_wait.h"
#include "app/window_language.h"
#include "app/window_place.h"
#include "app/window_texts.h"
#include "chart/chart_assets.h"
#include "chart/values_text.h"
#include "clients/clients_service.h"
#include "clients/messages.h"
#include "output/jpeg_writer.h"
#include "output/printing.h"
#include "output/save_name.h"
#include "translations/stage_text.h"
#include "translations/translated.h"
#include "worksheet/calculate.h"
#include "worksheet/convert.h"
#include "worksheet/messages.h"

namespace numchart {

namespace {

bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), IsNumberDigit);
}

// The character a keystroke types, as a field's key handler sees it, or
// nothing for keys that type none: moving keys, Delete, Tab (it moves the
// focus before any field sees it) and the clipboard and editing shortcuts.
std::optional<QChar> TypedChar(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(u'\r');
    case Qt::Key_Backspace:
      return QChar(u'\b');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return std::nullopt;
    default:
      break;
  }
  for (const auto shortcut : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                              QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo}) {
    if (event.matches(shortcut)) return std::nullopt;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  return text.front();
}

// A focus change that counts as leaving a field: the user (or a command)
// moved the focus to another control. Window deactivation (a message box
// opening, another program clicked) and a context menu do not.
bool LeavesField(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      return true;
    default:
      return false;
  }
}

// Input-method text (dead keys, compose) for a number field: lets only its
// digits in. False when the event may go on unchanged.
bool NumberInputMethod(QLineEdit* field, const QInputMethodEvent& event) {
  // A dead key or compose sequence ("´" then "e" gives "é") commits its text
  // with this event, not with a key press: it takes the digit filter too.
  const bool preeditShown = AllDigits(event.preeditString());
  if (preeditShown && AllDigits(event.commitString())) return false;
  QString digits = event.commitString();
  digits.removeIf([](QChar c) { return !IsNumberDigit(c); });
  // A pending dead key is not shown either: the field shows digits only.
  QInputMethodEvent filtered(
      preeditShown ? event.preeditString() : QString(),
      preeditShown ? event.attributes() : QList<QInputMethodEvent::Attribute>());
  filtered.setCommitString(digits, event.replacementStart(), event.replacementLength());
  QCoreApplication::sendEvent(field, &filtered);
  return true;
}

// What a screen reader calls it is written by TForm1::Retranslate.
QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(geometry);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// Its caption is written by TForm1::Retranslate.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  return label;
}

// The chart's values, a line each, as a screen reader reads them, in the
// language in use.
QString ValuesText(const MonthValues& values) {
  QStringList lines;
  for (const ValueLine& line : ValueLines(values)) {
    lines << LineText(line, Translated);
  }
  return lines.join(QLatin1Char('\n'));
}

// Its caption is written by TForm1::Retranslate.
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

TForm1::TForm1(std::unique_ptr<FormDialogs> dialogs, Clock clock, QWidget* parent,
               Language language)
    : QWidget(parent),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtFormDialogs>(this)),
      clock_(std::move(clock)),
      yearJobs_({.dialogs = *dialogs_,
                 .clock = clock_,
                 .window = *this,
                 .language = [this] { return chartedLanguage_; },
                 .print =
                     [this](const std::vector<QImage>& charts) {
                       // As Tlac: on the print thread, one job of twelve pages.
                       Printer().PrintJob(charts);
                       setCursor(Qt::BusyCursor);
                     }}) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString(50, QLatin1Char('x')));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  move(kLeft, kTop);
  // Until the window manager has framed the window its frame is unknown:
  // start with the outer size as the client size and correct it once shown.
  resize(kOuterWidth, kOuterHeight);
  // The chart is never clipped: the client area keeps the chart's margins
  // on its right and bottom too.
  setMinimumSize(kChartLeft + kChartWidth + kChartLeft, kChartTop + kChartHeight + kChartTop);
  catalogues_.Use(language);
  CreateControls();
  Retranslate();
  // FormCreate runs right after the window's first paint (event()), so the
  // window shows before the template is decoded: 5% sooner on X (Xvfb, 80
  // alternating starts: 67 ms against 70 ms with FormCreate made here). A
  // calculation before that runs it first.
}

TForm1::~TForm1() = default;

QFont TForm1::WindowFont() {
  QFont font(ChartFont().family());
  font.setPixelSize(12);
  font.setBold(true);
  // Full hinting gives it the whole-pixel advance of 7 that the labels and
  // fields were laid out for.
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void TForm1::ShowClients() {
  if (clientsDialog_) {
    clientsDialog_->raise();
    clientsDialog_->activateWindow();
    return;
  }
  clientsDialog_ = new ClientsDialog({.service = Clients(),
                                      .dialogs = *dialogs_,
                                      .load = [this](const Client& c) { LoadClient(c); },
                                      .keepSettings = KeepInUserSettings},
                                     this);
  clientsDialog_->setAttribute(Qt::WA_DeleteOnClose);
  // Its usual size would put its bottom row out of reach on a small screen;
  // its frame is taken to be the window's.
  const QSize frame = frameGeometry().size() - size();
  clientsDialog_->resize(clientsDialog_->size()
                             .boundedTo(screen()->availableGeometry().size() - frame)
                             .expandedTo(clientsDialog_->minimumSize()));
  // Back to the form, whatever closed the dialog.
  connect(clientsDialog_, &QDialog::finished, this, [this] { activateWindow(); });
  clientsDialog_->open();
  // Qt centres it over the window, which may leave its bottom off the screen.
  const QRect placed = PlaceWindow(clientsDialog_->frameGeometry(), screen()->availableGeometry(),
                                   clientsDialog_->minimumSize() + frame);
  if (placed.topLeft() != clientsDialog_->frameGeometry().topLeft()) {
    clientsDialog_->move(placed.topLeft());
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  while (clients_) {
    const std::optional<ClientsService::LongCall> call = clients_->Writing();
    if (!call) break;
    const char* text = call->kind == ClientsService::LongCall::Kind::kExport ? kClosingExportText
                                                                             : kClosingCopyText;
    // Answered after the call and after every change asked for before this.
    const auto written = std::make_shared<bool>(false);
    clients_->WhenWritten(this, [written] { *written = true; });
    WaitForRegister(*dialogs_, Translated(text).arg(QDir::toNativeSeparators(call->where)),
                    *call->progress, [written] { return *written; });
  }
  if (clients_ && clients_->Waiting() > 0) {
    // Tried again and again (each try waits for the file as long as a record
    // does) until they are in or the user gives them up.
    RegisterProgress progress;
    progress.total = clients_->Waiting();
    const auto trying = std::make_shared<bool>(false);
    const auto tryAgain = [this, trying] {
      *trying = true;
      clients_->RecordWaiting(this, [trying] { *trying = false; });
    };
    tryAgain();
    WaitForRegister(*dialogs_,
                    Translated(kClosingWaitingText).arg(clients_->Shown()).arg(progress.total),
                    progress, [&] {
                      if (*trying) return false;
                      if (clients_->Waiting() == 0 || progress.cancelled) return true;
                      tryAgain();
                      return false;
                    });
  }
  QWidget::closeEvent(event);
}

ClientsDialog* TForm1::ClientsWindow() const {
  return clientsDialog_.data();
}

void TForm1::LoadClient(const Client& client) {
  Input1->setText(client.birthDay);
  Input2->setText(client.birthMonth);
  Input3->setText(client.birthYear);
  I_Meno->setText(client.name);
  if (I_Obdobie1->text().isEmpty() && I_Obdobie2->text().isEmpty()) {
    I_Obdobie1->setText(client.periodMonth);
    I_Obdobie2->setText(client.periodYear);
  }
  // Next month's chart for the same person is what the user usually wants:
  // the month is ready to be typed over, then Enter goes on to the year.
  I_Obdobie1->setFocus(Qt::OtherFocusReason);
  I_Obdobie1->selectAll();
}

void TForm1::CreateControls() {
  Basic_image = new ImageControl(this);
  Basic_image->setObjectName(QStringLiteral("Basic_image"));
  Basic_image->setGeometry(kChartLeft, kChartTop, kChartWidth, kChartHeight);
  Basic_image->hide();

  Image = new ImageControl(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setGeometry(kChartLeft, kChartTop, kChartWidth, kChartHeight);
  Image->hide();

  Group = new QGroupBox(this);
  Group->setObjectName(QStringLiteral("Group"));
  Group->setGeometry(160, 176, 337, 153);

  Label1 = MakeLabel(Group, "Label1", {24, 32, 112, 16});
  Label4 = MakeLabel(Group, "Label4", {24, 72, 98, 16});
  Label2 = MakeLabel(Group, "Label2", {24, 112, 126, 16});

  Input1 = MakeEdit(Group, "Input1", {154, 30, 21, 24}, 2);
  Input2 = MakeEdit(Group, "Input2", {186, 30, 21, 24}, 2);
  Input3 = MakeEdit(Group, "Input3", {218, 30, 39, 24}, 4);
  I_Obdobie1 = MakeEdit(Group, "I_Obdobie1", {154, 70, 21, 24}, 2);
  I_Obdobie2 = MakeEdit(Group, "I_Obdobie2", {186, 70, 39, 24}, 4);
  I_Meno = MakeEdit(Group, "I_Meno", {154, 108, 167, 24}, 0);
  // Tells a screen reader which label stands for which fields; the labels
  // have no mnemonic, so no key changes.
  Label1->setBuddy(Input1);
  Label4->setBuddy(I_Obdobie1);
  Label2->setBuddy(I_Meno);

  Tlac = MakeButton(this, "Tlac", {97, 504, 75, 25});
  Prev = MakeButton(this, "Prev", {185, 504, 75, 25});
  Novy = MakeButton(this, "Novy", {273, 504, 115, 25});
  Spust = MakeButton(this, "Spust", {288, 501, 91, 25});
  Next = MakeButton(this, "Next", {401, 504, 75, 25});
  Uloz = MakeButton(this, "Uloz", {497, 504, 75, 25});
  for (QPushButton* hidden : {Tlac, Prev, Novy, Next, Uloz}) hidden->hide();
  // The keys a desktop user tries first. A button's shortcut works only while
  // the button is shown; its tooltip tells the key (Retranslate).
  const std::pair<QPushButton*, QKeySequence> shortcuts[] = {
      {Tlac, QKeySequence::Print},
      {Uloz, QKeySequence::Save},
      {Novy, QKeySequence(Qt::Key_Escape)},
      {Prev, QKeySequence(Qt::Key_PageUp)},
      {Next, QKeySequence(Qt::Key_PageDown)},
  };
  for (const auto& [button, keys] : shortcuts) button->setShortcut(keys);

  // The group's fields in their order, then the form's buttons in theirs.
  QWidget* const tabOrder[] = {Input1, Input2, Input3, I_Obdobie1, I_Obdobie2, I_Meno,
                               Tlac,   Prev,   Novy,   Spust,      Next,       Uloz};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
    setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }

  // Enter moves along the fields to Spust; every field but the name takes
  // numbers only.
  fieldKeys_ = {{
      {.field = Input1, .next = Input2, .number = true},
      {.field = Input2, .next = Input3, .number = true},
      {.field = Input3, .next = I_Obdobie1, .number = true},
      {.field = I_Obdobie1, .next = I_Obdobie2, .number = true},
      {.field = I_Obdobie2, .next = I_Meno, .number = true},
      {.field = I_Meno, .next = Spust, .number = false},
  }};
  for (const FieldKeys& keys : fieldKeys_) keys.field->installEventFilter(this);
  for (QPushButton* button : {Tlac, Prev, Novy, Spust, Next, Uloz}) {
    button->installEventFilter(this);
  }

  connect(Spust, &QPushButton::clicked, this, &TForm1::SpustClick);
  connect(Novy, &QPushButton::clicked, this, &TForm1::NovyClick);
  connect(Prev, &QPushButton::clicked, this, &TForm1::PrevClick);
  connect(Next, &QPushButton::clicked, this, &TForm1::NextClick);
  connect(Tlac, &QPushButton::clicked, this, &TForm1::TlacClick);
  connect(Uloz, &QPushButton::clicked, this, &TForm1::UlozClick);
  // The name field's popup, owned by the form.
  new NameCompleter(
      {.name = I_Meno,
       .birthDay = Input1,
       .birthMonth = Input2,
       .birthYear = Input3,
       .group = Group},
      [this]() -> ClientsService& { return Clients(); }, this);

  chartMenu_ = new ChartMenu(Image, this,
                             {.copy = [this] { CopyChart(); },
                              .copyValues = [this] { CopyValues(); },
                              .saveYearPdf = [this] { yearJobs_.SaveYearPdf(charted_); },
                              .saveYearJpeg = [this] { yearJobs_.SaveYearJpeg(charted_); },
                              .printYear = [this] { yearJobs_.PrintYear(charted_); },
                              .clients = [this] { ShowClients(); }});
  entryMenu_ = new EntryMenu(Group, this,
                             {.clients = [this] { ShowClients(); },
                              .language = [this](Language language) { ChooseLanguage(language); }});
  entryMenu_->MarkLanguage(WindowLanguage());

  Input1->setFocus();
}

void TForm1::Retranslate() {
  const std::pair<QLabel*, const char*> labels[] = {
      {Label1, kBirthDateLabel}, {Label4, kPeriodLabel}, {Label2, kNameLabel}};
  for (const auto& [label, text] : labels) label->setText(Translated(text));
  // What a screen reader calls the fields and the chart.
  const std::pair<QWidget*, const char*> spoken[] = {{Input1, kBirthDayName},
                                                     {Input2, kBirthMonthName},
                                                     {Input3, kBirthYearName},
                                                     {I_Obdobie1, kPeriodMonthName},
                                                     {I_Obdobie2, kPeriodYearName},
                                                     {I_Meno, kFullNameName},
                                                     {Image, kChartName}};
  for (const auto& [widget, name] : spoken) widget->setAccessibleName(Translated(name));
  const std::pair<QPushButton*, const char*> buttons[] = {{Tlac, kTlacText}, {Prev, kPrevText},
                                                          {Novy, kNovyText}, {Spust, kSpustText},
                                                          {Next, kNextText}, {Uloz, kUlozText}};
  for (const auto& [button, text] : buttons) {
    // A new text would replace the button's shortcut by its mnemonic.
    const QKeySequence keys = button->shortcut();
    button->setText(Translated(text));
    button->setShortcut(keys);
    // Qt writes the keys' names in the language in use too.
    if (!keys.isEmpty()) button->setToolTip(keys.toString(QKeySequence::NativeText));
  }
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void TForm1::UseLanguage(Language language) {
  catalogues_.Use(language);
  entryMenu_->MarkLanguage(language);
  // The next chart is painted on this language's template; the one in Image
  // stays as it was painted.
  if (builder_) builder_->SetLanguage(language);
  if (formCreated_) Basic_image->SetPicture(Builder().Template());
}

void TForm1::ChooseLanguage(Language language) {
  UseLanguage(language);
  QSettings settings;
  KeepChosenLanguage(settings, language);
}

void TForm1::FormCreate() {
  if (formCreated_) return;
  formCreated_ = true;
  Basic_image->SetPicture(Builder().Template());
  Image->SetPicture(Basic_image->Picture().copy());
}

const ChartBuilder& TForm1::Builder() const {
  return ReadyBuilder();
}

ChartBuilder& TForm1::ReadyBuilder() const {
  if (!builder_) builder_.emplace(clock_, QLocale::system(), WindowLanguage());
  return *builder_;
}

bool TForm1::event(QEvent* event) {
  // A window manager frames the window after it is shown and then moves it.
  const QEvent::Type type = event->type();
  if (type == QEvent::Show || type == QEvent::Move || type == QEvent::WindowActivate) {
    FitOuterSize();
  }
  if (type == QEvent::Paint && !formCreated_) {
    QMetaObject::invokeMethod(this, &TForm1::FormCreate, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

void TForm1::FitOuterSize() {
  if (outerSizeFitted_ || !windowHandle()) return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull()) return;  // no frame (yet): the client area is the outer size
  outerSizeFitted_ = true;
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  // On a small screen the stored place would put the buttons out of reach.
  const QRect placed = PlaceWindow(QRect(kLeft, kTop, kOuterWidth, kOuterHeight),
                                   screen()->availableGeometry(), minimumSize() + frameSize);
  resize(placed.size() - frameSize);
  if (placed.topLeft() != QPoint(kLeft, kTop)) move(placed.topLeft());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The styles draw the focus ring only while the window has this, which
    // Qt sets on a Tab alone: the focus that Enter, a click or a command
    // moved would not show, and an Enter would seem to do nothing.
    setAttribute(Qt::WA_KeyboardFocusChange);
  }
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    // The press that moved the focus out of a field whose exit failed: its
    // release went to the modal error report, so letting it through would
    // leave a button held down. The failed exit stops what the click started.
    const bool drop = dropNextPress_;
    dropNextPress_ = false;
    return drop;
  }
  const FieldKeys* const keys = KeysOf(watched);
  if (event->type() == QEvent::InputMethod) {
    return keys && keys->number &&
           NumberInputMethod(keys->field, *static_cast<QInputMethodEvent*>(event));
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      // Outside a dialog Qt presses a focused button with Space only.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        button->click();
        return true;
      }
      return false;
    }
    const std::optional<QChar> typed = TypedChar(*key);
    if (!keys || !typed) return false;
    switch (FieldKeyPress(*keys, *typed)) {
      case KeyVerdict::Accept:
        return false;
      case KeyVerdict::Discard:
        return true;
      case KeyVerdict::MoveOn:
        keys->next->setFocus(Qt::TabFocusReason);
        return !PassesEnterOn(*keys);
    }
    return false;
  }
  if (event->type() == QEvent::FocusOut && keys) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (!LeavesField(reason)) return QWidget::eventFilter(watched, event);
    if (const Result<Done, QString> exited = Exit(*keys); !exited) {
      dialogs_->ShowErrorReport(exited.Error());
      if (reason == Qt::MouseFocusReason) {
        dropNextPress_ = true;
        // Only the press being delivered now, never a later one.
        QMetaObject::invokeMethod(
            this, [this] { dropNextPress_ = false; }, Qt::QueuedConnection);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

const FieldKeys* TForm1::KeysOf(const QObject* watched) const {
  const auto found =
      std::find_if(fieldKeys_.begin(), fieldKeys_.end(),
                   [watched](const FieldKeys& keys) { return keys.field == watched; });
  return found == fieldKeys_.end() ? nullptr : &*found;
}

Result<Done, QString> TForm1::Exit(const FieldKeys& keys) {
  if (!keys.number) return Done{};
  Result<QString, QString> number = NormalisedNumber(keys.field->text());
  // Pasted text that is no whole number stays as it is.
  if (!number) return Result<Done, QString>::Fail(std::move(number).Error());
  keys.field->setText(std::move(number).Value());
  return Done{};
}

FieldTexts TForm1::CurrentFields() const {
  return {.BirthDay = Input1->text().toStdString(),
          .BirthMonth = Input2->text().toStdString(),
          .BirthYear = Input3->text().toStdString(),
          .PeriodMonth = I_Obdobie1->text().toStdString(),
          .PeriodYear = I_Obdobie2->text().toStdString(),
          .Name = I_Meno->text().toStdString()};
}

BuildResult TForm1::RunChartBuilder(const FieldTexts& fields) {
  FormCreate();
  ChartBuilder& builder = ReadyBuilder();
  builder.SetWindowTextColor(palette().color(QPalette::WindowText).rgb());
  BuildResult result = builder.Build(fields);
  if (result) {
    Image->SetPicture(builder.Chart());
    // A screen reader reads the chart, a picture, through its values.
    Image->setAccessibleDescription(ValuesText(builder.Values()));
    charted_ = fields;
    chartedLanguage_ = builder.GetLanguage();
  }
  return result;
}

void TForm1::SpustClick() {
  const Result<CalculateRun, Refusal> prepared = PrepareCalculation(CurrentFields());
  if (!prepared) {
    dialogs_->ShowMessage(Translated(prepared.Error().message.c_str()), Translated(kCheckCaption));
    return;
  }
  const CalculateRun& run = prepared.Value();
  I_Meno->setText(QString::fromStdString(run.fields.Name));
  const QString typedMonth = I_Obdobie1->text();
  if (run.wholeYear) {
    Next->show();
    Prev->show();
    I_Obdobie1->setText(QString::fromStdString(run.fields.PeriodMonth));
  }
  if (const BuildResult built = RunChartBuilder(run.fields); !built) {
    ShowBuildMessages(*dialogs_, built.Error());
    // The user corrects the fields and calculates again, from what was typed.
    if (run.wholeYear) {
      Next->hide();
      Prev->hide();
      I_Obdobie1->setText(typedMonth);
    }
    return;
  }
  ShowChartView();
  Novy->setFocus(Qt::OtherFocusReason);
  RecordCharted();
}

void TForm1::ShowChartView() {
  Image->show();
  Group->hide();
  Spust->hide();
  Tlac->show();
  Novy->show();
  Uloz->show();
}

void TForm1::NovyClick() {
  Image->hide();
  Image->setAccessibleDescription(QString());
  Group->show();
  Next->hide();
  Prev->hide();
  Spust->show();
  Tlac->hide();
  Novy->hide();
  Uloz->hide();
  Input1->setFocus(Qt::OtherFocusReason);
}

void TForm1::PrevClick() {
  StepMonth(1, -1);
}
void TForm1::NextClick() {
  StepMonth(12, +1);
}

void TForm1::StepMonth(int bound, int delta) {
  const std::string text = I_Obdobie1->text().toStdString();
  const std::optional<std::int32_t> month = StrToInt(text);
  if (!month) {
    dialogs_->ShowErrorReport(NotAnIntegerText(I_Obdobie1->text()));
    return;
  }
  if (*month == bound) return;
  I_Obdobie1->setText(QString::number(*month + delta));
  if (const BuildResult built = RunChartBuilder(CurrentFields()); !built) {
    ShowBuildMessages(*dialogs_, built.Error());
    return;
  }
  // The period kept is the month the user saw last.
  RecordCharted();
}

void TForm1::TlacClick() {
  // The print system is asked on a thread of its own, so a slow or silent
  // server never freezes the window. The chart printed is the one shown now,
  // whatever is calculated meanwhile; a second Tlac prints after the first.
  Printer().Print(Image->Picture());
  setCursor(Qt::BusyCursor);
}

ChartPrinter& TForm1::Printer() {
  if (!printer_) {
    printer_ = std::make_unique<ChartPrinter>();
    connect(printer_.get(), &ChartPrinter::Finished, this, &TForm1::PrintFinished);
  }
  return *printer_;
}

bool TForm1::Printing() const {
  return printer_ && printer_->Pending() > 0;
}

void TForm1::PrintFinished(const DoneOrMessage& printed) {
  if (!Printing()) unsetCursor();
  if (!printed) dialogs_->ShowErrorReport(printed.Error());
}

void TForm1::UlozClick() {
  const std::optional<QString> chosen = dialogs_->ExecuteSaveDialog(Translated(kSaveFilter));
  if (!chosen) return;
  const DoneOrMessage saved = SaveChartJpeg(Image->Picture(), SaveFileName(*chosen));
  if (!saved) dialogs_->ShowErrorReport(saved.Error());
}

void TForm1::CopyChart() {
  QGuiApplication::clipboard()->setImage(Image->Picture());
}

void TForm1::CopyValues() {
  // The chart's description is the values of the chart shown, as text.
  QGuiApplication::clipboard()->setText(Image->accessibleDescription());
}

ClientsService& TForm1::Clients() {
  if (!clients_) {
    const QSettings settings;
    clients_ = std::make_unique<ClientsService>(ReadRegisterSettings(settings));
  }
  return *clients_;
}

void TForm1::UseClients(std::unique_ptr<ClientsService> clients) {
  clients_ = std::move(clients);
}

void TForm1::RecordCharted() {
  // With recording off not even the register's thread is started.
  if (!Clients().Settings().recording) return;
  Client client{.name = QString::fromStdString(charted_.Name),
                .birthDay = QString::fromStdString(charted_.BirthDay),
                .birthMonth = QString::fromStdString(charted_.BirthMonth),
                .birthYear = QString::fromStdString(charted_.BirthYear),
                .periodMonth = QString::fromStdString(charted_.PeriodMonth),
                .periodYear = QString::fromStdString(charted_.PeriodYear),
                .charted = QDateTime::currentDateTimeUtc()};
  Clients().Record(std::move(client), this, [this](const RegisterResult<Recorded>& recorded) {
    if (!recorded) {
      dialogs_->ShowMessage(recorded.Error(), Translated(kClientsCaption));
    } else {
      TellRegisterNotice(*dialogs_, recorded.Value().notice, recorded.Value().setAside);
    }
  });
}

}  // namespace numchart
