#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QPushButton;

namespace sheetline {

struct TOkCancel {
  QPushButton* Ok;
  QPushButton* Cancel;
};

// The dialog's "ButtonOK" (the default, accepts) and "ButtonCancel" (rejects).
TOkCancel MakeOkCancel(QDialog* dialog, const QString& ok_caption = "OK", const QString& cancel_caption = "Cancel");

// A sorted, editable list of the texts, showing `current`.
QComboBox* MakeSortedCombo(QDialog* dialog, const char* name, const std::vector<std::string>& items,
                           const std::string& current);

}  // namespace sheetline
