#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace sheetline {

// The bit an input condition or output action works on: one name line per bit.
class TFormAskCond : public QDialog {
  Q_OBJECT
 public:
  TFormAskCond(const std::vector<std::string>& name_lines, int index);
  QListWidget* ListBox;
};

// The dialog with the keyword as caption; a double click chooses like OK. Only a
// confirmed choice changes `index`.
bool AskBit(const std::string& caption, const std::vector<std::string>& name_lines, int& index);

}  // namespace sheetline
