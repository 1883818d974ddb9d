#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "app/dialogs.h"
#include "chart/chart_builder.h"

class QGroupBox;
class QInputMethodEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace numchart {

class ChartPrinter;
class ImageControl;

// The program's one window. The entry view (Group and Spust) and the chart
// view (Image, Tlac, Novy, Uloz and in whole-year mode Prev and Next) are the
// same controls shown and hidden; whole-year mode is nothing but Prev and
// Next being visible, and its current month lives only in I_Obdobie1.
class TForm1 final : public QWidget {
  Q_OBJECT

 public:
  // Without dialogs of its own the form uses the real ones.
  explicit TForm1(std::unique_ptr<FormDialogs> dialogs = nullptr, Clock clock = SystemClock,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The outer size of the window, frame included, and its place on screen.
  static constexpr int kOuterWidth = 683;
  static constexpr int kOuterHeight = 579;
  static constexpr int kLeft = 245;
  static constexpr int kTop = 109;
  static constexpr char kSaveFilter[] = "JPEG Image File (*.jpg)";

  // Made on first use: FormCreate, or a calculation before it.
  [[nodiscard]] const ChartBuilder& Builder() const;
  // Whether FormCreate has put the template into Basic_image and Image.
  [[nodiscard]] bool FormCreated() const { return formCreated_; }
  // Whether a chart handed to the printer by Tlac has not been reported yet.
  [[nodiscard]] bool Printing() const;

  // The controls, named as on the form; the form owns them.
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

  void FormCreate();
  void SpustClick();
  void NovyClick();
  void PrevClick();
  void NextClick();
  void TlacClick();
  void UlozClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateControls();
  // Sets the client size so that the frame the window manager drew fits the
  // outer size; once, when the frame is first known.
  void FitOuterSize();

  // Key handlers of the entry fields: `key` is the typed character; setting
  // it to the null character discards the keystroke.
  bool KeyPress(QObject* field, QChar& key);
  void Input1KeyPress(QChar& key);
  void Input2KeyPress(QChar& key);
  void Input3KeyPress(QChar& key);
  void I_Obdobie1KeyPress(QChar& key);
  void I_Obdobie2KeyPress(QChar& key);
  void I_MenoKeyPress(QChar& key);
  void NumberKeyPress(QChar& key, QLineEdit* next);
  // Input-method text (dead keys, compose) for a number field: lets only its
  // digits in. False for the other controls, whose events go on unchanged.
  bool NumberInputMethod(QObject* field, const QInputMethodEvent& event);

  // Exit handlers of the number fields, run when the focus moves on; false
  // when the text is no whole number and the error report was shown.
  bool Exit(QLineEdit* field);
  bool Input1Exit();
  bool Input2Exit();
  bool Input3Exit();
  bool I_Obdobie1Exit();
  bool I_Obdobie2Exit();
  bool NormaliseNumber(QLineEdit* field);

  // The six fields' texts, each under what it holds.
  [[nodiscard]] FieldTexts CurrentFields() const;
  // Rebuilds the chart from `fields`. When the run stops, shows its
  // messages in order and returns false; the previous chart stays.
  bool RunChartBuilder(const FieldTexts& fields);
  void ShowChartView();
  // One whole-year step: nothing when the month stands at `bound`.
  void StepMonth(int bound, int delta);

  [[nodiscard]] ChartBuilder& ReadyBuilder() const;
  void PrintFinished(const std::optional<QString>& error);

  std::unique_ptr<FormDialogs> dialogs_;
  Clock clock_;
  // Loading the template and the chart font's layouts waits until the window
  // has been painted once, so the window shows sooner.
  mutable std::optional<ChartBuilder> builder_;
  bool formCreated_ = false;
  bool outerSizeFitted_ = false;
  bool dropNextPress_ = false;
  // Made on the first Tlac. Last, so that it goes (and its thread stops)
  // while the dialogs that report its results still exist.
  std::unique_ptr<ChartPrinter> printer_;
};

}  // namespace numchart
