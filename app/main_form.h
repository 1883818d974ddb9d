#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/dialogs.h"
#include "app/field_keys.h"
#include "app/year_jobs.h"
#include "chart/chart_builder.h"
#include "core/language.h"
#include "core/result.h"
#include "output/outcome.h"
#include "translations/catalogues.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace numchart {

class ChartMenu;
class ChartPrinter;
class ClientsDialog;
class ClientsService;
class EntryMenu;
class ImageControl;
struct Client;

// The program's one window. The entry view (Group and Spust) and the chart
// view (Image, Tlac, Novy, Uloz and in whole-year mode Prev and Next) are the
// same controls shown and hidden; whole-year mode is nothing but Prev and
// Next being visible, and its current month lives only in I_Obdobie1.
class TForm1 final : public QWidget {
  Q_OBJECT

 public:
  // Without dialogs of its own the form uses the real ones. The form speaks
  // `language` (the program's start chooses it, StartLanguage) and installs
  // its catalogues and Qt's into the application: one window at a time.
  explicit TForm1(std::unique_ptr<FormDialogs> dialogs = nullptr, Clock clock = SystemClock,
                  QWidget* parent = nullptr, Language language = Language::kSlovak);
  ~TForm1() override;

  // The outer size of the window, frame included, and its place on screen.
  static constexpr int kOuterWidth = 683;
  static constexpr int kOuterHeight = 579;
  static constexpr int kLeft = 245;
  static constexpr int kTop = 109;
  // Where Image and Basic_image stand in the client area.
  static constexpr int kChartLeft = 16;
  static constexpr int kChartTop = 8;
  // "Courier New" bold, 12 pixels high, from the embedded Liberation Mono
  // Bold: the font of the labels, fields and buttons.
  [[nodiscard]] static QFont WindowFont();

  // Made on first use: FormCreate, or a calculation before it.
  [[nodiscard]] const ChartBuilder& Builder() const;
  // Whether FormCreate has put the template into Basic_image and Image.
  [[nodiscard]] bool FormCreated() const { return formCreated_; }
  // Whether a chart handed to the printer by Tlac has not been reported yet.
  [[nodiscard]] bool Printing() const;

  void FormCreate();
  void SpustClick();
  void NovyClick();
  void PrevClick();
  void NextClick();
  void TlacClick();
  void UlozClick();

  // The entry form's context menu and what it offers: "Klienti" (Ctrl+K),
  // opened once; while it is open, the same call raises it.
  [[nodiscard]] EntryMenu* GetEntryMenu() const { return entryMenu_; }
  void ShowClients();
  [[nodiscard]] ClientsDialog* ClientsWindow() const;
  // Puts a person of the register into the birth and name fields; the
  // period stays as typed, or is the person's last one when none is typed.
  // The focus goes to the period's month, selected, to type over.
  void LoadClient(const Client& client);

  // The language of the window's texts and of the next chart. Changing it
  // retranslates the window at once; the chart shown stays as it was painted
  // until the next calculation.
  [[nodiscard]] Language WindowLanguage() const { return catalogues_.InUse(); }
  void UseLanguage(Language language);
  // The entry menu's choice: used at once and kept in the settings for the
  // next start.
  void ChooseLanguage(Language language);

  // The chart's context menu and what it offers.
  [[nodiscard]] ChartMenu* GetChartMenu() const { return chartMenu_; }
  void CopyChart();
  // The values of the chart shown as plain text, a "label: value" line each.
  void CopyValues();

  // The register of people charted: made on first use (a calculation or a
  // key in I_Meno), from the settings, so that the window shows without it.
  [[nodiscard]] ClientsService& Clients();
  // Uses this register from now on instead (tests give each window its own).
  void UseClients(std::unique_ptr<ClientsService> clients);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Waits for an export or a copy of the register still running, under a
  // progress dialog that says so and can stop it, so that neither it nor a
  // person charted behind it is dropped when the service goes.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  // Writes every text of the window in the language in use.
  void Retranslate();
  // Sets the client size so that the frame the window manager drew fits the
  // outer size, and where that does not fit the screen, brings the window
  // into the screen's free area; once, when the frame is first known.
  void FitOuterSize();

  // The entry field `watched` is, with how it takes keys; null for the
  // buttons.
  [[nodiscard]] const FieldKeys* KeysOf(const QObject* watched) const;
  // Exit normalisation, run when the focus moves on from a field; fails with
  // the error report's text when a number field holds no whole number.
  [[nodiscard]] Result<Done, QString> Exit(const FieldKeys& keys);

  // The six fields' texts, each under what it holds.
  [[nodiscard]] FieldTexts CurrentFields() const;
  // Rebuilds the chart from `fields` and shows it. When the run stops, it
  // gives the messages to show in order; the previous chart stays.
  [[nodiscard]] BuildResult RunChartBuilder(const FieldTexts& fields);
  void ShowChartView();
  // One whole-year step: nothing when the month stands at `bound`.
  void StepMonth(int bound, int delta);

  [[nodiscard]] ChartBuilder& ReadyBuilder() const;
  // Made on the first print.
  [[nodiscard]] ChartPrinter& Printer();
  void PrintFinished(const DoneOrMessage& printed);

  // Queues the person of the chart just shown to the register; a failure is
  // shown when it comes back, and the chart stays either way.
  void RecordCharted();

  // The controls, each named as on the form, and by that object name too
  // (tests find them so); the form owns them.
  ImageControl* Basic_image = nullptr;  // holds the chart template, never shown
  ImageControl* Image = nullptr;
  QGroupBox* Group = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Input1 = nullptr;
  QLineEdit* Input2 = nullptr;
  QLineEdit* Input3 = nullptr;
  QLineEdit* I_Obdobie1 = nullptr;
  QLineEdit* I_Obdobie2 = nullptr;
  QLineEdit* I_Meno = nullptr;
  QPushButton* Tlac = nullptr;
  QPushButton* Prev = nullptr;
  QPushButton* Novy = nullptr;
  QPushButton* Spust = nullptr;
  QPushButton* Next = nullptr;
  QPushButton* Uloz = nullptr;

  // Before every control: their texts come from it.
  Catalogues catalogues_{Catalogues::QtTexts::kYes};
  std::unique_ptr<FormDialogs> dialogs_;
  Clock clock_;
  // Loading the template and the chart font's layouts waits until the window
  // has been painted once, so the window shows sooner.
  mutable std::optional<ChartBuilder> builder_;
  // The fields of the chart shown, as the last successful run took them,
  // and the language it was painted in.
  FieldTexts charted_;
  Language chartedLanguage_ = Language::kSlovak;
  YearJobs yearJobs_;
  bool formCreated_ = false;
  bool outerSizeFitted_ = false;
  bool dropNextPress_ = false;
  // The six entry fields in their tab order: the Enter chain and the kinds.
  std::array<FieldKeys, 6> fieldKeys_{};
  ChartMenu* chartMenu_ = nullptr;         // owned by the form
  EntryMenu* entryMenu_ = nullptr;         // owned by the form
  QPointer<ClientsDialog> clientsDialog_;  // while it is open
  // Made on the first Tlac. Last, so that it goes (and its thread stops)
  // while the dialogs that report its results still exist.
  std::unique_ptr<ChartPrinter> printer_;
  // First to go: its thread finishes the running call, and no answer comes
  // after the form has gone.
  std::unique_ptr<ClientsService> clients_;
};

}  // namespace numchart
