/*
 * Shows a list of name lines and gives back the chosen row. AskBit builds the dialog, replaces its
 * caption and runs it modally; the index is touched only after acceptance.
 */
#include "ui/dialogs/bit_dialog.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "ui/components/persistence/save_pos.h"
#include "ui/dialogs/dialog_buttons.h"

namespace sheetline {

TFormAskCond::TFormAskCond(const std::vector<std::string>& name_lines, int index) {
  setObjectName("FormAskCond");
  setWindowTitle("Input/Output");
  auto* save_pos = new TSavePos(this);
  save_pos->setObjectName("SavePos1");
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  for (const std::string& line : name_lines) ListBox->addItem(QString::fromStdString(line));
  ListBox->setCurrentRow(index);
  const TOkCancel buttons = MakeOkCancel(this, "&OK", "&Cancel");
  connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QGridLayout(this);
  layout->addWidget(ListBox, 0, 0, 1, 3);
  layout->addWidget(buttons.Ok, 1, 1);
  layout->addWidget(buttons.Cancel, 1, 2);
  resize(260, 420);
  // Comes last: the position keeper must exist to be loaded, and a stored size then replaces the
  // 260 by 420 set above.
  WindowLoaded(this);
}

bool AskBit(const std::string& caption, const std::vector<std::string>& name_lines, int& index) {
  TFormAskCond dialog(name_lines, index);
  dialog.setWindowTitle(QString::fromStdString(caption));
  if (!RunAtMouse(dialog)) return false;
  const int row = dialog.ListBox->currentRow();
  // The row is -1 when nothing is current, as in an empty list; the index then keeps its value
  // although the answer is true.
  if (row >= 0) index = row;
  return true;
}

}  // namespace sheetline
