#pragma once

#include <QColor>
#include <QObject>
#include <QWidget>
#include <functional>

namespace sheetline {

// Whether one control's value is acceptable. An unacceptable control can show it: a
// warning colour, and the reason added to its hint. A control takes part by offering
// it as its object property "Check".
class TCheckLegal : public QObject {
  Q_OBJECT

 public:
  explicit TCheckLegal(QWidget* control);

  // Runs the check and shows its outcome on the control.
  bool Validate();

  bool OK = true;
  QString Reason;
  QColor WarningColor;  // invalid: no warning colour
  bool ShowHint = false;
  QWidget* const Control;
  // Sets OK and Reason.
  std::function<void(TCheckLegal& check)> OnCheck;

 private:
  QPalette SavedPalette;
  bool SavedParentColor = false;
  QString SavedHint;
};

// The first control of the window whose check fails, with the reasons of the failing
// ones (one a line; only the first when `stop_at_first`).
QWidget* FindIllegal(QWidget* window, bool stop_at_first, QString& reasons);

}  // namespace sheetline
