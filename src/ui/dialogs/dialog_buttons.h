#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;

namespace sheetline {

class TvParam;

struct TOkCancel {
  QPushButton* Ok;
  QPushButton* Cancel;
};

// The dialog's "ButtonOK" (the default, accepts) and "ButtonCancel" (rejects).
TOkCancel MakeOkCancel(QDialog* dialog, const QString& ok_caption = "OK", const QString& cancel_caption = "Cancel");

// A sorted, editable list of the texts, showing `current`.
QComboBox* MakeSortedCombo(QDialog* dialog, const char* name, const std::vector<std::string>& items,
                           const std::string& current);

// A number entry of the dialog, not kept in the settings.
TvParam* MakeNumberEntry(QDialog* dialog, const char* name, const char* caption, double value, double lowest,
                         double highest, int decimals = 0);

QLabel* MakeLabel(QDialog* dialog, const char* name, const char* text);

// Places the dialog with its "ButtonOK" under the mouse and shows it modally; true on OK.
bool RunAtMouse(QDialog& dialog);

}  // namespace sheetline
