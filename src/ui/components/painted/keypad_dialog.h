#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "ui/components/painted/keypad_calculator.h"

namespace sheetline {

class TCounter;

// "Over" and "Under": a limit that the result breaks. A click jumps to the limit;
// a right click with Ctrl lifts it for this question.
class TLimitMark : public QRadioButton {
  Q_OBJECT

 public:
  using QRadioButton::QRadioButton;

 signals:
  void Jump();
  void Lift();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The touch keypad every number is typed on: a small calculator that evaluates left
// to right and refuses "OK" while the result is out of range.
class TFormNumerot : public QDialog {
  Q_OBJECT

 public:
  explicit TFormNumerot(QWidget* parent = nullptr);

  bool Ask(const QString& prompt, double& value, int decimals, double low, double high);
  void SetPassword(bool password) { Password = password; }

  QLabel* LabelPrompt;
  TCounter* CounterOrig;
  QLabel* LabelTo;
  QLineEdit* EditLuku;
  TLimitMark* ErrorOver;
  TLimitMark* ErrorUnder;
  QLabel* LabelWhy;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

  // Present while a question is open.
  std::optional<TKeypadCalculator> Calculator;

  // The entry's whole text fits in its field.
  bool EntryShownWhole() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* AddKey(const QString& caption, const std::function<void()>& action);
  void Act(const std::function<void(TKeypadCalculator&)>& action);
  void ShowEntry();
  void FitEntry();
  void FitKeys();

  bool Password = false;
};

// Asks for a number on the keypad; `value` changes only when the operator confirms a
// value within low..high. With `password` every character shows as "*".
bool AskNumber(const QString& prompt, double& value, int decimals, double low, double high, bool password = false);

}  // namespace sheetline
