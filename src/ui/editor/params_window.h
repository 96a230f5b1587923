#pragma once

#include <QDialog>
#include <vector>

#include "ui/editor/parameter_rows.h"

class QTableWidget;

namespace sheetline {

class TAllSteps;

// "Program parameters": the program file's parameters in a grid, each value edited on
// the keypad; a selected row shows its line in the editor.
class TFormAskParams : public QDialog {
  Q_OBJECT

 public:
  TFormAskParams(TAllSteps& steps, QWidget* parent = nullptr);

  // "&Edit value" and a double click: the selected row's value.
  void SGClick();
  bool Changed() const { return ValueChanged; }
  QTableWidget& Grid() const { return *SG; }

 private:
  void SelectCell(int row);

  TAllSteps& Steps;
  std::vector<TParameterRow> Rows;
  QTableWidget* SG;
  bool ValueChanged = false;
  int LastRow = -1;
  bool Building = true;
};

// Shows the window on the list, at the grid cell chosen last time; true when a value
// was changed (the editor then saves the file).
bool ShowParameters(TAllSteps& steps);

}  // namespace sheetline
